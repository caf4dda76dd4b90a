// A host for Pinview.dll as the PIN-entry component drives it: the prompt runs on thread A, this
// program's main thread (B) and helpers report key events and end it. Checks what a host sees
// (results, timing, window geometry and styles, the callback and its thread, what is painted) and
// keeps pictures of the prompt's looks as BMP files.
//
//   PinviewHost.exe <path of Pinview.dll> [folder for the pictures] [--unload-runs N]
//       every scenario, then N fresh processes for each early-unload delay (default 2)
//   PinviewHost.exe <path of Pinview.dll> --unload-after <ms>
//       one fresh process: frees the library <ms> after its first StartDlg; exit code the
//       FreeLibrary's duration in ms, or kChildFailed and above when a check failed
//   PinviewHost.exe <path of Pinview.dll> --demo <ms>
//       one PIN entry paced for watching (HostDemo.h), <ms> pauses; no checks of the above
//
// Exit code 0 when every check passed.
#include <windows.h>
#include <psapi.h>
#include <winternl.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <algorithm>
#include <string>
#include <vector>

#include "HostCapture.h"
#include "HostDemo.h"
#include "PinviewExports.h"
#include "tests/tools/ProcessCounts.h"

namespace {

// Count of failed checks across all scenarios; main turns any non-zero count into exit code 1 and
// prints it in the final summary line.
int failures = 0;

// Both labels are four characters wide, so the descriptions line up. The flush matters because the
// watchdog ends the process with TerminateProcess, which would drop anything still buffered.
void check(bool ok, const char* what) {
    std::printf("%s - %s\n", ok ? "ok  " : "FAIL", what);
    std::fflush(stdout);
    if (!ok) ++failures;
}

// Paths given as Unix paths (as the build passes them) are reached through drive Z:.
std::string windowsPath(std::string path) {
    // Example: "/tmp/out/Pinview.dll" becomes "Z:\tmp\out\Pinview.dll"; a path that already starts
    // with a drive letter only has its slashes turned.
    if (!path.empty() && path[0] == '/') path = "Z:" + path;
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
}

void makeFolders(const std::string& path) {
    // Searching from index 3 skips the drive root ("Z:\"). Each parent is created in turn and
    // failures for folders that already exist are ignored. Example "Z:\a\b": the first backslash
    // at 4 creates "Z:\a", then the last call creates "Z:\a\b".
    for (std::size_t at = path.find('\\', 3); at != std::string::npos; at = path.find('\\', at + 1))
        CreateDirectoryA(path.substr(0, at).c_str(), nullptr);
    CreateDirectoryA(path.c_str(), nullptr);
}

// Waits for a condition, looking every 10 ms; false when it did not come true in time.
bool waitFor(const std::function<bool()>& condition, DWORD milliseconds) {
    // The condition is tried before the deadline is looked at, so one that already holds returns
    // true even with 0 ms. The unsigned subtraction stays correct when GetTickCount wraps.
    const DWORD start = GetTickCount();
    for (;;) {
        if (condition()) return true;
        if (GetTickCount() - start >= milliseconds) return false;
        Sleep(10);
    }
}

// Shared by main, every scenario, the callbacks (record ends prompts through it) and the helper
// threads. main fills it once; loadFreeCycles fills it again for each of its prompt cycles.
PinviewExports api;
using platform::win32::entryOf;

// What the callback saw.
struct CallbackLog {
    // Every field is atomic because record writes it on the prompt's thread while the scenarios
    // read it on the main thread.
    std::atomic<int> Calls{0};
    std::atomic<int> LastReason{0};
    std::atomic<DWORD> Thread{0};
    std::atomic<HDESK> Desktop{nullptr};
    // Starts true and is only sampled when Button is set, so a scenario that expects a disabled
    // button must set Button first.
    std::atomic<bool> ButtonEnabledDuringCall{true};
    std::atomic<HWND> Button{nullptr};
    std::atomic<int> EndInside{0};  // outcome to end the prompt with from inside the callback; 0: none
    // -1 until an EndDlg requested through EndInside has run inside a callback.
    std::atomic<int> EndInsideResult{-1};
    std::atomic<DWORD> EndInsideTime{0};
};
// Two logs so that twoPromptsAtOnce can tell which of two stored callbacks received a cancel
// request.
CallbackLog logA;
CallbackLog logB;

void record(CallbackLog& log, int32_t reason) {
    // record runs on whatever thread the library calls the callback from; the thread id and that
    // thread's desktop are kept for comparison with the prompt's own thread.
    log.Thread = GetCurrentThreadId();
    log.Desktop = GetThreadDesktop(GetCurrentThreadId());
    log.LastReason = reason;
    if (HWND button = log.Button) log.ButtonEnabledDuringCall = IsWindowEnabled(button) != FALSE;
    // exchange(0) takes the armed outcome and disarms it in one step, so only the first callback
    // after arming ends the prompt; cancelWithCallback arms 4 just before its third cancel
    // command.
    if (const int outcome = log.EndInside.exchange(0)) {
        const DWORD start = GetTickCount();
        // EndDlg issued from inside the callback, on the prompt's own thread; the timing shows
        // whether the two seconds of the outcome still pass in that case.
        log.EndInsideResult = api.EndDlg(outcome);
        log.EndInsideTime = GetTickCount() - start;
    }
    // Calls is raised last, so once a scenario sees the new count, the thread, desktop, reason and
    // EndInside fields are already written.
    ++log.Calls;
}

// Both use the PINVIEW_CALL convention that PromptCallback expects.
void PINVIEW_CALL callbackA(int32_t reason) { record(logA, reason); }
void PINVIEW_CALL callbackB(int32_t reason) { record(logB, reason); }

// One prompt on its own thread (thread A).
struct PromptRun {
    // Read only when Extended is true; it then goes to StartDlgEx, otherwise StartDlg is called
    // without parameters.
    const TDlgParams* Params = nullptr;
    bool Extended = false;
    int32_t Mode = 1;
    PromptCallback Callback = nullptr;
    // Filled by CreateThread; promptOf searches this thread's windows for the prompt.
    DWORD Thread = 0;
    // The thread's desktop before the library is called; compared with what the callback sees to
    // tell whether the prompt moved its thread to another desktop.
    HDESK DesktopBefore = nullptr;
    // -1 until StartDlg or StartDlgEx returns; scenarios read it only after Finished has seen the
    // thread end.
    std::atomic<int32_t> Result{-1};
    HANDLE Handle = nullptr;

