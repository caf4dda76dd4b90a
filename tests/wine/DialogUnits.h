#pragma once
// Dialog-template geometry as the dialog manager applies it, for the window tests.
#include <windows.h>

namespace wintest {

// The pixel rectangle of a control placed at (x, y) with size (cx, cy) in dialog units. Position and
// size are converted separately, as the dialog manager places its controls: converting x + cx as one
// value can come out one pixel off.
inline RECT dialogUnitsToPixels(HWND dialog, int x, int y, int cx, int cy) {
    RECT r{x, y, cx, cy};
    MapDialogRect(dialog, &r);
    return RECT{r.left, r.top, r.left + r.right, r.top + r.bottom};
}

// Where a control lies in its dialog's client area.
inline RECT placeInDialog(HWND dialog, HWND control) {
    RECT r;
    GetWindowRect(control, &r);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

}  // namespace wintest
