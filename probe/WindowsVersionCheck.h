#pragma once
#include "ProbeState.h"

namespace probe {

// OS family from the platform version (an unreadable version counts as Windows 2000 or later).
OsFamily queryOsFamily(platform::SystemInfo& system);

// Adds the Windows product and version lines (or the error line) and sets osFamily and isWindows95.
void reportWindowsVersion(ProbeEnv& env);

}  // namespace probe
