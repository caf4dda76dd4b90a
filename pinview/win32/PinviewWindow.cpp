#include "PinviewWindow.h"

#include <memory>
#include <utility>
#include <vector>

#include "PinviewAccessible.h"
#include "PinviewLayout.h"
#include "PinviewLock.h"
#include "platform/win32/Scoped.h"
#include "platform/win32/SystemEntry.h"
#include "PinviewPromptPort.h"
#include "PinviewWindowTools.h"
#include "PinviewEffects.h"
#include "PinviewSystem.h"
#include "platform/win32/Win32System.h"

namespace pinview {

using platform::win32::ScopedBitmap;
using platform::win32::ScopedMemoryDc;
using platform::win32::ScopedSelection;
using platform::win32::ScopedWindowDc;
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

using TTrackMouseEventFunction = BOOL(WINAPI*)(LPTRACKMOUSEEVENT);

struct TDlgState {
    HINSTANCE Instance = nullptr;
    platform::OsVersion Version;
    HWND Window = nullptr;
    bool Starting = false;  // a ShowDlg has claimed the window and waits for its creation
    std::unique_ptr<TApiLabelEx> PromptLabel;
    std::unique_ptr<TApiLabelEx> MarkLabel;
    std::unique_ptr<TApiLabelEx> StatusLabel;
    TButtonInfo Button;
    TPromptGeometry Geometry;
    std::string PromptText;
    std::string CancelCaption;
    // Loaded by the first prompt and kept, so that painting never looks up resources; a thread
    // that unloads the library may hold the loader lock while the window still paints.
    ScopedBitmap LeftPicture;
    ScopedBitmap RightEdge;
    ScopedBitmap ButtonStrip;
    // Resolved at load from USER32, which the library imports: nothing is loaded under a prompt.
    TTrackMouseEventFunction TrackMouse = nullptr;
    bool KeepOnTopBusy = false;  // the window's thread only
};

TLock Lock;
TDlgState State;

bool isOpenLocked() { return State.Window && IsWindow(State.Window); }

// Loads the pictures once, while the prompt comes up and holds the library (the loading may need
// the loader lock). Runs outside this module's lock.
void prepareResources() {
    {
        TLocked locked(Lock);
        if (State.LeftPicture && State.RightEdge && State.ButtonStrip) return;
    }
    ScopedBitmap left(LoadBitmapA(State.Instance, "BMP_BG_LEFT"));
    ScopedBitmap right(LoadBitmapA(State.Instance, "BMP_BG_RIGHT"));
    ScopedBitmap strip(LoadBitmapA(State.Instance, "BITMAP_BUTTON"));
    TLocked locked(Lock);
    if (!State.LeftPicture) State.LeftPicture = std::move(left);
    if (!State.RightEdge) State.RightEdge = std::move(right);
    if (!State.ButtonStrip) State.ButtonStrip = std::move(strip);
}

// Draws some text once where nobody sees it. The first text output of a process may load system
// libraries, which needs the loader lock; done here, before the prompt counts as open, it cannot
// hold up a thread that unloads the library (and holds that lock) while it ends the prompt.
void warmUpTextDrawing() {
    ScopedWindowDc screen(nullptr);
    ScopedMemoryDc memory(CreateCompatibleDC(screen.get()));
    if (!memory.get()) return;
    ScopedBitmap canvas(CreateCompatibleBitmap(screen.get(), 8, 8));
    ScopedSelection selected(memory.get(), canvas.get());
    PaintLabel(memory.get(), {"&Wg.", {0, 0, 8, 8}, RGB(0, 0, 0), true, true});
}

std::unique_ptr<TApiLabelEx> makeLabel(HWND window, const TRectI& r, const std::string& text, COLORREF color) {
    auto label = std::make_unique<TApiLabelEx>(window, r.Left, r.Top, r.Width(), r.Height(), text);
    label->SetColor(color);
    label->SetBold(true);
    label->SetWordWrap(true);
    return label;
}

LRESULT CALLBACK cancelButtonProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam);

