#pragma once
// The prompt for assistive technology: the window answers WM_GETOBJECT for its client with an
// accessible object of its own (the three labels and the Cancel button as children, named as they
// are drawn), and announces its coming up and every change of a label's name.
//
// Nothing here is imported: the accessibility and COM libraries are loaded from the system folder
// by the window's thread when the first WM_GETOBJECT arrives, and NotifyWinEvent is looked up in
// USER32 when first needed. Where they are missing the prompt works as it did without them.
#include <windows.h>

#include "PinviewAccessibleEntries.h"
#include "PinviewAccessibleObject.h"

namespace pinview {

// For the prompt's dialog procedure, before its own handling: true when the message was one of
// ours (WM_GETOBJECT for the client, a notice posted below), with the answer in `result`. It also
// takes note of WM_NCDESTROY (and returns false for it). `entries` are resolved here, on the
// window's thread.
bool AnswerAccessibilityMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, TPromptViewSource& source,
                                TAccessibleEntries& entries, LRESULT& result);

// Safe from any thread and under any lock: nothing is sent, the window's thread fires the events.
// A name-change event for each label whose drawn text differs.
void NotifyLabelChanges(HWND window, const TLabelTexts& before, const TLabelTexts& after);
// The dialog-start event, fired once the window's message loop runs (it is shown by then).
void NotifyDialogStart(HWND window);

}  // namespace pinview
