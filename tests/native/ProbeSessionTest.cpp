/*
 * Tests the probe session and its startup helpers against a simulated machine, with a fresh
 * ProbeFixture in each test. A run fills the protocol list with the system lines, the findings, a
 * verdict and six closing lines, and stores a block in the log. It also sets the list's horizontal
 * extent from its widest line. The language switch and the test button both clear the list and
 * repeat the run, so each test calls initialise first and a handler after it. The startup tests
 * cover the language flag in the arguments, the program directory, the startup decision and the
 * version text of the about box.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "ProbeFixture.h"
#include "ProbeStartup.h"

namespace probe {
namespace {

using platform::MessageAnswer;

// Counts matches of part in text, overlapping ones included, because each search resumes one
// character after the last hit; for example "aaa" holds "aa" twice.
std::size_t countOf(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST(ProbeSession, RunEndsWithVerdictThenStorageLinesAndSetsTheExtent) {
    testing::ProbeFixture f;
    f.session.initialise();
    const auto& lines = f.lines();
    // Guards the fixed indexes used below, from both ends of the list.
    ASSERT_GE(lines.size(), 7u);
    EXPECT_EQ("Microsoft Windows XP", lines[0]);
    EXPECT_EQ("Version 5.1 Service Pack 3 ( Build 2600 )", lines[1]);
    EXPECT_EQ(" ", lines[2]);
    const std::size_t n = lines.size();
    // The run ends with six lines: a blank line, the result heading, the verdict, a blank line,
    // the storage heading and the indented log path.
    EXPECT_EQ(" ", lines[n - 6]);
    EXPECT_EQ("Result:", lines[n - 5]);
    // Either verdict is accepted, since this test does not fix how the simulated checks turn out.
    EXPECT_TRUE(lines[n - 4] == "    The installation test is completed successfully." ||
                lines[n - 4] == "    Some tests are failed!");
    EXPECT_EQ(" ", lines[n - 3]);
    EXPECT_EQ("The protocol is stored in:", lines[n - 2]);
    EXPECT_EQ("    C:\\TK560\\SetupProbe.log", lines[n - 1]);

    std::size_t widest = 0;
    for (const auto& line : lines) widest = std::max(widest, line.size());
    // The extent is the length of the widest line times 6; a widest line of 50 characters gives
    // 300.
    EXPECT_EQ(static_cast<int>(widest) * 6, f.session.state.protocol.horizontalExtent());

    // The stored block holds the protocol up to the verdict, not the storage lines.
    const std::string log = f.machine.files.file("C:\\TK560\\SetupProbe.log")->content;
    // In the stored block the verdict is followed by an empty line and then the closing row of 76
    // asterisks, with CRLF between lines; the storage lines come after the write, so they cannot
    // be in it.
    EXPECT_NE(std::string::npos, log.find("\r\nResult:\r\n" + lines[n - 4] + "\r\n\r\n" + std::string(76, '*')));
    EXPECT_EQ(std::string::npos, log.find("The protocol is stored in:"));
}

TEST(ProbeSession, GivingUpTheLogEndsTheRunAtTheVerdict) {
    testing::ProbeFixture f;
    // A read-only log folder makes the first open fail, which starts the fallback questions.
    f.machine.files.setReadOnlyDirectory("C:\\TK560");
    f.session.state.protocol.setHorizontalExtent(123);
    f.session.initialise();  // the fallback question is refused, then the other location
    const auto& lines = f.lines();
    EXPECT_EQ("Result:", lines[lines.size() - 2]);
    // The preset extent of 123 stays, so giving up the log ends the run before the extent is
    // computed.
    EXPECT_EQ(123, f.session.state.protocol.horizontalExtent());
    // Two questions are shown: one about the fallback folder and one about another location.
    EXPECT_EQ(2u, f.machine.dialogs.shown.size());
    // Giving up ends the run but leaves the window open.
    EXPECT_EQ(0, f.view.closes);
}

TEST(ProbeSession, LanguageSwitchRepeatsTheRunAndAppendsAnotherBlock) {
    testing::ProbeFixture f;
    f.session.initialise();
    // The switch records German at the view, clears the list and reruns; the system line appearing
    // once shows the earlier English lines are gone.
    f.session.onLanguageSwitch();
    EXPECT_EQ(std::vector<Language>{Language::German}, f.view.languages);
    const auto& lines = f.lines();
    EXPECT_EQ(1, std::count(lines.begin(), lines.end(), "Microsoft Windows XP"));
    EXPECT_EQ("Ergebnis:", lines[lines.size() - 5]);
    EXPECT_EQ("Das Protokoll wurde gespeichert als:", lines[lines.size() - 2]);

    f.session.onLanguageSwitch();
    EXPECT_EQ("Result:", f.lines()[f.lines().size() - 5]);
    const std::string log = f.machine.files.file("C:\\TK560\\SetupProbe.log")->content;
    // Three runs (English, German, English) give three blocks, each with an opening and a closing
    // row of stars, so 6 rows in all.
    EXPECT_EQ(6u, countOf(log, std::string(76, '*')));
    // Every block after the first is preceded by two empty lines, so its star row follows three
    // CRLFs; two of the three blocks qualify.
    EXPECT_EQ(2u, countOf(log, "\r\n\r\n\r\n" + std::string(76, '*')));
    // Only the block written during the German run has the German time suffix on its date line.
    EXPECT_EQ(1u, countOf(log, " Uhr\r\n"));
}

TEST(ProbeSession, TestButtonClearsTheListAndResetsTheReaderState) {
    testing::ProbeFixture f;
    f.session.initialise();
    const auto first = f.lines();
    // Sets the reader state as if an earlier run had left it there; the test button must reset it
    // before running again.
    f.session.state.run.readerIndex = 3;
    f.session.state.run.zkaReady = true;
    f.session.onInstallationTest();
    // The list is cleared before the rerun, so it holds as many lines as after the first run.
    EXPECT_EQ(first.size(), f.lines().size());
    EXPECT_EQ(0, f.session.state.run.readerIndex);
    // The test button never asks the view to change the language.
    EXPECT_TRUE(f.view.languages.empty());
}

TEST(ProbeStartup, GermanWhenTheArgumentsHoldDashD) {
    // "-d" in either case turns German wherever it stands, even inside a word; a space after the
    // dash, or a slash in place of the dash, leaves English.
    const std::vector<std::pair<std::string, Language>> cases{
        {"", Language::English},        {"-D", Language::German},     {"-d", Language::German},
        {"/x -dx", Language::German},   {"abc-Dxyz", Language::German}, {"-E /D", Language::English},
        {"- D", Language::English}};
    // Each case's argument string is streamed into the failure message, so a failing case can be
    // identified.
    for (const auto& [arguments, language] : cases) EXPECT_EQ(language, languageFromArguments(arguments)) << arguments;
}

TEST(ProbeStartup, ProgramDirectoryIsCutAtTheLastBackslash) {
    platform::sim::SimSystem system;
    system.moduleFile = "C:\\Program Files\\TK560\\TK560Probe.exe";
    // Everything before the last backslash, with no trailing backslash.
    EXPECT_EQ("C:\\Program Files\\TK560", programDirectory(system));
}

TEST(ProbeStartup, DecisionFollowsTheDescriptionTheSystemAndTheLauncher) {
    struct Case {
        const char* what;
        bool description;
        unsigned major;  // 4: NT 4.0, 5: Windows 2000 or later
        int launcherExit;  // -1: no launcher
        StartupAction action;
        std::size_t launcherStarts;
    } cases[] = {
        {"no description file", false, 5, 1, StartupAction::End, 0},
        {"launcher asks for the update", true, 5, 1, StartupAction::HandOff, 1},
        {"launcher finds the firmware fitting", true, 5, 0, StartupAction::Interactive, 1},
        {"no launcher", true, 5, -1, StartupAction::Interactive, 0},
        {"NT 4.0 never asks the launcher", true, 4, 1, StartupAction::Interactive, 0},
    };
    // A fresh fixture for each case keeps the process starts, the dialogs and the state apart.
    for (const Case& c : cases) {
        testing::ProbeFixture f;
        f.machine.system.moduleFile = "C:\\Reader\\Probe\\TK560Probe.exe";
        f.machine.system.version.majorVersion = c.major;
        f.machine.system.version.minorVersion = 0;
        // The description file sits in the module directory; without it the decision is End and
        // the launcher is never started.
        if (c.description) f.machine.files.addFile("C:\\Reader\\Probe\\Inst360.ini", "[ReaderProperties]\n");
        if (c.launcherExit >= 0)
            f.machine.processes.addProgram("C:\\Reader\\USBDFU\\Romloader.exe", std::uint32_t(c.launcherExit));
        // One Ok answer is queued for any message the decision shows.
        f.machine.dialogs.answers.push_back(MessageAnswer::Ok);
        ProbeEnv env = f.env();

        // "/x -d" holds the German flag, so every case expects German below.
        EXPECT_EQ(c.action, decideStartup(env, "/x -d")) << c.what;

        const ProbeState& state = f.session.state;
        EXPECT_EQ(c.launcherStarts, f.machine.processes.starts.size()) << c.what;
        EXPECT_EQ(c.action == StartupAction::Interactive, state.interactiveMode) << c.what;
        EXPECT_EQ(Language::German, state.language) << c.what;
        EXPECT_EQ("C:\\Reader\\Probe", state.moduleDirectory) << c.what;
        if (c.description) {
            EXPECT_EQ("C:\\Reader\\Probe\\Inst360.ini", state.primaryDescriptionPath) << c.what;
        }
        if (c.action != StartupAction::End) {
            // The OS family is checked as a plain number: 1 for major version 4 and 2 for anything
            // later, but only when the decision did not end early.
            EXPECT_EQ(c.major == 4 ? 1 : 2, static_cast<int>(state.run.osFamily)) << c.what;
        }
        EXPECT_TRUE(f.machine.shell.opened.empty()) << c.what;  // the hand-off itself is the window's
    }
}

TEST(ProbeSession, AboutVersionLine) {
    platform::sim::SimFileSystem files;
    files.addVersionedFile("C:\\p.exe", 2, 5, 10, 3);
    files.addVersionedFile("C:\\q.exe", 10, 0, 123, 4);
    files.addFile("C:\\none.exe");
    EXPECT_EQ("TK560Probe Version 2.05.10.03", aboutVersionText(files, "C:\\p.exe"));
    EXPECT_EQ("TK560Probe Version 10.00.123.04", aboutVersionText(files, "C:\\q.exe"));
    // A file without version information gives an empty result, not a line.
    EXPECT_FALSE(aboutVersionText(files, "C:\\none.exe"));
}

}  // namespace
}  // namespace probe
