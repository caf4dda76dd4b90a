// Unloading: FreeLibrary with a prompt open, load-free cycles counted in handles and GDI objects,
// fresh processes that free the library soon after their first StartDlg.
#include "HostChecks.h"

#include <winternl.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace pinview_host {

using platform::win32::entryOf;

void unloadWithPromptOpen(const std::string& dllPath) {
    std::printf("== unloading the library with a prompt open\n");
    logA.Calls = 0;
    PromptRun run;
    run.Mode = 1;
    run.Callback = &callbackA;
    HWND prompt = openPrompt(run, "prompt shows before the unload");
    if (!prompt) return;
    // Shown is not yet up: the prompt holds the library until its window runs its message loop.
    Sleep(300);
    const DWORD start = GetTickCount();
    check(FreeLibrary(api.Module) != FALSE, "FreeLibrary succeeds");
    const DWORD took = GetTickCount() - start;
    std::printf("     FreeLibrary took %lu ms\n", static_cast<unsigned long>(took));
    check(took >= 1900 && took < 10000, "the prompt showed its outcome for two seconds, without a deadlock");
    check(!IsWindow(prompt), "the prompt is closed");
    check(run.Finished(3000) && run.Result == 0, "StartDlg returned 0 to its thread");
    check(logA.Calls == 0, "no callback on unload");
    check(GetModuleHandleA(dllPath.c_str()) == nullptr, "the library is unloaded");
}

// This process's environment block. GCC 12 takes the segment-relative read of NtCurrentTeb for an
// access to an empty array and warns; the read is what the system header means.
const unsigned char* environmentBlock() {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
    return reinterpret_cast<const unsigned char*>(NtCurrentTeb()->ProcessEnvironmentBlock);
#pragma GCC diagnostic pop
}

void loadFreeCycles(const std::string& dllPath) {
    std::printf("== load and free cycles leave nothing behind\n");
    counterSeesALeak();

    // One cycle first, so that what the system loads once (and keeps) is loaded.
    FreeLibrary(LoadLibraryA(dllPath.c_str()));
    const Counts start = counts();
    int failedLoads = 0;
    for (int i = 0; i < 100; ++i) {
        HMODULE module = LoadLibraryA(dllPath.c_str());
        if (!module || !FreeLibrary(module)) ++failedLoads;
    }
    const Counts end = counts();
    std::printf("     100 cycles: %+ld handles, %+ld GDI objects\n", end.Handles - start.Handles, end.Gdi - start.Gdi);
    check(failedLoads == 0, "every cycle loads and frees the library");
    check(end.Handles == start.Handles, "no handle left behind by 100 load-free cycles");
    check(end.Gdi == start.Gdi, "no GDI object left behind");

    // Cycles with a prompt each: its pictures go with the library.
    const Counts promptStart = counts();
    for (int i = 0; i < 2; ++i) {
        api.Take(LoadLibraryA(dllPath.c_str()));
        PromptRun run;
        run.Mode = 1;
        if (openPrompt(run, "a prompt in a load-free cycle")) {
            api.EndDlg(3);
            run.Finished(3000);
        }
        FreeLibrary(api.Module);
    }
    const Counts promptEnd = counts();
    std::printf("     2 cycles with a prompt: %+ld handles, %+ld GDI objects\n",
                promptEnd.Handles - promptStart.Handles, promptEnd.Gdi - promptStart.Gdi);
    check(promptEnd.Handles == promptStart.Handles && promptEnd.Gdi == promptStart.Gdi,
          "nothing left behind by cycles with a prompt");
}

struct FirstStart {
    HANDLE Entering = nullptr;
    StartDlgFunction Start = nullptr;
    std::atomic<int32_t> Result{-1};
    static DWORD WINAPI Main(LPVOID self) {
        auto* first = static_cast<FirstStart*>(self);
        SetEvent(first->Entering);
        first->Result = first->Start(1, 0, nullptr);
        return 0;
    }
};

// The loader's count of references to a module, read from its entry in the process's module list
// (the list entry layout up to the count is the same on every Windows); -1 when not found.
int loadCount(HMODULE module) {
    const unsigned char* peb = environmentBlock();
    const auto* ldr = *reinterpret_cast<const unsigned char* const*>(peb + (sizeof(void*) == 8 ? 0x18 : 0x0C));
    const auto* head = reinterpret_cast<const LIST_ENTRY*>(ldr + (sizeof(void*) == 8 ? 0x10 : 0x0C));
    const std::size_t base = 3 * sizeof(LIST_ENTRY);
    const std::size_t count = sizeof(void*) == 8 ? 108 : 56;
    for (const LIST_ENTRY* at = head->Flink; at != head; at = at->Flink) {
        const auto* entry = reinterpret_cast<const unsigned char*>(at);
        if (*reinterpret_cast<void* const*>(entry + base) == module) return *reinterpret_cast<const short*>(entry + count);
    }
    return -1;
}

