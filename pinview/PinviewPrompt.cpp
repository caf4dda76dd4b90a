#include "PinviewPrompt.h"

#include <utility>

#include "PinviewLng.h"
#include "PinviewEffects.h"

namespace pinview {
namespace {

using S = TPromptState;
using E = TPromptEvent;
using O = TWindowOrder;

constexpr TTransition stay(S state, std::int32_t result = kDone) { return {state, result, O::None}; }

}  // namespace

TTransition PromptTransition(TPromptState state, TPromptEvent event) {
    switch (state) {
        case S::Idle:
            switch (event) {
                case E::Start: return {S::Starting, kDone, O::Show};
                case E::Key:
                case E::End: return stay(S::Idle, kRefused);
                case E::Unload: return stay(S::Unloading);
                default: return stay(S::Idle);
            }
        case S::Starting:
            switch (event) {
                case E::Start: return stay(S::Starting);  // a second start: nothing shown, returns at once
                case E::WindowOpened: return stay(S::Open);
                case E::Key:
                case E::End: return stay(S::Starting, kRefused);  // no window yet
                case E::WindowClosed: return stay(S::Closed);
                case E::StartReturned: return stay(S::Idle);  // the window never came up
                // Cannot happen while the starting prompt holds its reference to the library; were
                // it to, nothing is waited for: the starting thread may need the loader lock.
                case E::Unload: return stay(S::Unloading);
                default: return stay(S::Starting);
            }
        case S::Open:
            switch (event) {
                case E::Key: return {S::Open, kDone, O::ApplyKey};
                case E::End: return {S::Ending, kDone, O::ShowOutcome};
                case E::Cancel: return {S::Open, kDone, O::CallBack};
                case E::WindowClosed: return stay(S::Closed);  // Escape on the Cancel button
                case E::Unload: return {S::Unloading, kDone, O::EndForUnload};
                default: return stay(S::Open);
            }
        case S::Ending:
            switch (event) {
                case E::End: return stay(S::Ending, kRefused);  // already ending
                case E::WindowClosed: return stay(S::Closed);
                case E::Unload: return stay(S::Unloading);  // the end is already on its way
                default: return stay(S::Ending);            // key events change nothing
            }
        case S::Closed:
            switch (event) {
                case E::Start: return {S::Starting, kDone, O::Show};
                case E::Key:
                case E::End: return stay(S::Closed, kRefused);
                case E::StartReturned: return stay(S::Idle);
                case E::Unload: return stay(S::Unloading);
                default: return stay(S::Closed);
            }
        case S::Unloading:
            switch (event) {
                case E::WindowOpened: return {S::Unloading, kDone, O::EndForUnload};
                case E::Key:
                case E::End: return stay(S::Unloading, kRefused);
                default: return stay(S::Unloading);  // a start shows nothing and returns at once
            }
    }
    return stay(state, kRefused);
}

const char* StateName(TPromptState state) {
    static const char* const names[] = {"Idle", "Starting", "Open", "Ending", "Closed", "Unloading"};
    return names[static_cast<int>(state)];
}

const char* EventName(TPromptEvent event) {
    static const char* const names[] = {"Start",  "WindowOpened", "WindowRunning", "Key",   "End",
                                        "Cancel", "WindowClosed", "StartReturned", "Unload"};
    return names[static_cast<int>(event)];
}

std::optional<std::string> TPrompt::hostText(int id) {
    TPortLocked locked(Port);
    return HostText(Params, id);
}

std::string TPrompt::DlgText(int id) {
    if (auto text = hostText(id)) return *text;
    return Port.LanguageText(id);
}

TPromptState TPrompt::State() {
    TPortLocked locked(Port);
    return Current;
}

std::int32_t TPrompt::Mode() {
    TPortLocked locked(Port);
    return CurrentMode;
}

std::int32_t TPrompt::Start(const unsigned char* block, std::int32_t mode, TOpaqueCallback callback,
                            bool libraryHeld) {
    // A refused block changes nothing: the parameters of an open prompt stay as they are.
    TDlgParamsBlock loaded = ResetParams();
    if (!IsValidMode(mode) || !LoadParams(block, loaded)) {
        if (libraryHeld) Port.ReleaseLibraryElsewhere();
        return kRefused;
    }
    const TPromptGeometry geometry = NormaliseParams(loaded);
    loaded.PromptTop = geometry.PromptTop;
    loaded.MarkTop = geometry.MarkTop;
    loaded.StatusTop = geometry.StatusTop;

    bool releaseNow = libraryHeld;
    TTransition transition;
    std::uint64_t generation = 0;
    {
        TPortLocked locked(Port);
        transition = PromptTransition(Current, TPromptEvent::Start);
        if (Current != TPromptState::Unloading) {
            CurrentMode = mode;
            Callback = callback;
        }
        if (transition.Order == TWindowOrder::Show) {
            // Only the prompt that shows a window takes the caller's block: a second start's text
            // pointers never reach the shared parameters, so its caller may free them at once.
            Params = loaded;
            generation = ++Generation;
            if (!LibraryHeld) {
                LibraryHeld = libraryHeld;
                releaseNow = false;
            }
        }
        Current = transition.Next;
    }
    if (releaseNow) Port.ReleaseLibraryElsewhere();
    if (transition.Order != TWindowOrder::Show) return transition.Result;

    try {
        const std::string promptText = DlgText(PromptTextId(mode));
        const std::string cancelCaption = DlgText(TXT_CANCEL);
        Port.RunWindow(loaded, geometry, promptText, cancelCaption);
    } catch (...) {
    }
    bool release = false;
    {
        TPortLocked locked(Port);
        // A newer prompt may have started once this one's window had closed; it is not ours to end.
        if (generation == Generation) {
            Current = PromptTransition(Current, TPromptEvent::StartReturned).Next;
            release = std::exchange(LibraryHeld, false);
        }
    }
    if (release) Port.ReleaseLibraryElsewhere();
    return kDone;
}

void TPrompt::showOutcomeAndClose() {
    Port.DisableCancel();
    Port.WaitWithMessages(kOutcomeDisplayTime);
    Port.CloseWindow();
}

std::int32_t TPrompt::End(std::int32_t outcome) {
    const auto status = OutcomeStatus(outcome);
    std::optional<std::string> statusText;
    if (status) statusText = DlgText(status->TextId);
    TTransition transition;
    {
        TPortLocked locked(Port);
        Callback = nullptr;  // forgotten first, also when no prompt is open
        transition = PromptTransition(Current, TPromptEvent::End);
        Current = transition.Next;
        if (transition.Order == TWindowOrder::ShowOutcome) Port.ShowOutcome(statusText, status ? status->Color : 0);
    }
    if (transition.Order == TWindowOrder::ShowOutcome) showOutcomeAndClose();
    return transition.Result;
}

std::int32_t TPrompt::Key(std::int32_t event) {
    std::string promptText;
    if (const int id = KeyEventEffect(event, "").PromptTextId) promptText = DlgText(id);
    TPortLocked locked(Port);
    const TTransition transition = PromptTransition(Current, TPromptEvent::Key);
    Current = transition.Next;
    // Applied under the lock, so that events from several threads all count and none lands after
    // the outcome has emptied the marks.
    if (transition.Order == TWindowOrder::ApplyKey) Port.ApplyKey(event, promptText);
    return transition.Result;
}

void TPrompt::WindowOpened() {
    TTransition transition;
    {
        TPortLocked locked(Port);
        transition = PromptTransition(Current, TPromptEvent::WindowOpened);
        Current = transition.Next;
    }
    if (transition.Order == TWindowOrder::EndForUnload) Port.AskWindowThreadToEnd(1);
}

void TPrompt::WindowRunning() {
    bool release;
    {
        TPortLocked locked(Port);
        Current = PromptTransition(Current, TPromptEvent::WindowRunning).Next;
        release = std::exchange(LibraryHeld, false);
    }
    if (release) Port.ReleaseLibraryElsewhere();
}

void TPrompt::Cancel() {
    TOpaqueCallback callback = nullptr;
    {
        TPortLocked locked(Port);
        const TTransition transition = PromptTransition(Current, TPromptEvent::Cancel);
        Current = transition.Next;
        if (transition.Order == TWindowOrder::CallBack) callback = Callback;
    }
    if (!callback) return;  // without a callback the button stays enabled
    Port.DisableCancel();
    Port.CallBack(callback);
}

void TPrompt::WindowClosed() {
    TPortLocked locked(Port);
    const TTransition transition = PromptTransition(Current, TPromptEvent::WindowClosed);
    if (transition.Next == TPromptState::Closed || transition.Next == TPromptState::Unloading) {
        // Part of the transition, so no later prompt's parameters can be wiped by it.
        Params = ResetParams();
        Callback = nullptr;
    }
    Current = transition.Next;
}

void TPrompt::EndForUnload(std::int32_t outcome) {
    const auto status = OutcomeStatus(outcome);
    std::optional<std::string> statusText;
    if (status) statusText = DlgText(status->TextId);
    {
        TPortLocked locked(Port);
        if (Current != TPromptState::Unloading) return;
        Callback = nullptr;
        Port.ShowOutcome(statusText, status ? status->Color : 0);
    }
    showOutcomeAndClose();
}

bool TPrompt::Unload() {
    TPromptState previous;
    TTransition transition;
    {
        TPortLocked locked(Port);
        previous = Current;
        transition = PromptTransition(Current, TPromptEvent::Unload);
        Current = transition.Next;
        Callback = nullptr;
    }
    if (transition.Order == TWindowOrder::EndForUnload) {
        if (Port.OnWindowThread()) {
            // Freed from the window's own thread (inside the callback): nobody else can end it.
            EndForUnload(1);
            return false;
        }
        Port.AskWindowThreadToEnd(1);
    }
    return previous == TPromptState::Open || previous == TPromptState::Ending || previous == TPromptState::Closed;
}

}  // namespace pinview
