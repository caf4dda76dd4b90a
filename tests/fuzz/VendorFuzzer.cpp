// libFuzzer target: the readers' answers through the smart-card service and their drivers (reader
// list, connect results, the version and chip revision replies), read by Romgauge's check and by the
// installation check tool's reader and firmware checks.
#include "DescriptionLoader.h"
#include "FirmwareCheck.h"
#include "FuzzMachine.h"
#include "FuzzServices.h"
#include "ReaderCheck.h"
#include "gauge/GaugeCheck.h"

namespace {

// Builds the description once per process, from a fixed two-reader file placed in the shared
// simulated machine, so every input is checked against the same reader records.
const probe::ReaderDescription& description() {
    static const probe::ReaderDescription loaded = [] {
        auto& m = fuzz::machine();
        m.files.addFile("C:\\TK560\\inst360.ini",
                        "[ReaderProperties]\nReaderEntriesCount=2\nReaderNameCount=2\n"
                        "Name1=TKx60 USB\nDisplayName1=TK560 USB\nName2=TK160\nDisplayName2=TK160 Serial\n"
                        "[ReaderProperties1]\nReaderName=Kavrin TK560 USB\nHardwareID=USB\\VID_2F1A&PID_C560\n"
                        "[ReaderProperties2]\nReaderName=Kavrin TK160\nHardwareID=SERENUM\\KVRC560\n");
        probe::ReaderDescription d;
        probe::loadDescription(d, m.profile, "C:\\TK560\\inst360.ini");
        // Setting the primary count to the loaded count puts both records in the primary range, as
        // the primary file's load at initialisation would.
        d.primaryRecordCount = d.readerRecordCount;
        return d;
    }();
    return loaded;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    // The OS family is one of three values, 0 to 2, and is drawn before the smart-card service is
    // built on the same provider.
    const auto osFamily = static_cast<probe::OsFamily>(in.ConsumeIntegralInRange<int>(0, 2));
    fuzz::FuzzSmartCard card(in);
    // Each input runs either the gauge check alone or the reader check followed by the firmware
    // check, never both.
    if (in.ConsumeBool()) {
        auto& m = fuzz::machine();
        gauge::GaugeState state;
        gauge::runGaugeCheck(gauge::GaugePorts{card, m.registry, m.system}, state);
        // A message of more than 4096 bytes traps, so replies that swell the gauge text show up as
        // crashes.
        if (state.text.messageEnglish.size() > 4096 || state.text.messageGerman.size() > 4096) __builtin_trap();
        return 0;
    }
    auto& m = fuzz::machine();
    fuzz::NoView view;
    probe::ProbeState state;
    state.description = description();
    state.language = in.ConsumeBool() ? probe::Language::German : probe::Language::English;
    probe::ProbeEnv env{fuzz::platformWith(card, m.libraries, m.processes), state, view};
    probe::checkReaderAndDriver(env, osFamily);
    // As in the tool, the firmware is queried only after the reader check has set readerFound.
    if (state.run.readerFound) probe::checkFirmware(env, osFamily);
    // Traps on more than 10 matched readers, the size of the description's record table.
    if (state.matchedReaders.size() > 10) __builtin_trap();
    fuzz::requireSaneLines(state.protocol);
    return 0;
}
