#pragma once
// The library's lock: a critical section, usable from DllMain and re-entered safely by its own thread.
#include <windows.h>

#include "PinviewUtil.h"

namespace pinview {

class TLock {
public:
    TLock() { InitializeCriticalSection(&Section); }
    ~TLock() { DeleteCriticalSection(&Section); }
    TLock(const TLock&) = delete;
    TLock& operator=(const TLock&) = delete;
    void Enter() { EnterCriticalSection(&Section); }
    void Leave() { LeaveCriticalSection(&Section); }

private:
    CRITICAL_SECTION Section;
};

using TLocked = TLockedBy<TLock>;

}  // namespace pinview
