// The prompt window's state and messages; its painting is in PinviewWindowPainting.cpp, its Cancel
// button in PinviewCancelButton.cpp.
#include "PinviewWindow.h"

#include <utility>

#include "PinviewEffects.h"
#include "PinviewLayout.h"
#include "PinviewPrompt.h"
#include "PinviewWindowTools.h"
#include "platform/win32/SystemEntry.h"
#include "platform/win32/Win32System.h"

namespace pinview {
namespace {

constexpr int kPromptTemplateId = 100;
constexpr UINT_PTR kKeepOnTopTimer = 7;
constexpr UINT kKeepOnTopPeriod = 250;
constexpr DWORD kPromptStyle = WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
constexpr DWORD kPromptExStyle = WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_CONTROLPARENT;
constexpr DWORD kCancelButtonStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW;
static_assert(kPromptStyle == 0x86000000 && kPromptExStyle == 0x00010088 && kCancelButtonStyle == 0x5001000B);
constexpr UINT kEndRequestMessage = WM_APP + 0x2E;
// Posted by the window to itself when it comes up: handled once the modal loop runs.
constexpr UINT kRunningMessage = WM_APP + 0x2F;

std::unique_ptr<TApiLabelEx> makeLabel(HWND window, const TRectI& r, const std::string& text, COLORREF color) {
    auto label = std::make_unique<TApiLabelEx>(window, r.Left, r.Top, r.Width(), r.Height(), text);
    label->SetColor(color);
    label->SetBold(true);
    label->SetWordWrap(true);
    return label;
}

}  // namespace

TPromptWindow::TPromptWindow(HINSTANCE instance, TPrompt& prompt, TAccessibleEntries& accessibility)
    : Dialog(instance, kPromptTemplateId), Prompt(prompt), Accessibility(accessibility) {
    // USER32 is imported, so it is loaded before the library and looking it up loads nothing.
    auto track = platform::win32::entryOf<TrackMouseEventFunction>(GetModuleHandleA("user32.dll"), "TrackMouseEvent");
    TrackMouse = track ? track : &MouseLeaveEmulation;
    platform::win32::Win32System system;
    if (!system.getVersion(Version)) Version = {};
}

void TPromptWindow::Finish(bool unloading) {
    if (!unloading) return;  // the process ends: the system takes back what is left
    TLocked locked(Lock);
    LeftPicture.reset();
    RightEdge.reset();
    ButtonStrip.reset();
    TrackMouse = nullptr;
    PromptText.clear();
    CancelCaption.clear();
    Button.Caption.clear();
}

bool TPromptWindow::isOpenLocked() const { return Window && IsWindow(Window); }

void TPromptWindow::Show(const TPromptGeometry& geometry, const std::string& promptText,
                         const std::string& cancelCaption) {
    {
        TLocked locked(Lock);
        if (isOpenLocked() || Starting) return;
        Geometry = geometry;
        PromptText = promptText;
        CancelCaption = cancelCaption;
        Starting = true;
    }
    prepareResources();
    warmUpTextDrawing();
    OwnWindow = nullptr;
    runModal(nullptr);
    const HWND own = std::exchange(OwnWindow, nullptr);
    TLocked locked(Lock);
    if (!own) Starting = false;  // the window never came up
    if (own && Window == own) Window = nullptr;
}

// Two turns of the lock: the window is claimed and the texts read, then (after the calls that send
// the window messages, which may come back here on this thread) the button and labels are published.
BOOL TPromptWindow::onInitDialog() {
    const HWND window = hwnd();
    TPromptGeometry geometry;
    std::string promptText;
    std::string caption;
    {
        TLocked locked(Lock);
        OwnWindow = window;
        Window = window;
        Starting = false;
        geometry = Geometry;
        promptText = PromptText;
        caption = CancelCaption;
    }
    SetWindowLongA(window, GWL_STYLE, static_cast<LONG>(kPromptStyle));
    SetWindowLongA(window, GWL_EXSTYLE, static_cast<LONG>(kPromptExStyle));
    // The frame of the template is gone: let the window recompute its client area.
    SetWindowPos(window, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    const TDlgLayout layout = ComputeLayout(geometry, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    MoveWindow(window, layout.Window.Left, layout.Window.Top, layout.Window.Width(), layout.Window.Height(), TRUE);

    const TRectI& b = layout.CancelButton;
    HWND button = CreateWindowExA(0, "button", "", kCancelButtonStyle, b.Left, b.Top, b.Width(), b.Height(), window,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(kCancelButtonId)), instance(),
                                  nullptr);
    // Reading the button's procedure sends nothing; the subclass goes in once the record is complete.
    const auto previous = button ? reinterpret_cast<WNDPROC>(GetWindowLongPtrA(button, GWLP_WNDPROC)) : nullptr;
    {
        TLocked locked(Lock);
        Button.Caption = caption;
        Button.Rect = {0, 0, kButtonWidth, kButtonHeight};
        Button.Handle = button;
        Button.OldWndProc = previous;
        Button.Hot = false;
        Button.Pressed = false;
        PromptLabel = makeLabel(window, layout.PromptLabel, promptText, kWhite);
        MarkLabel = makeLabel(window, layout.MarkLabel, "", kWhite);
        StatusLabel = makeLabel(window, layout.StatusLabel, "", kDarkRed);
    }
    if (button) subclassButton(button);
    KeepOnTopBusy = false;
    SetTimer(window, kKeepOnTopTimer, kKeepOnTopPeriod, nullptr);
    Prompt.WindowOpened();
    NotifyDialogStart(window);
    PostMessageA(window, kRunningMessage, 0, 0);
    return TRUE;
}

bool TPromptWindow::onCommand(int id, int code) {
    if (code == 0 && (id == IDCANCEL || id == kCancelButtonId)) Prompt.Cancel();
    return true;  // the prompt ends only through its own close handling
}

// Everything not handled here gets the dialog manager's default processing, which is
// DefWindowProcA's where the dialog manager has none of its own, and whose result reaches the
// sender. Answering DefWindowProcA's result from here instead would answer 0 through the dialog
// manager: the prompt would refuse to be restored from minimised (WM_QUERYOPEN) and block log-off
// (WM_QUERYENDSESSION).
bool TPromptWindow::onMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) {
    const HWND window = hwnd();
    LRESULT answer = 0;
    if (AnswerAccessibilityMessage(window, message, wParam, lParam, ViewSource, Accessibility, answer)) {
        result = answer;
        return true;
    }
    switch (message) {
        case WM_PAINT: onPaint(window); return true;
        case WM_CTLCOLORDLG: result = reinterpret_cast<INT_PTR>(GetStockObject(NULL_BRUSH)); return true;
        case WM_DRAWITEM:
            if (wParam != static_cast<WPARAM>(kCancelButtonId)) return false;
            onDrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
            return true;
        case WM_TIMER:
            if (wParam != kKeepOnTopTimer) return false;
            keepOnTop(window);
            return true;
        case WM_CLOSE: onClose(window); return true;
        case kEndRequestMessage: Prompt.EndForUnload(static_cast<std::int32_t>(wParam)); return true;
        case kRunningMessage: Prompt.WindowRunning(); return true;
        default: return false;
    }
}

void TPromptWindow::keepOnTop(HWND window) {
    if (!IsWindow(window) || KeepOnTopBusy) return;
    KeepOnTopBusy = true;
    struct TClearBusy {
        bool& Busy;
        ~TClearBusy() { Busy = false; }
    } clearBusy{KeepOnTopBusy};
    SetWindowPos(window, HWND_TOPMOST, 0, 0, 100, 100, SWP_NOMOVE | SWP_NOSIZE);
    SetForegroundWindow(window);
    ForceForegroundWindow(window, Version);
}

// Also reached twice for one close (the platform's default close handling sends a second
// WM_CLOSE), and for a window that a newer prompt has already replaced.
void TPromptWindow::onClose(HWND window) {
    bool current;
    {
        TLocked locked(Lock);
        current = Window == window;
        if (current) {
            PromptLabel.reset();
            MarkLabel.reset();
            StatusLabel.reset();
        }
    }
    if (current) {
        KillTimerSafe(window, kKeepOnTopTimer);
        HWND button;
        {
            TLocked locked(Lock);
            button = std::exchange(Button.Handle, nullptr);
        }
        if (button) DestroyWindow(button);
        TLocked locked(Lock);
        Window = nullptr;
    }
    EndDialog(window, 0);
    if (current) Prompt.WindowClosed();
}

// What assistive technology is told of the prompt, read under the lock.
bool TPromptWindow::readView(HWND window, TPromptView& view, HWND& button) {
    TLocked locked(Lock);
    if (window != Window || !PromptLabel || !MarkLabel || !StatusLabel) return false;
    const TApiLabelEx* labels[] = {PromptLabel.get(), MarkLabel.get(), StatusLabel.get()};
    for (std::size_t i = 0; i < 3; ++i) {
        const RECT r = labels[i]->Rect();
        view.Texts[i] = labels[i]->Text;
        view.LabelRects[i] = {r.left, r.top, r.right, r.bottom};
    }
    view.Caption = Button.Caption;
    button = Button.Handle;
    return true;
}

void TPromptWindow::Close() {
    HWND window;
    {
        TLocked locked(Lock);
        window = Window;
    }
    if (window) SendMessageA(window, WM_CLOSE, 0, 0);
}

DWORD TPromptWindow::ThreadId() {
    TLocked locked(Lock);
    return isOpenLocked() ? GetWindowThreadProcessId(Window, nullptr) : 0;
}

bool TPromptWindow::PostEndRequest(std::int32_t outcome) {
    TLocked locked(Lock);
    return isOpenLocked() && PostMessageA(Window, kEndRequestMessage, static_cast<WPARAM>(outcome), 0) != FALSE;
}

bool TPromptWindow::UpdateLabels(const std::function<void(TPromptLabels&)>& change) {
    TLocked locked(Lock);
    if (!PromptLabel || !MarkLabel || !StatusLabel) return false;
    TPromptLabels labels{*PromptLabel, *MarkLabel, *StatusLabel};
    const TLabelTexts before{labels.Prompt.Text, labels.Mark.Text, labels.Status.Text};
    change(labels);
    // Posted to the window's thread, which fires the events: nothing is sent under the lock.
    NotifyLabelChanges(Window, before, {labels.Prompt.Text, labels.Mark.Text, labels.Status.Text});
    return true;
}

void TPromptWindow::DisableCancelButton() {
    HWND button;
    {
        TLocked locked(Lock);
        button = Button.Handle;
    }
    // EnableWindow sends WM_ENABLE to the button's thread, so never under the lock.
    if (button) EnableWindow(button, FALSE);
}

}  // namespace pinview
