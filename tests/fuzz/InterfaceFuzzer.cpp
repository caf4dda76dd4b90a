// libFuzzer target: the CT-API and ZKA libraries' answers (version texts, results, response and error
// lengths and bytes) as the interface tests read them. TK_FUZZ_ZKA picks the ZKA test.
#include "CtApiCheck.h"
#include "FuzzMachine.h"
#include "FuzzServices.h"
#include "ZkaCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    auto& m = fuzz::machine();
    fuzz::FuzzLibraries libraries(in);
    fuzz::NoView view;
    probe::ProbeState state;
    state.language = in.ConsumeBool() ? probe::Language::German : probe::Language::English;
    state.description.ctApiLibraryName = "ctk560.dll";
    state.description.namePatternCount = 1;
    state.description.namePatterns[0] = "TK560";
    state.description.displayNames[0] = "TK560 USB";
    const int readers = in.ConsumeIntegralInRange<int>(1, 3);
    for (int i = 0; i < readers; ++i) state.matchedReaders.push_back("Kavrin TK560 USB " + std::to_string(i));
    probe::ProbeEnv env{fuzz::platformWith(m.smartCard, libraries, m.processes), state, view};
#if defined(TK_FUZZ_ZKA)
    probe::testZkaInterface(env, "C:\\ZKA\\ZkaSigApi.dll");
    for (const std::string& line : state.protocol.lines())
        if (line.rfind("        zka_sig_", 0) == 0 && line.size() > 127) __builtin_trap();  // error lines are cut
#else
    probe::testCtApi(env);
#endif
    fuzz::requireSaneLines(state.protocol);
    return 0;
}
