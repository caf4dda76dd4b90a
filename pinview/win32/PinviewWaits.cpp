#include "PinviewWaits.h"

#include "PinviewUtil.h"

namespace pinview {

namespace {

struct TFound {
    MSG Message;
    bool Got = false;
};

BOOL CALLBACK takeMessageOf(HWND window, LPARAM found) {
    auto* out = reinterpret_cast<TFound*>(found);
    if (!PeekMessageA(&out->Message, window, 0, 0, PM_REMOVE)) return TRUE;
    out->Got = true;
    return FALSE;
}

// Removes one message of the calling thread's windows (a window's filter takes its children's
// too); messages posted to the thread itself stay where they are.
bool takeWindowMessage(MSG& message) {
    TFound found;
    EnumThreadWindows(GetCurrentThreadId(), &takeMessageOf, reinterpret_cast<LPARAM>(&found));
    if (found.Got) message = found.Message;
    return found.Got;
}

}  // namespace

void DelayWithMessages(std::uint32_t milliseconds) {
    const TDeadline deadline(GetTickCount(), milliseconds);
    bool quitSeen = false;
    WPARAM quitCode = 0;
    for (;;) {
        const std::uint32_t now = GetTickCount();
        if (deadline.Passed(now)) break;
        MSG message;
        if (takeWindowMessage(message)) {
            if (message.message == WM_QUIT) {
                quitSeen = true;
                quitCode = message.wParam;
                continue;
            }
            TranslateMessage(&message);
            DispatchMessageA(&message);
            continue;
        }
        // Marks what is queued as seen (sent messages are handled here), so that the wait below
        // sleeps until something new arrives, also while thread messages stay queued.
        PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);
        MsgWaitForMultipleObjectsEx(0, nullptr, deadline.Remaining(GetTickCount()), QS_ALLINPUT, 0);
    }
    if (quitSeen) PostQuitMessage(static_cast<int>(quitCode));
}

bool WaitHandlingSentMessages(HANDLE event, std::uint32_t milliseconds) {
    const TDeadline deadline(GetTickCount(), milliseconds);
    for (;;) {
        const std::uint32_t now = GetTickCount();
        if (deadline.Passed(now)) return WaitForSingleObject(event, 0) == WAIT_OBJECT_0;
        const DWORD woken = MsgWaitForMultipleObjects(1, &event, FALSE, deadline.Remaining(now), QS_SENDMESSAGE);
        if (woken == WAIT_OBJECT_0) return true;
        if (woken == WAIT_FAILED) return false;
        // Peeking handles the sent messages and leaves the posted ones where they are.
        MSG message;
        PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
}

}  // namespace pinview
