#pragma once
// How every library we load at run time is found: by full path, its dependencies in its own folder
// and the system folder, the current directory never searched.
#include <windows.h>

#include <string>

namespace platform::win32 {

// Who may change a process-wide setting while a library loads: one of our programs may, a library
// loaded into another's process may not.
enum class LoadingFor { OurProgram, HostProcess };

// The library at a full path. Where the system understands LOAD_LIBRARY_SEARCH_* (it then has
// AddDllDirectory) that is exactly what it searches. Older systems get the best they have: the
// library's folder first (LOAD_WITH_ALTERED_SEARCH_PATH) and, for our own programs where
// SetDllDirectoryA exists, the system folder in the current directory's place while it loads.
HMODULE loadAtFullPath(const std::string& path, LoadingFor loadingFor);

// A library of the system folder (say "oleacc.dll") by the same rule; null when it is not there.
HMODULE loadSystemLibrary(const char* name, LoadingFor loadingFor);

}  // namespace platform::win32
