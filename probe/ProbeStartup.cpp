/*
 * Works out the start-up path. It notes the program folder, the language and the chosen
 * description files in env.state, then picks one of three actions. The run ends when
 * chooseDescription declines to proceed. The firmware hand-off is chosen when the OS is newer than
 * NT 4.0 and checkFirmwareCompatibility agrees. Otherwise the interactive window is used.
 */
#include "ProbeStartup.h"

#include "DescriptionChoice.h"
#include "FirmwareHandOff.h"
#include "WindowsVersionCheck.h"
#include "platform/TextCase.h"

namespace probe {

std::string programDirectory(platform::SystemInfo& system) {
    const std::string path = system.moduleFileName(260);
    const auto slash = path.find_last_of('\\');
    // A path with no backslash is returned whole rather than emptied.
    return slash == std::string::npos ? path : path.substr(0, slash);
}

Language languageFromArguments(const std::string& arguments) {
    // The case is upper-cased first, so "-d", "-D" and "/x-debug" all select German.
    return platform::upperCase(arguments).find("-D") != std::string::npos ? Language::German : Language::English;
}

StartupAction decideStartup(ProbeEnv& env, const std::string& arguments) {
    ProbeState& state = env.state;
    state.moduleDirectory = programDirectory(env.platform.system);
    state.language = languageFromArguments(arguments);

    const DescriptionChoiceResult choice = chooseDescription(env.platform, state.moduleDirectory);
    if (!choice.proceed) return StartupAction::End;
    state.run.zkaTestWanted = choice.zkaTestWanted;
    state.primaryDescriptionPath = choice.primaryPath;
    state.secondaryDescriptionPath = choice.secondaryPath;

    // interactiveMode stays false through the firmware check and becomes true only on the
    // interactive path.
    state.interactiveMode = false;
    state.run.osFamily = queryOsFamily(env.platform.system);
    if (state.run.osFamily != OsFamily::NtUpTo4 && checkFirmwareCompatibility(env)) return StartupAction::HandOff;
    state.interactiveMode = true;
    return StartupAction::Interactive;
}

}  // namespace probe
