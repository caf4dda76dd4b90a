// The exports of Pinview.dll and what happens when the library is loaded and unloaded.
//
// Everything the library keeps lives in one object made at load (TLibrary): the prompt's state
// (PinviewPrompt.h), its port and window, the accessibility entries, and what only the loader
// needs: every thread inside an export is counted, so that an unload can wait for them to leave;
// the unload never waits for anything that needs the loader lock (a prompt that is coming up holds
// the library, so the unload cannot come then) and never gives up into tearing the library down.
//
// StartDlg and StartDlgEx leave through a small exit written in assembly: it reports the thread's
// leaving with a jump into the system (a semaphore release that returns 0 straight to the host),
// so that no instruction of the library runs after the unload may go on.
#include <windows.h>

#include <cstdint>
#include <optional>

#include "PinviewAccessibleEntries.h"
#include "PinviewLock.h"
#include "PinviewPrompt.h"
#include "PinviewPromptPort.h"
#include "PinviewWaits.h"
#include "PinviewWindow.h"
#include "RuntimeThreads.h"
#include "include/Pinview.h"
#include "platform/win32/SystemEntry.h"

extern "C" {
// Where a counted start leaves to (see the exits at the end of this file): ntdll's NtReleaseSemaphore,
// looked up when the library loads (a plain global: the exits written in assembly jump through it);
// where there is none, PinviewReleaseAndReturnZero, which does the same through kernel32 and returns
// 0 from this library's code.
void* PinviewReleaseExit = nullptr;
LONG WINAPI PinviewReleaseAndReturnZero(HANDLE semaphore, LONG count, LONG* previous) {
    ReleaseSemaphore(semaphore, count, previous);
    return 0;
}
}

namespace pinview {
namespace {

struct TCalls {
    TLock Lock;  // a leaf: no other lock is taken under it
    // StartDlg calls inside the library; each leaves with one release of StartsLeft.
    long StartsInside = 0;
    HANDLE StartsLeft = nullptr;
    // EndDlg and OnKeyPressed calls inside the library; NoOthersInside is set while there are none.
    long OthersInside = 0;
    HANDLE NoOthersInside = nullptr;
};

// XP and later: GetModuleHandleExW, looked up at load (importing it would keep the library from
// loading on older systems). There, loading the library by its own path takes the reference instead.
using GetModuleHandleExWFunction = BOOL(WINAPI*)(DWORD, LPCWSTR, HMODULE*);

// The library's state, made when it is loaded and gone with it. Its locks, in the order they may be
// taken: the prompt's (the port's), then the window's (label changes run under the prompt's). The
// calls' lock, the accessibility entries' lock and each accessible object's own are leaves, taken
// with none of the others held and holding nothing further.
struct TLibrary {
    explicit TLibrary(HINSTANCE instance)
        : Window(instance, Prompt, Accessibility), Port(instance, Window), Prompt(Port) {}

    TAccessibleEntries Accessibility;
    TPromptWindow Window;  // reports to Prompt, which is made right after it
    TWin32PromptPort Port;
    TPrompt Prompt;
    TCalls Calls;
    GetModuleHandleExWFunction GetModuleHandleExWEntry = nullptr;
    char OwnPath[MAX_PATH] = {};
};
std::optional<TLibrary> Library;

TCalls& calls() { return Library->Calls; }

// Under the calls' lock: takes back the releases of the starts that have left.
void countStartsThatLeft() {
    TCalls& inside = calls();
    while (inside.StartsInside > 0 && WaitForSingleObject(inside.StartsLeft, 0) == WAIT_OBJECT_0) --inside.StartsInside;
}

class TOtherCall {
public:
    TOtherCall() {
        TLocked locked(calls().Lock);
        if (calls().OthersInside++ == 0 && calls().NoOthersInside) ResetEvent(calls().NoOthersInside);
    }
    ~TOtherCall() {
        TLocked locked(calls().Lock);
        if (--calls().OthersInside == 0 && calls().NoOthersInside) SetEvent(calls().NoOthersInside);
    }
    TOtherCall(const TOtherCall&) = delete;
    TOtherCall& operator=(const TOtherCall&) = delete;
};

HANDLE startBody(const TDlgParams* params, std::int32_t mode, PromptCallback callback);

// One more reference to this library, given back by a FreeLibrary.
bool holdLibrary() {
    HMODULE held = nullptr;
    if (Library->GetModuleHandleExWEntry)
        return Library->GetModuleHandleExWEntry(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS,
                                                reinterpret_cast<LPCWSTR>(&startBody), &held) != FALSE;
    return Library->OwnPath[0] && LoadLibraryA(Library->OwnPath) != nullptr;
}

// Runs a start; returns the handle the exit releases, or null when the start was refused (and
// never counted).
HANDLE startBody(const TDlgParams* params, std::int32_t mode, PromptCallback callback) {
    // First of all: the thread is inside the library but holds nothing yet, so a FreeLibrary now
    // would tear the library down under it. Nothing before this call waits or asks the system.
    const bool libraryHeld = holdLibrary();
    {
        TLocked locked(calls().Lock);
        if (!calls().StartsLeft) return nullptr;
        countStartsThatLeft();
        ++calls().StartsInside;
    }
    std::int32_t result = kRefused;
    try {
        result = Library->Prompt.Start(reinterpret_cast<const unsigned char*>(params), mode,
                                   reinterpret_cast<TOpaqueCallback>(callback), libraryHeld);
    } catch (...) {
    }
    if (result == kDone) return calls().StartsLeft;
    TLocked locked(calls().Lock);
    --calls().StartsInside;  // a refused start never waited, and leaves through an ordinary return
    return nullptr;
}

// Waits until every thread counted inside the library has left, handling the messages that other
// threads send to this thread's windows meanwhile. Nothing these threads still do needs the loader
// lock that the caller holds: their windows are up, their pictures loaded, their text drawn once.
void waitForCallsToLeave() {
    long starts;
    HANDLE startsLeft;
    HANDLE noOthers;
    {
        TLocked locked(calls().Lock);
        countStartsThatLeft();
        starts = calls().StartsInside;
        calls().StartsInside = 0;
        startsLeft = calls().StartsLeft;
        noOthers = calls().NoOthersInside;
    }
    for (long i = 0; i < starts; ++i) WaitHandlingSentMessages(startsLeft, INFINITE);
    if (noOthers) WaitHandlingSentMessages(noOthers, INFINITE);
}

void onLoad(HINSTANCE instance) {
    DisableThreadLibraryCalls(instance);
    // Looked up, not imported: the library must also load where ntdll has no such entry (Windows 9x).
    PinviewReleaseExit = platform::win32::entryOf<void*>(GetModuleHandleA("ntdll.dll"), "NtReleaseSemaphore");
    if (!PinviewReleaseExit) PinviewReleaseExit = reinterpret_cast<void*>(&PinviewReleaseAndReturnZero);
    Library.emplace(instance);
    Library->GetModuleHandleExWEntry =
        platform::win32::kernelEntry<GetModuleHandleExWFunction>("GetModuleHandleExW");
    const DWORD n = GetModuleFileNameA(instance, Library->OwnPath, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) Library->OwnPath[0] = '\0';
    TLocked locked(calls().Lock);
    calls().StartsLeft = CreateSemaphoreA(nullptr, 0, 0x7FFFFFFF, nullptr);
    calls().NoOthersInside = CreateEventA(nullptr, TRUE, TRUE, nullptr);
}

void onUnload(bool processEnds) {
    if (!processEnds) {
        bool wait = false;
        try {
            wait = Library->Prompt.Unload();
        } catch (...) {
        }
        if (wait) waitForCallsToLeave();
    }
    Library->Window.Finish(!processEnds);
    if (!processEnds) {
        TLocked locked(calls().Lock);
        if (calls().StartsLeft) CloseHandle(calls().StartsLeft);
        if (calls().NoOthersInside) CloseHandle(calls().NoOthersInside);
        calls().StartsLeft = nullptr;
        calls().NoOthersInside = nullptr;
        runtime_threads::releaseOnUnload();
    }
}

}  // namespace
}  // namespace pinview

