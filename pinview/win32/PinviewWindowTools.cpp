/*
 * Implements the window helpers declared in the header. The mouse-leave emulation is a polling
 * timer: each tick checks the cursor and, once it has left, stops its own timer through
 * KillTimerSafe before posting WM_MOUSELEAVE, so no tick already queued can post the message a
 * second time.
 */
#include "PinviewWindowTools.h"

#include "PinviewSystem.h"

namespace pinview {
namespace {

constexpr UINT kMouseLeavePeriod = 100;

void CALLBACK mouseLeaveTick(HWND window, UINT, UINT_PTR timerId, DWORD) {
    POINT cursor{};
    RECT bounds{};
    // The timer keeps running only while the cursor is inside the window's rectangle and the
    // window under the cursor is this very window; any other window there, a child included,
    // counts as leaving.
    if (GetCursorPos(&cursor) && GetWindowRect(window, &bounds) && PtInRect(&bounds, cursor) &&
        WindowFromPoint(cursor) == window)
        return;
    KillTimerSafe(window, timerId);
    PostMessageA(window, WM_MOUSELEAVE, 0, 0);
}

}  // namespace

bool ForceForegroundWindow(HWND window, const platform::OsVersion& version) {
    if (IsIconic(window)) ShowWindow(window, SW_RESTORE);
    if (GetForegroundWindow() == window) return true;
    // Attaching the window's thread input to the current foreground thread lets
    // SetForegroundWindow pass the lock; the two are detached again right after.
    if (HasForegroundLock(version)) {
        const DWORD ownThread = GetWindowThreadProcessId(window, nullptr);
        const DWORD foregroundThread = GetWindowThreadProcessId(GetForegroundWindow(), nullptr);
        if (AttachThreadInput(ownThread, foregroundThread, TRUE)) {
            BringWindowToTop(window);
            SetForegroundWindow(window);
            AttachThreadInput(ownThread, foregroundThread, FALSE);
        }
        // As a last resort, the foreground lock timeout is set to zero for the one switch and then
        // put back to the value read before.
        if (GetForegroundWindow() != window) {
            DWORD lockTimeout = 0;
            SystemParametersInfoA(SPI_GETFOREGROUNDLOCKTIMEOUT, 0, &lockTimeout, 0);
            SystemParametersInfoA(SPI_SETFOREGROUNDLOCKTIMEOUT, 0, nullptr, SPIF_SENDCHANGE);
            BringWindowToTop(window);
            SetForegroundWindow(window);
            SystemParametersInfoA(SPI_SETFOREGROUNDLOCKTIMEOUT, 0,
                                  reinterpret_cast<PVOID>(static_cast<UINT_PTR>(lockTimeout)), SPIF_SENDCHANGE);
        }
    } else {
        BringWindowToTop(window);
        SetForegroundWindow(window);
    }
    // The result is taken from the actual foreground window, not from SetForegroundWindow's
    // return.
    return GetForegroundWindow() == window;
}

bool KillTimerSafe(HWND window, UINT_PTR timerId) {
    if (!KillTimer(window, timerId)) return false;
    // A tick already queued would otherwise still arrive after the timer is gone.
    MSG waiting;
    // Only the first WM_TIMER queued for the window is looked at, and it is removed only when it
    // belongs to this timer.
    if (PeekMessageA(&waiting, window, WM_TIMER, WM_TIMER, PM_NOREMOVE) && waiting.wParam == timerId)
        PeekMessageA(&waiting, window, WM_TIMER, WM_TIMER, PM_REMOVE);
    return true;
}

BOOL WINAPI MouseLeaveEmulation(LPTRACKMOUSEEVENT request) {
    if (!request || request->cbSize < sizeof(TRACKMOUSEEVENT) || !IsWindow(request->hwndTrack) ||
        !(request->dwFlags & TME_LEAVE))
        return FALSE;
    // The flags value serves as the timer id, and the tick kills the id it is given. A second
    // request for the same window and flags replaces the running timer.
    if (!SetTimer(request->hwndTrack, request->dwFlags, kMouseLeavePeriod, &mouseLeaveTick)) {
        MessageBeep(0);
        return FALSE;
    }
    return TRUE;
}

}  // namespace pinview
