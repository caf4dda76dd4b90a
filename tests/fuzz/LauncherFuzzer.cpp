// libFuzzer target: the firmware update launcher's answer to -CHECK (started or not, ended in time or
// not, its exit code or none). Only an answer in time with exit code 1 asks for the update.
#include "FirmwareHandOff.h"
#include "FuzzMachine.h"
#include "FuzzServices.h"

namespace {

struct Answer {
    bool started = true;
    bool inTime = true;
    std::optional<std::uint32_t> exitCode;
};

class FuzzProcess : public platform::Process {
public:
    explicit FuzzProcess(const Answer& answer) : answer_(answer) {}
    bool wait(std::uint32_t) override { return answer_.inTime; }
    std::optional<std::uint32_t> exitCode() override { return answer_.exitCode; }

private:
    const Answer& answer_;
};

class FuzzProcesses : public platform::Processes {
public:
    explicit FuzzProcesses(const Answer& answer) : answer_(answer) {}
    std::unique_ptr<platform::Process> start(const std::string&, const std::string&) override {
        return answer_.started ? std::make_unique<FuzzProcess>(answer_) : nullptr;
    }

private:
    const Answer& answer_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    Answer answer;
    answer.started = in.ConsumeBool();
    answer.inTime = in.ConsumeBool();
    if (in.ConsumeBool()) answer.exitCode = in.ConsumeIntegral<std::uint32_t>();
    auto& m = fuzz::machine();
    FuzzProcesses processes(answer);
    fuzz::NoView view;
    probe::ProbeState state;
    state.moduleDirectory = in.ConsumeRemainingBytesAsString();
    probe::ProbeEnv env{fuzz::platformWith(m.smartCard, m.libraries, processes), state, view};
    const bool update = probe::checkFirmwareCompatibility(env);
    const bool expected = answer.started && answer.inTime && answer.exitCode == 1u &&
                          state.moduleDirectory.find('\\') != std::string::npos;
    if (update != expected) __builtin_trap();
    return 0;
}
