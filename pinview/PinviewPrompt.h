#pragma once
// The prompt's lifecycle: one object owns the state that the host's threads, the window's thread
// and the loader share, and moves it through named states under one lock.
//
//   Idle --StartDlg--> Starting --window up--> Open --EndDlg--> Ending --window closed--> Closed
//   Closed --StartDlg returns--> Idle;  any state --library freed--> Unloading
//
// Nothing is held while the window is sent a message, the host's callback runs, a wait lasts or
// anything is drawn: what a transition tells the window is carried out after the lock is left,
// except label changes, which only mark the window for painting and send nothing. The object
// reaches windows, the loader and time only through TPromptPort, so every transition runs natively.
#include <cstdint>
#include <optional>
#include <string>

#include "PinviewParams.h"
#include "PinviewUtil.h"

namespace pinview {

enum class TPromptState { Idle, Starting, Open, Ending, Closed, Unloading };

enum class TPromptEvent {
    Start,          // StartDlg/StartDlgEx with a valid mode and block
    WindowOpened,   // the window exists and has its labels
    WindowRunning,  // the window is shown and its thread runs its message loop
    Key,            // OnKeyPressed
    End,            // EndDlg
    Cancel,         // the user asked to cancel (button or cancel command)
    WindowClosed,   // the window has handled its close message (EndDlg, Escape or unload)
    StartReturned,  // the thread that showed the window leaves StartDlgEx
    Unload,         // the library is freed while the process goes on
};

// What the window is told after a transition.
enum class TWindowOrder {
    None,
    Show,         // create the window and run it on the calling thread
    ApplyKey,     // change the labels as the key event says
    ShowOutcome,  // marks emptied, outcome in the status, button disabled; close after the display time
    CallBack,     // button disabled, then the host's callback called with 1
    EndForUnload, // ask the window's thread to show outcome 1 and close
};

struct TTransition {
    TPromptState Next;
    std::int32_t Result;  // what the export returns (kDone or kRefused); kDone for events of no export
    TWindowOrder Order;
};

// The whole table: one row for each state and event.
TTransition PromptTransition(TPromptState state, TPromptEvent event);

const char* StateName(TPromptState state);
const char* EventName(TPromptEvent event);

// The host's callback, kept without knowing its calling convention.
using TOpaqueCallback = void (*)();

// What the prompt needs of the machine.
class TPromptPort {
public:
    virtual ~TPromptPort() = default;

    // The prompt's lock; never held while any other method but the label changes runs.
    virtual void Enter() = 0;
    virtual void Leave() = 0;

    // Loader: the release of a reference to the library that a start took, carried out by a thread
    // that runs none of the library's code, so that the last release never tears the library down
    // under one of our own threads.
    virtual void ReleaseLibraryElsewhere() = 0;

    // Windows. RunWindow creates the window on the calling thread, on the desktop the block asks
    // for, and returns once it has closed.
    virtual void RunWindow(const TDlgParamsBlock& params, const TPromptGeometry& geometry, const std::string& promptText,
                           const std::string& cancelCaption) = 0;
    // Label changes, made under the lock (they mark the window for painting and send nothing).
    virtual void ApplyKey(std::int32_t event, const std::string& promptText) = 0;
    virtual void ShowOutcome(const std::optional<std::string>& statusText, std::uint32_t color) = 0;
    virtual void DisableCancel() = 0;
    // Sends the window its close message and returns once the window has handled it.
    virtual void CloseWindow() = 0;
    // Posts the window's thread the request to end with the outcome; false without a window.
    virtual bool AskWindowThreadToEnd(std::int32_t outcome) = 0;
    virtual bool OnWindowThread() = 0;
    virtual void CallBack(TOpaqueCallback callback) = 0;

    // Texts: the language's text for an id (the host's own come from the parameters).
    virtual std::string LanguageText(int id) = 0;

    // Time: waits `milliseconds` while the calling thread's window messages keep flowing.
    virtual void WaitWithMessages(std::uint32_t milliseconds) = 0;
};

constexpr std::uint32_t kOutcomeDisplayTime = 2000;

class TPrompt {
public:
    explicit TPrompt(TPromptPort& port) : Port(port) {}
    TPrompt(const TPrompt&) = delete;
    TPrompt& operator=(const TPrompt&) = delete;

    // The exports. Start runs the prompt on the calling thread until it has ended. `libraryHeld`:
    // the caller took a reference to the library as its very first step (it cannot be freed under
    // a prompt that is coming up); the prompt gives it back once its window runs, or at once when
    // it shows no window.
    std::int32_t Start(const unsigned char* block, std::int32_t mode, TOpaqueCallback callback, bool libraryHeld);
    std::int32_t End(std::int32_t outcome);
    std::int32_t Key(std::int32_t event);

    // From the window's thread.
    void WindowOpened();
    void WindowRunning();
    void Cancel();
    void WindowClosed();
    // The end request that Unload posts, run on the window's thread.
    void EndForUnload(std::int32_t outcome);

    // The library is freed while the process goes on: asks an open prompt to end with outcome 1.
    // True when a prompt still runs, so that the caller must wait for its thread to leave.
    bool Unload();

    // The host's text for the id if it gave one, else the language's; looked up at each call.
    std::string DlgText(int id);

    TPromptState State();
    std::int32_t Mode();

private:
    using TPortLocked = TLockedBy<TPromptPort>;
    std::optional<std::string> hostText(int id);
    void showOutcomeAndClose();

    TPromptPort& Port;
    TPromptState Current = TPromptState::Idle;
    TDlgParamsBlock Params = ResetParams();
    std::int32_t CurrentMode = 0;
    TOpaqueCallback Callback = nullptr;
    bool LibraryHeld = false;      // the reference taken for the prompt that is coming up
    std::uint64_t Generation = 0;  // counts the prompts that showed a window
};

}  // namespace pinview
