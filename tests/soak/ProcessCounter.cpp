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
#include "platform/win32/SystemEntry.h"

namespace {

struct HandleEntry {  // SYSTEM_HANDLE_TABLE_ENTRY_INFO
    ULONG ProcessId;
    BYTE ObjectType;
    BYTE Flags;
    USHORT Handle;
    PVOID Object;
    ACCESS_MASK Access;
};
struct HandleList {
    ULONG Count;
    HandleEntry Entries[1];
};
using QuerySystemInformation = LONG(WINAPI*)(ULONG, PVOID, ULONG, PULONG);
constexpr ULONG kSystemHandleInformation = 16;

// Handles of the process; `types` gets "type:count" for each object type number seen.
long handlesOf(DWORD pid, std::string& types) {
    const auto query = platform::win32::entryOf<QuerySystemInformation>(GetModuleHandleA("ntdll"), "NtQuerySystemInformation");
    if (!query) return -1;
    std::vector<unsigned char> buffer(1 << 20);
    for (int attempt = 0; attempt < 6; ++attempt) {
        ULONG needed = 0;
        const LONG status = query(kSystemHandleInformation, buffer.data(), static_cast<ULONG>(buffer.size()), &needed);
        if (status == 0) {
            const auto* list = reinterpret_cast<const HandleList*>(buffer.data());
            long count = 0;
            std::map<int, int> byType;
            for (ULONG i = 0; i < list->Count; ++i)
                if (list->Entries[i].ProcessId == pid) {
                    ++count;
                    ++byType[list->Entries[i].ObjectType];
                }
            for (const auto& [type, n] : byType) {
                if (!types.empty()) types += ',';
                types += std::to_string(type) + ":" + std::to_string(n);
            }
            return count;
        }
        buffer.resize(buffer.size() * 2);
    }
    return -1;
}

// GDI objects in use, from the GDI handle table the process's environment block points to (0x10000
// entries of 24 bytes, a type byte at 14, non-zero for an object in use). Read from outside, so the
// process must be of our own width.
long gdiObjectsOf(HANDLE process) {
    struct BasicInformation {  // PROCESS_BASIC_INFORMATION
        LONG ExitStatus;
        void* PebBaseAddress;
        ULONG_PTR AffinityMask, BasePriority, UniqueProcessId, InheritedFromUniqueProcessId;
    };
    using QueryInformationProcess = LONG(WINAPI*)(HANDLE, ULONG, PVOID, ULONG, PULONG);
    const auto query =
        platform::win32::entryOf<QueryInformationProcess>(GetModuleHandleA("ntdll"), "NtQueryInformationProcess");
    BasicInformation basic{};
    if (!query || query(process, 0, &basic, sizeof basic, nullptr) != 0 || !basic.PebBaseAddress) return -1;
    const std::size_t at = sizeof(void*) == 8 ? 0xF8 : 0x94;  // GdiSharedHandleTable
    const unsigned char* table = nullptr;
    SIZE_T read = 0;
    if (!ReadProcessMemory(process, static_cast<unsigned char*>(basic.PebBaseAddress) + at, &table, sizeof table, &read) ||
        read != sizeof table || !table)
        return -1;
    constexpr std::size_t kEntries = 0x10000, kEntry = 24;
    std::vector<unsigned char> entries(kEntries * kEntry);
    if (!ReadProcessMemory(process, table, entries.data(), entries.size(), &read) || read != entries.size()) return -1;
    long used = 0;
    for (std::size_t i = 0; i < kEntries; ++i)
        if (entries[i * kEntry + 14] != 0) ++used;
    return used;
}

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
    const long gdi = process.valid() ? gdiObjectsOf(process.get()) : -1;
    std::string types;
    const long handles = handlesOf(pid, types);
    std::printf("handles=%ld gdi=%ld windows=%ld workingset=%lu types=%s\n", handles, gdi, windows.count,
                static_cast<unsigned long>(workingSet / 1024), types.c_str());
    return 0;
}
