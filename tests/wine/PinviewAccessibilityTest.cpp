// Pinview.dll as assistive technology sees it: the test loads the built library, opens prompts on
// threads of its own, and watches them from outside as a screen reader does, through the
// accessible object of the prompt window and the events the library fires (an out-of-context
// event hook). It prints what a reader receives during one whole PIN entry.
//
// Usage: wine_pinview_accessibility_tests.exe [gtest options] <Pinview.dll> [--mta]
#include <windows.h>
#include <oleacc.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "PinviewAccessibleView.h"
#include "stand-ins/pinview-host/PinviewExports.h"

namespace {

std::string LibraryPath;

PinviewExports library;

struct Event {
    DWORD Kind;
    HWND Window;
    LONG Object;
    LONG Child;
};
std::vector<Event> events;  // filled on this thread, while it waits for messages

void CALLBACK onEvent(HWINEVENTHOOK, DWORD kind, HWND window, LONG object, LONG child, DWORD, DWORD) {
    events.push_back({kind, window, object, child});
}

// Handles this thread's messages (the event hook's among them) until `done` or the time is up.
bool pumpUntil(const std::function<bool()>& done, DWORD milliseconds) {
    const DWORD start = GetTickCount();
    for (;;) {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        if (done && done()) return true;
        if (GetTickCount() - start >= milliseconds) return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

std::atomic<int> callbackCalls{0};
std::atomic<DWORD> callbackThread{0};
std::atomic<int> callbackReason{0};
void PINVIEW_CALL onCancel(int32_t reason) {
    callbackThread = GetCurrentThreadId();
    callbackReason = reason;
    ++callbackCalls;
}

// One prompt on a thread of its own, as the host's thread A runs it.
struct PromptRun {
    int32_t Mode = PINVIEW_MODE_ENTER_PIN;
    const TDlgParams* Params = nullptr;  // StartDlgEx with this block when set
    DWORD Thread = 0;
    HANDLE Handle = nullptr;
    std::atomic<int32_t> Result{-1};
    HWND Window = nullptr;

    static DWORD WINAPI Main(LPVOID self) {
        auto* run = static_cast<PromptRun*>(self);
        run->Result = run->Params ? library.StartDlgEx(run->Params, run->Mode, 0, &onCancel)
                                  : library.StartDlg(run->Mode, 0, &onCancel);
        return 0;
    }
    static BOOL CALLBACK findPrompt(HWND window, LPARAM out) {
        if (!IsWindowVisible(window)) return TRUE;
        *reinterpret_cast<HWND*>(out) = window;
        return FALSE;
    }
    HWND Open() {
        Handle = CreateThread(nullptr, 0, &PromptRun::Main, this, 0, &Thread);
        pumpUntil([&] { return EnumThreadWindows(Thread, &findPrompt, reinterpret_cast<LPARAM>(&Window)), Window != nullptr; },
                  5000);
        return Window;
    }
    bool Finished(DWORD milliseconds) {
        return Handle && pumpUntil([&] { return WaitForSingleObject(Handle, 0) == WAIT_OBJECT_0; }, milliseconds);
    }
    ~PromptRun() {
        if (Handle) {
            WaitForSingleObject(Handle, 10000);
            CloseHandle(Handle);
        }
    }
};

// EndDlg waits two seconds: it runs on a thread of its own while this one watches.
struct EndRun {
    int32_t Outcome;
    std::atomic<int32_t> Result{-1};
    HANDLE Handle = nullptr;
    static DWORD WINAPI Main(LPVOID self) {
        auto* run = static_cast<EndRun*>(self);
        run->Result = library.EndDlg(run->Outcome);
        return 0;
    }
    explicit EndRun(int32_t outcome) : Outcome(outcome) { Handle = CreateThread(nullptr, 0, &EndRun::Main, this, 0, nullptr); }
    bool Finished(DWORD milliseconds) {
        return pumpUntil([&] { return WaitForSingleObject(Handle, 0) == WAIT_OBJECT_0; }, milliseconds);
    }
    ~EndRun() {
        WaitForSingleObject(Handle, 10000);
        CloseHandle(Handle);
    }
};

VARIANT child(long id) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = id;
    return v;
}

std::string narrow(BSTR text) {
    if (!text) return "(none)";
    const int length = WideCharToMultiByte(CP_ACP, 0, text, SysStringLen(text), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_ACP, 0, text, SysStringLen(text), out.data(), length, nullptr, nullptr);
    return out;
}

std::string nameOf(IAccessible* object, long id) {
    BSTR name = nullptr;
    const HRESULT result = object->get_accName(child(id), &name);
    std::string text = SUCCEEDED(result) ? narrow(name) : "(failed)";
    SysFreeString(name);
    return text;
}

std::vector<std::string> names(IAccessible* object) {
    return {nameOf(object, 1), nameOf(object, 2), nameOf(object, 3), nameOf(object, 4)};
}

long longOf(IAccessible* object, long id, HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, VARIANT*)) {
    VARIANT out;
    VariantInit(&out);
    if (FAILED((object->*get)(child(id), &out)) || out.vt != VT_I4) return -1;
    return out.lVal;
}

const char* const labelNames[] = {"", "prompt", "mark", "status", "button"};

class Accessibility : public ::testing::Test {
protected:
    void SetUp() override {
        events.clear();
        callbackCalls = 0;
        hook = SetWinEventHook(EVENT_MIN, EVENT_MAX, nullptr, &onEvent, GetCurrentProcessId(), 0,
                               WINEVENT_OUTOFCONTEXT);
        ASSERT_NE(hook, nullptr);
    }
    void TearDown() override {
        if (hook) UnhookWinEvent(hook);
    }

