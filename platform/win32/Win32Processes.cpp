/*
 * Starts a program with CreateProcessA and returns a Win32Process that owns its process and thread
 * handles and closes both when destroyed.
 */
#include "Win32Processes.h"

#include <windows.h>

#include <vector>

#include "Scoped.h"

namespace platform::win32 {
namespace {

class Win32Process : public Process {
public:
    // The thread handle is held only so that it gets closed.
    Win32Process(HANDLE process, HANDLE thread) : process_(process), thread_(thread) {}

    bool wait(std::uint32_t milliseconds) override {
        // Answers true only when the process ended within the time; a timeout or a failed wait
        // both give false.
        return WaitForSingleObject(process_.get(), milliseconds) == WAIT_OBJECT_0;
    }
    std::optional<std::uint32_t> exitCode() override {
        DWORD code = 0;
        // While the process still runs, the code read is STILL_ACTIVE rather than an exit code.
        if (!GetExitCodeProcess(process_.get(), &code)) return std::nullopt;
        return code;
    }

private:
    ScopedHandle process_;
    ScopedHandle thread_;
};

}  // namespace

std::unique_ptr<Process> Win32Processes::start(const std::string& applicationName, const std::string& commandLine) {
    // CreateProcessA may write into the command line, so it gets a copy of its own.
    std::vector<char> line(commandLine.begin(), commandLine.end());
    line.push_back('\0');
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    // An empty application name passes null, so the first token of the command line names the
    // program. No handles are inherited.
    if (!CreateProcessA(applicationName.empty() ? nullptr : applicationName.c_str(), line.data(), nullptr, nullptr,
                        FALSE, 0, nullptr, nullptr, &startup, &info))
        return nullptr;
    return std::make_unique<Win32Process>(info.hProcess, info.hThread);
}

}  // namespace platform::win32
