#pragma once
// What the Pinview host's checks share: the check count, the library's exports as a host looks them
// up, a prompt run on its own thread (thread A), finding and capturing the prompt window, and the
// process's handle and GDI counts.
#include <windows.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "HostCapture.h"
#include "stand-ins/pinview-host/PinviewExports.h"

namespace pinview_host {

// Prints the check and counts a failure.
void check(bool ok, const char* what);
int failureCount();

// Paths given as Unix paths (as the build passes them) are reached through drive Z:.
std::string windowsPath(std::string path);
void makeFolders(const std::string& path);
// Waits for a condition, looking every 10 ms; false when it did not come true in time.
bool waitFor(const std::function<bool()>& condition, DWORD milliseconds);

// The library under test.
extern PinviewExports api;

// What the callback saw.
struct CallbackLog {
    std::atomic<int> Calls{0};
    std::atomic<int> LastReason{0};
    std::atomic<DWORD> Thread{0};
    std::atomic<HDESK> Desktop{nullptr};
    std::atomic<bool> ButtonEnabledDuringCall{true};
    std::atomic<HWND> Button{nullptr};
    std::atomic<int> EndInside{0};  // outcome to end the prompt with from inside the callback; 0: none
    std::atomic<int> EndInsideResult{-1};
    std::atomic<DWORD> EndInsideTime{0};
};
extern CallbackLog logA;
extern CallbackLog logB;
void PINVIEW_CALL callbackA(int32_t reason);
void PINVIEW_CALL callbackB(int32_t reason);

// One prompt on its own thread (thread A).
struct PromptRun {
    const TDlgParams* Params = nullptr;
    bool Extended = false;
    int32_t Mode = 1;
    PromptCallback Callback = nullptr;
    DWORD Thread = 0;
    HDESK DesktopBefore = nullptr;
    std::atomic<int32_t> Result{-1};
    HANDLE Handle = nullptr;

    static DWORD WINAPI Main(LPVOID self) {
        auto* run = static_cast<PromptRun*>(self);
        run->DesktopBefore = GetThreadDesktop(GetCurrentThreadId());
        run->Result = run->Extended ? api.StartDlgEx(run->Params, run->Mode, 0, run->Callback)
                                    : api.StartDlg(run->Mode, 0, run->Callback);
        return 0;
    }
    void Start() { Handle = CreateThread(nullptr, 0, &PromptRun::Main, this, 0, &Thread); }
    bool Finished(DWORD milliseconds) { return Handle && WaitForSingleObject(Handle, milliseconds) == WAIT_OBJECT_0; }
    ~PromptRun() {
        if (Handle) {
            WaitForSingleObject(Handle, 10000);
            CloseHandle(Handle);
        }
    }
};

bool isPromptWindow(HWND window);
HWND promptOf(DWORD thread);
int promptWindowCount();
// Starts the run on its own thread and waits for its window; null, and a failed check, when none
// comes up.
HWND openPrompt(PromptRun& run, const char* what);
// Has the prompt's thread paint everything pending, so that a capture shows the latest state.
void flush(HWND prompt);
// What the prompt shows once its thread has painted and handed the pixels on.
host::Image settled(HWND prompt);
RECT clientRectOf(HWND child, HWND parent);
// Keeps a picture in the pictures folder, when one was given.
extern std::string pictures;
void keep(const host::Image& image, const char* name);
double threadCpuMilliseconds();

// Labels of the default layout (W = 135), in client coordinates.
// Each area keeps clear of the others: the first line of the prompt, the marks below a prompt of
// two lines, the status above the button.
inline const RECT kPromptArea = {165, 25, 286, 48};
inline const RECT kMarkArea = {165, 52, 286, 70};
inline const RECT kStatusArea = {165, 100, 286, 138};
inline const RECT kButtonArea = {193, 140, 291, 165};

struct Counts {
    long Handles;
    long Gdi;
};
Counts counts();
// The counter first shows that it sees a leak: 20 events and 20 brushes, then given back.
void counterSeesALeak();

// What a host sees of a prompt (PromptChecks.cpp).
void refusalsWithoutPrompt();
void defaultPrompt();
void cancelWithCallback();
void wideNullCallbackEscape();
void twoPromptsAtOnce();
// Key events and EndDlg from other threads (ThreadChecks.cpp).
void keyStressWhilePainting();
void endWaitUnderFlood();
void keysDuringOutcome();
// Unloading (UnloadChecks.cpp).
void unloadWithPromptOpen(const std::string& dllPath);
void loadFreeCycles(const std::string& dllPath);
// One fresh process that frees the library `delay` ms after its first StartDlg; its exit code.
constexpr DWORD kChildFailed = 0x10000;
int unloadChild(const std::string& dllPath, DWORD delay);
void unloadSoonAfterStart(const std::string& dllPath, const std::string& self, int runs);
// Prompts one after the other in one process (SoakChecks.cpp).
void promptSoak(int rounds);

}  // namespace pinview_host
