/*
 * Tests how a caller's parameter block is read and normalised, and the small helpers behind the
 * prompt: host texts, modes, key and outcome effects, window-station choice, bounded tops and a
 * tick-count deadline. HostBlock builds the block as raw bytes at the struct's own offsets,
 * followed by filler, so each test controls exactly which bytes the Size field lets through.
 * loaded() resets a block, loads the host bytes into it and normalises the result. The refusal
 * tests check that a failed load still leaves the block reset.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <map>
#include <vector>

#include "pinview/PinviewParams.h"
#include "pinview/PinviewEffects.h"
#include "pinview/PinviewUtil.h"

namespace pinview {
namespace {

constexpr std::size_t kBlockSize = sizeof(TDlgParamsBlock);  // 76 with 32-bit pointers, 128 with 64-bit ones
// Offsets are taken from the struct itself, so the tests place values correctly on either pointer
// width.
constexpr std::size_t kFlags = offsetof(TDlgParamsBlock, Flags), kText1 = offsetof(TDlgParamsBlock, Texts),
                      kExtraWidth = offsetof(TDlgParamsBlock, ExtraWidth),
                      kPromptTop = offsetof(TDlgParamsBlock, PromptTop), kMarkTop = offsetof(TDlgParamsBlock, MarkTop),
                      kStatusTop = offsetof(TDlgParamsBlock, StatusTop), kReserved = offsetof(TDlgParamsBlock, Reserved);

// A caller's block as the host lays it out: the block's bytes, zero unless set, then filler that
// must never be read.
struct HostBlock {
    // Only the first kBlockSize bytes are zeroed by the constructor; the 124 trailing bytes keep a
    // non-zero filler, so a copy that runs past the block would change the results.
    std::vector<unsigned char> bytes = std::vector<unsigned char>(kBlockSize + 124, 0xEE);
    HostBlock(std::int32_t size) {
        std::fill(bytes.begin(), bytes.begin() + kBlockSize, 0);
        // Size sits at offset 0 as a 32-bit value, so a negative size is stored as its bit
        // pattern, for example -1 as 0xFFFFFFFF.
        put(0, static_cast<std::uint32_t>(size));
    }
    HostBlock& put(std::size_t offset, std::uint32_t value) {
        std::memcpy(bytes.data() + offset, &value, 4);
        return *this;
    }
    HostBlock& putText(std::size_t offset, const char* text) {
        // Copies the pointer value, sizeof(void*) bytes, not the characters, just as a C caller's
        // block holds the address of its string.
        std::memcpy(bytes.data() + offset, &text, sizeof text);
        return *this;
    }
    const unsigned char* data() const { return bytes.data(); }
};

// A load refused here fails the test, because only accepted blocks reach normalisation.
TPromptGeometry loaded(const HostBlock& block) {
    TDlgParamsBlock current = ResetParams();
    EXPECT_TRUE(LoadParams(block.data(), current));
    return NormaliseParams(current);
}

void expectGeometry(const TPromptGeometry& g, std::uint32_t w, std::uint32_t t1, std::uint32_t t2, std::uint32_t t3) {
    EXPECT_EQ(w, g.Width);
    EXPECT_EQ(t1, g.PromptTop);
    EXPECT_EQ(t2, g.MarkTop);
    EXPECT_EQ(t3, g.StatusTop);
}

// A null block and a block whose Size is 0 both end in the defaults: width 135 and tops 25, 50 and
// 100.
TEST(PinviewParams, NullBlockAndSizeZeroGiveTheDefaults) {
    TDlgParamsBlock current = ResetParams();
    current.Flags = 1;
    current.ExtraWidth = 300;
    ASSERT_TRUE(LoadParams(nullptr, current));
    EXPECT_EQ(static_cast<std::int32_t>(kBlockSize), current.Size);
    EXPECT_EQ(0u, current.Flags);  // reset before anything is copied
    expectGeometry(NormaliseParams(current), 135, 25, 50, 100);

    // With Size 0, the ExtraWidth and PromptTop values written into the block are never copied.
    expectGeometry(loaded(HostBlock(0).put(kExtraWidth, 200).put(kPromptTop, 30)), 135, 25, 50, 100);
}

TEST(PinviewParams, SizeLimitsWhatIsCopied) {
    static const char text[] = "host";
    HostBlock eight(8);
    // A Size of 8 covers Size and Flags, so Flags arrives while Texts[0] and ExtraWidth keep their
    // reset values and the width stays 135.
    eight.put(kFlags, 1).putText(kText1, text).put(kExtraWidth, 465);
    TDlgParamsBlock current = ResetParams();
    ASSERT_TRUE(LoadParams(eight.data(), current));
    EXPECT_EQ(8, current.Size);
    EXPECT_EQ(1u, current.Flags);
    EXPECT_EQ(nullptr, current.Texts[0]);
    EXPECT_EQ(135u, NormaliseParams(current).Width);

    // More claimed than the block holds: the block copied, the filler beyond never reaches it.
    HostBlock large(static_cast<std::int32_t>(kBlockSize + 124));
    large.putText(kText1, text).put(kExtraWidth, 465).put(kReserved, 7);
    ASSERT_TRUE(LoadParams(large.data(), current));
    // The width is 135 plus ExtraWidth, capped at 600; here 135 + 465 = 600.
    EXPECT_EQ(600u, NormaliseParams(current).Width);
    EXPECT_EQ(7u, current.Reserved);
    EXPECT_EQ(text, current.Texts[0]);  // the whole pointer, not a part of it
    EXPECT_EQ(0, std::memcmp(&current, large.data(), kBlockSize));

    // ExtraWidth only half copied.
    HostBlock half(static_cast<std::int32_t>(kExtraWidth + 2));
    // The Size ends two bytes into ExtraWidth, so only its first two bytes arrive; the test
    // expects those to hold 1.
    half.put(kExtraWidth, 0x00020001);
    ASSERT_TRUE(LoadParams(half.data(), current));
    EXPECT_EQ(1u, current.ExtraWidth);
}

// A pointer field that Size covers only in part, by 1 to sizeof(void*)-1 bytes, is left null
// rather than half copied.
TEST(PinviewParams, APointerCutBySizeIsNoPointer) {
    static const char text[] = "host", station[] = "WinSta0";
    constexpr std::size_t kWinStation = offsetof(TDlgParamsBlock, WinStation), kDesktop = offsetof(TDlgParamsBlock, Desktop);
    const auto load = [&](std::size_t size) {
        HostBlock block(static_cast<std::int32_t>(size));
        block.putText(kText1, text).putText(kText1 + sizeof(void*), text).putText(kWinStation, station).putText(kDesktop, station);
        TDlgParamsBlock current = ResetParams();
        EXPECT_TRUE(LoadParams(block.data(), current));
        return current;
    };
    for (std::size_t cut = 1; cut < sizeof(void*); ++cut) {
        const TDlgParamsBlock first = load(kText1 + cut);
        EXPECT_EQ(nullptr, first.Texts[0]) << cut;
        EXPECT_EQ(std::nullopt, HostText(first, 1)) << cut;
        EXPECT_EQ(nullptr, load(kWinStation + cut).WinStation) << cut;
        EXPECT_EQ(nullptr, load(kDesktop + cut).Desktop) << cut;
    }
    // This Size reaches one byte into the second text pointer, so the first text is whole and the
    // second is dropped.
    const TDlgParamsBlock whole = load(kText1 + sizeof(void*) + 1);
    EXPECT_EQ("host", HostText(whole, 1));
    EXPECT_EQ(std::nullopt, HostText(whole, 2));
    EXPECT_EQ(station, load(kWinStation + sizeof(void*)).WinStation);
    EXPECT_EQ(station, load(kDesktop + sizeof(void*)).Desktop);
}

// 0xFFFFFF78 + 135 = 0xFFFFFFFF still fits in 32 bits, so it is capped to 600. One more,
// 0xFFFFFF79, would overflow and is refused in the test below.
TEST(PinviewParams, WidthAndTopsAreBounded) {
    const std::map<std::uint32_t, std::uint32_t> widths = {
        {0, 135}, {464, 599}, {465, 600}, {466, 600}, {0x7FFFFFFF, 600}, {0xFFFFFF78, 600}};
    for (const auto& [extra, width] : widths)
        EXPECT_EQ(width, loaded(HostBlock(kBlockSize).put(kExtraWidth, extra)).Width) << extra;

    // Each top keeps a value from 1 to 150 and otherwise takes its default. Here MarkTop 151 falls
    // back to 50, while 150 and 1 stay as given.
    expectGeometry(loaded(HostBlock(kBlockSize).put(kPromptTop, 150).put(kMarkTop, 151).put(kStatusTop, 1)), 135, 150, 50, 1);
    // 0xFFFFFFFF is compared unsigned, so it is above 150 and gives 25; a StatusTop of 0 gives
    // 100.
    expectGeometry(loaded(HostBlock(kBlockSize).put(kPromptTop, 0xFFFFFFFF).put(kMarkTop, 149).put(kStatusTop, 0)), 135, 25,
                   149, 100);
}

TEST(PinviewParams, NegativeSizeAndOverflowingWidthAreRefusedAndLeaveTheBlockReset) {
    for (const HostBlock& refused : {HostBlock(-1).put(kFlags, 1), HostBlock(kBlockSize).put(kFlags, 1).put(kExtraWidth, 0xFFFFFF79),
                                     HostBlock(kBlockSize).put(kFlags, 1).put(kExtraWidth, 0xFFFFFFFF)}) {
        TDlgParamsBlock current = ResetParams();
        // A text pointer set before the load shows that a refusal clears earlier values instead of
        // keeping them.
        current.Texts[0] = "earlier";
        EXPECT_FALSE(LoadParams(refused.data(), current));
        EXPECT_EQ(static_cast<std::int32_t>(kBlockSize), current.Size);
        EXPECT_EQ(0u, current.Flags);
        EXPECT_EQ(nullptr, current.Texts[0]);
    }
}

// Text ids start at 1: id n reads Texts[n-1]. A given empty text is used as it is, while a null
// entry or id 11 gives nullopt.
TEST(PinviewParams, HostTextsAreUsedWhenGivenEvenIfEmpty) {
    TDlgParamsBlock current = ResetParams();
    current.Texts[0] = "<b>Host</b> prompt";
    current.Texts[9] = "";
    EXPECT_EQ("<b>Host</b> prompt", HostText(current, 1));
    EXPECT_EQ("", HostText(current, 10));
    EXPECT_EQ(std::nullopt, HostText(current, 2));
    EXPECT_EQ(std::nullopt, HostText(current, 11));
}

// Only modes 1, 2 and 5 are valid, and their first prompts are texts 1, 2 and 3.
TEST(PinviewParams, ModesAndTheirFirstPrompt) {
    const std::map<std::int32_t, int> valid = {{1, 1}, {2, 2}, {5, 3}};
    for (std::int32_t mode = -1; mode <= 6; ++mode) {
        EXPECT_EQ(valid.count(mode) == 1, IsValidMode(mode)) << mode;
        if (valid.count(mode)) {
            EXPECT_EQ(valid.at(mode), PromptTextId(mode));
        }
    }
}

TEST(PinviewEffects, KeyEvents) {
    struct Case {
        std::int32_t event;
        std::string marks;
        std::optional<std::string> newMarks;
        int promptId;
        bool clearStatus;
    };
    // Event 1 adds a mark and 2 clears them. Event 8 removes one mark, and on no marks leaves
    // none. Events 16 and 17 clear the marks, set prompt 3 or 4 and clear the status. Events 3 and
    // 0 change nothing.
    const Case cases[] = {
        {1, "", ".", 0, false},     {1, "..", "...", 0, false},  {2, "...", "", 0, false},
        {8, "", "", 0, false},      {8, "...", "..", 0, false},  {16, "..", "", 3, true},
        {17, ".", "", 4, true},     {3, "..", std::nullopt, 0, false}, {0, ".", std::nullopt, 0, false},
    };
    for (const auto& c : cases) {
        const TKeyEffect effect = KeyEventEffect(c.event, c.marks);
        EXPECT_EQ(c.newMarks, effect.Marks) << c.event;
        EXPECT_EQ(c.promptId, effect.PromptTextId) << c.event;
        EXPECT_EQ(c.clearStatus, effect.ClearStatus) << c.event;
    }
}

TEST(PinviewEffects, OutcomesAndTheirStatus) {
    // Outcomes 1 to 5 map to status texts 8, 9, 5, 6 and 7; outcome 3 alone has colour 0. Values
    // outside 1 to 5 give no status.
    const std::map<std::int32_t, std::pair<int, std::uint32_t>> outcomes = {
        {1, {8, 0x000080}}, {2, {9, 0x000080}}, {3, {5, 0x000000}}, {4, {6, 0x000080}}, {5, {7, 0x000080}}};
    for (std::int32_t outcome = -1; outcome <= 7; ++outcome) {
        const auto status = OutcomeStatus(outcome);
        ASSERT_EQ(outcomes.count(outcome) == 1, status.has_value()) << outcome;
        if (!status) continue;
        EXPECT_EQ(outcomes.at(outcome).first, status->TextId);
        EXPECT_EQ(outcomes.at(outcome).second, status->Color);
    }
}

TEST(PinviewEffects, WindowStationChoice) {
    using S = std::optional<std::string>;
    struct Case {
        std::string current;
        S wanted;
        S target;
    };
    // A nullopt target means the current station is kept.
    const Case cases[] = {
        {"WinSta0", S("WinSta0"), std::nullopt},        // already there; the desktop step still runs
        {"WinSta0", S("winsta0"), S("winsta0")},        // names compare case-sensitively
        {"WinSta0", S("Other"), S("Other")},
        {"Service-0x0-3e7$", std::nullopt, S("WinSta0")},
        {"Service-0x0-3e7$", S("Mine"), S("Mine")},
        {"WinSta0", std::nullopt, std::nullopt},
        {"???", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},               // a null name counts as the empty text
        {"", S(""), std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(c.target, ChooseWindowStation(c.current, c.wanted)) << c.current;

    // The name ends at the first NUL or at the given length, whichever comes first; both calls
    // give the same seven-character name.
    const char buffer[12] = "WinSta0\0\0\0";
    EXPECT_EQ("WinSta0", StationNameFromBuffer(buffer, 11));
    EXPECT_EQ("WinSta0", StationNameFromBuffer(buffer, 7));
}

// Values from 1 to 150 are kept; 0 and anything above 150 take the default.
TEST(PinviewUtil, BoundedDefault) {
    EXPECT_EQ(25u, BoundedDefault(0, 25, 150));
    EXPECT_EQ(1u, BoundedDefault(1, 25, 150));
    EXPECT_EQ(150u, BoundedDefault(150, 25, 150));
    EXPECT_EQ(25u, BoundedDefault(151, 25, 150));
    EXPECT_EQ(25u, BoundedDefault(0x80000000u, 25, 150));  // compared unsigned, not as negative
}

TEST(PinviewUtil, DeadlineSurvivesTheTickCountWrap) {
    // Each start runs the same checks, including starts where start + 2000 wraps past 0xFFFFFFFF.
    for (std::uint32_t start : {1000u, 0xFFFFFFFFu - 500u, 0xFFFFFFFFu}) {
        const TDeadline deadline(start, 2000);
        EXPECT_FALSE(deadline.Passed(start));
        // Remaining counts the deadline tick itself: 2001 at the start and 1 at start + 2000.
        // Passed turns true only from start + 2001.
        EXPECT_EQ(2001u, deadline.Remaining(start));
        EXPECT_FALSE(deadline.Passed(start + 1999));
        EXPECT_FALSE(deadline.Passed(start + 2000));
        EXPECT_EQ(1u, deadline.Remaining(start + 2000));
        EXPECT_TRUE(deadline.Passed(start + 2001));
        EXPECT_EQ(0u, deadline.Remaining(start + 2001));
        EXPECT_TRUE(deadline.Passed(start + 50000));
    }
    // Just before the wrap, 600 ms in: not yet, although the raw tick count is now small.
    const TDeadline nearWrap(0xFFFFFF00u, 2000);
    // Elapsed time is now - start modulo 2^32: 0x100 + 0x158 = 256 + 344 = 600 ms, so 1401 ms
    // remain.
    EXPECT_FALSE(nearWrap.Passed(0x00000158u));
    EXPECT_EQ(2000u - 600u + 1u, nearWrap.Remaining(0x00000158u));
}

}  // namespace
}  // namespace pinview