void onInitDialog(HWND window, HWND& own) {
    TPromptGeometry geometry;
    std::string promptText;
    std::string caption;
    {
        TLocked locked(Lock);
        own = window;
        State.Window = window;
        State.Starting = false;
        geometry = State.Geometry;
        promptText = State.PromptText;
        caption = State.CancelCaption;
    }
    SetWindowLongA(window, GWL_STYLE, static_cast<LONG>(kPromptStyle));
    SetWindowLongA(window, GWL_EXSTYLE, static_cast<LONG>(kPromptExStyle));
    // The frame of the template is gone: let the window recompute its client area.
    SetWindowPos(window, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    const TDlgLayout layout = ComputeLayout(geometry, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    MoveWindow(window, layout.Window.Left, layout.Window.Top, layout.Window.Width(), layout.Window.Height(), TRUE);

    {
        TLocked locked(Lock);
        State.Button.Caption = caption;
        State.Button.Rect = {0, 0, kButtonWidth, kButtonHeight};
    }
    const TRectI& b = layout.CancelButton;
    HWND button = CreateWindowExA(0, "button", "", kCancelButtonStyle, b.Left, b.Top, b.Width(), b.Height(), window,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(kCancelButtonId)), State.Instance,
                                  nullptr);
    {
        TLocked locked(Lock);
        State.Button.Handle = button;
        State.Button.OldWndProc = nullptr;
    }
    if (button) {
        const auto previous = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(button, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&cancelButtonProc)));
        TLocked locked(Lock);
        State.Button.OldWndProc = previous;
    }
    {
        TLocked locked(Lock);
        State.Button.Hot = false;
        State.Button.Pressed = false;
        State.PromptLabel = makeLabel(window, layout.PromptLabel, promptText, kWhite);
        State.MarkLabel = makeLabel(window, layout.MarkLabel, "", kWhite);
        State.StatusLabel = makeLabel(window, layout.StatusLabel, "", kDarkRed);
    }
    State.KeepOnTopBusy = false;
    SetTimer(window, kKeepOnTopTimer, kKeepOnTopPeriod, nullptr);
    ThePrompt().WindowOpened();
    NotifyDialogStart(window);
    PostMessageA(window, kRunningMessage, 0, 0);
}

// Paints from a copy of the state: drawing may load system libraries on first use, and so wait
// for the loader lock, which must never happen while this module's lock is held.
void paintPrompt(HWND window, HDC dc) {
    TPromptGeometry geometry;
    HBITMAP leftPicture;
    HBITMAP rightEdge;
    std::vector<TLabelLook> labels;
    {
        TLocked locked(Lock);
        geometry = State.Geometry;
        leftPicture = State.LeftPicture.get();
        rightEdge = State.RightEdge.get();
        if (window == State.Window) {  // a window on its way out shows no labels
            for (const TApiLabelEx* label : {State.PromptLabel.get(), State.StatusLabel.get(), State.MarkLabel.get()})
                if (label) labels.push_back(label->Look());
        }
    }
    const TDlgLayout layout = ComputeLayout(geometry, 0, 0);
    ScopedMemoryDc memory(CreateCompatibleDC(dc));
    if (memory.get() && leftPicture) {
        ScopedSelection selected(memory.get(), leftPicture);
        if (selected.selected()) {
            const TRectI& left = layout.LeftPicture;
            const TRectI& text = layout.TextArea;
            BitBlt(dc, left.Left, left.Top, left.Width(), left.Height(), memory.get(), 0, 0, SRCCOPY);
            StretchBlt(dc, text.Left, text.Top, text.Width(), text.Height(), memory.get(), kStretchColumn, 0, 1,
                       kWindowHeight, SRCCOPY);
        }
    }
    if (memory.get() && rightEdge) {
        ScopedSelection selected(memory.get(), rightEdge);
        const TRectI& right = layout.RightEdge;
        if (selected.selected())
            BitBlt(dc, right.Left, right.Top, right.Width(), right.Height(), memory.get(), 0, 0, SRCCOPY);
    }
    for (const TLabelLook& label : labels) PaintLabel(dc, label);
}

void onPaint(HWND window) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    if (dc) paintPrompt(window, dc);
    EndPaint(window, &paint);
}

// The button is drawn from a copy of its record too; what the drawing learns (pressed, hot) is
// written back afterwards.
template <typename Draw>
void drawButtonCopy(Draw draw) {
    TButtonInfo info;
    HBITMAP strip;
    {
        TLocked locked(Lock);
        info = State.Button;
        strip = State.ButtonStrip.get();
    }
    draw(info, strip);
    TLocked locked(Lock);
    if (State.Button.Handle == info.Handle) {
        State.Button.Pressed = info.Pressed;
        State.Button.Hot = info.Hot;
    }
}

void onCommand(int id, int code) {
    if (code != 0 || (id != IDCANCEL && id != kCancelButtonId)) return;
    ThePrompt().Cancel();
}

