/*
 * Writes the run's protocol to a log file, framing each run as a dated block so one file can
 * collect several runs. The first try is SetupProbe.log in the current directory. A failed open
 * then tries the fallback folder on the Windows drive once, offering to create that folder. After
 * that, the user is asked whether to choose another location through an open-file dialog. The loop
 * repeats until a block is written, writing fails, or the user declines.
 */
#include "ProtocolFile.h"

#include "ProbeTexts.h"

namespace probe {
namespace {

const std::string kAsterisks(76, '*');
constexpr std::uint32_t kCurrentDirectoryBuffer = 256;
constexpr std::uint32_t kWindowsDirectoryBuffer = 260;
constexpr std::uint32_t kDateTimeBuffer = 200;

std::string firstPath(platform::FileSystem& files) {
    std::string path = files.currentDirectory(kCurrentDirectoryBuffer);
    // A root such as "C:\" has three characters and already ends in a backslash, so the name is
    // appended directly. "C:\Logs" becomes "C:\Logs\SetupProbe.log".
    if (path.size() >= 4) path += '\\';
    return path + texts::kLogFileName;
}

// The Windows directory cut after its first backslash (its drive root), then the folder name.
std::string fallbackFolder(platform::SystemInfo& system) {
    const std::string windows = system.windowsDirectory(kWindowsDirectoryBuffer);
    const auto slash = windows.find('\\');
    // When the Windows directory has no backslash, one is added so the folder name does not run
    // into it.
    const std::string root = slash == std::string::npos ? windows + "\\" : windows.substr(0, slash + 1);
    return root + texts::kFallbackFolderName;
}

bool ask(platform::Dialogs& dialogs, const std::string& question) {
    return dialogs.messageBox(question, texts::kQuestionCaption, platform::MessageButtons::YesNo,
                              platform::MessageIcon::None) == platform::MessageAnswer::Yes;
}

}  // namespace

std::string protocolBlock(platform::Clock& clock, const ProtocolList& protocol, Language language) {
    const bool german = language == Language::German;
    const platform::LocalTime now = clock.localTime();
    // German dates read like "5 März 2024", and English dates like "March 05 2024".
    const std::string date = clock.formatDate(platform::kLocaleSystemDefault, 0, now,
                                              german ? "d MMMM yyyy" : "MMMM dd yyyy", kDateTimeBuffer);
    // German uses a 24-hour clock followed by " Uhr"; English keeps the AM/PM marker through "tt".
    const std::string time =
        german ? clock.formatTime(platform::kLocaleSystemDefault,
                                  platform::kTimeNoSeconds | platform::kTimeNoTimeMarker |
                                      platform::kTimeForce24HourFormat,
                                  now, "HH:mm", kDateTimeBuffer)
               : clock.formatTime(platform::kLocaleSystemDefault, platform::kTimeNoSeconds, now, "HH:mm tt",
                                  kDateTimeBuffer);
    std::string block = kAsterisks + "\n\n" + date + ", " + time + (german ? " Uhr\n\n" : "\n\n");
    // Each protocol line gets its own newline. The block is framed by two rows of 76 asterisks.
    for (const std::string& line : protocol.lines()) block += line + "\n";
    block += "\n" + kAsterisks + "\n";
    return block;
}

ProtocolFileResult writeProtocolFile(platform::Platform& platform, const ProtocolList& protocol, Language language) {
    platform::FileSystem& files = platform.files;
    std::string path = firstPath(files);
    bool fallbackTried = false;
    for (;;) {
        // A file the probe finds is opened for reading and writing at its end. The probe cannot answer
        // for long paths and the file may come or go before the open, so the two empty lines follow
        // the open's own answer, and a file opened as new is appended to, never truncated.
        std::unique_ptr<platform::TextFile> file;
        if (files.fileExists(path)) {
            file = files.openText(path, platform::TextFileMode::ReadWriteAtEnd);
            // A file that vanished between the existence check and the open is created anew
            // instead of counting as an open failure.
            if (!file && files.lastError() == static_cast<unsigned long>(platform::kErrorFileNotFound))
                file = files.openText(path, platform::TextFileMode::CreateOrAppend);
        } else {
            file = files.openText(path, platform::TextFileMode::CreateOrAppend);
        }
        if (file) {
            // Two blank lines separate this block from an earlier run's block in the same file.
            const std::string block = (file->existedBefore() ? std::string("\n\n") : std::string()) +
                                      protocolBlock(platform.clock, protocol, language);
            if (!file->write(block)) {
                // The file is closed before the error box appears, so it is not held open while
                // the user reads.
                file.reset();
                platform.dialogs.messageBox(format(texts::kWriteError.in(language), path.c_str()),
                                            texts::kQuestionCaption, platform::MessageButtons::Ok,
                                            platform::MessageIcon::Error);
                return {ProtocolFileResult::WriteFailed, path};
            }
            return {ProtocolFileResult::Stored, path};
        }

        std::string message = format(texts::kOpenError.in(language), path.c_str());
        // Cleared so that on the paths below it is reassigned to the fallback folder or to the
        // user's choice.
        path.clear();
        bool retry = false;
        if (!fallbackTried) {
            fallbackTried = true;
            const std::string folder = fallbackFolder(platform.system);
            path = folder + "\\" + texts::kLogFileName;
            // Entering the folder proves it exists; the loop then retries with the absolute path
            // inside it.
            if (files.setCurrentDirectory(folder)) continue;
            message = format(texts::kCreateFolderQuestion.in(language), message.c_str(), folder.c_str());
            if (ask(platform.dialogs, message)) {
                if (files.createDirectory(folder)) {
                    retry = true;
                } else if (files.lastError() == platform::kErrorPathNotFound) {
                    message = format(texts::kCreateFolderFailed.in(language), message.c_str(), folder.c_str());
                }
            } else {
                // A declined folder creation drops the message, so the next question starts with
                // its own line break.
                message.clear();
            }
        }
        if (retry) continue;

        const std::string question = message + format(texts::kOtherLocationQuestion.in(language), texts::kLogFileName);
        // Giving up returns an empty path.
        if (!ask(platform.dialogs, question)) return {ProtocolFileResult::GivenUp, {}};
        platform::OpenFileRequest request;
        request.initialFileName = texts::kLogFileName;
        request.defaultExtension = "log";
        request.filter = "*.log";
        request.overwritePrompt = true;
        std::optional<std::string> chosen = platform.dialogs.openFile(request);
        // Cancelling the dialog also gives up; a chosen path goes back through the same
        // open-and-write steps.
        if (!chosen) return {ProtocolFileResult::GivenUp, {}};
        path = *chosen;
    }
}

}  // namespace probe
