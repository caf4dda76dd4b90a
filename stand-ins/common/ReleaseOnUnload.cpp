// DllMain of the library stand-ins that a run of TK560Probe loads and frees once per check: freed
// while the process goes on, they give back the C++ runtime's keys, lock and memory
// (runtime_threads, runtime/RuntimeThreads.h).
#include <windows.h>

#include "RuntimeThreads.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID reserved) {
    if (reason == DLL_PROCESS_DETACH && !reserved) runtime_threads::releaseOnUnload();
    return TRUE;
}
