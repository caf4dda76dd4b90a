// The shared smart-card helpers: vendor requests and reply decoding, the reader list, context and
// card ownership.
#include <algorithm>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/sim/SimSmartCard.h"
#include "cardreader/CardConnection.h"
#include "cardreader/ReaderList.h"
#include "cardreader/VendorRequests.h"

using namespace cardreader;
using platform::sim::SimSmartCard;
using testing::ElementsAre;

namespace {

// Builds a 12-byte version reply with zeros in bytes 0–3 and 8–11, the driver major and minor in
// bytes 4–5 and the firmware major and minor in bytes 6–7.
std::string versionBytes(std::uint8_t dMajor, std::uint8_t dMinor, std::uint8_t fMajor, std::uint8_t fMinor) {
    return std::string{0, 0, 0, 0, char(dMajor), char(dMinor), char(fMajor), char(fMinor), 0, 0, 0, 0};
}

// The table shows two decodings: the driver version is decimal with a two-digit minor (0x0C, 0x63
// gives "V12.99"), and the firmware version is hexadecimal with a two-digit lowercase minor (0x05,
// 0x0A gives "V5.0a"; 0x12, 0x34 gives "V12.34").
TEST(VendorRequests, DecodeVersionsAndChipRevision) {
    struct Case {
        std::uint8_t bytes[4];
        const char* driver;
        const char* firmware;
    };
    const Case cases[] = {
        {{0x02, 0x03, 0x05, 0x10}, "V2.03", "V5.10"},
        {{0x0C, 0x63, 0x05, 0x0A}, "V12.99", "V5.0a"},
        {{0xFF, 0x00, 0x12, 0x34}, "V255.00", "V12.34"},
    };
    for (const Case& c : cases) {
        VersionReply reply;
        // Only bytes 4–7 carry the version, so the case bytes go to those offsets and the rest of
        // the reply stays as constructed.
        reply.bytes[4] = c.bytes[0], reply.bytes[5] = c.bytes[1], reply.bytes[6] = c.bytes[2], reply.bytes[7] = c.bytes[3];
        EXPECT_EQ(c.driver, driverVersionText(reply));
        EXPECT_EQ(c.firmware, firmwareVersionText(reply));
        EXPECT_TRUE(reply.hasFirmwareVersion());
    }
    // A reply with nothing written into it reports no firmware version, which is how an empty or
    // zeroed answer is told apart from a real one.
    EXPECT_FALSE(VersionReply{}.hasFirmwareVersion());

    ChipRevisionReply chip;
    // Only a first byte of 0x01 reads as revision C; both 0x02 and 0x00 fall back to revision A.
    for (auto [first, text] : {std::pair{0x01, "VTC9 Chip Rev C"}, {0x02, "VTC9 Chip Rev A"}, {0x00, "VTC9 Chip Rev A"}}) {
        chip.bytes[0] = std::uint8_t(first);
        EXPECT_STREQ(text, chipRevisionText(chip));
    }
}

// Each test gets a fresh simulator, so its call log and open-handle sets start empty.
class ReaderServiceTest : public testing::Test {
protected:
    SimSmartCard service;
};

TEST_F(ReaderServiceTest, RequestsCarryTheirCodesAndInputsAndZeroFillIsAChoice) {
    auto& reader = service.addReader("Kavrin TK560 USB 0");
    reader.replies[kVersionRequestCode] = {0, versionBytes(2, 3, 5, 0x10), std::nullopt};
    reader.replies[kChipRevisionRequestCode] = {0, std::string("\x01\x00\x00\x00\x00", 5), std::nullopt};
    ServiceContext context(service);
    ASSERT_EQ(0, context.establish(platform::kScardScopeSystem));
    CardConnection card(context, platform::kScardLeaveCard);
    // Vendor requests go over a direct connection with no protocol, so the reader answers without
    // a card inserted.
    ASSERT_EQ(0, card.connect("Kavrin TK560 USB 0", platform::kScardShareDirect, platform::kScardProtocolNone));

    VersionReply version;
    // ZeroFirst clears the reply before the call; `returned` then holds the 12 bytes the simulator
    // supplied.
    ASSERT_EQ(0, sendVersionRequest(service, card.handle(), version, ReplyBuffer::ZeroFirst));
    EXPECT_EQ(12u, version.returned);
    EXPECT_EQ("V2.03", driverVersionText(version));
    ChipRevisionReply chip;
    ASSERT_EQ(0, sendChipRevisionRequest(service, card.handle(), chip));
    EXPECT_TRUE(chip.revisionC());

    // A reply of 5 bytes: with zero fill the old bytes are gone, without they stay.
    reader.replies[kVersionRequestCode] = {0, std::string(5, '\0'), std::nullopt};
    // `kept` still holds the firmware bytes 0x05 0x10 from the first reply. AsItIs lets the 5-byte
    // answer overwrite only bytes 0–4, so bytes 6–7 survive and still decode as "V5.10".
    VersionReply kept = version;
    ASSERT_EQ(0, sendVersionRequest(service, card.handle(), kept, ReplyBuffer::AsItIs));
    EXPECT_EQ(5u, kept.returned);
    EXPECT_EQ("V5.10", firmwareVersionText(kept));
    // With ZeroFirst the old bytes are cleared before the 5 zero bytes land, so bytes 6–7 read
    // zero and no firmware version is reported.
    ASSERT_EQ(0, sendVersionRequest(service, card.handle(), version, ReplyBuffer::ZeroFirst));
    EXPECT_FALSE(version.hasFirmwareVersion());

    reader.replies[kVersionRequestCode].result = platform::kScardWRemovedCard;
    // The service's result code comes back unchanged from the request.
    EXPECT_EQ(platform::kScardWRemovedCard, sendVersionRequest(service, card.handle(), version, ReplyBuffer::ZeroFirst));

    // The first two log entries are the establish and connect calls. Each version request logs
    // code 0x312004 with no input and a 12-byte output. The chip request logs 0x3136B0 with input
    // 13 00 and a 5-byte output. The failed request is logged like the others.
    EXPECT_THAT(std::vector<std::string>(service.calls.begin() + 2, service.calls.end()),
                ElementsAre("SCardControl(0x312004,-,12)", "SCardControl(0x3136B0,13 00,5)",
                            "SCardControl(0x312004,-,12)", "SCardControl(0x312004,-,12)",
                            "SCardControl(0x312004,-,12)"));
}

// At scope end the objects are destroyed in reverse order. The connection that failed makes no
// disconnect call. The connected card is disconnected with its unpower disposition (2), and the
// context is released last.
TEST_F(ReaderServiceTest, ContextAndCardAreReleasedWithTheirDisposition) {
    service.addReader("R");
    {
        ServiceContext context(service);
        ASSERT_EQ(0, context.establish(platform::kScardScopeUser));
        CardConnection card(context, platform::kScardUnpowerCard);
        ASSERT_EQ(0, card.connect("R", platform::kScardShareShared, platform::kScardProtocolT0OrT1));
        CardConnection missing(context, platform::kScardUnpowerCard);
        EXPECT_EQ(platform::kScardEUnknownReader, missing.connect("Q", platform::kScardShareShared, 3));
        EXPECT_FALSE(missing.connected());
    }
    EXPECT_THAT(service.calls, ElementsAre("SCardEstablishContext(0)", "SCardConnectA(R,2,3)", "SCardConnectA(Q,2,3)",
                                           "SCardDisconnect(2)", "SCardReleaseContext"));
    // Nothing is left open, and no call used a handle that had already been released.
    EXPECT_TRUE(service.openContexts.empty());
    EXPECT_TRUE(service.openCards.empty());
    EXPECT_EQ(0, service.invalidHandleCalls);

    // A context that could not be established is not released, unless asked to.
    service.calls.clear();
    // From here on every establish call fails with no-service.
    service.establishResult = platform::kScardENoService;
    {
        ServiceContext context(service);
        EXPECT_EQ(platform::kScardENoService, context.establish(platform::kScardScopeSystem));
    }
    ServiceContext failed(service);
    failed.establish(platform::kScardScopeSystem);
    // An explicit cancel-and-release still sends both calls, even though the context was never
    // established.
    failed.cancelAndRelease();
    EXPECT_THAT(service.calls, ElementsAre("SCardEstablishContext(2)", "SCardEstablishContext(2)", "SCardCancel",
                                           "SCardReleaseContext"));
}

// A length query with a null buffer comes first, then the read with that length. Here the length
// is 35: 19 for "Kavrin TK560 USB 0" and its NUL, 15 for "Other Reader 1" and its NUL, and 1 for
// the closing NUL.
TEST_F(ReaderServiceTest, ListsNamesInOrderWithTheLengthQueryFirst) {
    service.addReader("Kavrin TK560 USB 0");
    service.addReader("Other Reader 1");
    ServiceContext context(service);
    context.establish(platform::kScardScopeSystem);
    const ReaderListing listing = listReaders(context);
    EXPECT_EQ(ReaderListing::Outcome::Listed, listing.outcome);
    EXPECT_THAT(listing.names, ElementsAre("Kavrin TK560 USB 0", "Other Reader 1"));
    EXPECT_FALSE(listing.damaged);
    EXPECT_THAT(service.calls, ElementsAre("SCardEstablishContext(2)", "SCardListReadersA(null)", "SCardListReadersA(35)"));
}

// Each failure reports the step that failed. An empty reader set fails at the length query with
// no-readers-available. A zero length is its own outcome with code 0, and a length too large to
// allocate yields NoMemory with code 0. No case returns any names.
TEST_F(ReaderServiceTest, FailedListingsTellWhichStepFailed) {
    using Outcome = ReaderListing::Outcome;
    struct Case {
        const char* what;
        void (*arrange)(SimSmartCard&);
        Outcome outcome;
        platform::ScardResult code;
    };
    const Case cases[] = {
        {"no readers", [](SimSmartCard&) {}, Outcome::LengthQueryFailed, platform::kScardENoReadersAvailable},
        {"query fails", [](SimSmartCard& s) { s.addReader("R"), s.lengthQueryResult = 0x1F; }, Outcome::LengthQueryFailed, 0x1F},
        {"length 0", [](SimSmartCard& s) { s.rawList = ""; }, Outcome::EmptyLength, 0},
        {"read fails", [](SimSmartCard& s) { s.addReader("R"), s.readResult = platform::kScardENoService; }, Outcome::ReadFailed,
         platform::kScardENoService},
        {"list too long to allocate", [](SimSmartCard& s) { s.rawList = std::string("R\0\0", 3), s.rawLength = 0xFFFFFFFFu; },
         Outcome::NoMemory, 0},
    };
    for (const Case& c : cases) {
        // A fresh simulator per case keeps one case's forced results from leaking into the next.
        SimSmartCard sim;
        c.arrange(sim);
        ServiceContext context(sim);
        context.establish(platform::kScardScopeSystem);
        const ReaderListing listing = listReaders(context);
        EXPECT_EQ(c.outcome, listing.outcome) << c.what;
        EXPECT_EQ(c.code, listing.code) << c.what;
        EXPECT_TRUE(listing.names.empty()) << c.what;
    }
}

TEST_F(ReaderServiceTest, ReadersArrivingWhileTheListIsReadMakeItStartAgain) {
    using Outcome = ReaderListing::Outcome;
    // arrivals: readers arriving after each length query; the last attempt's read still finds the list grown
    // when there are as many arrivals as attempts.
    for (const int arrivals : {1, kListingAttempts - 1, kListingAttempts}) {
        // Each arrival joins the list after a length query, so the following read finds more data
        // than was asked for and the listing starts over with a new query.
        SimSmartCard sim;
        sim.addReader("Kavrin TK560 USB 0");
        std::vector<std::string> expected{"Kavrin TK560 USB 0"};
        for (int i = 1; i <= arrivals; ++i) {
            sim.arrivals.push_back(platform::sim::SimReader{"Arrived " + std::to_string(i), {}, {}, {}, {}});
            // Names are compared only when the listing settles, and then every arrival has an
            // index below kListingAttempts and appears in the list.
            if (i < kListingAttempts) expected.push_back("Arrived " + std::to_string(i));
        }
        ServiceContext context(sim);
        context.establish(platform::kScardScopeSystem);
        const ReaderListing listing = listReaders(context);
        const bool settles = arrivals < kListingAttempts;
        EXPECT_EQ(settles ? Outcome::Listed : Outcome::ReadFailed, listing.outcome) << arrivals;
        EXPECT_EQ(settles ? platform::kScardSuccess : platform::kScardEInsufficientBuffer, listing.code) << arrivals;
        if (settles) EXPECT_EQ(expected, listing.names) << arrivals;
        const auto queries = std::count(sim.calls.begin(), sim.calls.end(), "SCardListReadersA(null)");
        // With 1 arrival there are 2 queries. When arrivals equal kListingAttempts, every attempt
        // is used up and the last read's insufficient-buffer code is returned.
        EXPECT_EQ(settles ? arrivals + 1 : kListingAttempts, queries) << arrivals;
    }
}

// Malformed lists still count as Listed. Names are read only within the shorter of the buffer and
// the reported length, a name cut off at the end is dropped, and any such irregularity sets
// `damaged`.
TEST_F(ReaderServiceTest, BadListsAreReadWithinTheirLength) {
    struct Case {
        const char* what;
        std::string list;
        std::optional<std::uint32_t> readLength;
        std::vector<std::string> names;
        bool damaged;
        int overlong;
    };
    // At 256 characters this name is one past the 255-character name that is kept, so it is
    // skipped and counted in `overlongNames` without marking the list damaged.
    const std::string longName(256, 'L');
    const Case cases[] = {
        {"only the closing NUL", std::string(1, '\0'), {}, {}, false, 0},
        {"final NUL missing", std::string("A\0B\0", 4), {}, {"A", "B"}, true, 0},
        {"last name cut off", std::string("A\0Kavrin", 8), {}, {"A"}, true, 0},
        {"claims more than the buffer", std::string("A\0\0", 3), 4000u, {"A"}, true, 0},
        {"reports less than written", std::string("A\0B\0\0", 5), 2u, {"A"}, true, 0},
        {"name of 256 characters", std::string("A\0", 2) + longName + '\0' + std::string(255, 'M') + '\0' + '\0', {},
         {"A", std::string(255, 'M')}, false, 1},
    };
    for (const Case& c : cases) {
        SimSmartCard sim;
        sim.rawList = c.list;
        // When set, this overrides the length the read reports, independent of the bytes actually
        // in the list.
        sim.rawReadLength = c.readLength;
        ServiceContext context(sim);
        context.establish(platform::kScardScopeSystem);
        const ReaderListing listing = listReaders(context);
        EXPECT_EQ(ReaderListing::Outcome::Listed, listing.outcome) << c.what;
        EXPECT_EQ(c.names, listing.names) << c.what;
        EXPECT_EQ(c.damaged, listing.damaged) << c.what;
        EXPECT_EQ(c.overlong, listing.overlongNames) << c.what;
    }
}

}  // namespace
