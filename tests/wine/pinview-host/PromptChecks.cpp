// What a host sees of one prompt: refusals, geometry and styles, the looks it paints, key events,
// EndDlg and its outcome, the callback and its thread, Escape, a second StartDlgEx.
#include "HostChecks.h"

#include <cstdio>

namespace pinview_host {

// Watches a prompt that EndDlg is ending: notes the disabled button and takes a picture while the
// outcome shows.
struct EndingWatch {
    HWND Prompt = nullptr;
    bool ButtonDisabled = false;
    host::Image Picture;

    // Runs on a third thread while the test's main thread is blocked inside EndDlg.
    static DWORD WINAPI Main(LPVOID self) {
        auto* watch = static_cast<EndingWatch*>(self);
        HWND cancel = GetDlgItem(watch->Prompt, 5);
        // Gives the library up to 1.5 s to disable the Cancel button (id 5) after EndDlg starts.
        waitFor([&] { return cancel && !IsWindowEnabled(cancel); }, 1500);
        watch->ButtonDisabled = cancel && !IsWindowEnabled(cancel);
        Sleep(500);  // well inside the two seconds of the outcome's display
        // The picture is taken about half a second after the button is seen disabled, plus the
        // time to settle, so the outcome is still on screen.
        watch->Picture = settled(watch->Prompt);
        return 0;
    }
};

void refusalsWithoutPrompt() {
    std::printf("== refusals\n");
    const DWORD start = GetTickCount();
    // 87 is ERROR_INVALID_PARAMETER. With no prompt open, both calls must return it.
    check(api.EndDlg(1) == 87, "EndDlg without a prompt returns 87");
    check(api.OnKeyPressed(1, 0) == 87, "OnKeyPressed without a prompt returns 87");
    // Modes 1, 2 and 5 open prompts in the checks below. These values must be refused without
    // showing a window.
    for (int32_t mode : {0, 3, 4, 6, -1}) check(api.StartDlg(mode, 0, &callbackA) == 87, "StartDlg with an invalid mode returns 87");
    TDlgParams negative{};
    negative.Size = -1;
    check(api.StartDlgEx(&negative, 1, 0, &callbackA) == 87, "negative Size returns 87");
    TDlgParams overflow{};
    overflow.Size = sizeof overflow;
    overflow.ExtraWidth = 0xFFFFFFFFu;
    check(api.StartDlgEx(&overflow, 1, 0, &callbackA) == 87, "ExtraWidth that overflows returns 87");
    // 0xFFFFFF79 + 135 = 0x100000000, one past the largest 32-bit value, so the total width would
    // wrap to 0.
    overflow.ExtraWidth = 0xFFFFFF79u;
    check(api.StartDlgEx(&overflow, 1, 0, &callbackA) == 87, "ExtraWidth + 135 just past 32 bits returns 87");
    check(GetTickCount() - start < 1000, "refusals return at once");
    check(promptWindowCount() == 0, "refusals show nothing");
}

void defaultPrompt() {
    std::printf("== default prompt: geometry, looks, key events, EndDlg\n");
    PromptRun run;
    run.Mode = 1;
    run.Callback = &callbackA;
    HWND prompt = openPrompt(run, "StartDlg shows the prompt on the calling thread");
    if (!prompt) return;

    const int cx = GetSystemMetrics(SM_CXSCREEN), cy = GetSystemMetrics(SM_CYSCREEN);
    RECT r{};
    GetWindowRect(prompt, &r);
    // The default layout is 306 x 177, centred using integer halves of the free screen space.
    check(r.right - r.left == 306 && r.bottom - r.top == 177, "window is 306 x 177");
    check(r.left == (cx - 306) / 2 && r.top == (cy - 177) / 2, "window is centred on the screen");
    RECT client{};
    GetClientRect(prompt, &client);
    // The client area equals the window size only when there is no frame or caption.
    check(client.right == 306 && client.bottom == 177, "the whole window is client area (no frame)");
    // 0x96000000 is WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN.
    check(static_cast<DWORD>(GetWindowLongA(prompt, GWL_STYLE)) == 0x96000000u,
          "style WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, visible");
    // The topmost bit may be set after the window appears, so the test waits up to 2 s for it
    // before checking the exact value.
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
    // 0x5001000B is WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW, which fits a button whose
    // caption is drawn rather than stored as window text.
    check(static_cast<DWORD>(GetWindowLongA(button, GWL_STYLE)) == 0x5001000Bu, "Cancel button style 0x5001000B");
    check(GetWindowTextLengthA(button) == 0, "Cancel button has an empty window text (the caption is drawn)");
    const RECT b = clientRectOf(button, prompt);
    // These are client coordinates: 193 + 98 = 291 and 140 + 25 = 165, the same as kButtonArea.
    check(b.left == 193 && b.top == 140 && b.right == 291 && b.bottom == 165, "Cancel button at (193, 140), 98 x 25");
    check(waitFor([&] { return GetForegroundWindow() == prompt; }, 2000), "prompt is the foreground window");

    ShowWindow(prompt, SW_MINIMIZE);
    check(waitFor([&] { return !IsIconic(prompt); }, 1500), "a minimised prompt restores itself");
    check(waitFor(
              [&] {
                  // r is read again on each try, until the width and the left edge are back.
                  GetWindowRect(prompt, &r);
                  return r.right - r.left == 306 && r.left == (cx - 306) / 2;
              },
              1000),
          "and keeps its place and size");

    const host::Image focused = settled(prompt);
    keep(focused, "prompt-focused.bmp");
    check(focused.Valid(), "prompt can be captured");
    // Checks fixed pixels: black frame corners, grey just inside, the colours of the stretched
    // column, and the right edge. Near allows a difference of 3 per channel.
    check(host::Near(focused.At(0, 0), {0, 0, 0}) && host::Near(focused.At(1, 1), {204, 204, 204}) &&
              host::Near(focused.At(0, 176), {0, 0, 0}),
          "left picture with the frame is painted");
    check(host::Near(focused.At(290, 10), {99, 126, 196}) && host::Near(focused.At(290, 170), {88, 112, 174}),
          "text area shows the stretched column");
    check(host::Near(focused.At(302, 10), {100, 127, 197}) && host::Near(focused.At(305, 88), {0, 0, 0}),
          "right edge closes the frame");

    // The looks of the button: normal once it has lost the focus, hot under the mouse, pressed.
    SendMessageA(button, WM_KILLFOCUS, 0, 0);
    // WM_KILLFOCUS removes the focus look, so the normal look can be captured.
    const host::Image normal = settled(prompt);
    keep(normal, "prompt-normal.bmp");
    POINT centre{49, 12};
    ClientToScreen(button, &centre);
    // The cursor is put over the button's centre (49, 12 in the button's client area) and a mouse
    // move is sent, which brings up the hot look.
    SetCursorPos(centre.x, centre.y);
    flush(prompt);
    SendMessageA(button, WM_MOUSEMOVE, 0, MAKELPARAM(49, 12));
    const host::Image hot = settled(prompt);
    keep(hot, "prompt-hot.bmp");
    // BM_SETSTATE TRUE shows the pressed look without a click, so no cancel request is made. The
    // state is reset afterwards and the cursor moved away.
    SendMessageA(button, BM_SETSTATE, TRUE, 0);
    const host::Image pressed = settled(prompt);
    keep(pressed, "prompt-pressed.bmp");
    SendMessageA(button, BM_SETSTATE, FALSE, 0);
    SetCursorPos(0, 0);
    // In the button area each look must differ from the one before it, and pressed must also
    // differ from normal.
    check(!normal.SameIn(focused, kButtonArea) && !hot.SameIn(normal, kButtonArea) &&
              !pressed.SameIn(hot, kButtonArea) && !pressed.SameIn(normal, kButtonArea),
          "focused, normal, hot and pressed looks differ");
    check(normal.SameIn(focused, kPromptArea), "button looks leave the labels alone");

    // One mark per key event 1; 8 takes one away; 2 empties; 3 does nothing.
    const host::Image empty = settled(prompt);
    // marks[i] holds the picture after i + 1 key events 1.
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
    // After three marks, taking one away must look exactly like the picture with two, marks[1].
    check(settled(prompt).SameIn(marks[1], kMarkArea), "event 8 removes exactly one mark");
    check(api.OnKeyPressed(3, 0) == 0, "OnKeyPressed(3) returns 0");
    check(settled(prompt).SameIn(marks[1], kMarkArea), "event 3 changes nothing");
    check(api.OnKeyPressed(2, 0) == 0, "OnKeyPressed(2) returns 0");
    check(settled(prompt).SameIn(empty, kMarkArea), "event 2 empties the marks");
    check(api.OnKeyPressed(2, 0) == 0 && api.OnKeyPressed(8, 0) == 0, "events on empty marks return 0");
    // A mark is added first, so that event 16 emptying the marks can be seen.
    api.OnKeyPressed(1, 0);
    check(api.OnKeyPressed(16, 0) == 0, "OnKeyPressed(16) returns 0");
    const host::Image newPin = settled(prompt);
    check(!newPin.SameIn(empty, kPromptArea) && newPin.SameIn(empty, kMarkArea), "event 16: new prompt, marks emptied");
    check(api.OnKeyPressed(17, 0) == 0, "OnKeyPressed(17) returns 0");
    const host::Image confirm = settled(prompt);
    // This picture is compared with the one after event 16, so event 17 must show a different
    // prompt text.
    check(!confirm.SameIn(newPin, kPromptArea), "event 17: another prompt");

    // EndDlg from this thread: status shown in the disabled look for two seconds, then closed.
    api.OnKeyPressed(1, 0);
    // A mark was just added, so the check that the ending empties the marks has a mark to remove.
    // The watcher starts before EndDlg because EndDlg blocks this thread.
    EndingWatch watch;
    watch.Prompt = prompt;
    HANDLE watcher = CreateThread(nullptr, 0, &EndingWatch::Main, &watch, 0, nullptr);
    // The CPU time this thread uses inside EndDlg shows whether it sleeps or spins while it waits.
    const double cpuBefore = threadCpuMilliseconds();
    const DWORD start = GetTickCount();
    const int32_t ended = api.EndDlg(3);
    const DWORD waited = GetTickCount() - start;
    const double cpu = threadCpuMilliseconds() - cpuBefore;
    // The watcher's fields are read only after this wait.
    WaitForSingleObject(watcher, 5000);
    CloseHandle(watcher);
    const host::Image& ending = watch.Picture;
    const bool disabledWhileEnding = watch.ButtonDisabled;
    keep(ending, "prompt-disabled.bmp");
    check(ended == 0, "EndDlg returns 0");
    // The range of 1950 to 4000 ms allows for tick granularity and thread scheduling around the
    // two seconds.
    check(waited >= 1950 && waited <= 4000, "EndDlg returns after about two seconds");
    std::printf("     EndDlg waited %lu ms; CPU time of the waiting thread: %.1f ms\n",
                static_cast<unsigned long>(waited), cpu);
    // For a wait of 2000 ms, at most 40 ms of CPU time is allowed.
    check(cpu >= 0 && cpu <= 0.02 * waited, "the waiting thread uses at most 2 % of the wait in CPU time");
    check(disabledWhileEnding, "Cancel button is disabled while the outcome shows");
    check(ending.Valid() && !ending.SameIn(empty, kStatusArea), "the outcome's text is shown");
    // The mark area must match the picture without marks, so the mark added before EndDlg must be
    // gone.
    check(ending.Valid() && ending.SameIn(empty, kMarkArea), "the marks are emptied");
    check(ending.Valid() && !ending.SameIn(empty, kButtonArea) && !ending.SameIn(normal, kButtonArea),
          "disabled look differs");
    // The window is hidden when EndDlg returns and destroyed once its thread leaves the modal loop.
    check(!IsWindowVisible(prompt), "window is closed when EndDlg returns");
    check(waitFor([&] { return !IsWindow(prompt); }, 1000), "and destroyed right after");
    // Finished waits for thread A to exit, which happens after StartDlg has returned.
    check(run.Finished(2000) && run.Result == 0, "StartDlg returns 0 shortly after");
    // logA is not reset here. Before this, callbackA was passed only to refused calls, so any call
    // counted now would come from this prompt.
    check(logA.Calls == 0, "no callback without a cancel request");
    check(api.EndDlg(3) == 87, "a second EndDlg returns 87");
}

void cancelWithCallback() {
    std::printf("== cancel requests reach the callback on the prompt's thread\n");
    // Reset so that the counts below belong to this prompt alone.
    logA.Calls = 0;
    PromptRun run;
    run.Mode = 2;
    run.Callback = &callbackA;
    HWND prompt = openPrompt(run, "StartDlg(2) shows the prompt");
    if (!prompt) return;
    HWND button = GetDlgItem(prompt, 5);
    // With Button set, record notes whether the button was enabled while the callback ran.
    logA.Button = button;
    // The checks right after expect the callback to have run by the time the sent click returns.
    SendMessageA(button, BM_CLICK, 0, 0);
    check(logA.Calls == 1 && logA.LastReason == 1, "clicking Cancel calls the callback with 1");
    check(logA.Thread == run.Thread, "the callback runs on the prompt's thread");
    check(!logA.ButtonEnabledDuringCall, "the button is disabled before the callback runs");
    check(IsWindow(prompt) && !IsWindowEnabled(button), "the prompt stays open with the button disabled");
    std::printf("     thread desktop during the prompt %s the one before\n",
                logA.Desktop == run.DesktopBefore ? "is" : "differs from");
    // Without the flag, the prompt's thread is expected to move to the input desktop, so its
    // desktop must differ from the one noted before StartDlg.
    check(logA.Desktop != run.DesktopBefore, "the prompt's thread moved to the input desktop");

    SendMessageA(prompt, WM_COMMAND, IDCANCEL, 0);
    // The prompt is still open, so an IDCANCEL command sent to the prompt itself must reach the
    // callback again.
    check(logA.Calls == 2, "the cancel command calls the callback again");

    // The next callback ends the prompt from inside itself, with outcome 4, on thread A.
    logA.EndInside = 4;
    SendMessageA(prompt, WM_COMMAND, IDCANCEL, 0);
    // The sent command returns only after the callback and its EndDlg, so both results are already
    // set here.
    check(logA.EndInsideResult == 0, "EndDlg inside the callback returns 0");
    check(logA.EndInsideTime >= 1950 && logA.EndInsideTime <= 4000, "and shows the outcome for two seconds");
    check(!IsWindowVisible(prompt), "the window is closed by then");
    check(run.Finished(2000) && run.Result == 0, "StartDlg returns 0");
}

void wideNullCallbackEscape() {
    std::printf("== wide prompt without callback; Escape closes it\n");
    TDlgParams params{};
    params.Size = sizeof params;
    params.Flags = PINVIEW_FLAG_NO_DESKTOP_SWITCH;
    params.ExtraWidth = 465;
    params.PromptTop = 151;  // above 150: 25
    const char* prompt5 = "<i>Host</i> prompt";
    // Texts is indexed by the text's number minus one.
    params.Texts[PINVIEW_TXT_NEW_PIN - 1] = prompt5;
    PromptRun run;
    run.Params = &params;
    run.Extended = true;
    run.Mode = 5;
    HWND prompt = openPrompt(run, "StartDlgEx(5) shows the prompt");
    if (!prompt) return;
    const int cx = GetSystemMetrics(SM_CXSCREEN);
    RECT r{};
    GetWindowRect(prompt, &r);
    // 771 = 306 + 465: the extra width is added to the default width, and the height stays the
    // same.
    check(r.right - r.left == 771 && r.bottom - r.top == 177 && r.left == (cx - 771) / 2, "ExtraWidth 465: 771 x 177");
    HWND button = GetDlgItem(prompt, 5);
    const RECT b = clientRectOf(button, prompt);
    // 658 = 193 + 465: the button moves right by the extra width and keeps its top at 140.
    check(b.left == 658 && b.top == 140 && b.right == 756, "Cancel button at (658, 140)");
    keep(settled(prompt), "prompt-wide.bmp");

    SendMessageA(button, BM_CLICK, 0, 0);
    SendMessageA(prompt, WM_COMMAND, IDCANCEL, 0);
    // With no callback, neither a click nor an IDCANCEL command does anything: the window stays
    // open and the button stays enabled.
    check(IsWindow(prompt) && IsWindowEnabled(button), "cancel without a callback: nothing happens");

    // The keys are posted, not sent, so they pass through the prompt thread's message queue.
    // lParam 0x00010001 is a repeat count of 1 with scan code 1. The key-up value 0xC0010001 also
    // sets the previous-state and transition bits.
    PostMessageA(button, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
    PostMessageA(button, WM_KEYUP, VK_ESCAPE, 0xC0010001);
    check(run.Finished(3000) && run.Result == 0, "Escape released on the button closes the prompt; StartDlgEx returns 0");
    check(api.EndDlg(1) == 87, "EndDlg afterwards returns 87");
}

void twoPromptsAtOnce() {
    std::printf("== a second StartDlgEx while a prompt is open\n");
    // Both logs are reset, so the counts show which callback each request reaches.
    logA.Calls = 0;
    logB.Calls = 0;
    TDlgParams eight{};
    // Size 8 limits how much of the structure the library reads. ExtraWidth lies past that point,
    // so the width must stay 306.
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

    // Beyond gives the library readable bytes after TDlgParams, because Size 200 claims more than
    // the structure itself may hold.
    struct Big {
        TDlgParams Params{};
        unsigned char Beyond[124];
    } big{};
    big.Params.Size = 200;
    big.Params.ExtraWidth = 465;
    PromptRun second;
    second.Params = &big.Params;
    second.Extended = true;
    second.Mode = 2;
    second.Callback = &callbackB;
    second.Start();
    // The second call must return 0 within 2 s and must not open a window.
    check(second.Finished(2000) && second.Result == 0, "the second StartDlgEx returns 0 at once");
    check(promptWindowCount() == 1 && IsWindow(prompt), "no second window");
    GetWindowRect(prompt, &r);
    check(r.right - r.left == 306, "the open prompt keeps its size");

    HWND button = GetDlgItem(prompt, 5);
    logB.Button = button;
    SendMessageA(button, BM_CLICK, 0, 0);
    // The second call's callback replaces the first one's, even though the second call never
    // opened a window.
    check(logB.Calls == 1 && logA.Calls == 0, "a cancel request reaches the callback stored last");
    check(logB.Thread == first.Thread, "on the prompt's thread");
    // The prompt's thread belongs to the first run, whose Flags set bit 0, so it must still be on
    // the desktop it had before StartDlgEx.
    check(logB.Desktop == first.DesktopBefore, "Flags bit 0: the thread kept its desktop");
    // Mode 3 is refused while the prompt is open, and the refused call must not store callbackA.
    check(api.StartDlg(3, 0, &callbackA) == 87, "StartDlg(3) returns 87 while the prompt is open");
    SendMessageA(prompt, WM_COMMAND, IDCANCEL, 0);
    check(logB.Calls == 2 && logA.Calls == 0, "and stores nothing: the earlier callback still gets the request");

    const DWORD start = GetTickCount();
    // Outcome 0 is accepted, and it still keeps EndDlg waiting for about two seconds.
    check(api.EndDlg(0) == 0, "EndDlg(0) returns 0");
    check(GetTickCount() - start >= 1950, "after two seconds");
    check(first.Finished(2000) && first.Result == 0, "the first StartDlgEx returns 0");
}

}  // namespace pinview_host
