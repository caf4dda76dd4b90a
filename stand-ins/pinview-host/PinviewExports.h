#pragma once
// The four exports of a loaded Pinview.dll, looked up by name as a host does.
#include <windows.h>

#include "pinview/include/Pinview.h"
#include "platform/win32/SystemEntry.h"

struct PinviewExports {
    HMODULE Module = nullptr;
    StartDlgFunction StartDlg = nullptr;
    StartDlgExFunction StartDlgEx = nullptr;
    EndDlgFunction EndDlg = nullptr;
    OnKeyPressedFunction OnKeyPressed = nullptr;

    // Takes the library (null when it did not load) and looks its exports up; true when all four are there.
    bool Take(HMODULE module) {
        using platform::win32::entryOf;
        Module = module;
        StartDlg = entryOf<StartDlgFunction>(module, "StartDlg");
        StartDlgEx = entryOf<StartDlgExFunction>(module, "StartDlgEx");
        EndDlg = entryOf<EndDlgFunction>(module, "EndDlg");
        OnKeyPressed = entryOf<OnKeyPressedFunction>(module, "OnKeyPressed");
        return StartDlg && StartDlgEx && EndDlg && OnKeyPressed;
    }
};
