// The prompt's Cancel button: a system button, owner-drawn from the button strip and subclassed
// for its hover look and for Escape. Its record lives in the window's state under the window's lock;
// it is drawn from a copy, and what the drawing learns (pressed, hot) is written back afterwards.
#include "PinviewWindow.h"

namespace pinview {

void TPromptWindow::subclassButton(HWND button) {
    SetWindowLongPtrA(button, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrA(button, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TPromptWindow::cancelButtonProcedure));
}

template <typename Draw>
void TPromptWindow::drawButtonCopy(Draw draw) {
    TButtonInfo info;
    HBITMAP strip;
    {
        TLocked locked(Lock);
        info = Button;
        strip = ButtonStrip.get();
    }
    draw(info, strip);
    TLocked locked(Lock);
    if (Button.Handle == info.Handle) {
        Button.Pressed = info.Pressed;
        Button.Hot = info.Hot;
    }
}

void TPromptWindow::onDrawItem(const DRAWITEMSTRUCT& request) {
    drawButtonCopy([&](TButtonInfo& info, HBITMAP strip) { DrawButton(request, info, strip); });
}

void TPromptWindow::onButtonMouseMove(HWND button) {
    TrackMouseEventFunction track;
    {
        TLocked locked(Lock);
        track = TrackMouse;
    }
    TRACKMOUSEEVENT request{sizeof(TRACKMOUSEEVENT), TME_LEAVE, button, 0};
    if (track) track(&request);
    drawButtonCopy([&](TButtonInfo& info, HBITMAP strip) {
        if (info.Handle == button) DrawButtonHot(info, strip);
    });
}

void TPromptWindow::onButtonMouseLeave(HWND button) {
    bool wasHot;
    {
        TLocked locked(Lock);
        wasHot = Button.Handle == button && Button.Hot;
        if (wasHot) Button.Hot = false;
    }
    if (!wasHot) return;
    InvalidateRect(button, nullptr, FALSE);
    UpdateWindow(button);  // drawn again at once, in its normal look
}

LRESULT CALLBACK TPromptWindow::cancelButtonProcedure(HWND button, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<TPromptWindow*>(GetWindowLongPtrA(button, GWLP_USERDATA));
    WNDPROC previous = nullptr;
    if (self) {
        TLocked locked(self->Lock);
        previous = self->Button.OldWndProc;
    }
    try {
        switch (message) {
            case WM_KEYUP:
                if (wParam == VK_ESCAPE) SendMessageA(GetParent(button), WM_CLOSE, 0, 0);
                break;
            case WM_MOUSEMOVE:
                if (self) self->onButtonMouseMove(button);
                break;
            case WM_MOUSELEAVE:
                if (self) self->onButtonMouseLeave(button);
                break;
            default: break;
        }
    } catch (...) {
    }
    // Escape closes the window and destroys the button: nothing is left to pass the message to.
    if (!IsWindow(button)) return 0;
    return previous ? CallWindowProcA(previous, button, message, wParam, lParam)
                    : DefWindowProcA(button, message, wParam, lParam);
}

}  // namespace pinview
