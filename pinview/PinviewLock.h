#pragma once
// The library's lock: a critical section, usable from DllMain and re-entered safely by its own thread.
#include <windows.h>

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

class TLocked {
public:
    explicit TLocked(TLock& lock) : Lock(lock) { Lock.Enter(); }
    ~TLocked() { Lock.Leave(); }
    TLocked(const TLocked&) = delete;
    TLocked& operator=(const TLocked&) = delete;

private:
    TLock& Lock;
};

}  // namespace pinview
