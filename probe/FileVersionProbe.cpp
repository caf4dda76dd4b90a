/*
 * Looks up a file's version for the installation report: when the file is absent, probeFileVersion
 * first writes a protocol line and an install hint chosen by the file's extension. It then reads
 * the fixed version resource and formats its four 16-bit parts.
 */
#include "FileVersionProbe.h"

#include <algorithm>
#include <cctype>

#include "ProbeTexts.h"
#include "platform/TextCase.h"

namespace probe {

std::string upperExtension(const std::string& name) {
    const auto dot = name.find_last_of('.');
    return platform::upperCase(dot == std::string::npos ? name : name.substr(dot + 1));
}

std::string versionText(const platform::FixedFileVersion& version) {
    // Each 32-bit half is split into its high and low 16 bits. MS 0x00020005 and LS 0x00010000
    // give "2.5.1.0.", with a trailing dot.
    return format("%u.%u.%u.%u.", unsigned(version.fileVersionMS >> 16), unsigned(version.fileVersionMS & 0xFFFF),
                  unsigned(version.fileVersionLS >> 16), unsigned(version.fileVersionLS & 0xFFFF));
}

bool probeFileVersion(ProbeEnv& env, const std::string& path, std::string& text) {
    ProbeState& state = env.state;
    if (env.platform.files.findFiles(path).empty()) {
        const std::string extension = upperExtension(path);
        if (extension == "DLL" || extension == "EXE") {
            state.protocol.add(format(state.text(texts::kNotInstalled), path.c_str()));
            state.add(extension == "DLL" ? texts::kInstallDll : texts::kInstallApplication);
        } else {
            state.protocol.add(format(state.text(texts::kDriverNotInstalled), path.c_str()));
            state.add(texts::kInstallDriver);
        }
        state.protocol.select(state.protocol.count() - 1);
        state.protocol.addSeparator();
    }
    // Runs even after a missing-file report; the result depends only on whether the version
    // resource could be read.
    const auto version = env.platform.files.fixedFileVersion(path);
    if (!version) return false;
    text = versionText(*version);
    return true;
}

}  // namespace probe
