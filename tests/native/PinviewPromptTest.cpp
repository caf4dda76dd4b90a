// The prompt's lifecycle, thread by thread. Host threads run on real threads; each waits where the
// real one would block (the modal window, the outcome's display, the close) until the test lets it
// go on, so the test decides which thread moves next. What the window's thread does (the window
// coming up, running, closing, a cancel request, an end request) the test calls itself.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "pinview/PinviewPrompt.h"
#include "pinview/PinviewEffects.h"

namespace pinview {
namespace {

using S = TPromptState;
using E = TPromptEvent;
using O = TWindowOrder;

TEST(PinviewPromptTable, EveryStateAndEvent) {
    // One line per state; per event: next state, result, what the window is told.
    struct Row {
        S state;
        std::map<E, TTransition> cells;
    };
    const TTransition refusedIdle{S::Idle, kRefused, O::None};
    const Row rows[] = {
        {S::Idle,
         {{E::Start, {S::Starting, kDone, O::Show}}, {E::WindowOpened, {S::Idle, kDone, O::None}},
          {E::WindowRunning, {S::Idle, kDone, O::None}}, {E::Key, refusedIdle}, {E::End, refusedIdle},
          {E::Cancel, {S::Idle, kDone, O::None}}, {E::WindowClosed, {S::Idle, kDone, O::None}},
          {E::StartReturned, {S::Idle, kDone, O::None}}, {E::Unload, {S::Unloading, kDone, O::None}}}},
        {S::Starting,
         {{E::Start, {S::Starting, kDone, O::None}}, {E::WindowOpened, {S::Open, kDone, O::None}},
          {E::WindowRunning, {S::Starting, kDone, O::None}}, {E::Key, {S::Starting, kRefused, O::None}},
          {E::End, {S::Starting, kRefused, O::None}}, {E::Cancel, {S::Starting, kDone, O::None}},
          {E::WindowClosed, {S::Closed, kDone, O::None}}, {E::StartReturned, {S::Idle, kDone, O::None}},
          {E::Unload, {S::Unloading, kDone, O::None}}}},
        {S::Open,
         {{E::Start, {S::Open, kDone, O::None}}, {E::WindowOpened, {S::Open, kDone, O::None}},
          {E::WindowRunning, {S::Open, kDone, O::None}}, {E::Key, {S::Open, kDone, O::ApplyKey}},
          {E::End, {S::Ending, kDone, O::ShowOutcome}}, {E::Cancel, {S::Open, kDone, O::CallBack}},
          {E::WindowClosed, {S::Closed, kDone, O::None}}, {E::StartReturned, {S::Open, kDone, O::None}},
          {E::Unload, {S::Unloading, kDone, O::EndForUnload}}}},
        {S::Ending,
         {{E::Start, {S::Ending, kDone, O::None}}, {E::WindowOpened, {S::Ending, kDone, O::None}},
          {E::WindowRunning, {S::Ending, kDone, O::None}}, {E::Key, {S::Ending, kDone, O::None}},
          {E::End, {S::Ending, kRefused, O::None}}, {E::Cancel, {S::Ending, kDone, O::None}},
          {E::WindowClosed, {S::Closed, kDone, O::None}}, {E::StartReturned, {S::Ending, kDone, O::None}},
          {E::Unload, {S::Unloading, kDone, O::None}}}},
        {S::Closed,
         {{E::Start, {S::Starting, kDone, O::Show}}, {E::WindowOpened, {S::Closed, kDone, O::None}},
          {E::WindowRunning, {S::Closed, kDone, O::None}}, {E::Key, {S::Closed, kRefused, O::None}},
          {E::End, {S::Closed, kRefused, O::None}}, {E::Cancel, {S::Closed, kDone, O::None}},
          {E::WindowClosed, {S::Closed, kDone, O::None}}, {E::StartReturned, {S::Idle, kDone, O::None}},
          {E::Unload, {S::Unloading, kDone, O::None}}}},
        {S::Unloading,
         {{E::Start, {S::Unloading, kDone, O::None}}, {E::WindowOpened, {S::Unloading, kDone, O::EndForUnload}},
          {E::WindowRunning, {S::Unloading, kDone, O::None}}, {E::Key, {S::Unloading, kRefused, O::None}},
          {E::End, {S::Unloading, kRefused, O::None}}, {E::Cancel, {S::Unloading, kDone, O::None}},
          {E::WindowClosed, {S::Unloading, kDone, O::None}}, {E::StartReturned, {S::Unloading, kDone, O::None}},
          {E::Unload, {S::Unloading, kDone, O::None}}}},
    };
    for (const Row& row : rows) {
        ASSERT_EQ(9u, row.cells.size()) << StateName(row.state);
        for (const auto& [event, expected] : row.cells) {
            const TTransition got = PromptTransition(row.state, event);
            const std::string where = std::string(StateName(row.state)) + " + " + EventName(event);
            EXPECT_EQ(expected.Next, got.Next) << where << " -> " << StateName(got.Next);
            EXPECT_EQ(expected.Result, got.Result) << where;
            EXPECT_EQ(expected.Order, got.Order) << where;
        }
    }
}

// Places where a host thread blocks in the real library.
enum class Stop { Window, Returning, Wait, AfterClose };

// The machine as the prompt sees it: one window at most, its labels, the library's references, and
// stops where threads wait for the test.
class FakeMachine : public TPromptPort {
public:
    TPrompt* Prompt = nullptr;

