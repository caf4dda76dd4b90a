// The main window under Wine: layout from the dialog resource, the run's lines in the list box,
// the language button, the system menu entry and the About line from a real version resource.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "DialogUnits.h"
#include "ProbeDialog.h"
#include "ProbeSession.h"
#include "SystemMenu.h"
#include "resources/ProbeResources.h"
#include "resources/Versions.h"

namespace {

// Reads at most 511 characters; the zeroed buffer makes a window with no text, or a failed call,
// give an empty string.
std::string windowText(HWND hwnd) {
    char text[512] = {};
    GetWindowTextA(hwnd, text, sizeof text);
    return text;
}

// Each item gets a buffer of its LB_GETTEXTLEN plus one for the terminating null that LB_GETTEXT
// writes. If LB_GETCOUNT fails it returns a negative LB_ERR, so the loop does not run and the
// result is empty.
std::vector<std::string> listLines(HWND list) {
    std::vector<std::string> lines;
    const LRESULT count = SendMessageA(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        std::string line(static_cast<std::size_t>(SendMessageA(list, LB_GETTEXTLEN, i, 0)), '\0');
        std::vector<char> buffer(line.size() + 1);
        SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(buffer.data()));
        lines.emplace_back(buffer.data());
    }
    return lines;
}

// Each test runs in a fresh temp folder, named with the process id and made the current directory,
// so the run's SetupProbe.log lands there. TearDown deletes that log and leaves the folder before
// removing it, because RemoveDirectoryA fails on a folder that is not empty or is still current.
class ProbeWindow : public ::testing::Test {
protected:
    void SetUp() override {
        char temp[MAX_PATH];
        GetTempPathA(MAX_PATH, temp);
        folder_ = std::string(temp) + "tk560-window-" + std::to_string(GetCurrentProcessId());
        CreateDirectoryA(folder_.c_str(), nullptr);
        SetCurrentDirectoryA(folder_.c_str());
        dialog_ = std::make_unique<probe::win32::ProbeDialog>(GetModuleHandleA(nullptr), machine_);
        // Set before createModeless, because the first run happens while the window is created,
        // before any test step.
        dialog_->session().state.interactiveMode = true;
        hwnd_ = dialog_->createModeless(nullptr);
        ASSERT_TRUE(hwnd_);
    }
    void TearDown() override {
        if (hwnd_ && IsWindow(hwnd_)) DestroyWindow(hwnd_);
        dialog_.reset();
        DeleteFileA((folder_ + "\\SetupProbe.log").c_str());
        SetCurrentDirectoryA("C:\\");
        RemoveDirectoryA(folder_.c_str());
    }
    // Sends the same WM_COMMAND a button sends on a click, synchronously, so its effects are
    // visible once click returns.
    void click(int id) {
        SendMessageA(hwnd_, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(hwnd_, id)));
    }
    RECT dialogUnits(int x, int y, int cx, int cy) { return wintest::dialogUnitsToPixels(hwnd_, x, y, cx, cy); }
    RECT clientRectOf(int id) { return wintest::placeInDialog(hwnd_, GetDlgItem(hwnd_, id)); }

    // Declared before dialog_, which is built from it, so it exists first and is destroyed after
    // dialog_.
    platform::win32::Win32Platform machine_;
    std::unique_ptr<probe::win32::ProbeDialog> dialog_;
    HWND hwnd_ = nullptr;
    std::string folder_;
};

