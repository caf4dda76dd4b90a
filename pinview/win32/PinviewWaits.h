#pragma once
// Waits that keep the calling thread's messages flowing.
#include <windows.h>

#include <cstdint>

namespace pinview {

// Dispatches the messages of the calling thread's windows for `milliseconds`, sleeping while none
// is waiting, and returns on time (at most one message's handling late) whatever keeps arriving.
// Messages posted to the thread itself are left in its queue for the caller's own loop. A WM_QUIT
// met on the way is posted again at the end, so that the caller's own message loop still sees it.
void DelayWithMessages(std::uint32_t milliseconds);

// Waits for `event` for at most `milliseconds`, handling messages other threads send to this
// thread's windows meanwhile (nothing posted is removed). True when the event was signalled.
bool WaitHandlingSentMessages(HANDLE event, std::uint32_t milliseconds);

}  // namespace pinview