void keepOnTop(HWND window) {
    if (!IsWindow(window) || State.KeepOnTopBusy) return;
    State.KeepOnTopBusy = true;
    struct TClearBusy {
        ~TClearBusy() { State.KeepOnTopBusy = false; }
    } clearBusy;
    SetWindowPos(window, HWND_TOPMOST, 0, 0, 100, 100, SWP_NOMOVE | SWP_NOSIZE);
    SetForegroundWindow(window);
    ForceForegroundWindow(window, State.Version);
}

// Also reached twice for one close (the platform's default close handling sends a second
// WM_CLOSE), and for a window that a newer prompt has already replaced.
void onClose(HWND window) {
    bool current;
    {
        TLocked locked(Lock);
        current = State.Window == window;
        if (current) {
            State.PromptLabel.reset();
            State.MarkLabel.reset();
            State.StatusLabel.reset();
        }
    }
    if (current) {
        KillTimerSafe(window, kKeepOnTopTimer);
        HWND button;
        {
            TLocked locked(Lock);
            button = std::exchange(State.Button.Handle, nullptr);
        }
        if (button) DestroyWindow(button);
        TLocked locked(Lock);
        State.Window = nullptr;
    }
    EndDialog(window, 0);
    if (current) ThePrompt().WindowClosed();
}

// What assistive technology is told of the prompt, read under the lock.
bool readPromptView(HWND window, TPromptView& view, HWND& button) {
    TLocked locked(Lock);
    if (window != State.Window || !State.PromptLabel || !State.MarkLabel || !State.StatusLabel) return false;
    const TApiLabelEx* labels[] = {State.PromptLabel.get(), State.MarkLabel.get(), State.StatusLabel.get()};
    for (std::size_t i = 0; i < 3; ++i) {
        const RECT r = labels[i]->Rect();
        view.Texts[i] = labels[i]->Text;
        view.LabelRects[i] = {r.left, r.top, r.right, r.bottom};
    }
    view.Caption = State.Button.Caption;
    button = State.Button.Handle;
    return true;
}

INT_PTR handlePromptMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (AnswerAccessibilityMessage(window, message, wParam, lParam, &readPromptView)) return TRUE;
    switch (message) {
        case WM_INITDIALOG: {
            HWND unused = nullptr;
            onInitDialog(window, lParam ? *reinterpret_cast<HWND*>(lParam) : unused);
            return TRUE;
        }
        case WM_PAINT: onPaint(window); return TRUE;
        case WM_CTLCOLORDLG: return reinterpret_cast<INT_PTR>(GetStockObject(NULL_BRUSH));
        case WM_DRAWITEM:
            if (wParam == static_cast<WPARAM>(kCancelButtonId)) {
                const auto& request = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
                drawButtonCopy([&](TButtonInfo& info, HBITMAP strip) { DrawButton(request, info, strip); });
                return TRUE;
            }
            break;
        case WM_COMMAND: onCommand(LOWORD(wParam), HIWORD(wParam)); return TRUE;
        case WM_TIMER:
            if (wParam == kKeepOnTopTimer) {
                keepOnTop(window);
                return TRUE;
            }
            break;
        case WM_CLOSE: onClose(window); return TRUE;
        case kEndRequestMessage: ThePrompt().EndForUnload(static_cast<std::int32_t>(wParam)); return TRUE;
        case kRunningMessage: ThePrompt().WindowRunning(); return TRUE;
        default: break;
    }
    // Everything else gets the dialog manager's default processing, which is DefWindowProcA's
    // where the dialog manager has none of its own, and whose result reaches the sender. Returning
    // DefWindowProcA's result from here instead would answer 0 through the dialog manager: the
    // prompt would refuse to be restored from minimised (WM_QUERYOPEN) and block log-off
    // (WM_QUERYENDSESSION).
    return FALSE;
}

INT_PTR CALLBACK promptProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    try {
        return handlePromptMessage(window, message, wParam, lParam);
    } catch (...) {
        return FALSE;
    }
}

void onButtonMouseMove(HWND button) {
    TTrackMouseEventFunction track;
    {
        TLocked locked(Lock);
        track = State.TrackMouse;
    }
    TRACKMOUSEEVENT request{sizeof(TRACKMOUSEEVENT), TME_LEAVE, button, 0};
    if (track) track(&request);
    drawButtonCopy([&](TButtonInfo& info, HBITMAP strip) {
        if (info.Handle == button) DrawButtonHot(info, strip);
    });
}

