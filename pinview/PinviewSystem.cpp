/*
 * Classifies a version record by its platform id and version numbers, as the prompt needs.
 */
#include "PinviewSystem.h"

namespace pinview {

bool IsNtFamily(const platform::OsVersion& version) { return version.platformId == platform::kPlatformNt; }

bool HasForegroundLock(const platform::OsVersion& version) {
    if (version.platformId == platform::kPlatformNt) return version.majorVersion > 4;
    // Version 4.0 has no lock here; 4.1 and later do.
    if (version.platformId == platform::kPlatformWindows)
        return version.majorVersion > 4 || (version.majorVersion == 4 && version.minorVersion > 0);
    return false;
}

}  // namespace pinview
