// Times programs from process start to their main window on screen, interleaved: every round starts
// each program once, in the order given, after one round that is not counted (it warms the caches).
//
//   StartBench.exe ROUNDS SPEC...      SPEC = NAME|TITLE|FOLDER|COMMAND LINE
//
// For a program with a window TITLE: start until a top-level window of that title and process exists
// (created) and until it is visible; then the window is sent WM_CLOSE and the program must end. With
// TITLE "-": start until the program has ended (for helpers without a window).
// Prints "sample ROUND NAME VISIBLE CREATED" for every counted start (milliseconds since the start;
// CREATED -1 for TITLE "-"), "result NAME-visible ..." (BenchStats.h) per program, and "failed NAME N"
// when a program did not come up or did not end.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "BenchStats.h"

namespace {

struct Spec {
    std::string Name, Title, Folder, Command;
    std::vector<double> Visible;
    int Failures = 0;
};

double nowMs() {
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

HWND windowOf(DWORD process, const std::string& title) {
    for (HWND w = FindWindowExA(nullptr, nullptr, nullptr, title.c_str()); w;
         w = FindWindowExA(nullptr, w, nullptr, title.c_str())) {
        DWORD owner = 0;
        GetWindowThreadProcessId(w, &owner);
        if (owner == process) return w;
    }
    return nullptr;
}

// One start; false when the program did not show its window (or did not end) in time.
bool runOnce(Spec& spec, int round) {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    std::string command = spec.Command;
    const double start = nowMs();
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        spec.Folder.empty() ? nullptr : spec.Folder.c_str(), &startup, &process))
        return false;
    bool ok = false;
    double created = -1, visible = -1;
    if (spec.Title == "-") {
        ok = WaitForSingleObject(process.hProcess, 30000) == WAIT_OBJECT_0;
        visible = nowMs() - start;
    } else {
        HWND window = nullptr;
        for (;;) {
            HWND found = windowOf(process.dwProcessId, spec.Title);
            const double t = nowMs() - start;
            if (found && created < 0) created = t;
            if (found && IsWindowVisible(found)) {
                visible = t;
                window = found;
                break;
            }
            if (t > 30000 || WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0) break;
            Sleep(1);
        }
        if (window) PostMessageA(window, WM_CLOSE, 0, 0);
        ok = window != nullptr;
        if (WaitForSingleObject(process.hProcess, 15000) != WAIT_OBJECT_0) {
            TerminateProcess(process.hProcess, 3);
            WaitForSingleObject(process.hProcess, 5000);
            ok = false;
        }
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    if (!ok) {
        ++spec.Failures;
        return false;
    }
    if (round > 0) {
        spec.Visible.push_back(visible);
        std::printf("sample %d %s %.3f %.3f\n", round, spec.Name.c_str(), visible, created);
        std::fflush(stdout);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::printf("usage: StartBench ROUNDS NAME|TITLE|FOLDER|COMMAND...\n");
        return 2;
    }
    const int rounds = std::atoi(argv[1]);
    std::vector<Spec> specs;
    for (int i = 2; i < argc; ++i) {
        std::string text = argv[i];
        Spec spec;
        std::string* fields[] = {&spec.Name, &spec.Title, &spec.Folder, &spec.Command};
        for (int f = 0; f < 3; ++f) {
            const std::size_t bar = text.find('|');
            if (bar == std::string::npos) {
                std::printf("bad program spec: %s\n", argv[i]);
                return 2;
            }
            *fields[f] = text.substr(0, bar);
            text.erase(0, bar + 1);
        }
        spec.Command = text;
        specs.push_back(spec);
    }
    for (int round = 0; round <= rounds; ++round)
        for (Spec& spec : specs) runOnce(spec, round);
    int status = 0;
    for (const Spec& spec : specs) {
        if (spec.Failures) {
            std::printf("failed %s %d\n", spec.Name.c_str(), spec.Failures);
            status = 1;
        }
        bench::printResult(spec.Name + "-visible", spec.Visible);
    }
    return status;
}