    static DWORD WINAPI Main(LPVOID self) {
        auto* run = static_cast<PromptRun*>(self);
        // Runs on thread A and blocks in the call for as long as the prompt is open.
        run->DesktopBefore = GetThreadDesktop(GetCurrentThreadId());
        run->Result = run->Extended ? api.StartDlgEx(run->Params, run->Mode, 0, run->Callback)
                                    : api.StartDlg(run->Mode, 0, run->Callback);
        return 0;
    }
    // Handle stays null when CreateThread fails; Finished then returns false, so every check that
    // uses it fails.
    void Start() { Handle = CreateThread(nullptr, 0, &PromptRun::Main, this, 0, &Thread); }
    bool Finished(DWORD milliseconds) { return Handle && WaitForSingleObject(Handle, milliseconds) == WAIT_OBJECT_0; }
    // Waiting up to 10 s keeps this object, which the thread reads through its pointer, alive
    // while the prompt still runs in the usual case.
    ~PromptRun() {
        if (Handle) {
            WaitForSingleObject(Handle, 10000);
            CloseHandle(Handle);
        }
    }
};

bool isPromptWindow(HWND window) {
    char name[16] = {};
    // "#32770" is the system's dialog class; the 16-character buffer holds it, and longer class
    // names are cut short and cannot match.
    GetClassNameA(window, name, sizeof name);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    // Only windows of this process count, so other programs' dialogs never enter the counts.
    return process == GetCurrentProcessId() && std::string(name) == "#32770";
}

BOOL CALLBACK findVisiblePrompt(HWND window, LPARAM out) {
    // Returning FALSE stops the enumeration at the first visible prompt; hidden ones are passed
    // over.
    if (!isPromptWindow(window) || !IsWindowVisible(window)) return TRUE;
    *reinterpret_cast<HWND*>(out) = window;
    return FALSE;
}

BOOL CALLBACK countPrompt(HWND window, LPARAM out) {
    // Counts hidden prompts too and never stops early, so a prompt that is closed but not yet
    // destroyed still counts.
    if (isPromptWindow(window)) ++*reinterpret_cast<int*>(out);
    return TRUE;
}

HWND promptOf(DWORD thread) {
    HWND found = nullptr;
    // Looks only at windows of the given thread; null until the prompt is visible.
    EnumThreadWindows(thread, &findVisiblePrompt, reinterpret_cast<LPARAM>(&found));
    return found;
}

int promptWindowCount() {
    int count = 0;
    // Counts over every top-level window, whichever thread owns it; the scenarios expect 0 or 1.
    EnumWindows(&countPrompt, reinterpret_cast<LPARAM>(&count));
    return count;
}

// Starts the run on its own thread and waits for its window; null, and a failed check, when none
// comes up.
HWND openPrompt(PromptRun& run, const char* what) {
    run.Start();
    HWND window = nullptr;
    // The lambda stores what it finds in `window` as a side effect, so after the wait `window`
    // holds the prompt or null after 5 s.
    waitFor([&] { return (window = promptOf(run.Thread)) != nullptr; }, 5000);
    check(window != nullptr, what);
    return window;
}

// Has the prompt's thread paint everything pending, so that a capture shows the latest state.
void flush(HWND prompt) { RedrawWindow(prompt, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN); }

// What the prompt shows once its thread has painted and handed the pixels on: the platform may pass
// a window's pixels on a little after painting, so wait until three pictures in a row agree.
host::Image settled(HWND prompt) {
    // Stops once two further captures in a row equal the previous one (three agreeing pictures) or
    // after 40 tries of 25 ms; when the pixels never settle, the last capture is returned anyway.
    flush(prompt);
    host::Image last = host::Capture(prompt);
    // Compares whole pictures, sized by the first capture.
    const RECT all = {0, 0, last.Width, last.Height};
    int same = 0;
    for (int i = 0; i < 40 && same < 2; ++i) {
        Sleep(25);
        host::Image next = host::Capture(prompt);
        // An invalid capture resets the run, so only valid pictures can settle.
        same = next.Valid() && next.SameIn(last, all) ? same + 1 : 0;
        last = std::move(next);
    }
    return last;
}

RECT clientRectOf(HWND child, HWND parent) {
    RECT r{};
    GetWindowRect(child, &r);
    // Both corners of the screen rectangle, as two POINTs, are moved into the parent's client
    // coordinates.
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// Empty unless a folder was given on the command line; keep then saves nothing.
std::string pictures;

void keep(const host::Image& image, const char* name) {
    if (pictures.empty()) return;
    const std::string path = pictures + "\\" + name;
    if (!image.Save(path)) std::printf("     could not save %s\n", path.c_str());
}

double threadCpuMilliseconds() {
    FILETIME created, exited, kernel, user;
    if (!GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user)) return -1;
    // FILETIME counts 100 ns units; the two halves make one 64-bit value.
    auto value = [](const FILETIME& t) { return (static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime; };
    // Dividing by 10000 turns units into milliseconds: 25,000,000 units are 2500 ms. The -1 on
    // failure fails the later cpu >= 0 check.
    return static_cast<double>(value(kernel) + value(user)) / 10000.0;
}

// Labels of the default layout (W = 135), in client coordinates.
// Each area keeps clear of the others: the first line of the prompt, the marks below a prompt of
// two lines, the status above the button.
const RECT kPromptArea = {165, 25, 286, 48};
// Below a two-line prompt and above the status, so a mark change never touches the prompt's area.
const RECT kMarkArea = {165, 52, 286, 70};
const RECT kStatusArea = {165, 100, 286, 138};
// The Cancel button's own rectangle, the one defaultPrompt checks for: (193, 140) to (291, 165).
const RECT kButtonArea = {193, 140, 291, 165};

// Watches a prompt that EndDlg is ending: notes the disabled button and takes a picture while the
// outcome shows.
struct EndingWatch {
    HWND Prompt = nullptr;
    bool ButtonDisabled = false;
    host::Image Picture;

    // Runs on a third thread because EndDlg blocks its caller for the whole display of the
    // outcome.
    static DWORD WINAPI Main(LPVOID self) {
        auto* watch = static_cast<EndingWatch*>(self);
        // Id 5 is the Cancel button, as defaultPrompt checks.
        HWND cancel = GetDlgItem(watch->Prompt, 5);
        // The disabled button marks the start of the outcome's display; 1.5 s is the longest this
        // waits for it.
        waitFor([&] { return cancel && !IsWindowEnabled(cancel); }, 1500);
        watch->ButtonDisabled = cancel && !IsWindowEnabled(cancel);
        Sleep(500);  // well inside the two seconds of the outcome's display
        watch->Picture = settled(watch->Prompt);
        return 0;
    }
};

void refusalsWithoutPrompt() {
    std::printf("== refusals\n");
    const DWORD start = GetTickCount();
    // 87 is the refusal result that every invalid call in this file expects.
    check(api.EndDlg(1) == 87, "EndDlg without a prompt returns 87");
    check(api.OnKeyPressed(1, 0) == 87, "OnKeyPressed without a prompt returns 87");
    // Modes 1, 2 and 5 are the ones the other scenarios open; each of these modes must be refused
    // at once.
    for (int32_t mode : {0, 3, 4, 6, -1}) check(api.StartDlg(mode, 0, &callbackA) == 87, "StartDlg with an invalid mode returns 87");
    TDlgParams negative{};
    negative.Size = -1;
    // A negative Size must be refused before any field behind it is read.
    check(api.StartDlgEx(&negative, 1, 0, &callbackA) == 87, "negative Size returns 87");
    TDlgParams overflow{};
    overflow.Size = sizeof overflow;
    // 0xFFFFFFFF plus the 135 of the default text width no longer fits in 32 bits.
    overflow.ExtraWidth = 0xFFFFFFFFu;
    check(api.StartDlgEx(&overflow, 1, 0, &callbackA) == 87, "ExtraWidth that overflows returns 87");
    overflow.ExtraWidth = 0xFFFFFF79u;
    // 0xFFFFFF79 + 135 is 0x100000000, the smallest sum that wraps, so both ends of the overflow
    // are covered.
    check(api.StartDlgEx(&overflow, 1, 0, &callbackA) == 87, "ExtraWidth + 135 just past 32 bits returns 87");
    // None of the refusals may wait the two-second outcome display; a second covers them all.
    check(GetTickCount() - start < 1000, "refusals return at once");
    // Refused calls must create no window, not even a hidden one.
    check(promptWindowCount() == 0, "refusals show nothing");
}

void defaultPrompt() {
    std::printf("== default prompt: geometry, looks, key events, EndDlg\n");
    // Default mode 1, callbackA; the destructor waits for the prompt's thread at the end of the
    // scenario.
    PromptRun run;
    run.Mode = 1;
    run.Callback = &callbackA;
    HWND prompt = openPrompt(run, "StartDlg shows the prompt on the calling thread");
    if (!prompt) return;

    // With a 1024 x 768 screen, a centred prompt sits at left (1024 - 306) / 2 = 359 and top (768
    // - 177) / 2 = 295.
    const int cx = GetSystemMetrics(SM_CXSCREEN), cy = GetSystemMetrics(SM_CYSCREEN);
    RECT r{};
    GetWindowRect(prompt, &r);
    check(r.right - r.left == 306 && r.bottom - r.top == 177, "window is 306 x 177");
    check(r.left == (cx - 306) / 2 && r.top == (cy - 177) / 2, "window is centred on the screen");
    RECT client{};
    GetClientRect(prompt, &client);
    // Client area equal to the window's size means no border or caption takes space.
    check(client.right == 306 && client.bottom == 177, "the whole window is client area (no frame)");
    check(static_cast<DWORD>(GetWindowLongA(prompt, GWL_STYLE)) == 0x96000000u,
          "style WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, visible");
    // The topmost bit may only be set after the prompt is visible, so it is waited for before the
    // whole extended style is compared.
    waitFor([&] { return (GetWindowLongA(prompt, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }, 2000);
    check(static_cast<DWORD>(GetWindowLongA(prompt, GWL_EXSTYLE)) == 0x00010088u,
          "extended style WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_CONTROLPARENT");
    check(GetWindowTextLengthA(prompt) == 0, "no caption text");
    check(GetWindow(prompt, GW_OWNER) == nullptr, "no owner");
    HWND button = GetDlgItem(prompt, 5);
    check(button != nullptr, "Cancel button has id 5");
    char buttonClass[16] = {};
    GetClassNameA(button, buttonClass, sizeof buttonClass);
    check(lstrcmpiA(buttonClass, "Button") == 0, "Cancel button is of class button");
    check(static_cast<DWORD>(GetWindowLongA(button, GWL_STYLE)) == 0x5001000Bu, "Cancel button style 0x5001000B");
    check(GetWindowTextLengthA(button) == 0, "Cancel button has an empty window text (the caption is drawn)");
    // The button's place in the prompt's client coordinates, as the layout rectangles above use
    // them.
    const RECT b = clientRectOf(button, prompt);
    check(b.left == 193 && b.top == 140 && b.right == 291 && b.bottom == 165, "Cancel button at (193, 140), 98 x 25");
    check(waitFor([&] { return GetForegroundWindow() == prompt; }, 2000), "prompt is the foreground window");

    // Minimised from outside; the prompt must undo it within 1.5 s and come back at its centred
    // place with its width.
    ShowWindow(prompt, SW_MINIMIZE);
    check(waitFor([&] { return !IsIconic(prompt); }, 1500), "a minimised prompt restores itself");
    check(waitFor(
              [&] {
                  GetWindowRect(prompt, &r);
                  return r.right - r.left == 306 && r.left == (cx - 306) / 2;
              },
              1000),
          "and keeps its place and size");

    // The button still has the focus here; the normal, hot and pressed pictures are compared with
    // this one.
    const host::Image focused = settled(prompt);
    keep(focused, "prompt-focused.bmp");
    check(focused.Valid(), "prompt can be captured");
    // Pixels are read in window coordinates; (0, 176) is the bottom-left pixel of the
    // 177-pixel-high window. Near allows small differences in colour.
    check(host::Near(focused.At(0, 0), {0, 0, 0}) && host::Near(focused.At(1, 1), {204, 204, 204}) &&
              host::Near(focused.At(0, 176), {0, 0, 0}),
          "left picture with the frame is painted");
    check(host::Near(focused.At(290, 10), {99, 126, 196}) && host::Near(focused.At(290, 170), {88, 112, 174}),
          "text area shows the stretched column");
    check(host::Near(focused.At(302, 10), {100, 127, 197}) && host::Near(focused.At(305, 88), {0, 0, 0}),
          "right edge closes the frame");

    // The looks of the button: normal once it has lost the focus, hot under the mouse, pressed.
    SendMessageA(button, WM_KILLFOCUS, 0, 0);
    // After the button loses the focus, its look must change while the labels stay as they were.
    const host::Image normal = settled(prompt);
    keep(normal, "prompt-normal.bmp");
    // (49, 12) is the middle of the 98 x 25 button in its own client coordinates.
    POINT centre{49, 12};
    ClientToScreen(button, &centre);
    // The real cursor is moved over the button as well, so the hot look does not depend on the
    // sent mouse message alone.
    SetCursorPos(centre.x, centre.y);
    flush(prompt);
    SendMessageA(button, WM_MOUSEMOVE, 0, MAKELPARAM(49, 12));
    const host::Image hot = settled(prompt);
    keep(hot, "prompt-hot.bmp");
    // Pressed look by state only, without a click, so no cancel request reaches the callback; the
    // state and the cursor are put back afterwards.
    SendMessageA(button, BM_SETSTATE, TRUE, 0);
    const host::Image pressed = settled(prompt);
    keep(pressed, "prompt-pressed.bmp");
    SendMessageA(button, BM_SETSTATE, FALSE, 0);
    SetCursorPos(0, 0);
    // Every pair of looks must differ inside the button's area.
    check(!normal.SameIn(focused, kButtonArea) && !hot.SameIn(normal, kButtonArea) &&
              !pressed.SameIn(hot, kButtonArea) && !pressed.SameIn(normal, kButtonArea),
          "focused, normal, hot and pressed looks differ");
    check(normal.SameIn(focused, kPromptArea), "button looks leave the labels alone");

    // One mark per key event 1; 8 takes one away; 2 empties; 3 does nothing.
    const host::Image empty = settled(prompt);
    // One picture after each of three key events; each must differ from the one before in the mark
    // area.
    std::vector<host::Image> marks;
    for (int i = 0; i < 3; ++i) {
        check(api.OnKeyPressed(1, 0) == 0, "OnKeyPressed(1) returns 0");
        marks.push_back(settled(prompt));
    }
    keep(marks.back(), "prompt-marks.bmp");
    check(!marks[0].SameIn(empty, kMarkArea) && !marks[1].SameIn(marks[0], kMarkArea) &&
              !marks[2].SameIn(marks[1], kMarkArea),
          "each key event 1 adds a mark");
    check(api.OnKeyPressed(8, 0) == 0, "OnKeyPressed(8) returns 0");
    // After event 8 the mark area equals the picture with two marks, marks[1].
    check(settled(prompt).SameIn(marks[1], kMarkArea), "event 8 removes exactly one mark");
    check(api.OnKeyPressed(3, 0) == 0, "OnKeyPressed(3) returns 0");
    check(settled(prompt).SameIn(marks[1], kMarkArea), "event 3 changes nothing");
    check(api.OnKeyPressed(2, 0) == 0, "OnKeyPressed(2) returns 0");
    check(settled(prompt).SameIn(empty, kMarkArea), "event 2 empties the marks");
    // Events on an already empty mark line still return 0.
    check(api.OnKeyPressed(2, 0) == 0 && api.OnKeyPressed(8, 0) == 0, "events on empty marks return 0");
    // Adds a mark first, so that an empty mark area after event 16 shows that 16 emptied it.
    api.OnKeyPressed(1, 0);
    check(api.OnKeyPressed(16, 0) == 0, "OnKeyPressed(16) returns 0");
    const host::Image newPin = settled(prompt);
    check(!newPin.SameIn(empty, kPromptArea) && newPin.SameIn(empty, kMarkArea), "event 16: new prompt, marks emptied");
    check(api.OnKeyPressed(17, 0) == 0, "OnKeyPressed(17) returns 0");
    const host::Image confirm = settled(prompt);
    // Compared with the picture after 16, so 17 must bring a prompt text of its own.
    check(!confirm.SameIn(newPin, kPromptArea), "event 17: another prompt");

    // EndDlg from this thread: status shown in the disabled look for two seconds, then closed.
    api.OnKeyPressed(1, 0);
    // The watch lives until the end of the scenario because `ending` below refers to its picture.
    EndingWatch watch;
    watch.Prompt = prompt;
    // Started before EndDlg because EndDlg keeps this thread busy for about two seconds.
    HANDLE watcher = CreateThread(nullptr, 0, &EndingWatch::Main, &watch, 0, nullptr);
    // CPU time of this thread only, measured around EndDlg to show that it waits rather than
    // spins.
    const double cpuBefore = threadCpuMilliseconds();
    const DWORD start = GetTickCount();
    const int32_t ended = api.EndDlg(3);
    const DWORD waited = GetTickCount() - start;
    const double cpu = threadCpuMilliseconds() - cpuBefore;
    WaitForSingleObject(watcher, 5000);
    CloseHandle(watcher);
    const host::Image& ending = watch.Picture;
    const bool disabledWhileEnding = watch.ButtonDisabled;
    keep(ending, "prompt-disabled.bmp");
    check(ended == 0, "EndDlg returns 0");
    // The outcome shows for two seconds; 50 ms less is accepted for timer granularity, 4 s is the
    // upper limit.
    check(waited >= 1950 && waited <= 4000, "EndDlg returns after about two seconds");
    std::printf("     EndDlg waited %lu ms; CPU time of the waiting thread: %.1f ms\n",
                static_cast<unsigned long>(waited), cpu);
    // With a 2000 ms wait, at most 40 ms of CPU time pass.
    check(cpu >= 0 && cpu <= 0.02 * waited, "the waiting thread uses at most 2 % of the wait in CPU time");
    check(disabledWhileEnding, "Cancel button is disabled while the outcome shows");
    check(ending.Valid() && !ending.SameIn(empty, kStatusArea), "the outcome's text is shown");
    check(ending.Valid() && ending.SameIn(empty, kMarkArea), "the marks are emptied");
    check(ending.Valid() && !ending.SameIn(empty, kButtonArea) && !ending.SameIn(normal, kButtonArea),
          "disabled look differs");
    // The window is hidden when EndDlg returns and destroyed once its thread leaves the modal loop.
    check(!IsWindowVisible(prompt), "window is closed when EndDlg returns");
    // Hidden first, destroyed shortly after, once the prompt's thread leaves its modal loop.
    check(waitFor([&] { return !IsWindow(prompt); }, 1000), "and destroyed right after");
    check(run.Finished(2000) && run.Result == 0, "StartDlg returns 0 shortly after");
    // callbackA was registered, but only cancel requests call it; ending through EndDlg must not.
    check(logA.Calls == 0, "no callback without a cancel request");
    // Once the prompt is closed, EndDlg is refused like any call without a prompt.
    check(api.EndDlg(3) == 87, "a second EndDlg returns 87");
}

void cancelWithCallback() {
    std::printf("== cancel requests reach the callback on the prompt's thread\n");
    // Cleared because earlier scenarios may have used logA.
    logA.Calls = 0;
    PromptRun run;
    run.Mode = 2;
    run.Callback = &callbackA;
    HWND prompt = openPrompt(run, "StartDlg(2) shows the prompt");
    if (!prompt) return;
    HWND button = GetDlgItem(prompt, 5);
    // Setting Button makes record sample the button's enabled state during the callback.
    logA.Button = button;
    // Sent, not posted: the checks below read logA at once, taking the click as handled once
    // SendMessageA returns.
    SendMessageA(button, BM_CLICK, 0, 0);
    check(logA.Calls == 1 && logA.LastReason == 1, "clicking Cancel calls the callback with 1");
    check(logA.Thread == run.Thread, "the callback runs on the prompt's thread");
    check(!logA.ButtonEnabledDuringCall, "the button is disabled before the callback runs");
    check(IsWindow(prompt) && !IsWindowEnabled(button), "the prompt stays open with the button disabled");
    std::printf("     thread desktop during the prompt %s the one before\n",
                logA.Desktop == run.DesktopBefore ? "is" : "differs from");
    // This prompt gives no flags, so its thread is expected on another desktop during the
    // callback.
    check(logA.Desktop != run.DesktopBefore, "the prompt's thread moved to the input desktop");

    SendMessageA(prompt, WM_COMMAND, IDCANCEL, 0);
    // The button is already disabled, but the cancel command still reaches the callback.
    check(logA.Calls == 2, "the cancel command calls the callback again");

    logA.EndInside = 4;
    SendMessageA(prompt, WM_COMMAND, IDCANCEL, 0);
    // EndDlg from inside the callback must still return 0 and show the outcome for its two
    // seconds.
    check(logA.EndInsideResult == 0, "EndDlg inside the callback returns 0");
    check(logA.EndInsideTime >= 1950 && logA.EndInsideTime <= 4000, "and shows the outcome for two seconds");
    check(!IsWindowVisible(prompt), "the window is closed by then");
    check(run.Finished(2000) && run.Result == 0, "StartDlg returns 0");
}

void wideNullCallbackEscape() {
    std::printf("== wide prompt without callback; Escape closes it\n");
    TDlgParams params{};
    params.Size = sizeof params;
    // Set here so this prompt does not move its thread to another desktop.
    params.Flags = PINVIEW_FLAG_NO_DESKTOP_SWITCH;
    // Width is 306 + ExtraWidth: 306 + 465 = 771, and the button moves the same way, 193 + 465 =
    // 658.
    params.ExtraWidth = 465;
    params.PromptTop = 151;  // above 150: 25
    const char* prompt5 = "<i>Host</i> prompt";
    // The Texts array is zero-based while the PINVIEW_TXT_ constants count from one.
    params.Texts[PINVIEW_TXT_NEW_PIN - 1] = prompt5;
    PromptRun run;
    run.Params = &params;
    run.Extended = true;
    // Mode 5 without a callback: Callback stays null.
    run.Mode = 5;
    HWND prompt = openPrompt(run, "StartDlgEx(5) shows the prompt");
    if (!prompt) return;
    const int cx = GetSystemMetrics(SM_CXSCREEN);
    RECT r{};
    GetWindowRect(prompt, &r);
    check(r.right - r.left == 771 && r.bottom - r.top == 177 && r.left == (cx - 771) / 2, "ExtraWidth 465: 771 x 177");
    HWND button = GetDlgItem(prompt, 5);
    const RECT b = clientRectOf(button, prompt);
    check(b.left == 658 && b.top == 140 && b.right == 756, "Cancel button at (658, 140)");
    keep(settled(prompt), "prompt-wide.bmp");

    SendMessageA(button, BM_CLICK, 0, 0);
    // Neither cancel path has a callback to call, so the prompt must stay open with the button
    // enabled.
    SendMessageA(prompt, WM_COMMAND, IDCANCEL, 0);
    check(IsWindow(prompt) && IsWindowEnabled(button), "cancel without a callback: nothing happens");

    // Posted, not sent, so the Escape key events pass through the prompt thread's own message loop
    // as typed keys would.
    PostMessageA(button, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
    PostMessageA(button, WM_KEYUP, VK_ESCAPE, 0xC0010001);
    // The release of Escape ends the prompt here without any EndDlg call.
    check(run.Finished(3000) && run.Result == 0, "Escape released on the button closes the prompt; StartDlgEx returns 0");
    check(api.EndDlg(1) == 87, "EndDlg afterwards returns 87");
}

void twoPromptsAtOnce() {
    std::printf("== a second StartDlgEx while a prompt is open\n");
    logA.Calls = 0;
    logB.Calls = 0;
    TDlgParams eight{};
    // Size 8 declares only the first eight bytes; ExtraWidth lies beyond them and must be ignored,
    // leaving the width at 306.
    eight.Size = 8;
    eight.Flags = PINVIEW_FLAG_NO_DESKTOP_SWITCH;
    eight.ExtraWidth = 465;  // beyond Size: not read
    PromptRun first;
    first.Params = &eight;
    first.Extended = true;
    first.Mode = 1;
    first.Callback = &callbackA;
    HWND prompt = openPrompt(first, "first prompt shows");
    if (!prompt) return;
    RECT r{};
    GetWindowRect(prompt, &r);
    check(r.right - r.left == 306, "Size 8: ExtraWidth not read");

    struct Big {
        TDlgParams Params{};
        unsigned char Beyond[124];
    } big{};
    // Size 200 claims more than TDlgParams holds; the zeroed Beyond bytes keep the declared size
    // within this object.
    big.Params.Size = 200;
    big.Params.ExtraWidth = 465;
    PromptRun second;
    second.Params = &big.Params;
    second.Extended = true;
    second.Mode = 2;
    second.Callback = &callbackB;
    second.Start();
    // The second call must return 0 at once, open no window and leave the open prompt's size
    // alone.
    check(second.Finished(2000) && second.Result == 0, "the second StartDlgEx returns 0 at once");
    check(promptWindowCount() == 1 && IsWindow(prompt), "no second window");
    GetWindowRect(prompt, &r);
    check(r.right - r.left == 306, "the open prompt keeps its size");

    HWND button = GetDlgItem(prompt, 5);
    logB.Button = button;
    SendMessageA(button, BM_CLICK, 0, 0);
    // Only the callback given last, callbackB, gets the request, still on the first prompt's
    // thread.
    check(logB.Calls == 1 && logA.Calls == 0, "a cancel request reaches the callback stored last");
    check(logB.Thread == first.Thread, "on the prompt's thread");
    // The first call's flag kept the thread on its desktop, so the callback sees the desktop it
    // had before.
    check(logB.Desktop == first.DesktopBefore, "Flags bit 0: the thread kept its desktop");
    // A refused StartDlg must not store its callback: the next cancel still reaches callbackB.
    check(api.StartDlg(3, 0, &callbackA) == 87, "StartDlg(3) returns 87 while the prompt is open");
    SendMessageA(prompt, WM_COMMAND, IDCANCEL, 0);
    check(logB.Calls == 2 && logA.Calls == 0, "and stores nothing: the earlier callback still gets the request");

    const DWORD start = GetTickCount();
    // Outcome 0 also ends the prompt and takes the two seconds of the display.
    check(api.EndDlg(0) == 0, "EndDlg(0) returns 0");
    check(GetTickCount() - start >= 1950, "after two seconds");
    check(first.Finished(2000) && first.Result == 0, "the first StartDlgEx returns 0");
}

// Shared by two key threads and one painting thread; setting Stop ends all three loops.
struct StressState {
    std::atomic<bool> Stop{false};
    std::atomic<int> BadResults{0};
    std::atomic<int> Events{0};
    HWND Prompt = nullptr;
};

DWORD WINAPI keyStress(LPVOID self) {
    auto* state = static_cast<StressState*>(self);
    // Twelve events cycled through: marks added and removed, the mark line emptied, both new
    // prompts, and event 3.
    const int32_t events[] = {1, 1, 8, 1, 2, 1, 16, 1, 1, 17, 8, 3};
    for (int i = 0; !state->Stop; ++i) {
        // Any result other than 0 counts as bad; Events shows how many calls were made in all.
        if (api.OnKeyPressed(events[i % 12], 0) != 0) ++state->BadResults;
        ++state->Events;
    }
    return 0;
}

DWORD WINAPI paintStress(LPVOID self) {
    auto* state = static_cast<StressState*>(self);
    // Redraws in a tight loop, so key events meet painting on the prompt's thread.
    while (!state->Stop)
        RedrawWindow(state->Prompt, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    return 0;
}

void keyStressWhilePainting() {
    std::printf("== key events from two threads while the prompt paints\n");
    PromptRun run;
    run.Mode = 1;
    HWND prompt = openPrompt(run, "prompt shows for the stress");
    if (!prompt) return;
    StressState state;
    state.Prompt = prompt;
    HANDLE threads[] = {CreateThread(nullptr, 0, &keyStress, &state, 0, nullptr),
                        CreateThread(nullptr, 0, &keyStress, &state, 0, nullptr),
                        CreateThread(nullptr, 0, &paintStress, &state, 0, nullptr)};
    Sleep(2000);  // the length of the stress
    state.Stop = true;
    // Waits for all three threads together, up to 10 s.
    WaitForMultipleObjects(3, threads, TRUE, 10000);
    for (HANDLE t : threads) CloseHandle(t);
    std::printf("     %d key events\n", state.Events.load());
    // More than 100 events shows the stress actually ran for its two seconds.
    check(state.Events > 100 && state.BadResults == 0, "every key event returned 0");
    DWORD_PTR answer = 0;
    // WM_NULL through SendMessageTimeoutA returns 0 if the prompt's thread does not answer within
    // 2 s.
    check(SendMessageTimeoutA(prompt, WM_NULL, 0, 0, SMTO_NORMAL, 2000, &answer) != 0, "the prompt still responds");
    check(api.EndDlg(2) == 0 && run.Finished(2000) && run.Result == 0, "and ends normally");
}

void unloadWithPromptOpen(const std::string& dllPath) {
    std::printf("== unloading the library with a prompt open\n");
    logA.Calls = 0;
    PromptRun run;
    run.Mode = 1;
    run.Callback = &callbackA;
    HWND prompt = openPrompt(run, "prompt shows before the unload");
    if (!prompt) return;
    // Shown is not yet up: the prompt holds the library until its window runs its message loop.
    Sleep(300);
    const DWORD start = GetTickCount();
    // Frees the library while the prompt still runs; after this call `api` refers to a module that
    // is no longer loaded.
    check(FreeLibrary(api.Module) != FALSE, "FreeLibrary succeeds");
    const DWORD took = GetTickCount() - start;
    std::printf("     FreeLibrary took %lu ms\n", static_cast<unsigned long>(took));
    // At least 1.9 s shows that FreeLibrary waited for the prompt's outcome; under 10 s shows it
    // did not block.
    check(took >= 1900 && took < 10000, "the prompt showed its outcome for two seconds, without a deadlock");
    check(!IsWindow(prompt), "the prompt is closed");
    check(run.Finished(3000) && run.Result == 0, "StartDlg returned 0 to its thread");
    check(logA.Calls == 0, "no callback on unload");
    // Asked by path: null once the module has left the process.
    check(GetModuleHandleA(dllPath.c_str()) == nullptr, "the library is unloaded");
}

// A window of this thread whose paint never validates: WM_PAINT stays pending for as long as it lives.
LRESULT CALLBACK neverValidates(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Returning without BeginPaint leaves the update region in place, so WM_PAINT stays pending
    // for this window.
    if (message == WM_PAINT) return 0;
    return DefWindowProcA(window, message, wParam, lParam);
}

// Three private message numbers above WM_APP, so the queue check can tell the kinds apart.
constexpr UINT kOwnThreadMessage = WM_APP + 1;
constexpr UINT kFloodThreadMessage = WM_APP + 2;
constexpr UINT kFloodWindowMessage = WM_APP + 3;

struct Flood {
    DWORD Thread = 0;
    HWND Window = nullptr;
    std::atomic<bool> Stop{false};
    std::atomic<long> ThreadPosts{0};
    std::atomic<long> WindowPosts{0};

    static DWORD WINAPI Main(LPVOID self) {
        auto* flood = static_cast<Flood*>(self);
        // Posts to both the thread and the window; counters rise only on success, so they match
        // what the queue should hold. A 1 ms sleep every 50 rounds keeps the flood going without
        // stopping.
        for (long i = 0; !flood->Stop; ++i) {
            if (PostThreadMessageA(flood->Thread, kFloodThreadMessage, 0, 0)) ++flood->ThreadPosts;
            if (PostMessageA(flood->Window, kFloodWindowMessage, 0, 0)) ++flood->WindowPosts;
            if (i % 50 == 49) Sleep(1);
        }
        return 0;
    }
};

void endWaitUnderFlood() {
    std::printf("== EndDlg under a flood of messages and a paint that never ends\n");
    PromptRun run;
    run.Mode = 1;
    HWND prompt = openPrompt(run, "prompt shows for the flood");
    if (!prompt) return;
    WNDCLASSA type{};
    type.lpfnWndProc = &neverValidates;
    type.hInstance = GetModuleHandleA(nullptr);
    type.lpszClassName = "PinviewHostBusy";
    // Registered once per process; endWaitUnderFlood runs once.
    RegisterClassA(&type);
    HWND busy = CreateWindowExA(WS_EX_TOOLWINDOW, "PinviewHostBusy", "", WS_POPUP | WS_VISIBLE, 0, 0, 20, 20, nullptr,
                                nullptr, type.hInstance, nullptr);
    // Makes the endless paint pending before EndDlg starts waiting.
    InvalidateRect(busy, nullptr, FALSE);
    const DWORD self = GetCurrentThreadId();
    // 100 thread messages numbered 0 to 99 in wParam, so their order can be checked afterwards.
    for (int i = 0; i < 100; ++i) PostThreadMessageA(self, kOwnThreadMessage, i, 0);
    // Leaves a quit request with code 7 that EndDlg's wait must neither take nor lose.
    PostQuitMessage(7);
    Flood flood;
    flood.Thread = self;
    flood.Window = busy;
    HANDLE flooder = CreateThread(nullptr, 0, &Flood::Main, &flood, 0, nullptr);
    const DWORD start = GetTickCount();
    // EndDlg runs on this very thread, whose queue is full and gets fuller during the wait.
    const int32_t ended = api.EndDlg(3);
    const DWORD waited = GetTickCount() - start;
    flood.Stop = true;
    WaitForSingleObject(flooder, 5000);
    CloseHandle(flooder);
    std::printf("     EndDlg waited %lu ms; %ld thread and %ld window messages posted meanwhile\n",
                static_cast<unsigned long>(waited), flood.ThreadPosts.load(), flood.WindowPosts.load());
    check(ended == 0, "EndDlg returns 0");
    // Tighter than in defaultPrompt: the full queue must not lengthen the wait beyond 2.6 s.
    check(waited >= 1950 && waited <= 2600, "and returns on time whatever the queue holds");
    // What was posted to the thread itself is still queued, in order, WM_QUIT included.
    MSG message;
    int own = 0;
    bool inOrder = true;
    long flooded = 0;
    bool quit = false;
    WPARAM quitCode = 0;
    // A window handle of -1 makes PeekMessage return only messages posted to the thread itself,
    // leaving the busy window's messages queued.
    while (PeekMessageA(&message, reinterpret_cast<HWND>(-1), 0, 0, PM_REMOVE)) {
        if (message.message == kOwnThreadMessage) inOrder = inOrder && message.wParam == static_cast<WPARAM>(own++);
        if (message.message == kFloodThreadMessage) ++flooded;
        if (message.message == WM_QUIT) {
            quit = true;
            quitCode = message.wParam;
        }
    }
    // A second look for WM_QUIT alone, in case the first loop did not hand it out.
    if (!quit && PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        quit = true;
        quitCode = message.wParam;
    }
    check(own == 100 && inOrder, "the thread's own posted messages are kept, in order");
    // Every thread message posted successfully during the wait must still be in the queue.
    check(flooded == flood.ThreadPosts, "thread messages posted during the wait are kept");
    check(quit && quitCode == 7, "WM_QUIT is still there for the caller's loop");
    DestroyWindow(busy);
    // Drains what is left, the flood's window messages among them, so later scenarios start with
    // an empty queue.
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    }
    check(run.Finished(2000) && run.Result == 0, "StartDlg returns 0");
}

struct KeysDuringEnd {
    HWND Prompt = nullptr;
    std::atomic<bool> Done{false};
    std::atomic<int> Events{0};
    std::atomic<int> Unexpected{0};
    host::Image Picture;

    static DWORD WINAPI Main(LPVOID self) {
        auto* keys = static_cast<KeysDuringEnd*>(self);
        HWND cancel = GetDlgItem(keys->Prompt, 5);
        // The disabled button shows that the outcome is being displayed; key events start only
        // then.
        waitFor([&] { return cancel && !IsWindowEnabled(cancel); }, 1500);
        const DWORD start = GetTickCount();
        while (!keys->Done && GetTickCount() - start < 1000) {
            // Every third event is 16, the others 1: events 0 and 1 send 1, event 2 sends 16, and
            // so on, for up to 1 s every 5 ms.
            const int32_t result = api.OnKeyPressed(keys->Events % 3 == 2 ? 16 : 1, 0);
            if (result != 0) ++keys->Unexpected;
            ++keys->Events;
            Sleep(5);
        }
        // Taken while the outcome still shows, to check that the key events changed nothing.
        keys->Picture = settled(keys->Prompt);
        return 0;
    }
};

void keysDuringOutcome() {
    std::printf("== key events while the outcome shows\n");
    PromptRun run;
    run.Mode = 1;
    HWND prompt = openPrompt(run, "prompt shows for key events during the outcome");
    if (!prompt) return;
    // Two marks before the end, so the emptied mark area after EndDlg is a visible difference.
    api.OnKeyPressed(1, 0);
    api.OnKeyPressed(1, 0);
    KeysDuringEnd keys;
    keys.Prompt = prompt;
    HANDLE thread = CreateThread(nullptr, 0, &KeysDuringEnd::Main, &keys, 0, nullptr);
    // The picture before EndDlg: two marks and no outcome.
    const host::Image before = settled(prompt);
    const int32_t ended = api.EndDlg(4);
    // Set after EndDlg returns, so the key loop runs through the outcome's display only.
    keys.Done = true;
    WaitForSingleObject(thread, 5000);
    CloseHandle(thread);
    std::printf("     %d key events during the outcome\n", keys.Events.load());
    check(ended == 0, "EndDlg returns 0");
    check(keys.Events > 20 && keys.Unexpected == 0, "key events during the outcome return 0");
    // Marks emptied and outcome shown differ from before; the prompt text must be as before, so
    // events 1 and 16 left no trace.
    check(keys.Picture.Valid() && !keys.Picture.SameIn(before, kMarkArea) && !keys.Picture.SameIn(before, kStatusArea) &&
              keys.Picture.SameIn(before, kPromptArea),
          "and change nothing: marks stay empty, prompt and outcome stay");
    keep(keys.Picture, "prompt-keys-during-outcome.bmp");
    check(run.Finished(2000) && run.Result == 0, "StartDlg returns 0");
}

// This process's environment block. GCC 12 takes the segment-relative read of NtCurrentTeb for an
// access to an empty array and warns; the read is what the system header means.
const unsigned char* environmentBlock() {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
    // Returned as bytes so that loadCount can step through the block by offsets.
    return reinterpret_cast<const unsigned char*>(NtCurrentTeb()->ProcessEnvironmentBlock);
#pragma GCC diagnostic pop
}

// Handle and GDI object counts of this process; the checks require starting values of at least 0,
// so a negative count fails them.
struct Counts {
    long Handles;
    long Gdi;
};
Counts counts() {
    return {process_counts::handlesOf(GetCurrentProcessId()), process_counts::gdiObjectsOf(GetCurrentProcess())};
}

// The counter first shows that it sees a leak: 20 events and 20 brushes, then given back.
void counterSeesALeak() {
    std::vector<HANDLE> events;
    std::vector<HBRUSH> brushes;
    const Counts before = counts();
    // Twenty events and twenty distinct brushes created before the second count.
    for (int i = 0; i < 20; ++i) {
        events.push_back(CreateEventA(nullptr, TRUE, FALSE, nullptr));
        brushes.push_back(CreateSolidBrush(RGB(i, 0, 0)));
    }
    const Counts leaked = counts();
    for (HANDLE e : events) CloseHandle(e);
    for (HBRUSH b : brushes) DeleteObject(b);
    std::printf("     deliberate leak of 20 events and 20 brushes: %+ld handles, %+ld GDI objects\n",
                leaked.Handles - before.Handles, leaked.Gdi - before.Gdi);
    // Exactly 20 on each side, so the equality checks that follow can trust the counters.
    check(before.Handles >= 0 && leaked.Handles - before.Handles == 20, "the handle count sees a deliberate leak");
    check(before.Gdi >= 0 && leaked.Gdi - before.Gdi == 20, "the GDI count sees a deliberate leak");
}

void loadFreeCycles(const std::string& dllPath) {
    std::printf("== load and free cycles leave nothing behind\n");
    counterSeesALeak();

    // One cycle first, so that what the system loads once (and keeps) is loaded.
    FreeLibrary(LoadLibraryA(dllPath.c_str()));
    // Counted after the warm-up cycle, so only what each further cycle adds would show.
    const Counts start = counts();
    int failedLoads = 0;
    for (int i = 0; i < 100; ++i) {
        HMODULE module = LoadLibraryA(dllPath.c_str());
        // A failed load or free counts as a failed cycle and is not retried.
        if (!module || !FreeLibrary(module)) ++failedLoads;
    }
    const Counts end = counts();
    std::printf("     100 cycles: %+ld handles, %+ld GDI objects\n", end.Handles - start.Handles, end.Gdi - start.Gdi);
    check(failedLoads == 0, "every cycle loads and frees the library");
    check(end.Handles == start.Handles, "no handle left behind by 100 load-free cycles");
    check(end.Gdi == start.Gdi, "no GDI object left behind");

    // Cycles with a prompt each: its pictures go with the library.
    const Counts promptStart = counts();
    for (int i = 0; i < 2; ++i) {
        // api.Take points `api` at this cycle's load, so openPrompt and EndDlg call into it.
        api.Take(LoadLibraryA(dllPath.c_str()));
        PromptRun run;
        run.Mode = 1;
        // openPrompt records a check for each cycle; EndDlg and the wait only run when the prompt
        // appeared.
        if (openPrompt(run, "a prompt in a load-free cycle")) {
            api.EndDlg(3);
            run.Finished(3000);
        }
        FreeLibrary(api.Module);
    }
    const Counts promptEnd = counts();
    std::printf("     2 cycles with a prompt: %+ld handles, %+ld GDI objects\n",
                promptEnd.Handles - promptStart.Handles, promptEnd.Gdi - promptStart.Gdi);
    // Both counts must match the start, showing that the prompts' pictures and handles went with
    // the library.
    check(promptEnd.Handles == promptStart.Handles && promptEnd.Gdi == promptStart.Gdi,
          "nothing left behind by cycles with a prompt");
}

// Top-level windows of this process.
BOOL CALLBACK countOwnWindow(HWND window, LPARAM out) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    // Every top-level window of this process, visible or hidden.
    if (process == GetCurrentProcessId()) ++*reinterpret_cast<long*>(out);
    return TRUE;
}
long ownWindowCount() {
    long count = 0;
    EnumWindows(&countOwnWindow, reinterpret_cast<LPARAM>(&count));
    return count;
}
long workingSetKiB() {
    PROCESS_MEMORY_COUNTERS memory{};
    memory.cb = sizeof memory;
    // Working set in KiB, or -1 when it cannot be read; promptSoak requires a start above 0.
    return GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof memory) ? static_cast<long>(memory.WorkingSetSize / 1024)
                                                                             : -1;
}

// `rounds` prompts opened and ended one after the other in this process, as a host does for every PIN
// entry: marks typed, every outcome in turn. Handles, GDI objects and windows are the same after the
// last round as after the fifth (what the system keeps once is in place by then), the working set
// within 2 MiB.
void promptSoak(int rounds) {
    std::printf("== %d prompts opened and ended in one process\n", rounds);
    counterSeesALeak();
    Counts start{};
    long startWindows = 0;
    long startSet = 0;
    int failedPrompts = 0;
    for (int i = 0; i < rounds; ++i) {
        // The baseline comes after five rounds, so whatever the system creates once is counted
        // before the soak's comparison starts.
        if (i == 5) {
            start = counts();
            startWindows = ownWindowCount();
            startSet = workingSetKiB();
        }
        PromptRun run;
        run.Mode = 1;
        run.Start();
        HWND prompt = nullptr;
        // Opened without openPrompt, so a missing prompt counts in failedPrompts instead of adding
        // a check per round.
        waitFor([&] { return (prompt = promptOf(run.Thread)) != nullptr; }, 5000);
        if (!prompt) {
            ++failedPrompts;
            continue;
        }
        for (int k = 0; k < 4; ++k) api.OnKeyPressed(PINVIEW_KEY_MARK, 0);
        // Outcomes cycle 1 to 5: round 0 ends with 1, round 4 with 5, round 5 with 1 again.
        if (api.EndDlg(1 + i % 5) != 0 || !run.Finished(5000) || run.Result != 0) ++failedPrompts;
        // A progress line every 50 rounds, so slow growth shows before the end.
        if ((i + 1) % 50 == 0) {
            const Counts now = counts();
            std::printf("     after %d prompts: handles %ld, GDI objects %ld, windows %ld, working set %ld KiB\n", i + 1,
                        now.Handles, now.Gdi, ownWindowCount(), workingSetKiB());
        }
    }
    const Counts end = counts();
    const long endWindows = ownWindowCount();
    const long endSet = workingSetKiB();
    std::printf("     prompt 6 to %d: %+ld handles, %+ld GDI objects, %+ld windows, %+ld KiB working set\n", rounds,
                end.Handles - start.Handles, end.Gdi - start.Gdi, endWindows - startWindows, endSet - startSet);
    check(failedPrompts == 0, "every prompt opens and ends with its outcome");
    check(start.Handles >= 0 && end.Handles == start.Handles, "handles flat after the first rounds");
    check(start.Gdi >= 0 && end.Gdi == start.Gdi, "GDI objects flat");
    check(endWindows == startWindows, "windows flat");
    // 2048 KiB is the 2 MiB allowed above the baseline.
    check(startSet > 0 && endSet - startSet <= 2048, "working set within 2 MiB");
}

// One fresh process: frees the library `delay` ms after its first StartDlg has begun.
constexpr DWORD kChildFailed = 0x10000;

// Entering is a manual-reset event, set just before StartDlg is called, so the unloading thread
// knows the call is about to begin.
struct FirstStart {
    HANDLE Entering = nullptr;
    StartDlgFunction Start = nullptr;
    std::atomic<int32_t> Result{-1};
    static DWORD WINAPI Main(LPVOID self) {
        auto* first = static_cast<FirstStart*>(self);
        SetEvent(first->Entering);
        // Called through the child's own module handle, not through `api`.
        first->Result = first->Start(1, 0, nullptr);
        return 0;
    }
};

// The loader's count of references to a module, read from its entry in the process's module list
// (the list entry layout up to the count is the same on every Windows); -1 when not found.
int loadCount(HMODULE module) {
    const unsigned char* peb = environmentBlock();
    // The pointer size selects one of two offsets, one for each layout.
    const auto* ldr = *reinterpret_cast<const unsigned char* const*>(peb + (sizeof(void*) == 8 ? 0x18 : 0x0C));
    const auto* head = reinterpret_cast<const LIST_ENTRY*>(ldr + (sizeof(void*) == 8 ? 0x10 : 0x0C));
    // The module's address is the pointer-sized value stored after three LIST_ENTRY heads in each
    // entry.
    const std::size_t base = 3 * sizeof(LIST_ENTRY);
    const std::size_t count = sizeof(void*) == 8 ? 108 : 56;
    // The list is circular: the walk ends when it comes back to the head, and -1 means the module
    // is in no entry.
    for (const LIST_ENTRY* at = head->Flink; at != head; at = at->Flink) {
        const auto* entry = reinterpret_cast<const unsigned char*>(at);
        if (*reinterpret_cast<void* const*>(entry + base) == module) return *reinterpret_cast<const short*>(entry + count);
    }
    return -1;
}

int unloadChild(const std::string& dllPath, DWORD delay) {
    // The child's only load: the reference count starts at the host's single reference.
    HMODULE module = LoadLibraryA(dllPath.c_str());
    if (!module) return kChildFailed + 1;
    FirstStart first;
    first.Entering = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    first.Start = entryOf<StartDlgFunction>(module, "StartDlg");
    HANDLE thread = CreateThread(nullptr, 0, &FirstStart::Main, &first, 0, nullptr);
    WaitForSingleObject(first.Entering, INFINITE);
    // "After StartDlg": once the call has begun, that is once the library holds its own reference
    // (its first step). A FreeLibrary before the call has reached the library at all frees what the
    // thread is about to call: that race is the host's own.
    const int hostOnly = 1;
    const DWORD began = GetTickCount();
    // Spins without sleeping, so the free follows the library's own reference as closely as
    // possible.
    while (loadCount(module) == hostOnly)
        if (GetTickCount() - began > 5000) return kChildFailed + 7;  // the start never took its reference
    // A delay of 0 frees at once, right after the library took its reference.
    if (delay) Sleep(delay);
    const DWORD start = GetTickCount();
    if (!FreeLibrary(module)) return kChildFailed + 2;
    // The FreeLibrary time becomes the exit code: 2031 ms gives exit code 2031, far below
    // kChildFailed (0x10000), so the parent counts it as a success.
    const DWORD took = GetTickCount() - start;
    // The prompt ends with outcome 1 within its display time once it is up, and leaves nothing.
    if (WaitForSingleObject(thread, 10000) != WAIT_OBJECT_0) return kChildFailed + 3;
    if (first.Result != 0) return kChildFailed + 4;
    // Read without the loader lock: a hang here would be an unload that never ends.
    if (!waitFor([&] { return loadCount(module) == -1; }, 5000)) return kChildFailed + 5;
    // No prompt window may remain, hidden or not.
    if (promptWindowCount() != 0) return kChildFailed + 6;
    CloseHandle(thread);
    CloseHandle(first.Entering);
    return static_cast<int>(took);
}

void unloadSoonAfterStart(const std::string& dllPath, const std::string& self, int runs) {
    std::printf("== freeing the library 0 to 50 ms after the first StartDlg, %d fresh processes per delay\n", runs);
    DWORD longest = 0;
    int count = 0;
    int failed = 0;
    // Five delays, each run in `runs` fresh processes, so each first StartDlg starts in a fresh
    // process.
    for (DWORD delay : {0u, 1u, 5u, 20u, 50u}) {
        const int failedBefore = failed;
        DWORD longestHere = 0;
        for (int i = 0; i < runs; ++i) {
            // Both paths are quoted, so spaces in them survive the command line.
            std::string command = "\"" + self + "\" \"" + dllPath + "\" --unload-after " + std::to_string(delay);
            STARTUPINFOA startup{};
            startup.cb = sizeof startup;
            PROCESS_INFORMATION process{};
            // CreateProcessA may write into the command line, so it gets a writable copy.
            std::vector<char> line(command.begin(), command.end());
            line.push_back('\0');
            if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
                ++failed;
                continue;
            }
            // Preset to a failure value, so any path that never reads an exit code cannot pass as
            // a success.
            DWORD code = kChildFailed;
            if (WaitForSingleObject(process.hProcess, 30000) != WAIT_OBJECT_0) {
                // A hung child is ended with code 3 and counted as failed.
                TerminateProcess(process.hProcess, 3);
                std::printf("     delay %lu ms: the process hung\n", static_cast<unsigned long>(delay));
                ++failed;
            } else {
                GetExitCodeProcess(process.hProcess, &code);
                if (code >= kChildFailed) {
                    std::printf("     delay %lu ms: exit code 0x%lX\n", static_cast<unsigned long>(delay),
                                static_cast<unsigned long>(code));
                    ++failed;
                } else {
                    longest = std::max(longest, code);
                    longestHere = std::max(longestHere, code);
                }
            }
            // Hung and failed children count as run too; only a child that never started leaves
            // count short of 5 x runs.
            ++count;
            CloseHandle(process.hThread);
            CloseHandle(process.hProcess);
        }
        // The per-delay line prints `runs` as the number of processes, including any that failed
        // to start.
        std::printf("     delay %2lu ms: %d processes, %d failed, longest FreeLibrary %lu ms\n",
                    static_cast<unsigned long>(delay), runs, failed - failedBefore,
                    static_cast<unsigned long>(longestHere));
        std::fflush(stdout);
    }
    std::printf("     %d processes, %d failed; longest FreeLibrary %lu ms\n", count, failed,
                static_cast<unsigned long>(longest));
    check(count == 5 * runs && failed == 0, "every early unload ends cleanly: no crash, no hang");
    // A FreeLibrary of 3 s or more counts as waiting out a limit instead of the outcome's two
    // seconds.
    check(longest < 3000, "FreeLibrary never waits out a limit");
}

DWORD WINAPI watchdog(LPVOID limit) {
    // The limit arrives as the pointer's value, not as a pointer to a number.
    Sleep(static_cast<DWORD>(reinterpret_cast<UINT_PTR>(limit)));
    std::printf("FAIL - the host did not finish in time\n");
    std::fflush(stdout);
    // Ends the whole process with code 3, so a hang in any scenario still ends the run with a
    // failure.
    TerminateProcess(GetCurrentProcess(), 3);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::printf("usage: PinviewHost <Pinview.dll> [folder for pictures] [--unload-runs N]\n"
                    "       PinviewHost <Pinview.dll> --unload-after <ms>\n"
                    "       PinviewHost <Pinview.dll> --soak <prompts>   (only the soak; 2 s an outcome)\n"
                    "       PinviewHost <Pinview.dll> --demo <ms>   (one PIN entry, paced for watching)\n");
        return 2;
    }
    const std::string dllPath = windowsPath(argv[1]);
    // --unload-after only counts as the second argument followed by a delay; it is how
    // unloadSoonAfterStart starts its children.
    if (argc > 3 && std::string(argv[2]) == "--unload-after")
        return unloadChild(dllPath, static_cast<DWORD>(std::atoi(argv[3])));
    // --demo loads the library and hands it to host::RunDemo without the watchdog or any checks.
    if (argc > 3 && std::string(argv[2]) == "--demo") {
        if (!api.Take(LoadLibraryA(dllPath.c_str()))) {
            std::printf("%s does not load or lacks an export\n", dllPath.c_str());
            return 1;
        }
        return host::RunDemo(api, static_cast<DWORD>(std::atoi(argv[3])));
    }
    int unloadRuns = 2;
    int soakPrompts = 0;
    // Every other argument is either --unload-runs N, --soak N or the folder for the pictures; a
    // later folder replaces an earlier one.
    for (int i = 2; i < argc; ++i) {
        if (std::string(argv[i]) == "--unload-runs" && i + 1 < argc) {
            unloadRuns = std::atoi(argv[++i]);
        } else if (std::string(argv[i]) == "--soak" && i + 1 < argc) {
            soakPrompts = std::atoi(argv[++i]);
        } else {
            pictures = windowsPath(argv[i]);
            makeFolders(pictures);
        }
    }
    // Four minutes for the scenarios, and up to 30 s for each fresh process.
    // A soak: 5 s for each prompt.
    const UINT_PTR limit = 240000 + 5 * 30000 * static_cast<UINT_PTR>(unloadRuns > 0 ? unloadRuns : 0) +
                           5000 * static_cast<UINT_PTR>(soakPrompts > 0 ? soakPrompts : 0);
    // With the default two unload runs and no soak the limit is 240000 + 5 x 30000 x 2 = 540000
    // ms. The handle is closed at once; the watchdog thread keeps running.
    CloseHandle(CreateThread(nullptr, 0, &watchdog, reinterpret_cast<LPVOID>(limit), 0, nullptr));
    char self[MAX_PATH] = {};
    // The host's own path, so unloadSoonAfterStart can start fresh copies of itself.
    GetModuleFileNameA(nullptr, self, sizeof self);
    const bool exported = api.Take(LoadLibraryA(dllPath.c_str()));
    // Loading and exporting are checked separately, so the output tells which of the two failed.
    check(api.Module != nullptr, "Pinview.dll loads");
    if (!api.Module) return 1;
    check(exported, "the four functions are exported undecorated");
    if (!exported) return 1;

    // A soak runs alone: none of the scenarios and no early unloads.
    if (soakPrompts > 0) {
        promptSoak(soakPrompts);
        std::printf("%s: %d failed\n", failures ? "FAILED" : "passed", failures);
        return failures ? 1 : 0;
    }

    // Order matters: the refusals need no prompt on screen, and unloadWithPromptOpen frees the
    // library `api` refers to, so only steps that load the library again (loadFreeCycles through
    // api.Take) or work in fresh processes come after it.
    refusalsWithoutPrompt();
    defaultPrompt();
    cancelWithCallback();
    wideNullCallbackEscape();
    twoPromptsAtOnce();
    keyStressWhilePainting();
    endWaitUnderFlood();
    keysDuringOutcome();
    unloadWithPromptOpen(dllPath);
    loadFreeCycles(dllPath);
    unloadSoonAfterStart(dllPath, self, unloadRuns);

    // Printed only when a folder was given, since otherwise no picture was kept.
    if (!pictures.empty()) std::printf("pictures of the prompt: %s\n", pictures.c_str());
    std::printf("%s: %d failed\n", failures ? "FAILED" : "passed", failures);
    return failures ? 1 : 0;
}
