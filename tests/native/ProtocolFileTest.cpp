/*
 * Tests writeProtocolFile, which appends one block to SetupProbe.log in the current directory. A
 * block is a star row, an empty line, a date line, an empty line, the protocol lines, an empty
 * line and a closing star row. Two empty lines come first when the log already existed. When the
 * current directory cannot take the file, the writer tries a fallback folder: it offers to create
 * the folder, then offers another location through an open dialog. LogMachine puts a simulated
 * machine and a three-line protocol behind each call. ChangedAfterProbe changes the log between
 * the existence check and the open, and the QuestionCase table drives the sequence of questions.
 */
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "ProtocolFile.h"
#include "platform/sim/SimMachine.h"
#include "tests/contract/PathOfLength.h"

namespace probe {
namespace {

using platform::MessageAnswer;
using Outcome = ProtocolFileResult::Outcome;

// Opens and closes every block in the log.
const std::string kStars(76, '*');

// A writable current directory C:\Work and a protocol of a system line, a separator and a German
// verdict; the verdict line is copied to the file as it stands, whatever language is passed.
struct LogMachine {
    LogMachine() {
        machine.files.addDirectory("C:\\Work");
        machine.files.setCurrentDirectory("C:\\Work");
        protocol.add("Microsoft Windows XP");
        // The separator is written to the file as a line holding one space.
        protocol.addSeparator();
        protocol.add("    Der Installationstest war erfolgreich.");
    }
    // Builds the platform from the machine on each call, so changes made between writes are seen;
    // the language defaults to English.
    ProtocolFileResult write(Language language = Language::English) {
        platform::Platform p = machine.platform();
        return writeProtocolFile(p, protocol, language);
    }
    std::string content(const std::string& path) {
        const auto* file = machine.files.file(path);
        // Returns a marker text for a missing file, so comparisons fail readably instead of
        // reading through a null pointer.
        return file ? file->content : "<missing>";
    }
    // The texts of the shown dialogs, in the order they were shown.
    std::vector<std::string> questions() {
        std::vector<std::string> texts;
        for (const auto& shown : machine.dialogs.shown) texts.push_back(shown.text);
        return texts;
    }
    platform::sim::SimMachine machine;
    ProtocolList protocol;
};

TEST(ProtocolFile, BlockLayoutByteForByte) {
    LogMachine m;
    const auto result = m.write();
    ASSERT_EQ(Outcome::Stored, result.outcome);
    EXPECT_EQ("C:\\Work\\SetupProbe.log", result.path);
    const std::string block = kStars + "\r\n\r\nOctober 04 2006, 14:05 PM\r\n\r\nMicrosoft Windows XP\r\n \r\n"
                              "    Der Installationstest war erfolgreich.\r\n\r\n" + kStars + "\r\n";
    EXPECT_EQ(block, m.content("C:\\Work\\SetupProbe.log"));

    // A German locale plus the German language gives the day first, the German month and the "
    // Uhr" suffix.
    m.machine.clock.germanLocale = true;
    ASSERT_EQ(Outcome::Stored, m.write(Language::German).outcome);
    const std::string german = kStars + "\r\n\r\n4 Oktober 2006, 14:05 Uhr\r\n\r\nMicrosoft Windows XP\r\n \r\n"
                               "    Der Installationstest war erfolgreich.\r\n\r\n" + kStars + "\r\n";
    // The second block follows the first one's final CRLF after two more, so two empty lines
    // separate the blocks.
    EXPECT_EQ(block + "\r\n\r\n" + german, m.content("C:\\Work\\SetupProbe.log"));
    // A writable current directory never leads to a question.
    EXPECT_TRUE(m.machine.dialogs.shown.empty());
}

TEST(ProtocolFile, EarlierContentStaysAndADriveRootGetsOneBackslash) {
    LogMachine m;
    m.machine.files.addFile("C:\\SetupProbe.log", "old\r\n");
    // With the drive root as current directory, the path has a single backslash after the drive.
    m.machine.files.setCurrentDirectory("C:\\");
    const auto result = m.write();
    EXPECT_EQ("C:\\SetupProbe.log", result.path);
    const std::string content = m.content("C:\\SetupProbe.log");
    // The prefix length of 9 is the 5 bytes of the old content plus two CRLFs, and 78 is the 76
    // stars plus CRLF.
    EXPECT_EQ("old\r\n\r\n\r\n" + kStars + "\r\n", content.substr(0, 9 + 78));
}

TEST(ProtocolFile, TheDateLineFollowsTheSystemLocaleNotTheLanguage) {
    LogMachine m;
    m.machine.clock.germanLocale = true;
    m.write(Language::English);
    // Under a German locale the month name turns German even for English, while the English order
    // and the PM suffix stay.
    EXPECT_NE(std::string::npos, m.content("C:\\Work\\SetupProbe.log").find("\r\nOktober 04 2006, 14:05 PM\r\n"));
}

// Whether the file was there decides the two empty lines, for paths the existence probe can
// answer (below 128 characters) and for longer ones alike; earlier bytes always stay.
TEST(ProtocolFile, EmptyLinesExactlyWhenTheLogExistedAtAnyPathLength) {
    for (const std::size_t length : {126u, 127u, 128u, 129u, 250u}) {
        for (const bool existing : {false, true}) {
            SCOPED_TRACE("log path of " + std::to_string(length) + (existing ? ", existing" : ", new"));
            LogMachine m;
            const std::string folder =
                platform::testing::folderForPath(m.machine.files, "C:\\Support", length, "SetupProbe.log");
            ASSERT_TRUE(m.machine.files.setCurrentDirectory(folder));
            const std::string path = folder + "\\SetupProbe.log";
            ASSERT_EQ(length, path.size());
            const std::string earlier = kStars + "\r\n\r\nearlier run\r\n\r\n" + kStars + "\r\n";
            if (existing) m.machine.files.addFile(path, earlier);

            const auto result = m.write();

            EXPECT_EQ(Outcome::Stored, result.outcome);
            EXPECT_EQ(path, result.path);
            const std::string content = m.content(path);
            // An existing log gets its earlier bytes, then two empty lines, then the new block; a
            // new log starts directly with the star row.
            const std::string expectedStart = existing ? earlier + "\r\n\r\n" + kStars + "\r\n\r\nOctober"
                                                       : kStars + "\r\n\r\nOctober";
            EXPECT_EQ(expectedStart, content.substr(0, expectedStart.size()));
            // Four CRLFs in a row would mean an extra empty line between blocks.
            EXPECT_EQ(std::string::npos, content.find("\r\n\r\n\r\n\r\n"));
            EXPECT_TRUE(m.machine.dialogs.shown.empty());
        }
    }
}

// A file system that changes the log between the existence probe and the open, as another writer may.
class ChangedAfterProbe : public platform::FileSystem {
public:
    // Forwards every call to the simulated files and runs change once, right after the first
    // existence check.
    ChangedAfterProbe(platform::sim::SimFileSystem& files, std::function<void()> change)
        : files_(files), change_(std::move(change)) {}
    std::string currentDirectory(std::uint32_t size) override { return files_.currentDirectory(size); }
    bool setCurrentDirectory(const std::string& path) override { return files_.setCurrentDirectory(path); }
    bool createDirectory(const std::string& path) override { return files_.createDirectory(path); }
    unsigned long lastError() override { return files_.lastError(); }
    bool fileExists(const std::string& path) override {
        const bool found = files_.fileExists(path);
        // std::exchange clears change_ before calling it, so later checks pass straight through
        // and the change happens only once.
        if (change_) std::exchange(change_, nullptr)();
        // Reports what was true before the change, so the writer's next open sees a different
        // file.
        return found;
    }
    std::unique_ptr<platform::TextFile> openText(const std::string& path, platform::TextFileMode mode) override {
        return files_.openText(path, mode);
    }
    std::vector<std::string> findFiles(const std::string& pattern) override { return files_.findFiles(pattern); }
    std::optional<platform::FixedFileVersion> fixedFileVersion(const std::string& path) override {
        return files_.fixedFileVersion(path);
    }

private:
    platform::sim::SimFileSystem& files_;
    std::function<void()> change_;
};

TEST(ProtocolFile, TheOpenDecidesWhenTheLogComesOrGoesAfterTheProbe) {
    const std::string path = "C:\\Work\\SetupProbe.log";
    const std::string earlier = "earlier\r\n";
    struct Case {
        const char* name;
        bool thereAtProbe;
        bool thereAtOpen;
        std::string expectedStart;
    };
    // When the log appears after the check, the two empty lines are still written before the new
    // block; when it vanishes, the block starts the file. The open, not the check, decides.
    for (const Case& c : {Case{"appears", false, true, earlier + "\r\n\r\n" + kStars + "\r\n\r\nOctober"},
                          Case{"goes", true, false, kStars + "\r\n\r\nOctober"}}) {
        SCOPED_TRACE(c.name);
        LogMachine m;
        if (c.thereAtProbe) m.machine.files.addFile(path, earlier);
        ChangedAfterProbe files(m.machine.files, [&] {
            if (c.thereAtOpen) m.machine.files.addFile(path, earlier);
            else m.machine.files.removeFile(path);
        });
        platform::Platform p = m.machine.platform();
        // The same platform with only the file system swapped for the changing one.
        platform::Platform changing{p.registry, p.system,    files,         p.profile,   p.clock,
                                    p.dialogs,  p.smartCard, p.libraries, p.processes, p.shell};
        const auto result = writeProtocolFile(changing, m.protocol, Language::English);
        EXPECT_EQ(Outcome::Stored, result.outcome);
        EXPECT_EQ(path, result.path);
        const std::string content = m.content(path);
        EXPECT_EQ(c.expectedStart, content.substr(0, c.expectedStart.size()));
        EXPECT_TRUE(m.machine.dialogs.shown.empty());
    }
}

// The questions when the current directory cannot take the file.
struct QuestionCase {
    const char* name;
    bool fallbackExists;
    bool fallbackUnwritable;
    unsigned long createError;  // 0: the folder can be made
    // Yes/No answers, taken in order by the simulated dialogs.
    std::vector<MessageAnswer> answers;
    // Results of the open dialog, in order; an empty choice means the dialog was cancelled.
    std::vector<std::optional<std::string>> fileChoices;
    Language language;
    std::vector<std::string> expectedQuestions;
    Outcome expectedOutcome;
    std::string expectedPath;
};

class ProtocolFileQuestions : public ::testing::TestWithParam<QuestionCase> {};

TEST_P(ProtocolFileQuestions, AskAndStoreAsTold) {
    const QuestionCase& c = GetParam();
    LogMachine m;
    // The current directory is always unwritable here, so every case starts at the fallback.
    m.machine.files.setReadOnlyDirectory("C:\\Work");
    m.machine.files.addDirectory("D:\\Picked");
    if (c.fallbackExists) m.machine.files.addDirectory("C:\\TK560 Logs");
    // An existing but read-only fallback folder makes the open fail there, which leads straight to
    // the other-location question.
    if (c.fallbackUnwritable) m.machine.files.setReadOnlyDirectory("C:\\TK560 Logs");
    // A creation failure is only set up when the folder does not exist yet.
    if (!c.fallbackExists && c.createError) m.machine.files.failCreateDirectory("C:\\TK560 Logs", c.createError);
    m.machine.dialogs.answers.assign(c.answers.begin(), c.answers.end());
    m.machine.dialogs.fileChoices.assign(c.fileChoices.begin(), c.fileChoices.end());

    const auto result = m.write(c.language);

    EXPECT_EQ(c.expectedQuestions, m.questions());
    // Every question has the same caption, Yes/No buttons and no icon.
    for (const auto& shown : m.machine.dialogs.shown) {
        EXPECT_EQ("TK560Probe", shown.caption);
        EXPECT_EQ(platform::MessageButtons::YesNo, shown.buttons);
        EXPECT_EQ(platform::MessageIcon::None, shown.icon);
    }
    EXPECT_EQ(c.expectedOutcome, result.outcome);
    EXPECT_EQ(c.expectedPath, result.path);
    if (c.expectedOutcome == Outcome::Stored) {
        // A stored file is new, so it starts with the star row.
        EXPECT_EQ(0u, m.content(c.expectedPath).find(kStars));
    }
}

// First line of each question about the current directory's log.
const std::string kOpenWork = "Error during opening the file: C:\\Work\\SetupProbe.log";
// Line added to a question that offers another location for the log.
const std::string kOtherEn = "\nDo you wish to open the file SetupProbe.log in another location?";

// With an existing fallback the file is stored there silently. Refusing the folder leads to the
// other-location question alone. With error 3 the repeated question names the failed creation,
// with error 5 it does not. A picked file that cannot be opened leads to a new question naming
// that file, and the fallback is not tried again.
INSTANTIATE_TEST_SUITE_P(
    Paths, ProtocolFileQuestions,
    ::testing::Values(
        QuestionCase{"FallbackExistsNoQuestion", true, false, 0, {}, {}, Language::English, {}, Outcome::Stored,
                     "C:\\TK560 Logs\\SetupProbe.log"},
        QuestionCase{"FallbackMissingAndRefused",
                     false, false, 0,
                     {MessageAnswer::No, MessageAnswer::No}, {}, Language::English,
                     {kOpenWork + "\nDo you wish to create the folder C:\\TK560 Logs ?", kOtherEn},
                     Outcome::GivenUp, ""},
        QuestionCase{"FallbackCreatedOnYes",
                     false, false, 0,
                     {MessageAnswer::Yes}, {}, Language::English,
                     {kOpenWork + "\nDo you wish to create the folder C:\\TK560 Logs ?"},
                     Outcome::Stored, "C:\\TK560 Logs\\SetupProbe.log"},
        QuestionCase{"AgreedButPathNotFound",
                     false, false, 3,
                     {MessageAnswer::Yes, MessageAnswer::No}, {}, Language::English,
                     {kOpenWork + "\nDo you wish to create the folder C:\\TK560 Logs ?",
                      kOpenWork + "\nDo you wish to create the folder C:\\TK560 Logs ?\nUnable to create the folder "
                                  "C:\\TK560 Logs" + kOtherEn},
                     Outcome::GivenUp, ""},
        QuestionCase{"AgreedButAccessDeniedIsNotTold",
                     false, false, 5,
                     {MessageAnswer::Yes, MessageAnswer::No}, {}, Language::English,
                     {kOpenWork + "\nDo you wish to create the folder C:\\TK560 Logs ?",
                      kOpenWork + "\nDo you wish to create the folder C:\\TK560 Logs ?" + kOtherEn},
                     Outcome::GivenUp, ""},
        QuestionCase{"FallbackFileUnopenable",
                     true, true, 0,
                     {MessageAnswer::No}, {}, Language::English,
                     {"Error during opening the file: C:\\TK560 Logs\\SetupProbe.log" + kOtherEn},
                     Outcome::GivenUp, ""},
        QuestionCase{"OpenDialogConfirmed",
                     true, true, 0,
                     {MessageAnswer::Yes}, {std::string("D:\\Picked\\mine.log")}, Language::English,
                     {"Error during opening the file: C:\\TK560 Logs\\SetupProbe.log" + kOtherEn},
                     Outcome::Stored, "D:\\Picked\\mine.log"},
        QuestionCase{"OpenDialogCancelled",
                     true, true, 0,
                     {MessageAnswer::Yes}, {std::nullopt}, Language::English,
                     {"Error during opening the file: C:\\TK560 Logs\\SetupProbe.log" + kOtherEn},
                     Outcome::GivenUp, ""},
        QuestionCase{"PickedFileUnopenableAsksAgainWithoutTheFallback",
                     true, true, 0,
                     {MessageAnswer::Yes, MessageAnswer::Yes}, {std::string("E:\\Nowhere\\x.log"), std::nullopt},
                     Language::English,
                     {"Error during opening the file: C:\\TK560 Logs\\SetupProbe.log" + kOtherEn,
                      "Error during opening the file: E:\\Nowhere\\x.log" + kOtherEn},
                     Outcome::GivenUp, ""},
        QuestionCase{"GermanQuestions",
                     false, false, 3,
                     {MessageAnswer::Yes, MessageAnswer::No}, {}, Language::German,
                     {"Fehler beim Öffnen der Datei: C:\\Work\\SetupProbe.log\nMöchten Sie das Verzeichnis C:\\TK560 "
                      "Logs anlegen ?",
                      "Fehler beim Öffnen der Datei: C:\\Work\\SetupProbe.log\nMöchten Sie das Verzeichnis C:\\TK560 "
                      "Logs anlegen ?\nDas Verzeichnis C:\\TK560 Logs konnte nicht angelegt werden\nSoll die Datei "
                      "SetupProbe.log von einem anderen Verzeichnis geöffnet werden?"},
                     Outcome::GivenUp, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// After a write lands in the fallback folder, that folder becomes the current directory, so the
// next write goes there without questions.
TEST(ProtocolFile, FallbackBecomesTheCurrentDirectoryForLaterCalls) {
    LogMachine m;
    m.machine.files.setReadOnlyDirectory("C:\\Work");
    m.machine.files.addDirectory("C:\\TK560 Logs");
    m.machine.system.windowsDir = "C:\\WINNT";
    ASSERT_EQ("C:\\TK560 Logs\\SetupProbe.log", m.write().path);
    EXPECT_EQ("C:\\TK560 Logs", m.machine.files.currentDirectory(256));
    m.machine.files.setReadOnlyDirectory("C:\\TK560 Logs");  // the file exists, so it still opens
    const auto second = m.write();
    EXPECT_EQ("C:\\TK560 Logs\\SetupProbe.log", second.path);
    EXPECT_TRUE(m.machine.dialogs.shown.empty());
    // The second write found the file and appended, so its block follows two empty lines.
    EXPECT_NE(std::string::npos, m.content(second.path).find("\r\n\r\n\r\n" + kStars));
}

TEST(ProtocolFile, OpenDialogIsAskedForALogFile) {
    LogMachine m;
    m.machine.files.setReadOnlyDirectory("C:\\Work");
    m.machine.files.addDirectory("C:\\TK560 Logs");
    m.machine.files.setReadOnlyDirectory("C:\\TK560 Logs");
    // Yes to the other-location question makes the writer ask the open dialog for a file.
    m.machine.dialogs.answers = {MessageAnswer::Yes};
    m.write();
    ASSERT_EQ(1u, m.machine.dialogs.fileRequests.size());
    const auto& request = m.machine.dialogs.fileRequests[0];
    EXPECT_EQ("SetupProbe.log", request.initialFileName);
    EXPECT_EQ("log", request.defaultExtension);
    EXPECT_EQ("*.log", request.filter);
    // The dialog starts at the log's name, filters for .log files, adds .log when no extension is
    // given and asks before overwriting.
    EXPECT_TRUE(request.overwritePrompt);
}

TEST(ProtocolFile, WriteFailureIsReportedAndEndsTheCall) {
    LogMachine m;
    // The existing log is limited by writeLimit, so the block cannot be written in full.
    m.machine.files.addFile("C:\\Work\\SetupProbe.log", "kept\r\n").writeLimit = 20;
    const auto result = m.write();
    EXPECT_EQ(Outcome::WriteFailed, result.outcome);
    ASSERT_EQ(1u, m.machine.dialogs.shown.size());
    // A write failure shows one message naming the path and asks nothing further.
    EXPECT_EQ("An error occurred while writing the file C:\\Work\\SetupProbe.log.", m.machine.dialogs.shown[0].text);
    // The earlier content is still at the start of the file after the failed write.
    EXPECT_EQ(0u, m.content("C:\\Work\\SetupProbe.log").find("kept\r\n"));
}

}  // namespace
}  // namespace probe
