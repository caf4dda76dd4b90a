#pragma once
// The prompt's lifecycle on Windows: the port over the window module, the loader and the clock,
// and the library's one prompt object.
#include <windows.h>

#include "PinviewPrompt.h"

namespace pinview {

// Set once at load, before any prompt: the library's own module.
void SetPromptModule(HMODULE module);

// The library's prompt; every export and the window's messages go through it.
TPrompt& ThePrompt();

}  // namespace pinview
