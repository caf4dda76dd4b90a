// proccount PID|TITLE: one line of what a process (given by its id, or by the title of a top-level
// window of its own) holds, as Wine lets another process count it:
//   handles=N gdi=N windows=N workingset=KB types=T:N,...
// handles from the system's handle list for that process id (GetProcessHandleCount answers 0 under
// Wine 8), gdi the GDI objects in use in the process's GDI handle table (GetGuiResources answers 0
// too), windows its top-level and child windows, workingset its working set in KiB, types the handles
// by object type number. A count that cannot be read is -1.
#include <windows.h>
#include <psapi.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "platform/win32/Scoped.h"
#include "tests/tools/ProcessCounts.h"

namespace {

struct WindowCount {
    DWORD pid;
    long count;
};

BOOL CALLBACK countChild(HWND, LPARAM data) {
    ++reinterpret_cast<WindowCount*>(data)->count;
    return TRUE;
}

BOOL CALLBACK countTop(HWND window, LPARAM data) {
    auto* counted = reinterpret_cast<WindowCount*>(data);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    if (pid == counted->pid) {
        ++counted->count;
        EnumChildWindows(window, countChild, data);
    }
    return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: proccount PID|TITLE\n");
        return 2;
    }
    char* end = nullptr;
    DWORD pid = static_cast<DWORD>(std::strtoul(argv[1], &end, 0));
    if (*end != '\0') {
        const HWND window = FindWindowA(nullptr, argv[1]);
        if (!window) return 1;
        GetWindowThreadProcessId(window, &pid);
    }
    WindowCount windows{pid, 0};
    EnumWindows(countTop, reinterpret_cast<LPARAM>(&windows));
    SIZE_T workingSet = 0;
    const platform::win32::ScopedHandle process(OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, pid));
    PROCESS_MEMORY_COUNTERS memory{};
    memory.cb = sizeof memory;
    if (process.valid() && GetProcessMemoryInfo(process.get(), &memory, sizeof memory)) workingSet = memory.WorkingSetSize;
    const long gdi = process.valid() ? process_counts::gdiObjectsOf(process.get()) : -1;
    std::string types;
    const long handles = process_counts::handlesOf(pid, &types);
    std::printf("handles=%ld gdi=%ld windows=%ld workingset=%lu types=%s\n", handles, gdi, windows.count,
                static_cast<unsigned long>(workingSet / 1024), types.c_str());
    return 0;
}
