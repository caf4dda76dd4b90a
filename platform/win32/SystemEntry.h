#pragma once
// Functions of the system's own libraries that older systems lack, looked up by name at run time with
// the type they are declared with here. The one place where an address becomes a typed function.
#include <windows.h>

namespace platform::win32 {

// Null when the module lacks the function (or the module is null).
template <typename Function>
Function entryOf(HMODULE module, const char* name) {
    if (!module) return nullptr;
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// A function of kernel32, which every process has loaded.
template <typename Function>
Function kernelEntry(const char* name) {
    return entryOf<Function>(GetModuleHandleA("kernel32"), name);
}

using IsWow64ProcessFunction = BOOL(WINAPI*)(HANDLE, PBOOL);
using Wow64EnableFsRedirectionFunction = BOOLEAN(WINAPI*)(BOOLEAN);
using SetDllDirectoryFunction = BOOL(WINAPI*)(LPCSTR);
using AddDllDirectoryFunction = void*(WINAPI*)(PCWSTR);  // present where LOAD_LIBRARY_SEARCH_* is understood
using IsProcessorFeaturePresentFunction = BOOL(WINAPI*)(DWORD);

}  // namespace platform::win32
