#include "FirmwareHandOff.h"

#include <optional>
#include <string>

#include "ProbeTexts.h"

namespace probe {
namespace {

constexpr const char* kLauncherFolderName = "\\USBDFU";
constexpr const char* kLauncherFile = "Romloader.exe";
constexpr const char* kCheckSwitch = " -CHECK";
constexpr const char* kGermanSwitch = "-D";
constexpr std::uint32_t kUpdateNeeded = 1;
// The launcher answers at start-up, before any window exists: one that hangs must not leave the user
// with nothing on screen and no way out.
constexpr std::uint32_t kLauncherAnswerMs = 60000;

// "USBDFU" beside the program's folder; none when that folder has no parent.
std::optional<std::string> launcherFolder(const std::string& moduleDirectory) {
    const auto slash = moduleDirectory.find_last_of('\\');
    if (slash == std::string::npos) return std::nullopt;
    return moduleDirectory.substr(0, slash) + kLauncherFolderName;
}

}  // namespace

bool checkFirmwareCompatibility(ProbeEnv& env) {
    const auto folder = launcherFolder(env.state.moduleDirectory);
    if (!folder) return false;
    // Quoted, so that a folder with blanks cannot make the platform start another program first.
    const std::string commandLine = "\"" + *folder + "\\" + kLauncherFile + "\"" + kCheckSwitch;
    const auto launcher = env.platform.processes.start("", commandLine);
    if (!launcher) return false;
    // Past the limit the answer counts as "no update needed"; the launcher is left running.
    if (!launcher->wait(kLauncherAnswerMs)) return false;
    return launcher->exitCode().value_or(0) == kUpdateNeeded;
}

void handOffToFirmwareUpdate(ProbeEnv& env) {
    const Language language = env.state.language;
    env.platform.dialogs.messageBox(texts::kUpdateNeeded.in(language), texts::kHandOffCaption,
                                    platform::MessageButtons::Ok, platform::MessageIcon::Information);
    const auto folder = launcherFolder(env.state.moduleDirectory);
    if (!folder) return;
    env.platform.shell.open(kLauncherFile, language == Language::German ? kGermanSwitch : "", *folder,
                            platform::kShowNormal);
}

}  // namespace probe
