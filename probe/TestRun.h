#pragma once
#include "platform/SystemInfo.h"

namespace probe {

using platform::OsFamily;

// The run state, set by the checks and read by the run's gates and verdict.
struct TestRun {
    OsFamily osFamily = OsFamily::Nt5OrLater;
    bool isWindows95 = false;
    bool zkaTestWanted = false;
    bool driverInstalled = false;
    bool ctApiInstalled = false;
    bool zkaReady = false;
    bool readerFound = false;
    int readerIndex = 0;  // -1: none
    bool secondaryReaderFound = false;
};

}  // namespace probe
