#pragma once
// One simulated machine per fuzzer process, built once: each input only swaps in the outside
// component it drives, so an input costs the logic under test, not a machine.
#include "ProbeState.h"
#include "platform/sim/SimMachine.h"

namespace fuzz {

class NoView : public probe::ProbeView {
public:
    void repaintNow() override {}
    int measureTextWidth(const std::string& text) override { return static_cast<int>(text.size()); }
    void closeWithOk() override {}
    void applyLanguage(probe::Language) override {}
};

inline platform::sim::SimMachine& machine() {
    static platform::sim::SimMachine* const m = new platform::sim::SimMachine;
    return *m;
}

inline platform::Platform platformWith(platform::SmartCard& card, platform::Libraries& libraries,
                                       platform::Processes& processes) {
    auto& m = machine();
    return platform::Platform{m.registry, m.system,   m.files,     m.profile,  m.clock,
                              m.dialogs,  card,       libraries,   processes,  m.shell};
}

// Every line of a protocol is bounded: no outside answer may make one grow without limit.
inline void requireSaneLines(const probe::ProtocolList& protocol) {
    for (const std::string& line : protocol.lines())
        if (line.size() > 4096) __builtin_trap();
}

}  // namespace fuzz