    // The lock, with a check that no other port call is made while it is held.
    void Enter() override {
        Mutex.lock();
        HeldByMe() = true;
    }
    void Leave() override {
        HeldByMe() = false;
        Mutex.unlock();
    }

    // What a start does first.
    bool HoldLibrary() {
        ++LibraryRefs;
        return true;
    }
    // The last reference gone: the loader runs the unload on the releasing thread.
    void ReleaseLibraryElsewhere() override {
        notHeld("ReleaseLibraryElsewhere");
        std::thread helper([this] { releaseOne(); });
        helper.join();
    }
    void HostFreesLibrary() { releaseOne(); }

    void RunWindow(const TDlgParamsBlock&, const TPromptGeometry& geometry, const std::string& promptText,
                   const std::string& cancelCaption) override {
        notHeld("RunWindow");
        {
            std::lock_guard<std::mutex> guard(StateMutex);
            ++WindowsShown;
            WindowUp = true;
            Width = geometry.Width;
            Prompt_ = promptText;
            Caption = cancelCaption;
            Marks.clear();
            Status.clear();
            ButtonEnabled = true;
            WindowThread = std::this_thread::get_id();
        }
        park(Stop::Window);  // the modal loop, until the test has the window closed
        {
            std::lock_guard<std::mutex> guard(StateMutex);
            WindowUp = false;
        }
        park(Stop::Returning);  // on the way out of StartDlgEx
    }
    void ApplyKey(std::int32_t event, const std::string& promptText) override {
        EXPECT_TRUE(HeldByMe()) << "key events change the labels under the lock";
        std::lock_guard<std::mutex> guard(StateMutex);
        const TKeyEffect effect = KeyEventEffect(event, Marks);
        if (effect.PromptTextId) Prompt_ = promptText;
        if (effect.Marks) Marks = *effect.Marks;
        if (effect.ClearStatus) Status.clear();
    }
    void ShowOutcome(const std::optional<std::string>& statusText, std::uint32_t color) override {
        std::lock_guard<std::mutex> guard(StateMutex);
        Marks.clear();
        if (statusText) {
            Status = *statusText;
            StatusColor = color;
        }
    }
    void DisableCancel() override {
        notHeld("DisableCancel");
        std::lock_guard<std::mutex> guard(StateMutex);
        ButtonEnabled = false;
    }
    void CloseWindow() override {
        notHeld("CloseWindow");
        bool up;
        {
            std::lock_guard<std::mutex> guard(StateMutex);
            up = WindowUp;
            ++CloseRequests;
        }
        if (up) {
            Prompt->WindowClosed();  // the window's thread handles the close message meanwhile
            release(Stop::Window);
        }
        park(Stop::AfterClose);
    }
    bool AskWindowThreadToEnd(std::int32_t outcome) override {
        notHeld("AskWindowThreadToEnd");
        std::lock_guard<std::mutex> guard(StateMutex);
        EndRequests.push_back(outcome);
        return WindowUp;
    }
    bool OnWindowThread() override {
        std::lock_guard<std::mutex> guard(StateMutex);
        return WindowThread == std::this_thread::get_id();
    }
    void CallBack(TOpaqueCallback callback) override {
        notHeld("CallBack");
        EXPECT_EQ(&hostCallback, callback);
        ++Callbacks;
        if (InsideCallback) InsideCallback();
    }
    std::string LanguageText(int id) override { return "lng" + std::to_string(id); }
    void WaitWithMessages(std::uint32_t milliseconds) override {
        notHeld("WaitWithMessages");
        EXPECT_EQ(2000u, milliseconds);
        park(Stop::Wait);
    }

