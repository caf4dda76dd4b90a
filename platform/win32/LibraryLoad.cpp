/*
 * Loads a library by full path so that the current directory plays no part in finding its
 * dependencies. loadAtFullPath picks the strictest search the system offers, and loadSystemLibrary
 * only builds the system-folder path and hands it on.
 */
#include "LibraryLoad.h"

#include "SystemEntry.h"

#ifndef LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR
#define LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR 0x00000100
#endif
#ifndef LOAD_LIBRARY_SEARCH_SYSTEM32
#define LOAD_LIBRARY_SEARCH_SYSTEM32 0x00000800
#endif

namespace platform::win32 {

HMODULE loadAtFullPath(const std::string& path, LoadingFor loadingFor) {
    // AddDllDirectory is never called here; its presence only shows that the LOAD_LIBRARY_SEARCH_*
    // flags are understood.
    if (kernelEntry<AddDllDirectoryFunction>("AddDllDirectory")) {
        return LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
    }
    const auto setDllDirectory =
        loadingFor == LoadingFor::OurProgram ? kernelEntry<SetDllDirectoryFunction>("SetDllDirectoryA") : nullptr;
    if (!setDllDirectory) return LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    char system[MAX_PATH] = {};
    const UINT n = GetSystemDirectoryA(system, MAX_PATH);
    // If the system folder cannot be read, the empty string still takes the current directory out
    // of the search.
    setDllDirectory(n > 0 && n < MAX_PATH ? system : "");
    HMODULE module = LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    // The load's error is saved across the reset, so callers read it and not SetDllDirectoryA's.
    // Null puts the default search back.
    const DWORD error = GetLastError();
    setDllDirectory(nullptr);
    SetLastError(error);
    return module;
}

HMODULE loadSystemLibrary(const char* name, LoadingFor loadingFor) {
    char folder[MAX_PATH] = {};
    const UINT length = GetSystemDirectoryA(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return nullptr;
    std::string path(folder, length);
    if (path.back() != '\\') path += '\\';
    return loadAtFullPath(path + name, loadingFor);
}

}  // namespace platform::win32
