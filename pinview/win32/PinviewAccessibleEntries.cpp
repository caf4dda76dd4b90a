/*
 * Looks up the optional USER32 and OLE entries the accessibility code calls, each group on first
 * need. Lookups and loads run outside the lock; only the tried flags and results are touched under
 * it.
 */
#include "PinviewAccessibleEntries.h"

#include "platform/win32/LibraryLoad.h"
#include "platform/win32/SystemEntry.h"

namespace pinview {

using platform::win32::entryOf;
using platform::win32::LoadingFor;
using platform::win32::loadSystemLibrary;

void TAccessibleEntries::ResolveUser() {
    {
        TLocked locked(Lock);
        // Looked up outside the lock, so two threads may both look up and store.
        if (UserTried) return;
    }
    HMODULE user = GetModuleHandleA("user32.dll");
    TUserEntries found;
    found.NotifyWinEvent = entryOf<NotifyWinEventFunction>(user, "NotifyWinEvent");
    found.GetGuiThreadInfo = entryOf<GetGuiThreadInfoFunction>(user, "GetGUIThreadInfo");
    TLocked locked(Lock);
    UserTried = true;
    // Overwrites only the USER32 part of Found; the OLE entries stay.
    static_cast<TUserEntries&>(Found) = found;
}

void TAccessibleEntries::ResolveOle() {
    ResolveUser();
    {
        TLocked locked(Lock);
        if (OleTried) return;
    }
    HMODULE oleacc = loadSystemLibrary("oleacc.dll", LoadingFor::HostProcess);
    // ole32 and oleaut32 are loaded only once oleacc was.
    HMODULE ole32 = oleacc ? loadSystemLibrary("ole32.dll", LoadingFor::HostProcess) : nullptr;
    HMODULE oleaut32 = oleacc ? loadSystemLibrary("oleaut32.dll", LoadingFor::HostProcess) : nullptr;
    TOleEntries found;
    found.LresultFromObject = entryOf<LresultFromObjectFunction>(oleacc, "LresultFromObject");
    found.CreateStdAccessibleObject = entryOf<CreateStdAccessibleObjectFunction>(oleacc, "CreateStdAccessibleObject");
    found.SysAllocStringLen = entryOf<SysAllocStringLenFunction>(oleaut32, "SysAllocStringLen");
    found.CoInitializeEx = entryOf<CoInitializeExFunction>(ole32, "CoInitializeEx");
    found.CoUninitialize = entryOf<CoUninitializeFunction>(ole32, "CoUninitialize");
    found.CoDisconnectObject = entryOf<CoDisconnectObjectFunction>(ole32, "CoDisconnectObject");
    TLocked locked(Lock);
    // Checked again: another thread may have stored while this one loaded; the first results stay.
    if (OleTried) return;
    OleTried = true;
    static_cast<TOleEntries&>(Found) = found;
}

TAccessibleFunctions TAccessibleEntries::Functions() {
    TLocked locked(Lock);
    // A copy, so callers use the entries without holding the lock.
    return Found;
}

}  // namespace pinview
