// Key events and EndDlg from other threads: key events while the prompt paints, EndDlg under a
// flood of messages, key events while the outcome shows.
#include "HostChecks.h"

#include <cstdio>

namespace pinview_host {

struct StressState {
    std::atomic<bool> Stop{false};
    std::atomic<int> BadResults{0};
    std::atomic<int> Events{0};
    HWND Prompt = nullptr;
};

DWORD WINAPI keyStress(LPVOID self) {
    auto* state = static_cast<StressState*>(self);
    const int32_t events[] = {1, 1, 8, 1, 2, 1, 16, 1, 1, 17, 8, 3};
    for (int i = 0; !state->Stop; ++i) {
        if (api.OnKeyPressed(events[i % 12], 0) != 0) ++state->BadResults;
        ++state->Events;
    }
    return 0;
}

DWORD WINAPI paintStress(LPVOID self) {
    auto* state = static_cast<StressState*>(self);
    while (!state->Stop)
        RedrawWindow(state->Prompt, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    return 0;
}

// Opens a prompt, then runs two key-event threads and one repaint thread against it for two
// seconds. It passes if more than 100 key events were sent, every one returned 0, the prompt still
// answers a message within 2 s, and EndDlg(2) ends it with StartDlg returning 0.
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
    // The threads read state, which lives on this stack, so they must have stopped before this
    // function returns.
    WaitForMultipleObjects(3, threads, TRUE, 10000);
    for (HANDLE t : threads) CloseHandle(t);
    std::printf("     %d key events\n", state.Events.load());
    check(state.Events > 100 && state.BadResults == 0, "every key event returned 0");
    DWORD_PTR answer = 0;
    // SendMessageTimeoutA returns 0 when the prompt's thread does not handle WM_NULL within 2000
    // ms, which catches a prompt that hung under the stress.
    check(SendMessageTimeoutA(prompt, WM_NULL, 0, 0, SMTO_NORMAL, 2000, &answer) != 0, "the prompt still responds");
    check(api.EndDlg(2) == 0 && run.Finished(2000) && run.Result == 0, "and ends normally");
}

// A window of this thread whose paint never validates: WM_PAINT stays pending for as long as it lives.
LRESULT CALLBACK neverValidates(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) return 0;
    return DefWindowProcA(window, message, wParam, lParam);
}

// Three distinct ids keep the queue drain apart: the thread's own numbered posts, the flood's
// thread posts and the flood's window posts.
constexpr UINT kOwnThreadMessage = WM_APP + 1;
constexpr UINT kFloodThreadMessage = WM_APP + 2;
constexpr UINT kFloodWindowMessage = WM_APP + 3;

// Thread and Window must be set before Main starts. Main counts only the posts that succeeded and
// sleeps 1 ms after every 50 rounds.
struct Flood {
    DWORD Thread = 0;
    HWND Window = nullptr;
    std::atomic<bool> Stop{false};
    std::atomic<long> ThreadPosts{0};
    std::atomic<long> WindowPosts{0};

    static DWORD WINAPI Main(LPVOID self) {
        auto* flood = static_cast<Flood*>(self);
        for (long i = 0; !flood->Stop; ++i) {
            if (PostThreadMessageA(flood->Thread, kFloodThreadMessage, 0, 0)) ++flood->ThreadPosts;
            if (PostMessageA(flood->Window, kFloodWindowMessage, 0, 0)) ++flood->WindowPosts;
            if (i % 50 == 49) Sleep(1);
        }
        return 0;
    }
};

