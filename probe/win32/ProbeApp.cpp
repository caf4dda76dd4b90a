// Start-up of the installation check tool: language, description files, the firmware gate,
// then the main window, interactive or for the automatic hand-off.
#include <windows.h>

#include "FirmwareHandOff.h"
#include "ProbeDialog.h"
#include "ProbeStartup.h"

namespace {

constexpr DWORD kHandOffDelayMs = 500;

int runProbe(HINSTANCE instance, const char* arguments) {
    platform::win32::Win32Platform machine;
    probe::win32::ProbeDialog dialog(instance, machine);
    probe::ProbeEnv env = dialog.session().env();
    switch (probe::decideStartup(env, arguments ? arguments : "")) {
        case probe::StartupAction::End:
            return 0;
        case probe::StartupAction::Interactive:
            dialog.runModal(nullptr);
            return 0;
        case probe::StartupAction::HandOff:
            if (!dialog.createModeless(nullptr)) return 0;
            Sleep(kHandOffDelayMs);
            probe::handOffToFirmwareUpdate(env);
            dialog.end(IDOK);
            return 0;
    }
    return 0;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR arguments, int) {
    try {
        return runProbe(instance, arguments);
    } catch (...) {
        return 1;
    }
}
