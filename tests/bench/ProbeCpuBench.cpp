// CPU time of one healthy TK560Probe run on the simulated machine: the demo installation (a healthy
// TK560, its description file, driver, libraries and launcher), from choosing the description file
// to the finished protocol and log file. The machine is laid out anew for every run, outside the
// timing.
//
//   probe_cpu_bench RUNS
//
// Prints "result probe-cpu-us COUNT MIN MEDIAN MAX" (microseconds of CPU per run) and the protocol's
// line count, so that a run that found nothing healthy shows.
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "BenchStats.h"
#include "DemoInstallation.h"

namespace {

class SilentView : public probe::ProbeView {
public:
    void repaintNow() override {}
    int measureTextWidth(const std::string& text) override { return static_cast<int>(text.size()) * 6; }
    void closeWithOk() override {}
    void applyLanguage(probe::Language) override {}
};

double cpuMicroseconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::atoi(argv[1]) : 200;
    std::vector<double> cpu;
    std::size_t lines = 0;
    bool logWritten = true;
    for (int run = 0; run <= runs; ++run) {
        platform::sim::SimMachine machine;
        demo::layOutInstallation(machine);
        platform::Platform ports = machine.platform();
        SilentView view;
        probe::ProbeSession session(ports, view);
        probe::ProbeState& state = session.state;

        const double start = cpuMicroseconds();
        if (!demo::openWindowAndRun(session, ports)) {
            std::printf("failed no description file\n");
            return 1;
        }
        const double took = cpuMicroseconds() - start;

        if (run > 0) cpu.push_back(took);  // the first run warms the caches
        lines = state.protocol.lines().size();
        logWritten = logWritten && machine.files.file("C:\\TK560\\SetupProbe.log") != nullptr;
    }
    if (!logWritten || lines == 0) {
        std::printf("failed the run wrote no protocol\n");
        return 1;
    }
    std::printf("protocol-lines %zu\n", lines);
    bench::printResult("probe-cpu-us", cpu);
    return 0;
}
