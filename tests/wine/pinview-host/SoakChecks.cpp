// Many prompts in one process: handles, GDI objects, windows and working set stay flat.
#include "HostChecks.h"

#include <psapi.h>

#include <cstdio>

namespace pinview_host {

// Top-level windows of this process.
BOOL CALLBACK countOwnWindow(HWND window, LPARAM out) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == GetCurrentProcessId()) ++*reinterpret_cast<long*>(out);
    return TRUE;
}
long ownWindowCount() {
    long count = 0;
    EnumWindows(&countOwnWindow, reinterpret_cast<LPARAM>(&count));
    return count;
}
long workingSetKiB() {
    PROCESS_MEMORY_COUNTERS memory{};
    memory.cb = sizeof memory;
    return GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof memory) ? static_cast<long>(memory.WorkingSetSize / 1024)
                                                                             : -1;
}

// `rounds` prompts opened and ended one after the other in this process, as a host does for every PIN
// entry: marks typed, every outcome in turn. Handles, GDI objects and windows are the same after the
// last round as after the fifth (what the system keeps once is in place by then), the working set
// within 2 MiB.
void promptSoak(int rounds) {
    std::printf("== %d prompts opened and ended in one process\n", rounds);
    counterSeesALeak();
    Counts start{};
    long startWindows = 0;
    long startSet = 0;
    int failedPrompts = 0;
    for (int i = 0; i < rounds; ++i) {
        if (i == 5) {
            start = counts();
            startWindows = ownWindowCount();
            startSet = workingSetKiB();
        }
        PromptRun run;
        run.Mode = 1;
        run.Start();
        HWND prompt = nullptr;
        waitFor([&] { return (prompt = promptOf(run.Thread)) != nullptr; }, 5000);
        if (!prompt) {
            ++failedPrompts;
            continue;
        }
        for (int k = 0; k < 4; ++k) api.OnKeyPressed(PINVIEW_KEY_MARK, 0);
        if (api.EndDlg(1 + i % 5) != 0 || !run.Finished(5000) || run.Result != 0) ++failedPrompts;
        if ((i + 1) % 50 == 0) {
            const Counts now = counts();
            std::printf("     after %d prompts: handles %ld, GDI objects %ld, windows %ld, working set %ld KiB\n", i + 1,
                        now.Handles, now.Gdi, ownWindowCount(), workingSetKiB());
        }
    }
    check(failedPrompts == 0, "every prompt opens and ends with its outcome");
    // The counts are compared from the sixth prompt on: with fewer there is nothing to compare.
    if (rounds <= 5) {
        std::printf("     %d prompts: counts compared only from the sixth prompt on\n", rounds);
        return;
    }
    const Counts end = counts();
    const long endWindows = ownWindowCount();
    const long endSet = workingSetKiB();
    std::printf("     prompt 6 to %d: %+ld handles, %+ld GDI objects, %+ld windows, %+ld KiB working set\n", rounds,
                end.Handles - start.Handles, end.Gdi - start.Gdi, endWindows - startWindows, endSet - startSet);
    check(start.Handles >= 0 && end.Handles == start.Handles, "handles flat after the first rounds");
    check(start.Gdi >= 0 && end.Gdi == start.Gdi, "GDI objects flat");
    check(endWindows == startWindows, "windows flat");
    check(startSet > 0 && endSet - startSet <= 2048, "working set within 2 MiB");
}

}  // namespace pinview_host
