#pragma once
// One PIN entry paced for a person watching it (scripts/demo shows it).
#include <windows.h>

#include "PinviewExports.h"

namespace host {

// The default prompt (mode 1) on a thread of its own, four key events 1, then EndDlg(3). Prints each
// step with the labels as a screen reader reads them (the prompt window's accessible object), and
// pauses `pause` ms once the prompt shows and once the four marks show; the outcome shows for
// EndDlg's two seconds. Exit code 0 when every call gave what a host expects.
int RunDemo(PinviewExports& api, DWORD pause);

}  // namespace host
