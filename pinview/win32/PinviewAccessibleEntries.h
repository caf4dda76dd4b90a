#pragma once
// The functions of the accessibility and COM libraries the prompt calls, looked up at run time so
// that the library imports nothing new: oleacc, ole32 and oleaut32 are loaded from the system folder
// by the window's thread at its first WM_GETOBJECT (never under the loader lock), NotifyWinEvent and
// GetGUIThreadInfo are looked up in USER32. Each entry is null where the system lacks it.
#include <windows.h>

#include <oleacc.h>

#include "PinviewLock.h"

namespace pinview {

using LresultFromObjectFunction = LRESULT(WINAPI*)(REFIID, WPARAM, LPUNKNOWN);
using CreateStdAccessibleObjectFunction = HRESULT(WINAPI*)(HWND, LONG, REFIID, void**);
using SysAllocStringLenFunction = BSTR(WINAPI*)(const OLECHAR*, UINT);
using CoInitializeExFunction = HRESULT(WINAPI*)(LPVOID, DWORD);
using CoUninitializeFunction = void(WINAPI*)();
using CoDisconnectObjectFunction = HRESULT(WINAPI*)(LPUNKNOWN, DWORD);
using NotifyWinEventFunction = void(WINAPI*)(DWORD, HWND, LONG, LONG);
using GetGuiThreadInfoFunction = BOOL(WINAPI*)(DWORD, PGUITHREADINFO);

struct TOleEntries {
    LresultFromObjectFunction LresultFromObject = nullptr;
    CreateStdAccessibleObjectFunction CreateStdAccessibleObject = nullptr;
    SysAllocStringLenFunction SysAllocStringLen = nullptr;
    CoInitializeExFunction CoInitializeEx = nullptr;
    CoUninitializeFunction CoUninitialize = nullptr;
    CoDisconnectObjectFunction CoDisconnectObject = nullptr;
};
struct TUserEntries {
    NotifyWinEventFunction NotifyWinEvent = nullptr;
    GetGuiThreadInfoFunction GetGuiThreadInfo = nullptr;
};
struct TAccessibleFunctions : TOleEntries, TUserEntries {};

// Written by the window's thread, read by any thread (the accessible object's calls come on the
// client's threads too). Its lock is held only to copy the table: no other lock is taken under it.
class TAccessibleEntries {
public:
    TAccessibleEntries() = default;
    TAccessibleEntries(const TAccessibleEntries&) = delete;
    TAccessibleEntries& operator=(const TAccessibleEntries&) = delete;

    // USER32 is imported, so looking up in it loads nothing. On the window's thread only.
    void ResolveUser();
    // Loads the libraries (once; they stay loaded: a reader's connection to the object runs through
    // their code), and resolves USER32 too. On the window's thread only.
    void ResolveOle();
    // What has been found so far.
    TAccessibleFunctions Functions();

private:
    TLock Lock;
    TAccessibleFunctions Found;
    bool OleTried = false;
    bool UserTried = false;
};

}  // namespace pinview