int unloadChild(const std::string& dllPath, DWORD delay) {
    HMODULE module = LoadLibraryA(dllPath.c_str());
    if (!module) return kChildFailed + 1;
    FirstStart first;
    first.Entering = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    first.Start = entryOf<StartDlgFunction>(module, "StartDlg");
    HANDLE thread = CreateThread(nullptr, 0, &FirstStart::Main, &first, 0, nullptr);
    WaitForSingleObject(first.Entering, INFINITE);
    // "After StartDlg": once the call has begun, that is once the library holds its own reference
    // (its first step). A FreeLibrary before the call has reached the library at all frees what the
    // thread is about to call: that race is the host's own.
    const int hostOnly = 1;
    const DWORD began = GetTickCount();
    while (loadCount(module) == hostOnly)
        if (GetTickCount() - began > 5000) return kChildFailed + 7;  // the start never took its reference
    if (delay) Sleep(delay);
    const DWORD start = GetTickCount();
    if (!FreeLibrary(module)) return kChildFailed + 2;
    const DWORD took = GetTickCount() - start;
    // The prompt ends with outcome 1 within its display time once it is up, and leaves nothing.
    if (WaitForSingleObject(thread, 10000) != WAIT_OBJECT_0) return kChildFailed + 3;
    if (first.Result != 0) return kChildFailed + 4;
    // Read without the loader lock: a hang here would be an unload that never ends.
    if (!waitFor([&] { return loadCount(module) == -1; }, 5000)) return kChildFailed + 5;
    if (promptWindowCount() != 0) return kChildFailed + 6;
    CloseHandle(thread);
    CloseHandle(first.Entering);
    return static_cast<int>(took);
}

void unloadSoonAfterStart(const std::string& dllPath, const std::string& self, int runs) {
    std::printf("== freeing the library 0 to 50 ms after the first StartDlg, %d fresh processes per delay\n", runs);
    DWORD longest = 0;
    int count = 0;
    int failed = 0;
    for (DWORD delay : {0u, 1u, 5u, 20u, 50u}) {
        const int failedBefore = failed;
        DWORD longestHere = 0;
        for (int i = 0; i < runs; ++i) {
            std::string command = "\"" + self + "\" \"" + dllPath + "\" --unload-after " + std::to_string(delay);
            STARTUPINFOA startup{};
            startup.cb = sizeof startup;
            PROCESS_INFORMATION process{};
            std::vector<char> line(command.begin(), command.end());
            line.push_back('\0');
            if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
                ++failed;
                continue;
            }
            DWORD code = kChildFailed;
            if (WaitForSingleObject(process.hProcess, 30000) != WAIT_OBJECT_0) {
                TerminateProcess(process.hProcess, 3);
                std::printf("     delay %lu ms: the process hung\n", static_cast<unsigned long>(delay));
                ++failed;
            } else {
                GetExitCodeProcess(process.hProcess, &code);
                if (code >= kChildFailed) {
                    std::printf("     delay %lu ms: exit code 0x%lX\n", static_cast<unsigned long>(delay),
                                static_cast<unsigned long>(code));
                    ++failed;
                } else {
                    longest = std::max(longest, code);
                    longestHere = std::max(longestHere, code);
                }
            }
            ++count;
            CloseHandle(process.hThread);
            CloseHandle(process.hProcess);
        }
        std::printf("     delay %2lu ms: %d processes, %d failed, longest FreeLibrary %lu ms\n",
                    static_cast<unsigned long>(delay), runs, failed - failedBefore,
                    static_cast<unsigned long>(longestHere));
        std::fflush(stdout);
    }
    std::printf("     %d processes, %d failed; longest FreeLibrary %lu ms\n", count, failed,
                static_cast<unsigned long>(longest));
    check(count == 5 * runs && failed == 0, "every early unload ends cleanly: no crash, no hang");
    check(longest < 3000, "FreeLibrary never waits out a limit");
}

}  // namespace pinview_host
