// The prompt window's painting: its pictures, loaded once, and the labels drawn over them. Drawing
// works from copies of the window's state, so the window's lock is never held while drawing may
// load system libraries (and so wait for the loader lock).
#include <vector>

#include "PinviewLayout.h"
#include "PinviewWindow.h"

namespace pinview {

using platform::win32::ScopedBitmap;
using platform::win32::ScopedMemoryDc;
using platform::win32::ScopedSelection;
using platform::win32::ScopedWindowDc;

// Loads the pictures once, while the prompt comes up and holds the library (the loading may need
// the loader lock). Runs outside the window's lock.
void TPromptWindow::prepareResources() {
    {
        TLocked locked(Lock);
        if (LeftPicture && RightEdge && ButtonStrip) return;
    }
    ScopedBitmap left(LoadBitmapA(instance(), "BMP_BG_LEFT"));
    ScopedBitmap right(LoadBitmapA(instance(), "BMP_BG_RIGHT"));
    ScopedBitmap strip(LoadBitmapA(instance(), "BITMAP_BUTTON"));
    TLocked locked(Lock);
    if (!LeftPicture) LeftPicture = std::move(left);
    if (!RightEdge) RightEdge = std::move(right);
    if (!ButtonStrip) ButtonStrip = std::move(strip);
}

// Draws some text once where nobody sees it. The first text output of a process may load system
// libraries, which needs the loader lock; done here, before the prompt counts as open, it cannot
// hold up a thread that unloads the library (and holds that lock) while it ends the prompt.
void TPromptWindow::warmUpTextDrawing() {
    ScopedWindowDc screen(nullptr);
    ScopedMemoryDc memory(CreateCompatibleDC(screen.get()));
    if (!memory.get()) return;
    ScopedBitmap canvas(CreateCompatibleBitmap(screen.get(), 8, 8));
    ScopedSelection selected(memory.get(), canvas.get());
    PaintLabel(memory.get(), {"&Wg.", {0, 0, 8, 8}, RGB(0, 0, 0), true, true});
}

void TPromptWindow::onPaint(HWND window) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    if (dc) {
        TPromptGeometry geometry;
        HBITMAP leftPicture;
        HBITMAP rightEdge;
        std::vector<TLabelLook> labels;
        {
            TLocked locked(Lock);
            geometry = Geometry;
            leftPicture = LeftPicture.get();
            rightEdge = RightEdge.get();
            if (window == Window) {  // a window on its way out shows no labels
                for (const TApiLabelEx* label : {PromptLabel.get(), StatusLabel.get(), MarkLabel.get()})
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
    EndPaint(window, &paint);
}

}  // namespace pinview
