// The firmware check: firmware and chip lines, MatchedReaders, the result the run reads, the
// retries on the simulated clock and the service calls.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "FirmwareCheck.h"
#include "ReaderCheck.h"
#include "ReaderFixture.h"

namespace probe {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Closing finding whenever no reader gave a usable firmware or chip line; the cases below expect
// it after every failure path and after a firmware of 0.0.
constexpr const char* kNotRead = "    The firmware version could not be read!";

// The driver check has found reader record 0.
struct FirmwareFixture : testing::ReaderFixture {
    // Presets what the driver check leaves behind, so readers are named after record 0 without
    // running that check first.
    FirmwareFixture() {
        run().readerFound = true;
        run().readerIndex = 0;
    }
    // Builds a fresh env on every call, so a test can change session state or replies between two
    // checks and run again.
    bool check() {
        auto e = env();
        return checkFirmware(e, OsFamily::Nt5OrLater);
    }
};

struct FirmwareCheck : ::testing::Test, FirmwareFixture {};

// versionReply(2, 3, 5, 0x10) with chip byte 0x01 shows as firmware V5.10 and Rev C. The calls
// show one direct connect (the 3,0 arguments), a version request answered in 12 bytes and a chip
// request answered in 5, then disconnect, cancel and release, with no wait on the clock.
TEST_F(FirmwareCheck, ShowsFirmwareAndChipRevisionAndLeavesTheCard) {
    reader("Kavrin TK560 USB 0", testing::versionReply(2, 3, 5, 0x10), 0x01);
    EXPECT_TRUE(check());
    EXPECT_THAT(lines(), ElementsAre("Firmware Check:", "    The TK560 USB reader has the firmware V5.10.",
                                     "    The TK560 USB reader has the VTC9 Chip Rev C."));
    EXPECT_EQ("    Der TK560 USB Leser hat die VTC9 Chip Rev C.", session.state.message.messageGerman);
    EXPECT_THAT(session.state.matchedReaders, ElementsAre("Kavrin TK560 USB 0"));
    EXPECT_THAT(service().calls,
                ElementsAre("SCardEstablishContext(2)", "SCardListReadersA(null)", "SCardListReadersA(20)",
                            "SCardConnectA(Kavrin TK560 USB 0,3,0)", "SCardControl(0x312004,-,12)",
                            "SCardControl(0x3136B0,13 00,5)", "SCardDisconnect(0)", "SCardCancel",
                            "SCardReleaseContext"));
    EXPECT_EQ(0u, machine.clock.slept);

    // The second run needs a cleared protocol so lines() holds only its own lines; chip byte 2
    // turns into Rev A and every line switches to German.
    session.state.protocol.clear();
    session.state.language = Language::German;
    service().reader("Kavrin TK560 USB 0")->replies[cardreader::kChipRevisionRequestCode].bytes[0] = 2;
    EXPECT_TRUE(check());
    EXPECT_THAT(lines(), ElementsAre("Check der Firmware:", "    Der TK560 USB Leser hat die Firmwareversion V5.10.",
                                     "    Der TK560 USB Leser hat die VTC9 Chip Rev A."));
}

TEST_F(FirmwareCheck, LinesAndResultPerCase) {
    struct Case {
        const char* what;
        void (*arrange)(testing::ReaderFixture&);
        bool result;
        std::vector<std::string> findings;
        std::vector<std::string> matched;
    };
    // ReaderType 0 on record 0 drops the chip request, so those cases show firmware lines only. A
    // firmware of 0.0 neither yields a line nor enters matchedReaders, yet the result stays true;
    // kNotRead follows only when no chip line was shown either.
    const Case cases[] = {
        {"firmware 0.0, no chip request", [](auto& f) { f.d().records[0].ReaderType = 0, f.reader("Kavrin TK560 USB 0", testing::versionReply(2, 3, 0, 0)); },
         true, {kNotRead}, {}},
        {"firmware 0.0 with a chip line", [](auto& f) { f.reader("Kavrin TK560 USB 0", testing::versionReply(2, 3, 0, 0), 2); },
         true, {"    The TK560 USB reader has the VTC9 Chip Rev A."}, {}},
        {"two readers answer", [](auto& f) { f.d().records[0].ReaderType = 0, f.reader("Kavrin TK560 USB 0"),
                                                f.reader("Kavrin TK560 USB 1", testing::versionReply(2, 3, 0x12, 0x34)); },
         true, {"    The TK560 USB reader has the firmware V5.10.", "    The TK560 USB reader has the firmware V12.34."},
         {"Kavrin TK560 USB 0", "Kavrin TK560 USB 1"}},
        {"the second fails its request", [](auto& f) {
             // The first reader answers and the second's version request fails with 0x1F; the
             // error and kNotRead are added, but the result stays true and only the first reader
             // is matched.
             f.d().records[0].ReaderType = 0, f.reader("Kavrin TK560 USB 0");
             f.reader("Kavrin TK560 USB 1").replies[cardreader::kVersionRequestCode].result = 0x1F; },
         true, {"    The TK560 USB reader has the firmware V5.10.", "    The function SCardControl returns error 0x1F.", kNotRead},
         {"Kavrin TK560 USB 0"}},
        {"version fails, chip answers", [](auto& f) {
             // A removed-card error on the version request makes the result false, while the chip
             // request still answers and its line follows the error.
             f.reader("Kavrin TK560 USB 0", testing::versionReply(2, 3, 5, 0x0A), 1).replies[cardreader::kVersionRequestCode].result =
                 platform::kScardWRemovedCard; },
         false, {"    The function SCardControl returns error 0x80100069.", "    The TK560 USB reader has the VTC9 Chip Rev C."}, {}},
        {"no name matches", [](auto& f) { f.reader("Other Reader 0"); },
         false, {"    The function SCardConnect (SHARED) returns error 0x0.", kNotRead}, {}},
        {"context fails", [](auto& f) { f.service().establishResult = 0x57; },
         false, {"    Function SCardEstablishContext returns 0x57 error code.",
                 "    The function SCardConnect (SHARED) returns error 0x57.", kNotRead}, {}},
        {"listing fails", [](auto& f) { f.service().addReader("R"), f.service().lengthQueryResult = 0x6BA; },
         false, {"    Function SCardListReaders returns 0x6BA error code.",
                 "    The function SCardConnect (SHARED) returns error 0x6BA.", kNotRead}, {}},
        {"a short reply reads as zeros", [](auto& f) { f.d().records[0].ReaderType = 0, f.reader("Kavrin TK560 USB 0", std::string("\1\2\3\4\2\3", 6)); },
         true, {kNotRead}, {}},
    };
    // Each case gets a fresh fixture. The last check holds on every path, failing ones included:
    // no context or card handle is left open.
    for (const Case& c : cases) {
        FirmwareFixture f;
        c.arrange(f);
        EXPECT_EQ(c.result, f.check()) << c.what;
        EXPECT_EQ(c.findings, f.findings()) << c.what;
        EXPECT_EQ(c.matched, f.session.state.matchedReaders) << c.what;
        EXPECT_TRUE(f.service().openContexts.empty() && f.service().openCards.empty()) << c.what;
    }
}

// Direct connects (mode 3) keep answering with a sharing violation, and the shared fallback (mode
// 2) fails with 0x80100066, the code that gets reported. Twenty waits of 200 add up to 4000 on the
// simulated clock across 40 connect calls, so nothing really sleeps; the cancel still comes just
// before the context is released.
TEST_F(FirmwareCheck, RetriesTwentyTimesOnTheClockThenReportsTheSharedConnect) {
    auto& r = reader("Kavrin TK560 USB 0");
    r.connectResults = {{3, platform::kScardESharingViolation}, {2, static_cast<platform::ScardResult>(0x80100066u)}};
    EXPECT_FALSE(check());
    EXPECT_THAT(findings(), ElementsAre("    The function SCardConnect (SHARED) returns error 0x80100066.", kNotRead));
    EXPECT_EQ(20u * 200u, machine.clock.slept);
    EXPECT_EQ(40, std::count_if(service().calls.begin(), service().calls.end(),
                                [](const std::string& c) { return c.rfind("SCardConnectA", 0) == 0; }));
    EXPECT_EQ("SCardCancel", service().calls[service().calls.size() - 2]);

    // A reader that comes free on the fourth attempt costs three waits.
    FirmwareFixture later;
    auto& busy = later.reader("Kavrin TK560 USB 0", testing::versionReply(2, 3, 5, 0x10), 1);
    // Six busy answers are used up by three attempts at two connects each, matching the 40-for-20
    // count above, so only 3 × 200 = 600 is waited.
    busy.nextConnectResults.assign(6, platform::kScardESharingViolation);
    EXPECT_TRUE(later.check());
    EXPECT_EQ(3u * 200u, later.machine.clock.slept);
    EXPECT_EQ("    The TK560 USB reader has the firmware V5.10.", later.findings().at(0));
}

TEST_F(FirmwareCheck, NamesTheRecordsTheDriverCheckLeft) {
    // A secondary reader is named after the first secondary record, a primary one after readerIndex;
    // with readerIndex -1 the matching pattern's record stands in.
    addSecondary();
    // With readerIndex 0, the TK560 Serial device is reported under record 0's TK560 USB name, and
    // each reader is followed by a chip line.
    reader("Kavrin TK160 Serial 0", testing::versionReply(3, 1, 5, 0x10), 1);
    reader("Kavrin TK560 Serial 0", testing::versionReply(2, 3, 5, 0x11), 1);
    EXPECT_TRUE(check());
    EXPECT_THAT(findings(), ElementsAre("    The TK160 reader has the firmware V5.10.", "    The TK560 USB reader has the VTC9 Chip Rev C.",
                                        "    The TK560 USB reader has the firmware V5.11.",
                                        "    The TK560 USB reader has the VTC9 Chip Rev C."));

    session.state.protocol.clear();
    // With readerIndex -1, the TK560 Serial device takes its own name and no chip line follows the
    // TK160 reader.
    run().readerIndex = -1;
    EXPECT_TRUE(check());
    EXPECT_THAT(findings(), ElementsAre("    The TK160 reader has the firmware V5.10.", "    The TK560 Serial reader has the firmware V5.11.",
                                        "    The TK560 Serial reader has the VTC9 Chip Rev C."));
}

TEST_F(FirmwareCheck, ARequestThatFailsAfterTheDriverCheckEndsWithCouldNotBeRead) {
    auto& r = reader("Kavrin TK560 USB 0");
    // The good reply is queued once for the driver check's request; the default reply then fails
    // with 0x1F, so only the firmware check sees the failure.
    r.nextReplies[cardreader::kVersionRequestCode].push_back(r.replies[cardreader::kVersionRequestCode]);
    r.replies[cardreader::kVersionRequestCode].result = 0x1F;
    auto e = env();
    checkReaderAndDriver(e, OsFamily::Nt5OrLater);
    ASSERT_TRUE(run().readerFound);
    EXPECT_FALSE(check());
    // lines() keeps both checks' headers in order, since the protocol is not cleared between them.
    EXPECT_THAT(lines(), ElementsAre("Driver check:", "    The TK560 USB driver V2.03 is started.", "Firmware Check:",
                                     "    The function SCardControl returns error 0x1F.", kNotRead));
    EXPECT_TRUE(service().openContexts.empty());
}

TEST_F(FirmwareCheck, KeepsTenReadersAndSaysSo) {
    // ReaderType 0 drops the chip requests, so each of the twelve readers gives at most one
    // firmware line.
    d().records[0].ReaderType = 0;
    for (int i = 0; i < 12; ++i) reader("Kavrin TK560 USB " + std::to_string(i));
    EXPECT_TRUE(check());
    ASSERT_EQ(10u, session.state.matchedReaders.size());
    EXPECT_EQ("Kavrin TK560 USB 9", session.state.matchedReaders.back());
    const auto found = findings();
    // 13 findings, the last being the notice; matchedReaders stops at the tenth name in listing
    // order.
    EXPECT_EQ(13u, found.size());
    EXPECT_EQ("    More than 10 readers answered; only the first 10 take part in the following tests.", found.back());
}

}  // namespace
}  // namespace probe
