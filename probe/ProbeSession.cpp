/*
 * Drives a probe run. initialise loads the primary description and, if one is named, the secondary
 * one into the same tables, then runs the test sequence. The installation-test and language-switch
 * handlers clear the protocol and the reader flags and run it again. runTestSequence chains the
 * checks, which all write into the shared protocol; the reader, firmware, CT-API and ZKA steps run
 * only when earlier steps found a driver, a reader and firmware. It ends with the verdict, storing
 * the protocol file and, in interactive mode, a possible hand-off to the firmware update.
 */
#include "ProbeSession.h"

#include <algorithm>

#include "CtApiCheck.h"
#include "DescriptionLoader.h"
#include "FirmwareCheck.h"
#include "FirmwareHandOff.h"
#include "InstallationCheck.h"
#include "ProbeTexts.h"
#include "ProtocolFile.h"
#include "ReaderCheck.h"
#include "SystemFilesCheck.h"
#include "WindowsVersionCheck.h"
#include "ZkaCheck.h"

namespace probe {

void ProbeSession::resetReaderState() {
    state.run.zkaReady = false;
    state.run.readerFound = false;
    state.run.secondaryReaderFound = false;
    // Goes back to 0, the first record, not to a negative "none" value.
    state.run.readerIndex = 0;
}

void ProbeSession::initialise() {
    state.run.osFamily = queryOsFamily(platform_.system);
    ReaderDescription& description = state.description;
    // Both counts start at 0: the loader writes from readerRecordCount on, so the primary records
    // begin at slot 0 and the secondary file appends after them.
    description.namePatternCount = 0;
    description.readerRecordCount = 0;
    resetReaderState();
    loadDescription(description, platform_.profile, state.primaryDescriptionPath);
    // Marks where the primary records end. The secondary reader name and the firmware naming of
    // secondary patterns rely on it.
    description.primaryRecordCount = description.readerRecordCount;
    if (!state.secondaryDescriptionPath.empty()) {
        loadDescription(description, platform_.profile, state.secondaryDescriptionPath);
        // The first record the secondary file added; when the primary file filled the table there
        // is none, and no primary reader may pass for a secondary one.
        const int index = description.primaryRecordCount;
        state.secondaryReaderName =
            index < description.readerRecordCount ? description.records[index].ReaderName : std::string();
    }
    runTestSequence();
}

void ProbeSession::onInstallationTest() {
    state.protocol.clear();
    resetReaderState();
    runTestSequence();
}

void ProbeSession::onLanguageSwitch() {
    state.protocol.clear();
    resetReaderState();
    state.language = state.language == Language::English ? Language::German : Language::English;
    view_.applyLanguage(state.language);
    runTestSequence();
}

void ProbeSession::runTestSequence() {
    ProbeEnv e = env();
    TestRun& run = state.run;
    ProtocolList& protocol = state.protocol;
    // Cleared on every run; zkaReady and readerIndex are reset only by resetReaderState.
    run.isWindows95 = false;
    run.readerFound = false;
    run.driverInstalled = false;
    run.ctApiInstalled = false;
    bool passed = true;
    bool failed = false;  // a failure of the reader steps that fails the run whatever the pass flag says

    reportWindowsVersion(e);
    protocol.addSeparator();
    passed = checkInstallation(e);
    // A system-file failure lowers passed but does not stop the run.
    if (state.description.systemFileCount >= 1 && !checkSystemFiles(e)) passed = false;

    if (run.driverInstalled) {
        protocol.addSeparator();
        checkReaderAndDriver(e, run.osFamily);
        view_.repaintNow();
        // A missing reader fails the run even when passed is still true.
        if (!run.readerFound) {
            failed = true;
        } else {
            protocol.addSeparator();
            if (checkFirmware(e, run.osFamily)) {
                view_.repaintNow();
                if (run.ctApiInstalled) {
                    protocol.addSeparator();
                    // A CT-API failure counts only when the description named a library.
                    if (!testCtApi(e) && !state.description.ctApiLibraryName.empty()) passed = false;
                }
                if (run.osFamily == OsFamily::Nt5OrLater && run.zkaTestWanted) {
                    // When the installation step did not leave ZKA ready, the run fails without
                    // the interface test.
                    if (!run.zkaReady || !testZkaInterface(e, state.zkaLibraryPath)) failed = true;
                }
            }
        }
    }

    protocol.addSeparator();
    state.add(texts::kVerdictHeading);
    state.add(passed && !failed ? texts::kVerdictPassed : texts::kVerdictFailed);

    const ProtocolFileResult stored = writeProtocolFile(platform_, protocol, state.language);
    // Without a stored file the run ends here: no storage line, no horizontal extent and no
    // firmware hand-off.
    if (stored.outcome != ProtocolFileResult::Stored) return;
    protocol.addSeparator();
    state.add(texts::kStoredIn);
    protocol.add("    " + stored.path);

    // The list's horizontal extent is set to its widest measured line.
    int widest = 0;
    for (const std::string& line : protocol.lines()) widest = std::max(widest, view_.measureTextWidth(line));
    protocol.setHorizontalExtent(widest);

    // The hand-off needs a found reader, interactive mode and Nt5OrLater, and the window then
    // closes with OK.
    if (run.readerFound && state.interactiveMode && run.osFamily == OsFamily::Nt5OrLater &&
        checkFirmwareCompatibility(e)) {
        handOffToFirmwareUpdate(e);
        view_.closeWithOk();
    }
}

std::optional<std::string> aboutVersionText(platform::FileSystem& files, const std::string& programFile) {
    const auto version = files.fixedFileVersion(programFile);
    if (!version) return std::nullopt;
    return format("TK560Probe Version %u.%02u.%02u.%02u", unsigned(version->fileVersionMS >> 16),
                  unsigned(version->fileVersionMS & 0xFFFF), unsigned(version->fileVersionLS >> 16),
                  unsigned(version->fileVersionLS & 0xFFFF));
}

}  // namespace probe
