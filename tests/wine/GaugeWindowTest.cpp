// Romgauge's window under Wine: the layout of dialog 102, its texts in both languages, the About
// box, and the new check after a device change, with the reader service simulated in-process so
// that a test can change the readers between two messages.
#include <windows.h>
#include <dbt.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "DialogUnits.h"
#include "GaugeDialog.h"
#include "SystemMenu.h"
#include "cardreader/VendorRequests.h"
#include "platform/sim/SimSmartCard.h"
#include "platform/sim/SimSystem.h"
#include "platform/win32/Win32Registry.h"
#include "platform/win32/Win32System.h"
#include "resources/GaugeResources.h"
#include "resources/Versions.h"

namespace {

// The name the scripted reader service reports; its reply to the version request decides the
// firmware in each message.
const std::string kUsbReader = "Kavrin Inc. TKx60 USB Smart Card Reader 0";
const char* const kEnglishTitle = "Checks the firmware version of the TK560 readers";
const char* const kGermanTitle = "Überprüfung der Firmwareversion der TK560 Leser";

// Reads at most 511 characters in the ANSI code page; longer texts are cut.
std::string textOf(HWND hwnd) {
    char text[512] = {};
    GetWindowTextA(hwnd, text, sizeof text);
    return text;
}

// A 12-byte version reply whose bytes 6 and 7 carry the major and minor firmware numbers. The
// minor number appears as two hex digits, so (0x05, 0x10) reads V5.10 and (0x05, 0x09) reads
// V5.09.
std::string firmwareBytes(std::uint8_t major, std::uint8_t minor) {
    return std::string{0, 0, 0, 0, 2, 3, char(major), char(minor), 0, 0, 0, 0};
}

class GaugeWindow : public ::testing::Test {
protected:
    // The window goes before the dialog object that created it. A test that already destroyed the
    // window leaves a handle that IsWindow rejects, so nothing is destroyed twice.
    void TearDown() override {
        if (hwnd_ && IsWindow(hwnd_)) DestroyWindow(hwnd_);
        dialog_.reset();
    }
    // Defaults to 0x0409, which gives English. When a real system is passed, the id stored in
    // system_ is not used.
    void open(std::uint16_t langId = 0x0409, platform::SystemInfo* system = nullptr) {
        system_.langId = langId;
        dialog_ = std::make_unique<gauge::win32::GaugeDialog>(
            GetModuleHandleA(nullptr), gauge::GaugePorts{card_, registry_, system ? *system : system_});
        hwnd_ = dialog_->createModeless(nullptr);
        ASSERT_TRUE(hwnd_);
    }
    void addUsbReader(std::uint8_t major, std::uint8_t minor) {
        // Adds the USB reader and gives its version request this reply. A later step can replace
        // just the bytes to change the firmware between checks.
        card_.addReader(kUsbReader).replies[cardreader::kVersionRequestCode] = {0, firmwareBytes(major, minor), {}};
    }
    std::string message() const { return textOf(GetDlgItem(hwnd_, IDC_GAUGE_MESSAGE)); }
    std::string languageButton() const { return textOf(GetDlgItem(hwnd_, IDC_GAUGE_LANGUAGE)); }
    int contextsOpened() const {
        // Counts reader-service contexts by the entries the scripted card service logs for each
        // establish call.
        return static_cast<int>(std::count(card_.calls.begin(), card_.calls.end(), "SCardEstablishContext(0)"));
    }
    // The message's own result, and what default processing answers to the same message.
    std::pair<LRESULT, LRESULT> deviceChange(WPARAM event) {
        DEV_BROADCAST_HDR header{};
        header.dbch_size = sizeof header;
        header.dbch_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
        // DBT_DEVNODES_CHANGED carries no data, so it gets 0; every other event gets a
        // device-interface header.
        const LPARAM detail = event == DBT_DEVNODES_CHANGED ? 0 : reinterpret_cast<LPARAM>(&header);
        const LRESULT result = SendMessageA(hwnd_, WM_DEVICECHANGE, event, detail);
        // Default processing is asked the same message directly, so a test can compare the
        // dialog's answer with it.
        return {result, DefWindowProcA(hwnd_, WM_DEVICECHANGE, event, detail)};
    }

