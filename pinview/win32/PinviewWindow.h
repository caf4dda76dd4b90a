#pragma once
// The prompt window: one per process, run modally by the thread that shows it. The object owns the
// window's state; its dialog procedure is the static thunk of platform/win32/Dialog.h, which
// forwards each message to a small member.
//
// Every public member may be called from any thread. The labels, the button record, the pictures
// and the window handle are guarded by the window's lock, and nothing that sends a message to a
// window (or waits, or draws) is ever done while holding it. Lock order: the prompt's lock
// (TPromptPort::Enter) may be held while this one is taken (the label changes), never the other
// way round; the accessible object's locks are taken with neither of them held.
#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "PinviewAccessible.h"
#include "PinviewControls.h"
#include "PinviewLock.h"
#include "PinviewParams.h"
#include "platform/SystemInfo.h"
#include "platform/win32/Dialog.h"
#include "platform/win32/Scoped.h"

namespace pinview {

class TPrompt;

struct TPromptLabels {
    TApiLabelEx& Prompt;
    TApiLabelEx& Mark;
    TApiLabelEx& Status;
};

// Derived publicly and from one base only: that keeps its type information the plain kind, which
// the library already carries (other kinds pull a few kilobytes of the C++ runtime in).
class TPromptWindow : public platform::win32::Dialog {
public:
    // Made at load, before any prompt, with the library's own module. The window reports its coming
    // up, running, cancel requests and closing to `prompt`, and answers assistive technology through
    // `accessibility`.
    TPromptWindow(HINSTANCE instance, TPrompt& prompt, TAccessibleEntries& accessibility);

    // `unloading`: the library is being freed while the process goes on, so what it holds is released.
    void Finish(bool unloading);

    // Creates the window and runs it in the calling thread until it has closed. Returns at once,
    // creating nothing, while another window exists or is being created.
    void Show(const TPromptGeometry& geometry, const std::string& promptText, const std::string& cancelCaption);
    // Sends the window WM_CLOSE, so the caller waits until the window's thread has handled it.
    void Close();
    // The thread that runs the window, 0 when none is open.
    DWORD ThreadId();
    // Asks the window's thread to run the prompt's end for an unload; false when no window is open.
    bool PostEndRequest(std::int32_t outcome);
    // Runs `change` on the labels under the window's lock; false (and nothing run) when the window
    // has no labels. `change` must not send messages or wait for other threads.
    bool UpdateLabels(const std::function<void(TPromptLabels&)>& change);
    void DisableCancelButton();

private:
    using TrackMouseEventFunction = BOOL(WINAPI*)(LPTRACKMOUSEEVENT);

    // The dialog's messages (PinviewWindow.cpp).
    BOOL onInitDialog() override;
    bool onCommand(int id, int code) override;
    bool onMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) override;
    void onClose(HWND window);
    void keepOnTop(HWND window);
    bool isOpenLocked() const;
    bool readView(HWND window, TPromptView& view, HWND& button);

    // Painting (PinviewWindowPainting.cpp).
    void prepareResources();
    static void warmUpTextDrawing();
    void onPaint(HWND window);

    // The subclassed Cancel button (PinviewCancelButton.cpp).
    static LRESULT CALLBACK cancelButtonProcedure(HWND button, UINT message, WPARAM wParam, LPARAM lParam);
    void subclassButton(HWND button);
    template <typename Draw>
    void drawButtonCopy(Draw draw);
    void onDrawItem(const DRAWITEMSTRUCT& request);
    void onButtonMouseMove(HWND button);
    void onButtonMouseLeave(HWND button);

    // What the accessible object reads, passed on to readView (a member, not a second base).
    class TViewSource : public TPromptViewSource {
    public:
        explicit TViewSource(TPromptWindow& window) : Window(window) {}
        bool ReadView(HWND window, TPromptView& view, HWND& button) override {
            return Window.readView(window, view, button);
        }

    private:
        TPromptWindow& Window;
    };

    TPrompt& Prompt;
    TAccessibleEntries& Accessibility;
    TViewSource ViewSource{*this};

    platform::OsVersion Version;  // read at load

    TLock Lock;
    // Guarded by Lock from here on.
    // Resolved at load from USER32, which the library imports: nothing is loaded under a prompt.
    TrackMouseEventFunction TrackMouse = nullptr;
    HWND Window = nullptr;
    bool Starting = false;  // a Show has claimed the window and waits for its creation
    std::unique_ptr<TApiLabelEx> PromptLabel;
    std::unique_ptr<TApiLabelEx> MarkLabel;
    std::unique_ptr<TApiLabelEx> StatusLabel;
    TButtonInfo Button;
    TPromptGeometry Geometry;
    std::string PromptText;
    std::string CancelCaption;
    // Loaded by the first prompt and kept, so that painting never looks up resources; a thread
    // that unloads the library may hold the loader lock while the window still paints.
    platform::win32::ScopedBitmap LeftPicture;
    platform::win32::ScopedBitmap RightEdge;
    platform::win32::ScopedBitmap ButtonStrip;

    // The window's thread only.
    HWND OwnWindow = nullptr;    // the window the running Show created, null until it comes up
    bool KeepOnTopBusy = false;
};

}  // namespace pinview
