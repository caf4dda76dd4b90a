#pragma once
// The prompt's accessible object for its client area: the three labels and the Cancel button as
// children 1 to 4, named as they are drawn; everything about the client itself comes from the
// window's standard object.
#include <windows.h>

#include <oleacc.h>

#include "PinviewAccessibleEntries.h"
#include "PinviewAccessibleView.h"

namespace pinview {

// Where the object reads what the prompt shows.
class TPromptViewSource {
public:
    // Fills the label texts and rectangles and the caption of `view`, and `button`, with what the
    // prompt `window` shows now; false when `window` is not the open prompt. Runs on any thread
    // (calls reach the accessible object on the client's threads too), so it must send no message
    // and wait for nothing.
    virtual bool ReadView(HWND window, TPromptView& view, HWND& button) = 0;

protected:
    ~TPromptViewSource() = default;
};

class TPromptAccessible : public IAccessible {
public:
    // A new object with one reference, or null without memory. `standard` (may be null) is the
    // window's standard object, whose reference the new object takes over.
    static TPromptAccessible* Create(HWND window, TPromptViewSource& source, TAccessibleEntries& entries,
                                     IAccessible* standard);

    // The window is going: the object answers nothing of it any more.
    virtual void Detach() = 0;

protected:
    virtual ~TPromptAccessible() = default;
};

}  // namespace pinview