    platform::sim::SimSmartCard card_;
    platform::win32::Win32Registry registry_;
    platform::sim::SimSystem system_;  // Windows XP
    std::unique_ptr<gauge::win32::GaugeDialog> dialog_;
    HWND hwnd_ = nullptr;
};

TEST_F(GaugeWindow, LayoutMatchesTheDialogTemplate) {
    open();
    struct Control {
        int id, x, y, cx, cy;
        const char* text;
    };
    // Positions and sizes in dialog units, converted with the dialog's own base units, so the
    // check holds whatever the font.
    const Control controls[] = {{IDOK, 282, 52, 50, 14, "OK"},
                                {IDC_GAUGE_MESSAGE, 7, 7, 202, 59, nullptr},
                                {IDC_GAUGE_LANGUAGE, 222, 52, 50, 14, "&Deutsch"},
                                {IDC_GAUGE_LOGO, 212, 7, 120, 37, nullptr}};
    for (const Control& c : controls) {
        HWND control = GetDlgItem(hwnd_, c.id);
        ASSERT_TRUE(control) << c.id;
        const RECT expected = wintest::dialogUnitsToPixels(hwnd_, c.x, c.y, c.cx, c.cy);
        const RECT actual = wintest::placeInDialog(hwnd_, control);
        EXPECT_EQ(expected.left, actual.left) << c.id;
        EXPECT_EQ(expected.top, actual.top) << c.id;
        EXPECT_EQ(expected.right, actual.right) << c.id;
        EXPECT_EQ(expected.bottom, actual.bottom) << c.id;
        if (c.text) {
            EXPECT_EQ(c.text, textOf(control)) << c.id;
        }
    }
    RECT client;
    GetClientRect(hwnd_, &client);
    // A client area of 340 by 73 dialog units.
    const RECT size = wintest::dialogUnitsToPixels(hwnd_, 0, 0, 340, 73);
    EXPECT_EQ(size.right, client.right);
    EXPECT_EQ(size.bottom, client.bottom);

    const LONG style = GetWindowLongA(hwnd_, GWL_STYLE);
    EXPECT_TRUE(style & WS_CAPTION);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_TRUE(GetWindowLongA(hwnd_, GWL_EXSTYLE) & WS_EX_APPWINDOW);
    EXPECT_TRUE(GetWindowLongA(GetDlgItem(hwnd_, IDOK), GWL_STYLE) & BS_DEFPUSHBUTTON);
    EXPECT_EQ(SS_LEFT, GetWindowLongA(GetDlgItem(hwnd_, IDC_GAUGE_MESSAGE), GWL_STYLE) & SS_TYPEMASK);

    HWND logo = GetDlgItem(hwnd_, IDC_GAUGE_LOGO);
    // The logo static holds a bitmap of 180 by 60 pixels.
    EXPECT_EQ(SS_BITMAP, GetWindowLongA(logo, GWL_STYLE) & SS_TYPEMASK);
    auto bitmap = reinterpret_cast<HBITMAP>(SendMessageA(logo, STM_GETIMAGE, IMAGE_BITMAP, 0));
    ASSERT_TRUE(bitmap);
    BITMAP info{};
    ASSERT_TRUE(GetObjectA(bitmap, sizeof info, &info));
    EXPECT_EQ(180, info.bmWidth);
    EXPECT_EQ(60, info.bmHeight);
}

TEST_F(GaugeWindow, LanguageButtonShowsTheOtherLanguageAfterANewCheck) {
    addUsbReader(0x05, 0x10);
    open(0x0409);
    EXPECT_EQ(kEnglishTitle, textOf(hwnd_));
    EXPECT_EQ("&Deutsch", languageButton());
    // A reader at V5.10 has the required firmware.
    EXPECT_EQ("\nThe TK560-USB reader has the required firmware V5.10.\n", message());

    // The reply changes before the click. The German text showing V5.09 thus proves that switching
    // the language runs a new check rather than only translating the old result.
    card_.reader(kUsbReader)->replies[cardreader::kVersionRequestCode].bytes = firmwareBytes(0x05, 0x09);
    SendMessageA(hwnd_, WM_COMMAND, MAKEWPARAM(IDC_GAUGE_LANGUAGE, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(hwnd_, IDC_GAUGE_LANGUAGE)));
    EXPECT_EQ(kGermanTitle, textOf(hwnd_));
    EXPECT_EQ("&English", languageButton());
    EXPECT_EQ("\nDer TK560-USB Leser hat die Firmwareversion V5.09.\nDie erforderliche Firmwareversion ist V5.10!\n",
              message());

    // With no reader left, the next switch back to English reports that none was found.
    card_.readers.clear();
    SendMessageA(hwnd_, WM_COMMAND, MAKEWPARAM(IDC_GAUGE_LANGUAGE, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(hwnd_, IDC_GAUGE_LANGUAGE)));
    EXPECT_EQ(kEnglishTitle, textOf(hwnd_));
    EXPECT_EQ("&Deutsch", languageButton());
    EXPECT_EQ("\n\n\nNo TK560 reader found!", message());
    EXPECT_EQ(2 + 2 + 1, contextsOpened());  // a check that finds a reader opens a second context
}

TEST_F(GaugeWindow, StartLanguageFollowsTheUsersDefaultLanguage) {
    open(0x0407);
    EXPECT_EQ(kGermanTitle, textOf(hwnd_));
    EXPECT_EQ("&English", languageButton());
    EXPECT_EQ("\n\n\nEs ist kein TK560 Leser angeschlossen!", message());
    DestroyWindow(hwnd_);

    open(0x0C07);  // German as used in Austria
    // Only 0x0407 starts in German; another German variant such as 0x0C07 starts in English.
    EXPECT_EQ(kEnglishTitle, textOf(hwnd_));
    DestroyWindow(hwnd_);

    platform::win32::Win32System real;
    // The real system's user default language decides here, so the expected title follows the
    // machine running the test.
    open(0, &real);
    EXPECT_EQ(GetUserDefaultLangID() == 0x0407 ? kGermanTitle : kEnglishTitle, textOf(hwnd_));
}

TEST_F(GaugeWindow, DeviceChangesCheckAgainAndAlwaysGetTheDefaultAnswer) {
    open(0x0407);
    EXPECT_EQ("\n\n\nEs ist kein TK560 Leser angeschlossen!", message());
    const int contextsAtStart = contextsOpened();

    addUsbReader(0x05, 0x10);
    // DBT_CONFIGCHANGED gets the default answer but starts no check. The reader added just before
    // stays unseen, and no context opens.
    auto [result, byDefault] = deviceChange(DBT_CONFIGCHANGED);
    EXPECT_EQ(byDefault, result);
    EXPECT_EQ("\n\n\nEs ist kein TK560 Leser angeschlossen!", message());
    EXPECT_EQ(contextsAtStart, contextsOpened());

    // An arrival checks again and keeps the German language already in use.
    std::tie(result, byDefault) = deviceChange(DBT_DEVICEARRIVAL);
    EXPECT_EQ(byDefault, result);
    EXPECT_EQ("\nDer TK560-USB Leser hat die erforderliche Firmwareversion V5.10.\n", message());
    EXPECT_EQ(kGermanTitle, textOf(hwnd_));

    card_.readers.clear();
    std::tie(result, byDefault) = deviceChange(DBT_DEVICEREMOVECOMPLETE);
    EXPECT_EQ(byDefault, result);
    EXPECT_EQ("\n\n\nEs ist kein TK560 Leser angeschlossen!", message());

    addUsbReader(0x05, 0x11);
    // V5.11 is above the required version, yet it gets the same mismatch text as V5.09: only V5.10
    // counts as the required firmware.
    std::tie(result, byDefault) = deviceChange(DBT_DEVNODES_CHANGED);
    EXPECT_EQ(byDefault, result);
    EXPECT_EQ("\nDer TK560-USB Leser hat die Firmwareversion V5.11.\nDie erforderliche Firmwareversion ist V5.10!\n",
              message());

    // A remove query starts no check. Two contexts are added for each check that found the reader,
    // and one for the removal check that found none.
    std::tie(result, byDefault) = deviceChange(DBT_DEVICEQUERYREMOVE);
    EXPECT_EQ(byDefault, result);
    EXPECT_EQ(contextsAtStart + 2 + 1 + 2, contextsOpened());  // arrival, removal, tree change
}

TEST_F(GaugeWindow, SystemMenuOpensTheAboutBox) {
    open();
    ASSERT_NO_FATAL_FAILURE(
        wintest::expectAboutItemAndIcon(hwnd_, IDM_GAUGE_ABOUTBOX, "&About Romgauge...", IDI_GAUGE));

    // The About box is modal: a helper thread reads it and closes it.
    std::atomic<bool> seen{false};
    std::string versionLine, caption;
    RECT box{}, expectedBox{}, okPlace{}, expectedOk{};
    // The About command opens a modal box, so SendMessageA returns only when it closes. This
    // thread polls up to 100 times, 50 ms apart, for a box of the standard dialog class "#32770".
    // It records the box's version line and geometry, then posts IDOK to close it.
    std::thread reader([&] {
        for (int i = 0; i < 100 && !seen; ++i) {
            if (HWND about = FindWindowA("#32770", "About Romgauge")) {
                caption = textOf(about);
                for (HWND child = GetWindow(about, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
                    if (textOf(child).rfind("Romgauge Version", 0) == 0) versionLine = textOf(child);
                GetClientRect(about, &box);
                // The About box's client area is 235 by 55 dialog units, with OK at (178, 7), 50
                // by 14.
                expectedBox = wintest::dialogUnitsToPixels(about, 0, 0, 235, 55);
                okPlace = wintest::placeInDialog(about, GetDlgItem(about, IDOK));
                expectedOk = wintest::dialogUnitsToPixels(about, 178, 7, 50, 14);
                seen = true;
                PostMessageA(about, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
                break;
            }
            Sleep(50);
        }
    });
    // Blocks until the helper thread's IDOK ends the modal box, so the join below never waits on
    // an open box.
    SendMessageA(hwnd_, WM_SYSCOMMAND, IDM_GAUGE_ABOUTBOX, 0);
    reader.join();
    ASSERT_TRUE(seen);
    EXPECT_EQ("Romgauge Version " ROMGAUGE_VERSION(TK_VERSION_TEXT), versionLine);
    EXPECT_EQ(expectedBox.right, box.right);
    EXPECT_EQ(expectedBox.bottom, box.bottom);
    EXPECT_EQ(expectedOk.left, okPlace.left);
    EXPECT_EQ(expectedOk.top, okPlace.top);
    // Closing the About box leaves the main window open.
    EXPECT_TRUE(IsWindow(hwnd_));
}

}  // namespace