    // Stops: a thread reaching an armed stop waits there until the test releases it.
    void Arm(Stop stop) {
        std::lock_guard<std::mutex> guard(StopMutex);
        Armed.insert(stop);
    }
    void release(Stop stop) {
        std::lock_guard<std::mutex> guard(StopMutex);
        Armed.erase(stop);
        Changed.notify_all();
    }
    // Waits until a thread stands at the stop.
    void waitAt(Stop stop) {
        std::unique_lock<std::mutex> guard(StopMutex);
        ASSERT_TRUE(Changed.wait_for(guard, std::chrono::seconds(5), [&] { return Waiting.count(stop) > 0; }));
    }

    static void hostCallback() {}

    std::mutex StateMutex;
    int WindowsShown = 0;
    bool WindowUp = false;
    std::uint32_t Width = 0;
    std::string Prompt_, Caption, Marks, Status;
    std::uint32_t StatusColor = 0;
    bool ButtonEnabled = true;
    int CloseRequests = 0;
    std::vector<std::int32_t> EndRequests;
    std::atomic<int> Callbacks{0};
    std::function<void()> InsideCallback;
    std::thread::id WindowThread;

    std::atomic<int> LibraryRefs{1};  // the host's own
    std::atomic<int> Unloads{0};
    std::thread::id UnloadThread;
    bool UnloadWaits = false;

private:
    static bool& HeldByMe() {
        thread_local bool held = false;
        return held;
    }
    void notHeld(const char* what) { EXPECT_FALSE(HeldByMe()) << what << " called under the prompt's lock"; }

    void releaseOne() {
        if (--LibraryRefs == 0) {
            ++Unloads;
            UnloadThread = std::this_thread::get_id();
            UnloadWaits = Prompt->Unload();
        }
    }

    void park(Stop stop) {
        std::unique_lock<std::mutex> guard(StopMutex);
        if (!Armed.count(stop)) return;
        Waiting.insert(stop);
        Changed.notify_all();
        Changed.wait(guard, [&] { return !Armed.count(stop); });
        Waiting.erase(stop);
    }

    std::mutex Mutex;
    std::mutex StopMutex;
    std::condition_variable Changed;
    std::multiset<Stop> Armed;
    std::multiset<Stop> Waiting;
};

// A host block in the platform's layout with the text for id 1.
struct Block {
    TDlgParamsBlock Params{};
    explicit Block(const char* enterPin) {
        Params.Size = sizeof Params;
        Params.Texts[0] = enterPin;
    }
    const unsigned char* data() const { return reinterpret_cast<const unsigned char*>(&Params); }
};

class PinviewPrompt : public ::testing::Test {
protected:
    PinviewPrompt() { machine.Prompt = &prompt; }
    ~PinviewPrompt() override {
        for (auto& t : threads)
            if (t.joinable()) t.join();
    }

    // Thread A: StartDlgEx, run until the window is up and running (or until it returns).
    std::atomic<std::int32_t>& startOnThread(const unsigned char* block = nullptr, std::int32_t mode = 1) {
        results.emplace_back(std::make_unique<std::atomic<std::int32_t>>(-1));
        auto& result = *results.back();
        threads.emplace_back([this, block, mode, &result] {
            result = prompt.Start(block, mode, &FakeMachine::hostCallback, machine.HoldLibrary());
        });
        return result;
    }
    std::atomic<std::int32_t>& openPrompt(const unsigned char* block = nullptr, std::int32_t mode = 1) {
        machine.Arm(Stop::Window);
        auto& result = startOnThread(block, mode);
        machine.waitAt(Stop::Window);
        prompt.WindowOpened();
        prompt.WindowRunning();
        EXPECT_EQ(S::Open, prompt.State());
        return result;
    }
    std::atomic<std::int32_t>& endOnThread(std::int32_t outcome) {
        results.emplace_back(std::make_unique<std::atomic<std::int32_t>>(-1));
        auto& result = *results.back();
        threads.emplace_back([this, outcome, &result] { result = prompt.End(outcome); });
        return result;
    }
    void join() {
        for (auto& t : threads)
            if (t.joinable()) t.join();
    }
    // Thread B ends the prompt and stops in the outcome's display.
    std::atomic<std::int32_t>& endingPrompt(std::int32_t outcome) {
        machine.Arm(Stop::Wait);
        auto& ended = endOnThread(outcome);
        machine.waitAt(Stop::Wait);
        EXPECT_EQ(S::Ending, prompt.State());
        return ended;
    }

