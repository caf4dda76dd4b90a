#pragma once
// Start-up decisions of the installation check tool, before any window exists.
#include <string>

#include "Language.h"
#include "ProbeState.h"
#include "platform/Platform.h"

namespace probe {

// The program file's full path (260-character buffer) cut before its last backslash.
std::string programDirectory(platform::SystemInfo& system);

// German when the arguments hold "-D" in any case, anywhere, also inside a longer word.
Language languageFromArguments(const std::string& arguments);

// What the program does after its start-up decision.
enum class StartupAction {
    End,          // no description file: the user was told, nothing more happens
    Interactive,  // the main window for the user, with its first run
    HandOff,      // the window for one automatic run, then the firmware update launcher
};

// Notes the program folder, the language, the description files and the ZKA wish in env.state, then
// asks the firmware update launcher (not on NT 4.0 and older) whether the firmware must be updated.
// Sets interactiveMode for the interactive window only.
StartupAction decideStartup(ProbeEnv& env, const std::string& arguments);

}  // namespace probe
