#pragma once
// Window helpers of the prompt, usable for any window: foreground forcing, a timer stop that also
// drops a tick already queued, and the mouse-leave emulation.
#include <windows.h>

#include "platform/SystemInfo.h"

namespace pinview {

// Brings the window to the foreground, also past the foreground lock of the platforms that have one.
bool ForceForegroundWindow(HWND window, const platform::OsVersion& version);
bool KillTimerSafe(HWND window, UINT_PTR timerId);
// Stands in for TrackMouseEvent where the platform lacks it: a 100 ms timer on the tracked window
// posts WM_MOUSELEAVE once the cursor has left it.
BOOL WINAPI MouseLeaveEmulation(LPTRACKMOUSEEVENT request);

}  // namespace pinview
