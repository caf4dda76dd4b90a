// The firmware check tool's check: reader detection, the Windows 98/ME registry walk and the
// firmware comparison, on the simulated resource manager.
#include <algorithm>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "GaugeFixture.h"

using namespace gauge;
using namespace gauge::fixture;
using platform::ScardResult;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace {

constexpr ScardResult kSharingViolation = platform::kScardESharingViolation;
constexpr ScardResult kUnknownReader = platform::kScardEUnknownReader;
// Failure code given below to version requests that are meant to fail.
constexpr ScardResult kNotTransacted = static_cast<ScardResult>(0x80100016u);

// The "no reader" texts begin with three line breaks and the "could not be read" texts with one;
// the cases compare whole strings, breaks included.
const std::string kNoReaderEnglish = "\n\n\nNo TK560 reader found!";
const std::string kNoReaderGerman = "\n\n\nEs ist kein TK560 Leser angeschlossen!";
const std::string kUnreadableEnglish = "\nThe firmware version could not be read!";
const std::string kUnreadableGerman = "\nDie Firmwareversion konnte nicht gelesen werden!";
// Text for a reader whose firmware is exactly V5.10; reused below as the expected English message.
const std::string kUsbRequired = "\nThe TK560-USB reader has the required firmware V5.10.\n";
const std::string kSerialRequired = "\nThe TK560-Serial reader has the required firmware V5.10.\n";

// Only major 0x05 with minor 0x10 passes. Both bytes print as hex: 0x15 gives "15" and 0x0A gives
// "0a", while minor 0x09 gives "09", so the minor always has two digits and the major has no
// leading zero.
TEST(GaugeFirmware, OnlyTheExactRequiredVersionPasses) {
    struct Case {
        std::uint8_t major, minor;
        const char* english;
        const char* german;
    };
    const Case cases[] = {
        {0x05, 0x10, "\nThe TK560-USB reader has the required firmware V5.10.\n",
         "\nDer TK560-USB Leser hat die erforderliche Firmwareversion V5.10.\n"},
        {0x05, 0x11, "\nThe TK560-USB reader has the firmware V5.11.\nThe required firmware is V5.10!\n",
         "\nDer TK560-USB Leser hat die Firmwareversion V5.11.\nDie erforderliche Firmwareversion ist V5.10!\n"},
        {0x05, 0x09, "\nThe TK560-USB reader has the firmware V5.09.\nThe required firmware is V5.10!\n",
         "\nDer TK560-USB Leser hat die Firmwareversion V5.09.\nDie erforderliche Firmwareversion ist V5.10!\n"},
        {0x15, 0x10, "\nThe TK560-USB reader has the firmware V15.10.\nThe required firmware is V5.10!\n",
         "\nDer TK560-USB Leser hat die Firmwareversion V15.10.\nDie erforderliche Firmwareversion ist V5.10!\n"},
        {0x05, 0x0A, "\nThe TK560-USB reader has the firmware V5.0a.\nThe required firmware is V5.10!\n",
         "\nDer TK560-USB Leser hat die Firmwareversion V5.0a.\nDie erforderliche Firmwareversion ist V5.10!\n"},
    };
    for (const Case& c : cases) {
        GaugeFixture f;
        f.addReader(kUsb + " 0", c.major, c.minor);
        f.run();
        EXPECT_EQ(c.english, f.state.text.messageEnglish) << int(c.major) << "." << int(c.minor);
        EXPECT_EQ(c.german, f.state.text.messageGerman) << int(c.major) << "." << int(c.minor);
    }
}

// One whole check, call by call: user-scope contexts, a shared connect without requests while
// detecting, then one direct connect per table name of a kind seen, each followed by a cancel.
TEST(GaugeCheck, UsbAndSerialReaderCallByCallWithTheUsbTextFirst) {
    GaugeFixture f;
    f.addReader(kSerial + " 0", 0x05, 0x09);  // listed first: the texts still follow the table
    f.addReader(kUsb + " 0");
    f.run();

    // Each name plus " 0" and its terminator takes size + 3 characters, and one more terminator
    // ends the list.
    const std::string listLength = std::to_string(kSerial.size() + 3 + kUsb.size() + 3 + 1);
    // Detection uses a user-scope context (0) and shared connects (2,3), each ended with
    // disconnect 2. The firmware step opens a second context and connects directly (3,0) to the
    // USB, Serial and TK160 table names in that order; the absent TK160 name gets only a cancel.
    EXPECT_THAT(f.machine.smartCard.calls,
                ElementsAre("SCardEstablishContext(0)", "SCardListReadersA(null)", "SCardListReadersA(" + listLength + ")",
                            "SCardConnectA(" + kSerial + " 0,2,3)", "SCardDisconnect(2)",
                            "SCardConnectA(" + kUsb + " 0,2,3)", "SCardDisconnect(2)", "SCardCancel",
                            "SCardReleaseContext",
                            "SCardEstablishContext(0)",
                            "SCardConnectA(" + kUsb + " 0,3,0)", "SCardControl(0x312004,-,12)", "SCardDisconnect(0)",
                            "SCardCancel",
                            "SCardConnectA(" + kSerial + " 0,3,0)", "SCardControl(0x312004,-,12)", "SCardDisconnect(0)",
                            "SCardCancel",
                            "SCardConnectA(" + kTk160 + " 0,3,0)", "SCardCancel",
                            "SCardReleaseContext"));
    EXPECT_EQ(kUsbRequired + "\nThe TK560-Serial reader has the firmware V5.09.\nThe required firmware is V5.10!\n",
              f.state.text.messageEnglish);
    EXPECT_EQ("\nDer TK560-USB Leser hat die erforderliche Firmwareversion V5.10.\n"
              "\nDer TK560-Serial Leser hat die Firmwareversion V5.09.\nDie erforderliche Firmwareversion ist V5.10!\n",
              f.state.text.messageGerman);
    EXPECT_TRUE(f.state.usbReaderSeen);
    EXPECT_TRUE(f.state.serialReaderSeen);
    // No call may use a closed or unset handle, and every context and card ends released.
    EXPECT_EQ(0, f.machine.smartCard.invalidHandleCalls);
    EXPECT_THAT(f.machine.smartCard.openContexts, IsEmpty());
    EXPECT_THAT(f.machine.smartCard.openCards, IsEmpty());
}

// Which listed readers count, and which are then asked for their firmware.
TEST(GaugeCheck, DetectionDecidesWhichReadersAreAsked) {
    struct Listed {
        std::string name;
        // Result of the shared connect during detection; success unless a case says otherwise.
        ScardResult sharedConnect = platform::kScardSuccess;
    };
    struct Case {
        const char* what;
        std::vector<Listed> listed;
        std::vector<std::string> asked;  // connected directly
        std::string english;
    };
    // Only the " 0" name of each kind is asked, so a lone " 1" reader is detected but its direct
    // connect fails and reads as no reader. Names must match in letter case. A TK160 serial reader
    // makes both serial table names be asked. An unknown-reader answer at the shared connect drops
    // the entry, while a sharing violation still counts it.
    const Case cases[] = {
        {"second USB reader never asked", {{kUsb + " 0"}, {kUsb + " 1"}}, {kUsb + " 0"}, kUsbRequired},
        {"only the second USB reader: its first is not there", {{kUsb + " 1"}}, {kUsb + " 0"}, kNoReaderEnglish},
        {"letter case differs", {{"Kavrin Inc. TKX60 USB Smart Card Reader 0"}, {"kavrin inc. tk160 serial smart card reader 0"}},
         {}, kNoReaderEnglish},
        {"foreign reader beside", {{"Other Vendor Reader 0"}, {kUsb + " 0"}}, {kUsb + " 0"}, kUsbRequired},
        {"serial kind asks both serial names", {{kTk160 + " 0"}}, {kSerial + " 0", kTk160 + " 0"}, kSerialRequired},
        {"stale list entry", {{kUsb + " 0", kUnknownReader}}, {}, kNoReaderEnglish},
        {"there but busy still counts", {{kUsb + " 0", kSharingViolation}}, {kUsb + " 0"}, kUsbRequired},
    };
    for (const Case& c : cases) {
        GaugeFixture f;
        for (const Listed& listed : c.listed) f.addReader(listed.name).connectResults[2] = listed.sharedConnect;
        f.run();
        EXPECT_THAT(f.directConnects(), ElementsAreArray(c.asked)) << c.what;
        EXPECT_EQ(c.english, f.state.text.messageEnglish) << c.what;
        // The firmware step opens its second context only when some reader is to be asked.
        EXPECT_EQ(c.asked.empty() ? 1 : 2, f.contextsEstablished()) << c.what;
    }
}

// When nothing was read: "no reader" only when every reader tried was unknown to the resource
// manager, otherwise "could not be read".
TEST(GaugeCheck, NothingReadGivesNoReaderOrUnreadable) {
    struct Case {
        const char* what;
        ScardResult usbDirect, usbRequest;     // kUnknownReader for usbDirect: gone since detection
        bool serial;                           // a TKx60 serial reader whose request fails
        const std::string& english;
        const std::string& german;
    };
    // Only an unknown-reader direct connect gives "no reader"; a busy reader or a failing request
    // gives "could not be read". A failing serial reader beside a vanished USB one still gives
    // "could not be read", even though the TK160 name is absent too.
    const Case cases[] = {
        {"reader gone since detection", kUnknownReader, 0, false, kNoReaderEnglish, kNoReaderGerman},
        {"reader there but not connectable", kSharingViolation, 0, false, kUnreadableEnglish, kUnreadableGerman},
        {"request fails", 0, kNotTransacted, false, kUnreadableEnglish, kUnreadableGerman},
        // The absent TK160 name is tried last; the TKx60 reader that did not answer still counts.
        {"serial reader fails, other serial name absent", kUnknownReader, 0, true, kUnreadableEnglish,
         kUnreadableGerman},
    };
    for (const Case& c : cases) {
        GaugeFixture f;
        auto& usb = f.addReader(kUsb + " 0");
        usb.connectResults[3] = c.usbDirect;
        usb.replies[cardreader::kVersionRequestCode].result = c.usbRequest;
        if (c.serial) f.addReader(kSerial + " 0").replies[cardreader::kVersionRequestCode].result = kNotTransacted;
        f.run();
        EXPECT_EQ(c.english, f.state.text.messageEnglish) << c.what;
        EXPECT_EQ(c.german, f.state.text.messageGerman) << c.what;
    }

    // A reader that answers keeps its text; the one that fails adds nothing.
    GaugeFixture f;
    // The USB reader's request fails and the serial reader answers, so the message holds only the
    // serial reader's text.
    f.addReader(kUsb + " 0").replies[cardreader::kVersionRequestCode].result = kNotTransacted;
    f.addReader(kSerial + " 0");
    f.run();
    EXPECT_EQ(kSerialRequired, f.state.text.messageEnglish);
}

// A short reply leaves the rest of the buffer as it was: never another reader's version.
TEST(GaugeCheck, ShortReplyDoesNotShowTheEarlierReadersVersion) {
    GaugeFixture f;
    f.addReader(kUsb + " 0", 0x05, 0x11);
    // Six zero bytes are fewer than the 12 asked for; the version reads as V0.00, not the V5.11 of
    // the reader before.
    f.addReader(kSerial + " 0").replies[cardreader::kVersionRequestCode].bytes = std::string(6, '\0');
    f.run();
    EXPECT_EQ("\nThe TK560-USB reader has the firmware V5.11.\nThe required firmware is V5.10!\n"
              "\nThe TK560-Serial reader has the firmware V0.00.\nThe required firmware is V5.10!\n",
              f.state.text.messageEnglish);
}

TEST(GaugeCheck, ServiceFailuresBecomeTheirTexts) {
    // Where the simulated service fails: the context, the length query, the list read, an empty
    // list returned with success, or a list length of 0x7FFFFFFF.
    enum Where { Context, LengthQuery, Read, EmptyList, HugeList };
    struct Case {
        Where where;
        ScardResult code;
        std::string english;
        std::string german;
    };
    // "No readers available" gives the "no reader" text at every step. An empty list is reported
    // as error 0x0, and the huge length gives the same "Insufficient resources!" in both
    // languages.
    const Case cases[] = {
        {Context, platform::kScardENoReadersAvailable, kNoReaderEnglish, kNoReaderGerman},
        {Context, platform::kScardENoService, "\n\n\nThe Smart card resource manager is not running.",
         "\n\n\nDer Smart Card Resource Manager ist nicht gestartet."},
        {Context, static_cast<ScardResult>(0x80100004u), "\n\nFunction SCardEstablishContext returns 0x80100004 error code.",
         "\n\nDie Funktion SCardEstablishContext gab Fehler 0x80100004 zurück."},
        {LengthQuery, platform::kScardENoReadersAvailable, kNoReaderEnglish, kNoReaderGerman},
        {LengthQuery, static_cast<ScardResult>(0x8010001Eu), "\n\nFunction SCardListReaders returns 0x8010001E error code.",
         "\n\nDie Funktion SCardListReaders gab Fehler 0x8010001E zurück."},
        {Read, platform::kScardENoReadersAvailable, kNoReaderEnglish, kNoReaderGerman},
        {Read, platform::kScardEInsufficientBuffer, "\n\nFunction SCardListReaders returns 0x80100008 error code.",
         "\n\nDie Funktion SCardListReaders gab Fehler 0x80100008 zurück."},
        {EmptyList, 0, "\n\nFunction SCardListReaders returns 0x0 error code.",
         "\n\nDie Funktion SCardListReaders gab Fehler 0x0 zurück."},
        {HugeList, 0, "Insufficient resources!", "Insufficient resources!"},
    };
    for (const Case& c : cases) {
        GaugeFixture f;
        f.addReader(kUsb + " 0");
        auto& service = f.machine.smartCard;
        switch (c.where) {
            case Context: service.establishResult = c.code; break;
            case LengthQuery: service.lengthQueryResult = c.code; break;
            case Read: service.readResult = c.code; break;
            case EmptyList: service.rawList = std::string(); break;
            case HugeList: service.rawList = std::string(2, '\0'), service.rawLength = 0x7FFFFFFFu; break;
        }
        f.run();
        const std::string label = std::to_string(c.where) + " " + c.english;
        EXPECT_EQ(c.english, f.state.text.messageEnglish) << label;
        EXPECT_EQ(c.german, f.state.text.messageGerman) << label;
        EXPECT_EQ(1, f.contextsEstablished()) << label;
        // A failed listing releases its context without cancelling it, and connects to nothing.
        const auto& calls = service.calls;
        // A failed context leaves nothing to release; every other failure releases its one context
        // exactly once.
        EXPECT_EQ(c.where == Context ? 0 : 1, std::count(calls.begin(), calls.end(), "SCardReleaseContext")) << label;
        EXPECT_EQ(0, std::count(calls.begin(), calls.end(), "SCardCancel")) << label;
        EXPECT_THAT(service.openContexts, IsEmpty()) << label;
    }
}

// A resource manager that stops answering between detection and the firmware step.
class SecondContextFails : public platform::sim::SimSmartCard {
public:
    // code_ is what the second establishContext returns instead of a context.
    explicit SecondContextFails(ScardResult code) : code_(code) {}
    ScardResult establishContext(std::uint32_t scope, platform::ScardContext& context) override {
        // established_ counts every call, so only the second one fails: the firmware step's, after
        // detection. That failure is still logged in calls; all other calls go through to the
        // simulated service.
        if (++established_ == 2) {
            calls.push_back("SCardEstablishContext(" + std::to_string(scope) + ")");
            return code_;
        }
        return SimSmartCard::establishContext(scope, context);
    }

private:
    ScardResult code_;
    int established_ = 0;
};

TEST(GaugeCheck, FirmwareStepContextFailureBecomesItsText) {
    const std::pair<ScardResult, std::string> cases[] = {
        {platform::kScardENoService, "\n\n\nThe Smart card resource manager is not running."},
        {platform::kScardENoReadersAvailable, kNoReaderEnglish},
        {static_cast<ScardResult>(0x8010001Eu), "\n\nFunction SCardEstablishContext returns 0x8010001E error code."},
    };
    for (const auto& [code, english] : cases) {
        GaugeFixture f;
        SecondContextFails service(code);
        // Reply with result 0 and firmware V5.10, so only the failing context keeps the reader
        // from being read.
        service.addReader(kUsb + " 0").replies[cardreader::kVersionRequestCode] = {0, versionReply(5, 0x10), {}};
        GaugeState& state = f.state;
        // Runs the check directly because the fixture's run uses machine.smartCard, not this
        // service.
        runGaugeCheck(GaugePorts{service, f.machine.registry, f.machine.system}, state);
        EXPECT_EQ(english, state.text.messageEnglish);
        EXPECT_EQ(2, std::count_if(service.calls.begin(), service.calls.end(),
                                   [](const std::string& call) { return call.rfind("SCardEstablish", 0) == 0; }));
        // Both establish calls are logged, and no call uses the handle of the context that failed.
        EXPECT_EQ(0, service.invalidHandleCalls);
    }
}

// Windows 98 and ME also look into the Plug-and-Play enumeration; other systems never do.
TEST(GaugeRegistry, PlugAndPlayFindingsOnWindows98AndMe) {
    // The fields follow the Windows numbering: 4.10 is 98, 4.90 is ME, 4.0 with fourth field 1 is
    // 95 and with 2 is NT 4, and 5.1 is XP. Only 98 and ME read the registry.
    const platform::OsVersion win98{4, 10, 2222, 1, " A "}, winMe{4, 90, 3000, 1, ""}, win95{4, 0, 950, 1, ""},
        nt4{4, 0, 1381, 2, "Service Pack 6"}, xp{5, 1, 2600, 2, "Service Pack 3"};
    const std::string usbKey = "usb\\vid_2f1a&pid_c560\\5&2a7e", serialKey = "SERENUM\\KVRC560\\1&3";
    const std::string usbReport =
        "\nThe TK560-USB reader is connected but not available for use with the Smart card resource manager."
        "\nPlease reboot the PC!!!";
    struct Case {
        const char* what;
        platform::OsVersion version;
        bool versionFails;
        bool usbListed;  // the resource manager shows a USB reader with firmware V5.10
        ScardResult context;
        std::vector<std::string> hardwareKeys;  // "" for a device without a HardWareKey
        std::string english;
    };
    // The PCI key is skipped, and a stopped resource manager still lets the registry report. A
    // reader that works in the resource manager keeps its normal text even when the registry lists
    // it too. On 98, a listed reader with no registry mark is not asked, and a device without
    // HardWareKey ends the walk, so the USB key after it is never seen. A failing version query
    // skips the registry.
    const Case cases[] = {
        {"98, USB only in the registry", win98, false, false, 0, {"PCI\\VEN_8086", usbKey}, usbReport},
        {"ME, both kinds only in the registry", winMe, false, false, 0, {serialKey, usbKey},
         "\nThe TK560-Serial and TK560-USB readers are connected but not available for use with the Smart card "
         "resource manager.\nPlease reboot the PC!!!"},
        {"98, serial only in the registry", win98, false, false, 0, {serialKey},
         "\nThe TK560-Serial reader is connected but not available for use with the Smart card resource "
         "manager.\nPlease reboot the PC!!!"},
        {"98, service not running", win98, false, false, platform::kScardENoService, {usbKey}, usbReport},
        {"98, working reader also in the registry", win98, false, true, 0, {usbKey}, kUsbRequired},
        {"98, the registry marks decide the firmware step", win98, false, true, 0, {}, kNoReaderEnglish},
        {"98, the walk ends at a device without a key", win98, false, false, 0, {"", usbKey}, kNoReaderEnglish},
        {"95 never reads the registry", win95, false, false, 0, {usbKey}, kNoReaderEnglish},
        {"NT 4 never reads the registry", nt4, false, false, 0, {usbKey}, kNoReaderEnglish},
        {"XP never reads the registry", xp, false, false, 0, {usbKey}, kNoReaderEnglish},
        {"no version, no registry", win98, true, false, 0, {usbKey}, kNoReaderEnglish},
    };
    for (const Case& c : cases) {
        GaugeFixture f;
        f.machine.system.version = c.version;
        f.machine.system.versionQueryFails = c.versionFails;
        f.machine.smartCard.establishResult = c.context;
        if (c.usbListed) f.addReader(kUsb + " 0");
        // Each device is a subkey C29A1000, C29A1001 and so on under Config Manager\Enum in the
        // DynData root; its HardWareKey string is set only when the case gives one.
        const std::string enumKey = "Config Manager\\Enum";
        f.machine.registry.addKey(platform::RegRoot::DynData, enumKey);
        for (std::size_t i = 0; i < c.hardwareKeys.size(); ++i) {
            const std::string device = enumKey + "\\C29A" + std::to_string(1000 + i);
            f.machine.registry.addKey(platform::RegRoot::DynData, device);
            if (!c.hardwareKeys[i].empty())
                f.machine.registry.setString(platform::RegRoot::DynData, device, "HardWareKey", c.hardwareKeys[i]);
        }
        f.run();
        EXPECT_EQ(c.english, f.state.text.messageEnglish) << c.what;
        // A report leaves no reader to ask.
        if (c.english != kUsbRequired) {
            EXPECT_THAT(f.directConnects(), IsEmpty()) << c.what;
        }
        if (c.english == usbReport) {
            EXPECT_EQ("\nDer TK560-USB Leser ist angeschlossen, aber wurde nicht vom Smart Card Resource Manager "
                      "erkannt.\nBitte rebooten Sie den PC!!!",
                      f.state.text.messageGerman)
                << c.what;
            // A registry report sets neither seen flag.
            EXPECT_FALSE(f.state.usbReaderSeen || f.state.serialReaderSeen) << c.what;
        }
    }
}

}  // namespace