    FakeMachine machine;
    TPrompt prompt{machine};
    std::vector<std::thread> threads;
    std::vector<std::unique_ptr<std::atomic<std::int32_t>>> results;
};

TEST_F(PinviewPrompt, GoodPathShowsTheOutcomeThenClosesAndReturns) {
    auto& started = openPrompt(nullptr, 5);
    EXPECT_EQ("lng3", machine.Prompt_);
    EXPECT_EQ("lng10", machine.Caption);
    EXPECT_EQ(135u, machine.Width);
    EXPECT_EQ(kDone, prompt.Key(1));
    EXPECT_EQ(kDone, prompt.Key(1));
    EXPECT_EQ("..", machine.Marks);
    auto& ended = endingPrompt(4);
    EXPECT_EQ("", machine.Marks);
    EXPECT_EQ("lng6", machine.Status);
    EXPECT_EQ(kDarkRed, machine.StatusColor);
    EXPECT_FALSE(machine.ButtonEnabled);
    machine.release(Stop::Wait);
    join();
    EXPECT_EQ(kDone, ended);
    EXPECT_EQ(kDone, started);
    EXPECT_EQ(S::Idle, prompt.State());
    EXPECT_EQ(1, machine.LibraryRefs);  // the prompt's reference went back
    EXPECT_EQ(kRefused, prompt.End(3));  // after the end: 87 as before
}

// Key events in every state: only an open prompt's labels change; during the outcome's display
// they change nothing (marks used to come back after the outcome had emptied them).
TEST_F(PinviewPrompt, KeyEventsInEveryState) {
    EXPECT_EQ(kRefused, prompt.Key(1));  // Idle

    machine.Arm(Stop::Window);
    auto& started = startOnThread();
    machine.waitAt(Stop::Window);
    EXPECT_EQ(S::Starting, prompt.State());
    EXPECT_EQ(kRefused, prompt.Key(1));
    EXPECT_EQ("", machine.Marks);

    prompt.WindowOpened();
    EXPECT_EQ(kDone, prompt.Key(1));
    EXPECT_EQ(".", machine.Marks);

    endingPrompt(3);
    for (std::int32_t event : {1, 16, 17, 8, 2}) EXPECT_EQ(kDone, prompt.Key(event)) << event;
    EXPECT_EQ("", machine.Marks);
    EXPECT_EQ("lng5", machine.Status);
    EXPECT_EQ("lng1", machine.Prompt_);

    machine.Arm(Stop::Returning);
    machine.release(Stop::Wait);
    machine.waitAt(Stop::Returning);
    EXPECT_EQ(S::Closed, prompt.State());
    EXPECT_EQ(kRefused, prompt.Key(1));
    machine.release(Stop::Returning);
    join();
    EXPECT_EQ(kDone, started);
    EXPECT_FALSE(prompt.Unload());  // Idle: nothing to end or wait for
    EXPECT_TRUE(machine.EndRequests.empty());
    EXPECT_EQ(kRefused, prompt.Key(1));  // Unloading
}

TEST_F(PinviewPrompt, EndBeforeTheWindowExistsIsRefusedAndForgetsTheCallback) {
    machine.Arm(Stop::Window);
    auto& started = startOnThread();
    machine.waitAt(Stop::Window);
    EXPECT_EQ(kRefused, prompt.End(3));
    prompt.WindowOpened();
    prompt.Cancel();
    EXPECT_EQ(0, machine.Callbacks);
    EXPECT_TRUE(machine.ButtonEnabled);
    EXPECT_EQ(kDone, prompt.End(3));
    join();
    EXPECT_EQ(kDone, started);
}

TEST_F(PinviewPrompt, EndFromInsideTheCallbackOnTheWindowsThread) {
    auto& started = openPrompt();
    std::int32_t inside = -1;
    machine.InsideCallback = [&] { inside = prompt.End(4); };
    prompt.Cancel();  // on the window's thread: the button, then the callback, which ends the prompt
    EXPECT_EQ(1, machine.Callbacks);
    EXPECT_EQ(kDone, inside);
    EXPECT_EQ("lng6", machine.Status);
    join();
    EXPECT_EQ(kDone, started);
    prompt.Cancel();
    EXPECT_EQ(1, machine.Callbacks);
}

TEST_F(PinviewPrompt, EndTwiceFromTwoThreads) {
    auto& started = openPrompt();
    auto& first = endingPrompt(3);
    EXPECT_EQ(kRefused, prompt.End(1));  // while the first one's outcome shows
    EXPECT_EQ("lng5", machine.Status);   // the first outcome stays
    machine.release(Stop::Wait);
    join();
    EXPECT_EQ(kDone, first);
    EXPECT_EQ(kDone, started);
    EXPECT_EQ(1, machine.CloseRequests);
    EXPECT_EQ(kRefused, prompt.End(1));
}

// A second start while one is Starting, Open or Ending returns at once, shows nothing, takes the
// callback and mode but not the block: its texts may be freed by its caller at once.
TEST_F(PinviewPrompt, SecondStartInEachStateKeepsTheFirstPromptsTexts) {
    for (S during : {S::Starting, S::Open, S::Ending}) {
        SCOPED_TRACE(StateName(during));
        Block first("first");
        machine.Arm(Stop::Window);
        auto& started = startOnThread(first.data());
        machine.waitAt(Stop::Window);
        if (during != S::Starting) {
            prompt.WindowOpened();
            prompt.WindowRunning();
        }
        if (during == S::Ending) endingPrompt(1);
        ASSERT_EQ(during, prompt.State());

        std::vector<char> freed(16);
        std::strcpy(freed.data(), "second");
        Block second(freed.data());
        EXPECT_EQ(kDone, prompt.Start(second.data(), 2, &FakeMachine::hostCallback, machine.HoldLibrary()));
        std::strcpy(freed.data(), "garbage");
        EXPECT_EQ(1, machine.WindowsShown);
        EXPECT_EQ("first", prompt.DlgText(1));
        EXPECT_EQ(2, prompt.Mode());
        EXPECT_EQ(during, prompt.State());

        if (during == S::Starting) prompt.WindowOpened();
        if (during == S::Ending) {
            machine.release(Stop::Wait);
        } else {
            EXPECT_EQ(kDone, prompt.End(3));
        }
        join();
        EXPECT_EQ(kDone, started);
        EXPECT_EQ(S::Idle, prompt.State());
        EXPECT_EQ(1, machine.LibraryRefs) << "every reference taken went back";
        machine.WindowsShown = 0;
    }
}

// The parameters used to be reset after the close, wiping those of a start that came in between.
TEST_F(PinviewPrompt, ACloseNeverWipesTheParametersOfTheNextPrompt) {
    Block one("one"), two("two");
    auto& first = openPrompt(one.data());
    machine.Arm(Stop::AfterClose);
    machine.Arm(Stop::Returning);
    auto& ended = endOnThread(3);
    machine.waitAt(Stop::AfterClose);  // thread B: the window has handled the close, EndDlg not yet back
    machine.waitAt(Stop::Returning);   // thread A of the first prompt: not yet out of StartDlgEx
    EXPECT_EQ(S::Closed, prompt.State());

    machine.Arm(Stop::Window);
    auto& second = startOnThread(two.data());
    machine.waitAt(Stop::Window);
    EXPECT_EQ(S::Starting, prompt.State());
    machine.release(Stop::AfterClose);  // thread B returns from EndDlg
    machine.release(Stop::Returning);   // and the first prompt's thread A from StartDlgEx
    while (ended == -1 || first == -1) std::this_thread::yield();
    EXPECT_EQ(kDone, ended);
    EXPECT_EQ(S::Starting, prompt.State());
    EXPECT_EQ("two", prompt.DlgText(1));

    prompt.WindowOpened();
    EXPECT_EQ(kDone, prompt.End(3));
    join();
    EXPECT_EQ(kDone, second);
    EXPECT_EQ(1, machine.LibraryRefs);
}

// Unload in every state. While a prompt is coming up the library holds itself, so the host's
// FreeLibrary cannot tear it down then; the last reference goes on a thread of its own, once the
// window runs, and the unload there asks the window to end with outcome 1.
TEST_F(PinviewPrompt, UnloadWhileStartingWaitsForTheWindowAndNeverRunsOnThePromptsThread) {
    machine.Arm(Stop::Window);
    auto& started = startOnThread();
    machine.waitAt(Stop::Window);
    machine.HostFreesLibrary();  // 0 ms after the start
    EXPECT_EQ(0, machine.Unloads);
    EXPECT_EQ(S::Starting, prompt.State());

    prompt.WindowOpened();
    prompt.WindowRunning();  // the reference goes: the unload runs, on a helper thread
    EXPECT_EQ(1, machine.Unloads);
    EXPECT_NE(machine.WindowThread, machine.UnloadThread);
    EXPECT_TRUE(machine.UnloadWaits);
    EXPECT_EQ(S::Unloading, prompt.State());
    ASSERT_EQ(std::vector<std::int32_t>{1}, machine.EndRequests);

    prompt.EndForUnload(1);  // the window's thread handles the request
    EXPECT_EQ("lng8", machine.Status);
    EXPECT_EQ(kDarkRed, machine.StatusColor);
    join();
    EXPECT_EQ(kDone, started);
    EXPECT_EQ(0, machine.Callbacks);
}

TEST_F(PinviewPrompt, UnloadWhileOpenEndsWithOutcomeOne) {
    auto& started = openPrompt();
    prompt.Key(1);
    EXPECT_TRUE(prompt.Unload());
    EXPECT_EQ(std::vector<std::int32_t>{1}, machine.EndRequests);
    EXPECT_EQ(kRefused, prompt.Key(1));
    EXPECT_EQ(kRefused, prompt.End(3));
    prompt.Cancel();
    EXPECT_EQ(0, machine.Callbacks);
    prompt.EndForUnload(1);
    EXPECT_EQ("", machine.Marks);
    EXPECT_EQ("lng8", machine.Status);
    join();
    EXPECT_EQ(kDone, started);
    EXPECT_EQ(kDone, prompt.Start(nullptr, 1, nullptr, false));  // after the unload nothing shows
    EXPECT_EQ(1, machine.WindowsShown);
}

TEST_F(PinviewPrompt, UnloadWhileEndingOrClosedOnlyWaits) {
    for (bool closed : {false, true}) {
        SCOPED_TRACE(closed ? "Closed" : "Ending");
        FakeMachine other;
        TPrompt local(other);
        other.Prompt = &local;
        other.Arm(Stop::Window);
        std::atomic<std::int32_t> started{-1}, ended{-1};
        std::thread a([&] { started = local.Start(nullptr, 1, nullptr, other.HoldLibrary()); });
        other.waitAt(Stop::Window);
        local.WindowOpened();
        local.WindowRunning();
        const Stop stop = closed ? Stop::Returning : Stop::Wait;
        other.Arm(stop);
        std::thread b([&] { ended = local.End(3); });
        other.waitAt(stop);
        EXPECT_EQ(closed ? S::Closed : S::Ending, local.State());
        EXPECT_TRUE(local.Unload());
        EXPECT_TRUE(other.EndRequests.empty());
        other.release(stop);
        b.join();
        a.join();
        EXPECT_EQ(kDone, ended);
        EXPECT_EQ(kDone, started);
        EXPECT_EQ("lng5", other.Status);  // the outcome on its way stays
    }
}

TEST_F(PinviewPrompt, UnloadFromInsideTheCallbackEndsOnTheSpot) {
    auto& started = openPrompt();
    bool waits = true;
    machine.InsideCallback = [&] { waits = prompt.Unload(); };
    {
        std::lock_guard<std::mutex> guard(machine.StateMutex);
        machine.WindowThread = std::this_thread::get_id();  // this test thread acts as the window's
    }
    prompt.Cancel();
    EXPECT_FALSE(waits);  // it cannot wait for its own thread
    EXPECT_TRUE(machine.EndRequests.empty());
    EXPECT_EQ("lng8", machine.Status);
    join();
    EXPECT_EQ(kDone, started);
}

TEST_F(PinviewPrompt, RefusedStartsChangeNothing) {
    Block kept("kept");
    auto& started = openPrompt(kept.data());
    TDlgParamsBlock negative{};
    negative.Size = -1;
    EXPECT_EQ(kRefused, prompt.Start(reinterpret_cast<const unsigned char*>(&negative), 1, nullptr, machine.HoldLibrary()));
    EXPECT_EQ(kRefused, prompt.Start(nullptr, 3, nullptr, machine.HoldLibrary()));
    EXPECT_EQ("kept", prompt.DlgText(1));
    prompt.Cancel();
    EXPECT_EQ(1, machine.Callbacks);  // the first callback is still stored
    EXPECT_EQ(kDone, prompt.End(3));
    join();
    EXPECT_EQ(kDone, started);
    EXPECT_EQ(1, machine.LibraryRefs);  // the refused starts gave their references back
}

}  // namespace
}  // namespace pinview
