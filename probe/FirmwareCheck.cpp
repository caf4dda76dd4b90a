/*
 * Reads the firmware version of each reader that the smart-card service lists and whose name
 * contains a description pattern, and for readers of type 1 also the chip revision. checkFirmware
 * establishes a system-scope context and lists the readers. It hands the names to
 * readMatchingReaders, which connects with retries and calls readReader on each connection.
 * FirmwareOutcome gathers what happened across all of them. The context is cancelled and released
 * on both branches before the closing messages are composed.
 */
#include "FirmwareCheck.h"

#include "ReaderCheckSupport.h"
#include "ProbeTexts.h"
#include "cardreader/VendorRequests.h"

namespace probe {
namespace {

using platform::ScardResult;

constexpr int kConnectAttempts = 20;
constexpr std::uint32_t kConnectRetryMilliseconds = 200;

// Results gathered across all readers, used for the closing messages and the return value.
struct FirmwareOutcome {
    bool versionRead = false;  // some VersionRequest succeeded
    bool connected = false;    // some reader was connected
    // Set when a match could not be stored because matchedReaders already held kMaxMatchedReaders
    // names.
    bool matchesDropped = false;
    // The latest failure from establishing, listing or connecting. It stays success when nothing
    // failed, for example when no listed name matched any pattern.
    ScardResult lastCode = platform::kScardSuccess;
};

// Asks one connected reader, matched by pattern k, for its firmware version and chip revision.
void readReader(ProbeEnv& env, const cardreader::CardConnection& card, const std::string& name, int k,
                FirmwareOutcome& outcome) {
    ProbeState& state = env.state;
    const ReaderDescription& description = state.description;
    platform::SmartCard& service = env.platform.smartCard;
    // The record the run talks about; when the driver check named none (only a secondary reader
    // was seen and its request failed), the record of the matching pattern.
    const int record = state.run.readerIndex >= 0 ? state.run.readerIndex : k;

    cardreader::VersionReply version;
    const ScardResult code = cardreader::sendVersionRequest(service, card.handle(), version,
                                                            cardreader::ReplyBuffer::ZeroFirst);
    if (code != platform::kScardSuccess) {
        composeMessage(state, texts::kControlError, platform::scardCodeBits(code));
        state.message.clear();
    } else {
        outcome.versionRead = true;
        if (version.hasFirmwareVersion()) {
            if (state.matchedReaders.size() < kMaxMatchedReaders) state.matchedReaders.push_back(name);
            else outcome.matchesDropped = true;
            // A pattern from the secondary description (k at or past primaryRecordCount) is named
            // by the first secondary record, and a primary one by the run's record. With
            // primaryRecordCount 2 and k 3, record 2 names it.
            const int named = k >= description.primaryRecordCount ? description.primaryRecordCount : record;
            composeMessage(state, texts::kFirmwareVersion, recordName(description, named).c_str(),
                           version.firmwareMajor(), version.firmwareMinor());
        }
    }

    // The bound check keeps record inside the table. The chip revision is asked for only when
    // ReaderType is 1, whatever the version request returned.
    if (record < kMaxReaderRecords && description.records[static_cast<std::size_t>(record)].ReaderType == 1) {
        cardreader::ChipRevisionReply chip;
        if (cardreader::sendChipRevisionRequest(service, card.handle(), chip) == platform::kScardSuccess)
            composeMessage(state, texts::kChipRevision, recordName(description, record).c_str(),
                           cardreader::chipRevisionText(chip));
    }
}

// Connects to each listed name that matches a pattern, retrying, and reads the first connection.
void readMatchingReaders(ProbeEnv& env, const cardreader::ServiceContext& context,
                         const std::vector<std::string>& names, FirmwareOutcome& outcome) {
    ProbeState& state = env.state;
    const ReaderDescription& description = state.description;
    // Cleared on each call, so after a rerun it holds only the readers matched this time.
    state.matchedReaders.clear();
    for (const std::string& name : names) {
        for (int k = 0; k < description.namePatternCount && k < kMaxNamePatterns; ++k) {
            const std::string& pattern = description.namePatterns[static_cast<std::size_t>(k)];
            if (pattern.empty()) continue;
            // A fresh connection for each pattern. One left unconnected, because the name did not
            // match or every attempt failed, falls through to the next pattern.
            cardreader::CardConnection card(context, platform::kScardLeaveCard);
            if (containsIgnoringCase(name, pattern)) {
                // Up to 20 attempts with a 200 ms sleep after each failure, so a matching reader
                // that never connects costs about 4 s.
                for (int attempt = 0; attempt < kConnectAttempts; ++attempt) {
                    const ScardResult code = connectDirectThenShared(card, name);
                    if (code == platform::kScardSuccess) break;
                    outcome.lastCode = code;
                    env.platform.clock.sleep(kConnectRetryMilliseconds);
                }
            }
            if (card.connected()) {
                readReader(env, card, name, k, outcome);
                card.disconnect();
                outcome.connected = true;
                break;  // the remaining patterns of this name are not tried
            }
            // Runs after each pattern that gave no connection, so the window is redrawn during
            // long retry loops.
            env.view.repaintNow();
        }
    }
}

}  // namespace

bool checkFirmware(ProbeEnv& env, OsFamily) {
    ProbeState& state = env.state;
    state.add(texts::kFirmwareCheckHeading);
    FirmwareOutcome outcome;

    cardreader::ServiceContext context(env.platform.smartCard);
    const ScardResult established = context.establish(platform::kScardScopeSystem);
    if (established != platform::kScardSuccess) {
        outcome.lastCode = established;
        composeContextFailure(state, established);
    } else {
        state.message.clear();
        const cardreader::ReaderListing listing = cardreader::listReaders(context);
        if (listing.outcome == cardreader::ReaderListing::Outcome::Listed) {
            reportListingDefects(state, listing);
            readMatchingReaders(env, context, listing.names, outcome);
        } else {
            outcome.lastCode = listing.code;
            composeListingFailure(state, listing);
        }
    }
    context.cancelAndRelease();

    if (outcome.matchesDropped) state.add(texts::kTooManyReaders);
    // No reader connected: the last failure code is shown, and that code is success when nothing
    // actually failed.
    if (!outcome.connected) {
        composeMessage(state, texts::kConnectError, platform::scardCodeBits(outcome.lastCode));
        state.message.clear();
    }
    // When the check left no message in the current language, a generic "not read" text is
    // composed.
    const std::string& shown = state.message.in(state.language);
    if (shown.empty()) composeMessage(state, texts::kFirmwareNotRead);
    // Depends only on a version request succeeding, not on whether its reply held a firmware
    // version.
    return outcome.versionRead;
}

}  // namespace probe