TEST_F(ProbeWindow, LayoutMatchesTheDialogResource) {
    struct Control {
        int id, x, y, cx, cy;
        const char* text;
    };
    const Control controls[] = {{IDC_PROTOCOL_LIST, 15, 16, 296, 149, nullptr},
                                {IDC_TEST_BUTTON, 15, 175, 78, 15, "&Installation Test"},
                                {IDC_LANGUAGE_BUTTON, 124, 175, 78, 15, "&Deutsch"},
                                {IDOK, 233, 175, 78, 15, "&Close"}};
    for (const Control& c : controls) {
        // Both rectangles are in client pixels, so each resource number, such as the Close button
        // at 233,175 sized 78 by 15 dialog units, is checked after conversion with the dialog's
        // own base units.
        const RECT expected = dialogUnits(c.x, c.y, c.cx, c.cy);
        const RECT actual = clientRectOf(c.id);
        EXPECT_EQ(expected.left, actual.left) << c.id;
        EXPECT_EQ(expected.top, actual.top) << c.id;
        EXPECT_EQ(expected.right, actual.right) << c.id;
        EXPECT_EQ(expected.bottom, actual.bottom) << c.id;
        if (c.text) {
            EXPECT_EQ(c.text, windowText(GetDlgItem(hwnd_, c.id)));
        }
    }
    RECT client;
    GetClientRect(hwnd_, &client);
    // The client area must be exactly 328 by 203 dialog units; only right and bottom matter
    // because the origin is 0,0.
    const RECT size = dialogUnits(0, 0, 328, 203);
    EXPECT_EQ(size.right, client.right);
    EXPECT_EQ(size.bottom, client.bottom);

    const LONG style = GetWindowLongA(hwnd_, GWL_STYLE);
    EXPECT_TRUE(style & WS_CAPTION);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_FALSE(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
    EXPECT_TRUE(GetWindowLongA(hwnd_, GWL_EXSTYLE) & WS_EX_APPWINDOW);
    const LONG listStyle = GetWindowLongA(GetDlgItem(hwnd_, IDC_PROTOCOL_LIST), GWL_STYLE);
    EXPECT_TRUE(listStyle & LBS_NOTIFY);
    EXPECT_TRUE(listStyle & LBS_NOINTEGRALHEIGHT);
    // The scroll bar styles come and go with the content: the list box drops them while nothing scrolls.
    EXPECT_FALSE(listStyle & LBS_SORT);
    EXPECT_TRUE(GetWindowLongA(GetDlgItem(hwnd_, IDOK), GWL_STYLE) & BS_DEFPUSHBUTTON);
}

TEST_F(ProbeWindow, FirstRunFillsTheListBeforeTheWindowShows) {
    EXPECT_EQ("Installation check tool", windowText(hwnd_));
    const auto lines = listLines(GetDlgItem(hwnd_, IDC_PROTOCOL_LIST));
    // The list box shows the protocol's lines exactly and in order, already filled when creation
    // returns.
    EXPECT_EQ(dialog_->session().state.protocol.lines(), lines);
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ("The protocol is stored in:", lines[lines.size() - 2]);
    // The last line is the log's full path, indented by four spaces.
    EXPECT_EQ("    " + folder_ + "\\SetupProbe.log", lines.back());
    // A positive extent lets lines wider than the list scroll sideways.
    EXPECT_GT(SendMessageA(GetDlgItem(hwnd_, IDC_PROTOCOL_LIST), LB_GETHORIZONTALEXTENT, 0, 0), 0);
}

TEST_F(ProbeWindow, LanguageButtonRepeatsTheRunInTheOtherLanguage) {
    // The button switches the language and reruns at once; its label then names the other
    // language.
    click(IDC_LANGUAGE_BUTTON);
    EXPECT_EQ("Installationcheck-Programm", windowText(hwnd_));
    EXPECT_EQ("&English", windowText(GetDlgItem(hwnd_, IDC_LANGUAGE_BUTTON)));
    auto lines = listLines(GetDlgItem(hwnd_, IDC_PROTOCOL_LIST));
    ASSERT_GE(lines.size(), 6u);
    // The result heading sits five lines from the end, above the lines that close every run.
    EXPECT_EQ("Ergebnis:", lines[lines.size() - 5]);
    EXPECT_EQ("Das Protokoll wurde gespeichert als:", lines[lines.size() - 2]);

    click(IDC_TEST_BUTTON);
    // A rerun clears the list first, so the same run gives the same lines instead of adding to
    // them.
    EXPECT_EQ(lines, listLines(GetDlgItem(hwnd_, IDC_PROTOCOL_LIST)));  // cleared, same run again
    click(IDC_LANGUAGE_BUTTON);
    lines = listLines(GetDlgItem(hwnd_, IDC_PROTOCOL_LIST));
    EXPECT_EQ("Result:", lines[lines.size() - 5]);
    EXPECT_EQ("&Deutsch", windowText(GetDlgItem(hwnd_, IDC_LANGUAGE_BUTTON)));
}

TEST_F(ProbeWindow, SystemMenuOffersTheAboutBox) {
    ASSERT_NO_FATAL_FAILURE(wintest::expectAboutItemAndIcon(hwnd_, IDM_ABOUTBOX, "&About SetupProbe...", IDI_PROBE));
}

TEST(ProbeAbout, VersionLineFromTheProgramsOwnVersionResource) {
    platform::win32::Win32Platform machine;
    const auto text = probe::aboutVersionText(machine.files, machine.system.moduleFileName(MAX_PATH));
    ASSERT_TRUE(text);
    char expected[64];
    // Uses the same version numbers as the resource; %02u pads each of the last three parts to two
    // digits, so a 2 prints as 02.
    std::snprintf(expected, sizeof expected, "TK560Probe Version %u.%02u.%02u.%02u",
                  TK560PROBE_VERSION(TK_VERSION_NUMBERS));
    EXPECT_EQ(expected, *text);
}

}  // namespace