    // The events of the prompt `window` of one kind, in the order they came.
    static std::vector<Event> ofKind(HWND window, DWORD kind) {
        std::vector<Event> found;
        for (const Event& e : events)
            if (e.Window == window && e.Kind == kind) found.push_back(e);
        return found;
    }
    static std::vector<long> renamed(HWND window) {
        std::vector<long> children;
        for (const Event& e : ofKind(window, EVENT_OBJECT_NAMECHANGE)) {
            EXPECT_EQ(e.Object, OBJID_CLIENT);
            children.push_back(e.Child);
        }
        return children;
    }

    IAccessible* open(PromptRun& run) {
        HWND window = run.Open();
        EXPECT_NE(window, nullptr) << "the prompt window";
        if (!window) return nullptr;
        // The dialog start comes once the window is up.
        pumpUntil([&] { return !ofKind(window, EVENT_SYSTEM_DIALOGSTART).empty(); }, 3000);
        IAccessible* object = nullptr;
        const HRESULT result =
            AccessibleObjectFromWindow(window, OBJID_CLIENT, __uuidof(IAccessible), reinterpret_cast<void**>(&object));
        EXPECT_EQ(result, S_OK) << "AccessibleObjectFromWindow";
        return SUCCEEDED(result) ? object : nullptr;
    }