// Loads the calling thread's queue before EndDlg(3). It holds 100 numbered thread messages, a
// pending WM_QUIT with code 7, a window whose paint stays pending, and a flood from another
// thread. EndDlg must return in about two seconds and leave every thread message in the queue.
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
    RegisterClassA(&type);
    HWND busy = CreateWindowExA(WS_EX_TOOLWINDOW, "PinviewHostBusy", "", WS_POPUP | WS_VISIBLE, 0, 0, 20, 20, nullptr,
                                nullptr, type.hInstance, nullptr);
    // Invalidating the busy window makes WM_PAINT pending from the start.
    InvalidateRect(busy, nullptr, FALSE);
    const DWORD self = GetCurrentThreadId();
    for (int i = 0; i < 100; ++i) PostThreadMessageA(self, kOwnThreadMessage, i, 0);
    PostQuitMessage(7);
    Flood flood;
    flood.Thread = self;
    flood.Window = busy;
    HANDLE flooder = CreateThread(nullptr, 0, &Flood::Main, &flood, 0, nullptr);
    const DWORD start = GetTickCount();
    const int32_t ended = api.EndDlg(3);
    const DWORD waited = GetTickCount() - start;
    flood.Stop = true;
    WaitForSingleObject(flooder, 5000);
    CloseHandle(flooder);
    std::printf("     EndDlg waited %lu ms; %ld thread and %ld window messages posted meanwhile\n",
                static_cast<unsigned long>(waited), flood.ThreadPosts.load(), flood.WindowPosts.load());
    check(ended == 0, "EndDlg returns 0");
    // EndDlg is expected to wait out its roughly two-second display time; 1950 to 2600 ms allows
    // timer slack without allowing a stall caused by the flood.
    check(waited >= 1950 && waited <= 2600, "and returns on time whatever the queue holds");
    // What was posted to the thread itself is still queued, in order, WM_QUIT included.
    MSG message;
    int own = 0;
    bool inOrder = true;
    long flooded = 0;
    bool quit = false;
    WPARAM quitCode = 0;
    // A window handle of -1 makes PeekMessageA return only messages posted to the thread itself,
    // so the flood's window posts stay queued. own counts 0, 1, 2 and so on, and every wParam must
    // match its count.
    while (PeekMessageA(&message, reinterpret_cast<HWND>(-1), 0, 0, PM_REMOVE)) {
        if (message.message == kOwnThreadMessage) inOrder = inOrder && message.wParam == static_cast<WPARAM>(own++);
        if (message.message == kFloodThreadMessage) ++flooded;
        if (message.message == WM_QUIT) {
            quit = true;
            quitCode = message.wParam;
        }
    }
    // This looks for a WM_QUIT that the filtered drain above did not return.
    if (!quit && PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        quit = true;
        quitCode = message.wParam;
    }
    check(own == 100 && inOrder, "the thread's own posted messages are kept, in order");
    check(flooded == flood.ThreadPosts, "thread messages posted during the wait are kept");
    check(quit && quitCode == 7, "WM_QUIT is still there for the caller's loop");
    DestroyWindow(busy);
    // Draining the window posts and anything else left keeps them out of the checks that follow.
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    }
    check(run.Finished(2000) && run.Result == 0, "StartDlg returns 0");
}

// Main waits up to 1.5 s for control 5 of the prompt to become disabled. It then sends a key event
// every 5 ms for up to 1 s, or until Done, and captures the prompt once that loop ends.
struct KeysDuringEnd {
    HWND Prompt = nullptr;
    std::atomic<bool> Done{false};
    std::atomic<int> Events{0};
    std::atomic<int> Unexpected{0};
    host::Image Picture;

    static DWORD WINAPI Main(LPVOID self) {
        auto* keys = static_cast<KeysDuringEnd*>(self);
        HWND cancel = GetDlgItem(keys->Prompt, 5);
        waitFor([&] { return cancel && !IsWindowEnabled(cancel); }, 1500);
        const DWORD start = GetTickCount();
        while (!keys->Done && GetTickCount() - start < 1000) {
            // Every third event uses code 16: with counts 2, 5, 8 and so on; all the others use
            // code 1.
            const int32_t result = api.OnKeyPressed(keys->Events % 3 == 2 ? 16 : 1, 0);
            if (result != 0) ++keys->Unexpected;
            ++keys->Events;
            Sleep(5);
        }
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
    // Two events of code 1 go in before the outcome, so the image taken before EndDlg shows them
    // in the mark area.
    api.OnKeyPressed(1, 0);
    api.OnKeyPressed(1, 0);
    KeysDuringEnd keys;
    keys.Prompt = prompt;
    HANDLE thread = CreateThread(nullptr, 0, &KeysDuringEnd::Main, &keys, 0, nullptr);
    const host::Image before = settled(prompt);
    const int32_t ended = api.EndDlg(4);
    keys.Done = true;
    WaitForSingleObject(thread, 5000);
    CloseHandle(thread);
    std::printf("     %d key events during the outcome\n", keys.Events.load());
    check(ended == 0, "EndDlg returns 0");
    check(keys.Events > 20 && keys.Unexpected == 0, "key events during the outcome return 0");
    // The image taken during the outcome must differ from the earlier one in the mark and status
    // areas and match it in the prompt area.
    check(keys.Picture.Valid() && !keys.Picture.SameIn(before, kMarkArea) && !keys.Picture.SameIn(before, kStatusArea) &&
              keys.Picture.SameIn(before, kPromptArea),
          "and change nothing: marks stay empty, prompt and outcome stay");
    keep(keys.Picture, "prompt-keys-during-outcome.bmp");
    check(run.Finished(2000) && run.Result == 0, "StartDlg returns 0");
}

}  // namespace pinview_host
