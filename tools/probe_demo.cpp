// TK560Probe's run on the simulated machine, for machines where Wine cannot run: the bundled
// demo installation (the same files and scripts the Wine demo lays out) on a simulated Windows XP,
// with a healthy TK560 reader. Prints the main window's lines and the log file it wrote.
//   probe_demo [-D]      -D: German, as the real program's switch
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "DemoInstallation.h"

namespace {

class ConsoleView : public probe::ProbeView {
public:
    void repaintNow() override {}
    int measureTextWidth(const std::string& text) override { return static_cast<int>(text.size()) * 6; }
    void closeWithOk() override { closed = true; }
    void applyLanguage(probe::Language) override {}
    bool closed = false;
};

}  // namespace

int main(int argc, char** argv) {
    std::string arguments;
    for (int i = 1; i < argc; ++i) arguments += std::string(i > 1 ? " " : "") + argv[i];

    platform::sim::SimMachine machine;
    demo::layOutInstallation(machine);
    platform::Platform ports = machine.platform();
    ConsoleView view;
    probe::ProbeSession session(ports, view);
    probe::ProbeState& state = session.state;
    state.language = probe::languageFromArguments(arguments);
    if (!demo::openWindowAndRun(session, ports)) {
        std::cerr << "no description file\n";
        return 1;
    }

    std::cout << "Main window (simulated Windows XP):\n\n";
    for (const std::string& line : state.protocol.lines()) std::cout << "  | " << line << "\n";
    const auto* log = machine.files.file("C:\\TK560\\SetupProbe.log");
    std::cout << "\nC:\\TK560\\SetupProbe.log:\n\n";
    if (log) {
        std::string text = log->content;
        std::string lf;
        for (char c : text)
            if (c != '\r') lf += c;
        std::cout << lf;
    } else {
        std::cout << "(not written)\n";
    }
    std::cout << "\nSmart-card service calls:\n";
    for (const std::string& call : machine.smartCard.calls) std::cout << "  " << call << "\n";
    return 0;
}