    HWINEVENTHOOK hook = nullptr;
};

// One whole PIN entry with a change of PIN, step by step: after each key event the name-change
// events that came (one per label whose text changed, none for a label left as it was) and the
// names the reader then reads.
TEST_F(Accessibility, WholePinEntryAsAReaderReceivesIt) {
    PromptRun run;
    IAccessible* object = open(run);
    ASSERT_NE(object, nullptr) << "the prompt's accessible object";
    const HWND window = run.Window;
    const auto starts = ofKind(window, EVENT_SYSTEM_DIALOGSTART);
    ASSERT_EQ(starts.size(), 1u) << "one dialog start when the prompt appears";
    EXPECT_EQ(starts[0].Object, OBJID_WINDOW);
    std::printf("[reader] dialog start; names: \"%s\" \"%s\" \"%s\" \"%s\"\n", nameOf(object, 1).c_str(),
                nameOf(object, 2).c_str(), nameOf(object, 3).c_str(), nameOf(object, 4).c_str());

    long count = 0;
    ASSERT_EQ(object->get_accChildCount(&count), S_OK);
    EXPECT_EQ(count, 4);
    for (long id : {1L, 2L, 3L}) EXPECT_EQ(longOf(object, id, &IAccessible::get_accRole), ROLE_SYSTEM_STATICTEXT) << id;
    EXPECT_EQ(longOf(object, 4, &IAccessible::get_accRole), ROLE_SYSTEM_PUSHBUTTON);
    EXPECT_EQ(names(object), (std::vector<std::string>{"Please enter PIN.", "", "", "Cancel"}));
    BSTR action = nullptr;
    EXPECT_EQ(object->get_accDefaultAction(child(4), &action), S_OK);
    SysFreeString(action);

    struct Step {
        const char* What;
        int32_t Key;  // 0: EndDlg with Outcome
        int32_t Outcome;
        std::vector<long> Renamed;
        std::vector<std::string> Names;  // prompt, mark, status, button afterwards
    };
    const std::string confirm = "Please confirm new PIN.";
    const std::string newPin = "Please enter new PIN.";
    const std::vector<Step> steps = {
        {"key 1", 1, 0, {2}, {"Please enter PIN.", ".", "", "Cancel"}},
        {"key 1", 1, 0, {2}, {"Please enter PIN.", "..", "", "Cancel"}},
        {"key 1", 1, 0, {2}, {"Please enter PIN.", "...", "", "Cancel"}},
        {"key 8 (one mark less)", 8, 0, {2}, {"Please enter PIN.", "..", "", "Cancel"}},
        {"key 2 (marks cleared)", 2, 0, {2}, {"Please enter PIN.", "", "", "Cancel"}},
        {"key 2 on no marks", 2, 0, {}, {"Please enter PIN.", "", "", "Cancel"}},
        {"key 1", 1, 0, {2}, {"Please enter PIN.", ".", "", "Cancel"}},
        {"key 1", 1, 0, {2}, {"Please enter PIN.", "..", "", "Cancel"}},
        {"key 16 (new PIN)", 16, 0, {1, 2}, {newPin, "", "", "Cancel"}},
        {"key 1", 1, 0, {2}, {newPin, ".", "", "Cancel"}},
        {"key 1", 1, 0, {2}, {newPin, "..", "", "Cancel"}},
        {"key 99 (no effect)", 99, 0, {}, {newPin, "..", "", "Cancel"}},
        {"key 17 (confirm)", 17, 0, {1, 2}, {confirm, "", "", "Cancel"}},
        {"key 1", 1, 0, {2}, {confirm, ".", "", "Cancel"}},
        {"EndDlg(4) PIN error", 0, 4, {2, 3}, {confirm, "", "PIN error!", "Cancel"}},
    };
    std::vector<long> expected;
    std::unique_ptr<EndRun> ending;
    for (const Step& step : steps) {
        expected.insert(expected.end(), step.Renamed.begin(), step.Renamed.end());
        if (step.Key) {
            ASSERT_EQ(library.OnKeyPressed(step.Key, 0), 0) << step.What;
        } else {
            ending = std::make_unique<EndRun>(step.Outcome);
        }
        pumpUntil([&] { return renamed(window).size() >= expected.size(); }, 3000);
        pumpUntil(nullptr, 100);  // and nothing more comes
        EXPECT_EQ(renamed(window), expected) << step.What;
        const std::vector<std::string> now = names(object);
        EXPECT_EQ(now, step.Names) << step.What;
        std::printf("[reader] %-22s", step.What);
        for (long id : step.Renamed)
            std::printf(" name change %s -> \"%s\";", labelNames[id], now[static_cast<std::size_t>(id - 1)].c_str());
        if (step.Renamed.empty()) std::printf(" no event");
        std::printf("\n");
    }
    // While the outcome shows, the button is unavailable; then the prompt closes.
    EXPECT_NE(longOf(object, 4, &IAccessible::get_accState) & STATE_SYSTEM_UNAVAILABLE, 0);
    ASSERT_TRUE(ending->Finished(5000));
    EXPECT_EQ(ending->Result, 0);
    EXPECT_TRUE(run.Finished(3000));
    EXPECT_EQ(run.Result, 0);
    // A reader that still holds the object is told that it is gone; nothing breaks.
    BSTR name = nullptr;
    EXPECT_TRUE(FAILED(object->get_accName(child(1), &name)));
    SysFreeString(name);
    object->Release();
    EXPECT_EQ(ofKind(window, EVENT_SYSTEM_DIALOGSTART).size(), 1u);
    EXPECT_EQ(callbackCalls, 0);
}

// The button's default action presses it as a click does: the callback is called once, with 1, on
// the prompt's thread; the button is disabled then and the prompt stays open until EndDlg. The click
// and the reader's action are held to the same outcome; a second action of the reader, on the
// disabled button, reaches nobody (a disabled button takes no mouse click either).
TEST_F(Accessibility, DefaultActionOfTheButtonIsAClick) {
    struct Outcome {
        int Calls;
        int Reason;
        bool OnPromptThread;
        bool ButtonEnabled;
        bool StillOpen;
        bool operator==(const Outcome&) const = default;
    };
    auto press = [&](bool byReader) {
        Outcome outcome{};
        PromptRun run;
        IAccessible* object = open(run);
        EXPECT_NE(object, nullptr);
        if (!object) return outcome;
        const HWND button = FindWindowExA(run.Window, nullptr, "button", nullptr);
        EXPECT_NE(button, nullptr);
        callbackCalls = 0;
        if (byReader) {
            EXPECT_EQ(object->accDoDefaultAction(child(4)), S_OK);
        } else {
            SendMessageA(button, BM_CLICK, 0, 0);
        }
        pumpUntil([] { return callbackCalls > 0; }, 3000);
        outcome.Calls = callbackCalls;
        outcome.Reason = callbackReason;
        outcome.OnPromptThread = callbackThread == run.Thread;
        outcome.ButtonEnabled = IsWindowEnabled(button) != FALSE;
        outcome.StillOpen = WaitForSingleObject(run.Handle, 0) == WAIT_TIMEOUT && IsWindowVisible(run.Window);
        if (byReader) {
            EXPECT_NE(longOf(object, 4, &IAccessible::get_accState) & STATE_SYSTEM_UNAVAILABLE, 0);
            EXPECT_TRUE(FAILED(object->accDoDefaultAction(child(4)))) << "a disabled button takes no press";
            for (long label : {1L, 2L, 3L}) EXPECT_EQ(object->accDoDefaultAction(child(label)), DISP_E_MEMBERNOTFOUND);
            pumpUntil(nullptr, 300);
            EXPECT_EQ(callbackCalls, 1);
        }
        EndRun end(PINVIEW_END_CANCEL);
        EXPECT_TRUE(end.Finished(5000));
        EXPECT_TRUE(run.Finished(3000));
        object->Release();
        return outcome;
    };
    const Outcome click = press(false);
    const Outcome reader = press(true);
    EXPECT_EQ(click, (Outcome{1, 1, true, false, true}));
    EXPECT_EQ(reader, click);
}

// Where a reader shows the children and what a point hits: the labels where they are drawn, clipped
// to the window; the button where its window is; the mark label above the prompt label it overlaps.
// A host text with markup and an ampersand is named as drawn.
TEST_F(Accessibility, ChildrenSitWhereTheyAreDrawn) {
    TDlgParams params{};
    params.Size = sizeof params;
    params.Flags = PINVIEW_FLAG_NO_DESKTOP_SWITCH;
    params.Texts[0] = "Card <i>A</i> & PIN";
    PromptRun run;
    run.Params = &params;
    IAccessible* object = open(run);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(nameOf(object, 1), "Card A  PIN");
    RECT window{};
    RECT button{};
    GetWindowRect(run.Window, &window);
    GetWindowRect(FindWindowExA(run.Window, nullptr, "button", nullptr), &button);
    struct Place {
        long Child;
        RECT Expected;  // left, top, width, height
    };
    const Place places[] = {
        {1, {window.left + 165, window.top + 25, 121, 90}},
        {2, {window.left + 165, window.top + 50, 121, 20}},
        {3, {window.left + 165, window.top + 100, 121, 77}},  // 90 high, cut at the window's bottom
        {4, {button.left, button.top, button.right - button.left, button.bottom - button.top}},
    };
    for (const Place& place : places) {
        long left = 0, top = 0, width = 0, height = 0;
        EXPECT_EQ(object->accLocation(&left, &top, &width, &height, child(place.Child)), S_OK);
        EXPECT_EQ((std::vector<long>{left, top, width, height}),
                  (std::vector<long>{place.Expected.left, place.Expected.top, place.Expected.right, place.Expected.bottom}))
            << labelNames[place.Child];
    }
    struct Hit {
        long X, Y;
        long Child;  // -1: nothing
    };
    const Hit hits[] = {
        {window.left + 170, window.top + 30, 1},  {window.left + 170, window.top + 55, 2},
        {window.left + 170, window.top + 120, 3}, {(button.left + button.right) / 2, (button.top + button.bottom) / 2, 4},
        {window.left + 10, window.top + 10, 0},   {window.left - 5, window.top + 10, -1},
    };
    for (const Hit& hit : hits) {
        VARIANT found;
        VariantInit(&found);
        object->accHitTest(hit.X, hit.Y, &found);
        EXPECT_EQ(found.vt == VT_I4 ? found.lVal : -1, hit.Child) << hit.X - window.left << "," << hit.Y - window.top;
    }
    VARIANT next;
    VariantInit(&next);
    EXPECT_EQ(object->accNavigate(NAVDIR_FIRSTCHILD, child(0), &next), S_OK);
    EXPECT_EQ(next.lVal, 1);
    EXPECT_EQ(object->accNavigate(NAVDIR_NEXT, child(3), &next), S_OK);
    EXPECT_EQ(next.lVal, 4);
    EXPECT_EQ(object->accNavigate(NAVDIR_NEXT, child(4), &next), S_FALSE);
    // The keyboard focus, where the system tells it, is on the button, and its state says so.
    VARIANT focus;
    VariantInit(&focus);
    if (object->get_accFocus(&focus) == S_OK) {
        EXPECT_EQ(focus.lVal, 4);
        EXPECT_NE(longOf(object, 4, &IAccessible::get_accState) & STATE_SYSTEM_FOCUSED, 0);
    }
    EndRun end(PINVIEW_END_PIN_OK);
    EXPECT_TRUE(end.Finished(5000));
    EXPECT_TRUE(run.Finished(3000));
    object->Release();
}

// Names are the texts as text drawing shows them: measured with the underline prefix rule and,
// named, without it, every text is as wide.
TEST(AccessibleNames, FollowTheUnderlinePrefixRuleOfTextDrawing) {
    HDC dc = GetDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    for (const char* text : {"&Cancel", "a&&b", "a&", "&&&x", "PIN & more", "&", "x&&", "&&", "Tom&"}) {
        RECT drawn{0, 0, 2000, 100};
        DrawTextA(dc, text, -1, &drawn, DT_CALCRECT | DT_SINGLELINE);
        const std::string name = pinview::DrawnText(text);
        RECT named{0, 0, 2000, 100};
        DrawTextA(dc, name.c_str(), -1, &named, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
        EXPECT_EQ(named.right, drawn.right) << text << " named " << name;
    }
    SelectObject(dc, previous);
    ReleaseDC(nullptr, dc);
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <Pinview.dll> [gtest options]\n", argv[0]);
        return 2;
    }
    LibraryPath = argv[1];
    // A reader's thread: a single-threaded apartment, or with --mta (after the library) a
    // multithreaded one, whose calls reach the object directly on this thread.
    const bool multithreaded = argc > 2 && std::string(argv[2]) == "--mta";
    CoInitializeEx(nullptr, multithreaded ? COINIT_MULTITHREADED : COINIT_APARTMENTTHREADED);
    if (!library.Take(LoadLibraryA(LibraryPath.c_str()))) {
        std::fprintf(stderr, "cannot load %s with its four exports\n", LibraryPath.c_str());
        return 2;
    }
    const int result = RUN_ALL_TESTS();
    CoUninitialize();
    return result;
}