void onButtonMouseLeave(HWND button) {
    bool wasHot;
    {
        TLocked locked(Lock);
        wasHot = State.Button.Handle == button && State.Button.Hot;
        if (wasHot) State.Button.Hot = false;
    }
    if (!wasHot) return;
    InvalidateRect(button, nullptr, FALSE);
    UpdateWindow(button);  // drawn again at once, in its normal look
}

LRESULT CALLBACK cancelButtonProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam) {
    WNDPROC previous;
    {
        TLocked locked(Lock);
        previous = State.Button.OldWndProc;
    }
    try {
        switch (message) {
            case WM_KEYUP:
                if (wParam == VK_ESCAPE) SendMessageA(GetParent(button), WM_CLOSE, 0, 0);
                break;
            case WM_MOUSEMOVE: onButtonMouseMove(button); break;
            case WM_MOUSELEAVE: onButtonMouseLeave(button); break;
            default: break;
        }
    } catch (...) {
    }
    // Escape closes the window and destroys the button: nothing is left to pass the message to.
    if (!IsWindow(button)) return 0;
    return previous ? CallWindowProcA(previous, button, message, wParam, lParam)
                    : DefWindowProcA(button, message, wParam, lParam);
}

}  // namespace

void InitDlgModule(HINSTANCE instance) {
    // USER32 is imported, so it is loaded before the library and looking it up loads nothing.
    auto track = platform::win32::entryOf<TTrackMouseEventFunction>(GetModuleHandleA("user32.dll"), "TrackMouseEvent");
    TLocked locked(Lock);
    State.Instance = instance;
    State.TrackMouse = track ? track : &MouseLeaveEmulation;
    platform::win32::Win32System system;
    if (!system.getVersion(State.Version)) State.Version = {};
}

void FinishDlgModule(bool unloading) {
    if (!unloading) return;  // the process ends: the system takes back what is left
    TLocked locked(Lock);
    State.LeftPicture.reset();
    State.RightEdge.reset();
    State.ButtonStrip.reset();
    State.TrackMouse = nullptr;
    State.PromptText.clear();
    State.CancelCaption.clear();
    State.Button.Caption.clear();
}

void ShowDlg(const TPromptGeometry& geometry, const std::string& promptText, const std::string& cancelCaption) {
    {
        TLocked locked(Lock);
        if (isOpenLocked() || State.Starting) return;
        State.Geometry = geometry;
        State.PromptText = promptText;
        State.CancelCaption = cancelCaption;
        State.Starting = true;
    }
    prepareResources();
    warmUpTextDrawing();
    HWND own = nullptr;
    DialogBoxParamA(State.Instance, MAKEINTRESOURCEA(kPromptTemplateId), nullptr, &promptProc,
                    reinterpret_cast<LPARAM>(&own));
    TLocked locked(Lock);
    if (!own) State.Starting = false;  // the window never came up
    if (own && State.Window == own) State.Window = nullptr;
}

void CloseDlg() {
    HWND window;
    {
        TLocked locked(Lock);
        window = State.Window;
    }
    if (window) SendMessageA(window, WM_CLOSE, 0, 0);
}

bool IsDlgOpen() {
    TLocked locked(Lock);
    return isOpenLocked();
}

DWORD DlgThreadId() {
    TLocked locked(Lock);
    return isOpenLocked() ? GetWindowThreadProcessId(State.Window, nullptr) : 0;
}

bool PostEndRequest(std::int32_t outcome) {
    TLocked locked(Lock);
    return isOpenLocked() &&
           PostMessageA(State.Window, kEndRequestMessage, static_cast<WPARAM>(outcome), 0) != FALSE;
}

bool UpdateLabels(const std::function<void(TPromptLabels&)>& change) {
    TLocked locked(Lock);
    if (!State.PromptLabel || !State.MarkLabel || !State.StatusLabel) return false;
    TPromptLabels labels{*State.PromptLabel, *State.MarkLabel, *State.StatusLabel};
    const TLabelTexts before{labels.Prompt.Text, labels.Mark.Text, labels.Status.Text};
    change(labels);
    // Posted to the window's thread, which fires the events: nothing is sent under the lock.
    NotifyLabelChanges(State.Window, before, {labels.Prompt.Text, labels.Mark.Text, labels.Status.Text});
    return true;
}

void DisableCancelButton() {
    HWND button;
    {
        TLocked locked(Lock);
        button = State.Button.Handle;
    }
    // EnableWindow sends WM_ENABLE to the button's thread, so never under the lock.
    if (button) EnableWindow(button, FALSE);
}

}  // namespace pinview
