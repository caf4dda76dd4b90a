// tkdepend.dll: the library that the dependent twins of the CT-API and ZKA stand-ins import. Every
// process that loads it appends "loaded <its own path>" to the file TK_DEPENDENCY_LOG names, so a test
// can tell which copy, if any, was loaded.
#include <windows.h>

#include "../common/StandInScript.h"

extern "C" __declspec(dllexport) int tkDependencyAnswer() { return 42; }

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        char log[MAX_PATH] = {};
        char self[MAX_PATH] = {};
        const DWORD n = GetEnvironmentVariableA("TK_DEPENDENCY_LOG", log, MAX_PATH);
        const DWORD m = GetModuleFileNameA(instance, self, MAX_PATH);
        if (n > 0 && n < MAX_PATH && m > 0 && m < MAX_PATH) standin::appendLine(log, std::string("loaded ") + self);
    }
    return TRUE;
}
