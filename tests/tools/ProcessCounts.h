#pragma once
// What a process holds, counted the ways Wine lets a program count it (GetProcessHandleCount and
// GetGuiResources answer 0 under Wine 8): its handles in the system's handle list, and the GDI
// objects in use in its GDI handle table. For the process itself (GetCurrentProcess()) or another
// of the same width opened with PROCESS_QUERY_INFORMATION | PROCESS_VM_READ. -1 when a count cannot
// be read.
#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "platform/win32/SystemEntry.h"

namespace process_counts {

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

// Handles of the process with that id; `types`, when given, gets "type:count,..." by object type number.
inline long handlesOf(DWORD pid, std::string* types = nullptr) {
    using Query = LONG(WINAPI*)(ULONG, PVOID, ULONG, PULONG);
    const auto query = platform::win32::entryOf<Query>(GetModuleHandleA("ntdll.dll"), "NtQuerySystemInformation");
    if (!query) return -1;
    constexpr ULONG kSystemHandleInformation = 16;
    constexpr LONG kLengthMismatch = static_cast<LONG>(0xC0000004);
    std::vector<unsigned char> buffer(1 << 16);
    for (int attempt = 0;; ++attempt) {
        ULONG needed = 0;
        const LONG status = query(kSystemHandleInformation, buffer.data(), static_cast<ULONG>(buffer.size()), &needed);
        if (status == 0) break;
        if (status != kLengthMismatch || attempt == 10) return -1;
        buffer.resize(std::max<std::size_t>(buffer.size() * 2, needed + 4096));
    }
    const auto* list = reinterpret_cast<const HandleList*>(buffer.data());
    long count = 0;
    std::map<int, int> byType;
    for (ULONG i = 0; i < list->Count; ++i)
        if (list->Entries[i].ProcessId == pid) {
            ++count;
            ++byType[list->Entries[i].ObjectType];
        }
    if (types) {
        for (const auto& [type, n] : byType) {
            if (!types->empty()) *types += ',';
            *types += std::to_string(type) + ":" + std::to_string(n);
        }
    }
    return count;
}

// GDI objects in use, from the GDI handle table the process's environment block points to (0x10000
// entries of 24 bytes, a type byte at 14, non-zero for an object in use), for a 32-bit process under
// WOW64 the 64-bit one.
inline long gdiObjectsOf(HANDLE process) {
    struct BasicInformation {  // PROCESS_BASIC_INFORMATION
        LONG ExitStatus;
        void* PebBaseAddress;
        ULONG_PTR AffinityMask, BasePriority, UniqueProcessId, InheritedFromUniqueProcessId;
    };
    using QueryInformationProcess = LONG(WINAPI*)(HANDLE, ULONG, PVOID, ULONG, PULONG);
    const auto query =
        platform::win32::entryOf<QueryInformationProcess>(GetModuleHandleA("ntdll.dll"), "NtQueryInformationProcess");
    BasicInformation basic{};
    if (!query || query(process, 0, &basic, sizeof basic, nullptr) != 0 || !basic.PebBaseAddress) return -1;
    const std::size_t at = sizeof(void*) == 8 ? 0xF8 : 0x94;  // GdiSharedHandleTable
    const unsigned char* table = nullptr;
    SIZE_T read = 0;
    if (!ReadProcessMemory(process, static_cast<unsigned char*>(basic.PebBaseAddress) + at, &table, sizeof table, &read) ||
        read != sizeof table)
        return -1;
#ifndef _WIN64
    // A 32-bit process under WOW64: Wine names the table only in the 64-bit environment block, the
    // page below the 32-bit one (a 64-bit pointer at 0xF8); the entries are the same.
    BOOL wow64 = FALSE;
    const auto isWow64 = platform::win32::kernelEntry<platform::win32::IsWow64ProcessFunction>("IsWow64Process");
    if (!table && isWow64 && isWow64(process, &wow64) && wow64) {
        unsigned long long wide = 0;
        if (ReadProcessMemory(process, static_cast<unsigned char*>(basic.PebBaseAddress) - 0x1000 + 0xF8, &wide,
                              sizeof wide, &read) &&
            read == sizeof wide && wide < 0x100000000ull)
            table = reinterpret_cast<const unsigned char*>(static_cast<ULONG_PTR>(wide));
    }
#endif
    if (!table) return -1;
    constexpr std::size_t kEntries = 0x10000, kEntry = 24;
    std::vector<unsigned char> entries(kEntries * kEntry);
    if (!ReadProcessMemory(process, table, entries.data(), entries.size(), &read) || read != entries.size()) return -1;
    long used = 0;
    for (std::size_t i = 0; i < kEntries; ++i)
        if (entries[i * kEntry + 14] != 0) ++used;
    return used;
}

}  // namespace process_counts
