#pragma once
// A test program that runs past its time ends itself: after `milliseconds` a thread of its own
// prints `line` and terminates the process with exit code 3, so that a hang fails instead of
// holding up the run.
#include <windows.h>

#include <cstdio>

namespace test_tools {

namespace watchdog_detail {
struct TLimit {
    DWORD Milliseconds;
    const char* Line;
};
inline TLimit limit{};
inline DWORD WINAPI run(LPVOID) {
    Sleep(limit.Milliseconds);
    std::printf("%s\n", limit.Line);
    std::fflush(stdout);
    TerminateProcess(GetCurrentProcess(), 3);
    return 0;
}
}  // namespace watchdog_detail

// Once per process.
inline void startWatchdog(DWORD milliseconds, const char* line) {
    watchdog_detail::limit = {milliseconds, line};
    CloseHandle(CreateThread(nullptr, 0, &watchdog_detail::run, nullptr, 0, nullptr));
}

}  // namespace test_tools
