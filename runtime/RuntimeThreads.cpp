// The thread primitives of the C++ runtime, in place of the runtime's own, for libraries that are
// loaded and freed over and over (Pinview.dll, and the library stand-ins a test run loads per check).
//
// The runtime's locks each create a kernel semaphore that is never closed (the exception pool's
// lock is made at load), and its thread-local keys are never freed: a library that is loaded and
// freed over and over, once per PIN entry, would leave a handle and a key behind every time. These
// take no kernel object at all (the locks are spin locks that yield; the runtime only takes them
// for one-time set-up and when memory runs out), and the keys go back when the library is freed.
// The signatures are those the runtime's win32 thread model declares.
#include "RuntimeThreads.h"

#include <windows.h>

extern "C" {

struct TRuntimeOnce {
    int done;
    long started;  // -1 until a thread has begun
};
struct TRuntimeMutex {
    long counter;
    void* sema;
};
struct TRuntimeRecursiveMutex {
    long counter;
    int depth;
    unsigned long owner;
    void* sema;
};

int __mingwthr_key_dtor(DWORD key, void (*dtor)(void*));

int __gthr_win32_once(TRuntimeOnce* once, void (*func)(void)) {
    if (!once || !func) return ERROR_INVALID_PARAMETER;
    if (once->done) return 0;
    if (InterlockedIncrement(&once->started) == 0) {
        func();
        InterlockedExchange(reinterpret_cast<volatile long*>(&once->done), 1);
    } else {
        while (!*static_cast<volatile int*>(&once->done)) Sleep(0);
    }
    return 0;
}

}  // extern "C"

namespace {

// Keys handed out, freed when the library goes.
constexpr int kMaxKeys = 16;
DWORD Keys[kMaxKeys];
volatile long KeyCount = 0;

void spinLock(volatile long* word) {
    for (unsigned spins = 0; InterlockedCompareExchange(word, 1, 0) != 0; ++spins) Sleep(spins < 64 ? 0 : 1);
}

}  // namespace

extern "C" {

int __gthr_win32_key_create(DWORD* key, void (*dtor)(void*)) {
    const DWORD index = TlsAlloc();
    if (index == TLS_OUT_OF_INDEXES) return static_cast<int>(GetLastError());
    const long slot = InterlockedIncrement(&KeyCount) - 1;
    if (slot < kMaxKeys) Keys[slot] = index;
    if (dtor) __mingwthr_key_dtor(index, dtor);
    *key = index;
    return 0;
}

int __gthr_win32_key_delete(DWORD key) { return TlsFree(key) ? 0 : static_cast<int>(GetLastError()); }

void* __gthr_win32_getspecific(DWORD key) {
    const DWORD lastError = GetLastError();
    void* value = TlsGetValue(key);
    SetLastError(lastError);
    return value;
}

int __gthr_win32_setspecific(DWORD key, const void* value) {
    return TlsSetValue(key, const_cast<void*>(value)) ? 0 : static_cast<int>(GetLastError());
}

void __gthr_win32_mutex_init_function(TRuntimeMutex* mutex) {
    mutex->counter = 0;
    mutex->sema = nullptr;
}
void __gthr_win32_mutex_destroy(TRuntimeMutex*) {}
int __gthr_win32_mutex_lock(TRuntimeMutex* mutex) {
    spinLock(&mutex->counter);
    return 0;
}
int __gthr_win32_mutex_trylock(TRuntimeMutex* mutex) {
    return InterlockedCompareExchange(&mutex->counter, 1, 0) == 0 ? 0 : 1;
}
int __gthr_win32_mutex_unlock(TRuntimeMutex* mutex) {
    InterlockedExchange(&mutex->counter, 0);
    return 0;
}

void __gthr_win32_recursive_mutex_init_function(TRuntimeRecursiveMutex* mutex) {
    mutex->counter = 0;
    mutex->depth = 0;
    mutex->owner = 0;
    mutex->sema = nullptr;
}
int __gthr_win32_recursive_mutex_destroy(TRuntimeRecursiveMutex*) { return 0; }
int __gthr_win32_recursive_mutex_lock(TRuntimeRecursiveMutex* mutex) {
    const DWORD me = GetCurrentThreadId();
    if (mutex->owner == me) {
        ++mutex->depth;
        return 0;
    }
    spinLock(&mutex->counter);
    mutex->owner = me;
    mutex->depth = 1;
    return 0;
}
int __gthr_win32_recursive_mutex_trylock(TRuntimeRecursiveMutex* mutex) {
    const DWORD me = GetCurrentThreadId();
    if (mutex->owner == me) {
        ++mutex->depth;
        return 0;
    }
    if (InterlockedCompareExchange(&mutex->counter, 1, 0) != 0) return 1;
    mutex->owner = me;
    mutex->depth = 1;
    return 0;
}
int __gthr_win32_recursive_mutex_unlock(TRuntimeRecursiveMutex* mutex) {
    if (--mutex->depth == 0) {
        mutex->owner = 0;
        InterlockedExchange(&mutex->counter, 0);
    }
    return 0;
}

}  // extern "C"

namespace __gnu_cxx {
void __freeres() throw();  // the runtime's own release of what it keeps until the process ends
}

namespace {

void releaseKeys() {
    const long count = KeyCount < kMaxKeys ? KeyCount : kMaxKeys;
    for (long i = 0; i < count; ++i) TlsFree(Keys[i]);
    KeyCount = 0;
}

}  // namespace

// 32-bit builds: the runtime's frame table (how exceptions find their way through our code) is
// registered at load behind a lock of its own, written inline in the runtime, whose semaphore is
// never closed. Its creation goes through this import slot, so the library knows the handle and
// closes it once the library is being freed (the lock is never contended then, so nothing waits
// on the semaphore any more).
#if defined(__i386__)
namespace {

HANDLE FrameTableSemaphore = nullptr;

HANDLE WINAPI createRuntimeSemaphore(LPSECURITY_ATTRIBUTES attributes, LONG initial, LONG maximum, LPCWSTR name) {
    // CreateSemaphoreA, since the slot itself is CreateSemaphoreW's (and the Ex form needs Vista).
    char narrowName[MAX_PATH] = {};
    if (name && !WideCharToMultiByte(CP_ACP, 0, name, -1, narrowName, MAX_PATH, nullptr, nullptr)) return nullptr;
    HANDLE semaphore = CreateSemaphoreA(attributes, initial, maximum, name ? narrowName : nullptr);
    if (semaphore && !name) InterlockedCompareExchangePointer(&FrameTableSemaphore, semaphore, nullptr);
    return semaphore;
}

}  // namespace

extern "C" {
using TCreateSemaphoreW = HANDLE(WINAPI*)(LPSECURITY_ATTRIBUTES, LONG, LONG, LPCWSTR);
extern const TCreateSemaphoreW RuntimeCreateSemaphoreW __asm__("__imp__CreateSemaphoreW@16");
const TCreateSemaphoreW RuntimeCreateSemaphoreW = &createRuntimeSemaphore;
}

namespace {
void closeFrameTableLock() {
    if (HANDLE semaphore = InterlockedExchangePointer(&FrameTableSemaphore, nullptr)) CloseHandle(semaphore);
}
}  // namespace
#else
namespace {
void closeFrameTableLock() {}
}  // namespace
#endif

namespace runtime_threads {
void releaseOnUnload() {
    releaseKeys();
    closeFrameTableLock();
    __gnu_cxx::__freeres();
}
}  // namespace runtime_threads