extern "C" {

// Called by the exits below only.
HANDLE PINVIEW_CALL PinviewStartBody(const TDlgParams* params, int32_t mode, int32_t, PromptCallback callback) {
    return pinview::startBody(params, mode, callback);
}

// No exception leaves an export: an unexpected failure is reported as refused.
int32_t PINVIEW_CALL EndDlg(int32_t outcome) {
    try {
        pinview::TOtherCall counted;
        return pinview::Library->Prompt.End(outcome);
    } catch (...) {
        return pinview::kRefused;
    }
}

int32_t PINVIEW_CALL OnKeyPressed(int32_t event, int32_t) {
    try {
        pinview::TOtherCall counted;
        return pinview::Library->Prompt.Key(event);
    } catch (...) {
        return pinview::kRefused;
    }
}

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
    switch (reason) {
        case DLL_PROCESS_ATTACH: pinview::onLoad(instance); break;
        // `reserved` is null when the library is freed and non-null when the process ends.
        case DLL_PROCESS_DETACH: pinview::onUnload(reserved != nullptr); break;
        default: break;
    }
    return TRUE;
}

}  // extern "C"

// StartDlgEx(params, mode, reserved, callback) and StartDlg(mode, reserved, callback): the body
// returns the handle to release, or null for a refusal (result 87). A counted start leaves by
// jumping to NtReleaseSemaphore(handle, 1, null) (through PinviewReleaseExit) with the host's return
// address in place, so the system call returns 0 to the host directly.
#if defined(__i386__)
asm(R"(
    .text
    .globl _StartDlgEx@16
_StartDlgEx@16:
    pushl 16(%esp)
    pushl 16(%esp)
    pushl 16(%esp)
    pushl 16(%esp)
    call _PinviewStartBody@16
    testl %eax, %eax
    jz 1f
    movl (%esp), %ecx
    movl %ecx, 4(%esp)
    movl %eax, 8(%esp)
    movl $1, 12(%esp)
    movl $0, 16(%esp)
    addl $4, %esp
    jmp *_PinviewReleaseExit
1:
    movl $87, %eax
    ret $16

    .globl _StartDlg@12
_StartDlg@12:
    pushl 12(%esp)
    pushl 12(%esp)
    pushl 12(%esp)
    pushl $0
    call _PinviewStartBody@16
    testl %eax, %eax
    jz 2f
    movl %eax, 4(%esp)
    movl $1, 8(%esp)
    movl $0, 12(%esp)
    jmp *_PinviewReleaseExit
2:
    movl $87, %eax
    ret $12
)");
#elif defined(__x86_64__)
asm(R"(
    .text
    .globl StartDlgEx
StartDlgEx:
    subq $40, %rsp
    call PinviewStartBody
    addq $40, %rsp
    testq %rax, %rax
    jz 1f
    movq %rax, %rcx
    movl $1, %edx
    xorl %r8d, %r8d
    jmp *PinviewReleaseExit(%rip)
1:
    movl $87, %eax
    ret

    .globl StartDlg
StartDlg:
    movq %r8, %r9
    movq %rdx, %r8
    movq %rcx, %rdx
    xorl %ecx, %ecx
    jmp StartDlgEx
)");
#else
#error "the exits of StartDlg and StartDlgEx are written for x86 and x86-64"
#endif
