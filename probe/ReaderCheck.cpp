/*
 * Runs the driver check of a test run. It opens a smart-card context, lists the readers and
 * connects to each one whose name matches a description pattern, asking its driver for a version.
 * On Windows 98 and ME it then repeats detection from the Plug and Play registry keys. The helpers
 * share state through run.readerFound, run.secondaryReaderFound, run.readerIndex,
 * state.matchedReaders and state.message. The message lines are composed only after the resource
 * manager's context has been released.
 */
#include "ReaderCheck.h"

#include "ReaderCheckSupport.h"
#include "ProbeTexts.h"
#include "cardreader/PnpEnumeration.h"
#include "cardreader/VendorRequests.h"

namespace probe {
namespace {

using platform::ScardResult;

// A VersionRequest's reply with its result; a request that never ran counts as failed.
struct DriverAnswer {
    cardreader::VersionReply reply;
    // Starts as the unknown-reader code, so an answer slot that no reader filled reports failure.
    ScardResult code = platform::kScardEUnknownReader;
    bool succeeded() const { return code == platform::kScardSuccess; }
};

struct DriverAnswers {
    DriverAnswer primary;
    DriverAnswer secondary;
};

// Connects to every listed reader that matches a pattern and asks its driver for the version.
void askMatchingReaders(ProbeEnv& env, const cardreader::ServiceContext& context,
                        const std::vector<std::string>& names, DriverAnswers& answers) {
    ProbeState& state = env.state;
    TestRun& run = state.run;
    const ReaderDescription& description = state.description;
    state.matchedReaders.clear();
    for (const std::string& name : names) {
        // The loop is bounded both by the description's pattern count and by the array size.
        for (int k = 0; k < description.namePatternCount && k < kMaxNamePatterns; ++k) {
            if (!containsIgnoringCase(name, description.namePatterns[static_cast<std::size_t>(k)])) continue;
            // Names beyond the tenth are still checked but not kept (the list is refilled by the
            // firmware check before anyone reads it).
            if (state.matchedReaders.size() < kMaxMatchedReaders) state.matchedReaders.push_back(name);
            cardreader::CardConnection card(context, platform::kScardUnpowerCard);
            const ScardResult connected = connectDirectThenShared(card, name);
            // Only an unknown-reader result skips the name. Any other connect error still counts
            // as a found reader, and that error becomes its answer.
            if (connected == platform::kScardEUnknownReader) continue;
            run.readerFound = true;
            // Patterns from primaryRecordCount onward come from the second description file. With
            // primaryRecordCount 3, k = 4 is secondary.
            const bool secondary = secondaryFileLoaded(state) && k >= description.primaryRecordCount;
            DriverAnswer& answer = secondary ? answers.secondary : answers.primary;
            // Without a connection the connect result stands as the answer, so composeDriverLine
            // later prints the line without a version.
            answer.code = card.connected() ? cardreader::sendVersionRequest(context.service(), card.handle(), answer.reply,
                                                                            cardreader::ReplyBuffer::ZeroFirst)
                                           : connected;
            if (secondary) {
                if (answer.succeeded()) run.secondaryReaderFound = true;
            } else {
                // The last primary match decides readerIndex and, through a failed version
                // request, can clear a readerFound set by an earlier reader.
                run.readerIndex = k;
                if (!answer.succeeded()) run.readerFound = false;
            }
        }
    }
}

// Windows 98 and ME: a reader that Plug and Play knows but the resource manager did not show
// needs a reboot.
void checkPlugAndPlay(ProbeEnv& env) {
    ProbeState& state = env.state;
    TestRun& run = state.run;
    const ReaderDescription& description = state.description;
    // Remembers whether the resource manager missed the reader, because the flags are rebuilt from
    // the registry below.
    const bool notRegistered = !run.readerFound;
    run.readerFound = false;
    run.secondaryReaderFound = false;
    run.readerIndex = -1;
    state.matchedReaders.clear();
    for (const std::string& value : cardreader::readPnpHardwareKeys(env.platform.registry)) {
        for (int k = 0; k < description.namePatternCount && k < kMaxReaderRecords; ++k) {
            // A registry value matches when it contains the record's HardwareID in any letter
            // case.
            if (!containsIgnoringCase(value, description.records[static_cast<std::size_t>(k)].HardwareID)) continue;
            run.readerFound = true;
            run.readerIndex = k;
            if (secondaryFileLoaded(state) && k >= description.primaryRecordCount) run.secondaryReaderFound = true;
        }
    }
    if (!run.readerFound) composeNotConnected(state);
    // A reader that Plug and Play knows but the resource manager did not show is reported as
    // unavailable with a reboot request, and it counts as not found.
    if (notRegistered && run.readerFound) {
        composeMessage(state, texts::kNotAvailable, recordName(description, run.readerIndex).c_str());
        composeMessage(state, texts::kRebootRequest);
        run.readerFound = false;
    }
}

void composeDriverLine(ProbeState& state, const std::string& readerName, const DriverAnswer& answer) {
    // Major 1 and minor 7 print V1.07; a failed request prints the line without a version.
    if (answer.succeeded())
        composeMessage(state, texts::kDriverWithVersion, readerName.c_str(), int(answer.reply.driverMajor()),
                       int(answer.reply.driverMinor()));
    else composeMessage(state, texts::kDriverStarted, readerName.c_str());
}

}  // namespace

void checkReaderAndDriver(ProbeEnv& env, OsFamily osFamily) {
    ProbeState& state = env.state;
    TestRun& run = state.run;
    const ReaderDescription& description = state.description;
    state.add(texts::kDriverCheckHeading);
    run.readerFound = false;
    run.secondaryReaderFound = false;
    run.readerIndex = -1;
    state.message.clear();

    // Only the Windows 9x family other than Windows 95 gets the Plug and Play pass.
    const bool plugAndPlay = osFamily == OsFamily::Windows9x && !run.isWindows95;
    DriverAnswers answers;
    cardreader::ServiceContext context(env.platform.smartCard);
    const ScardResult established = context.establish(platform::kScardScopeSystem);
    if (established != platform::kScardSuccess) {
        composeContextFailure(state, established);
    } else {
        const cardreader::ReaderListing listing = cardreader::listReaders(context);
        const bool listed = listing.outcome == cardreader::ReaderListing::Outcome::Listed;
        if (listed) {
            reportListingDefects(state, listing);
            askMatchingReaders(env, context, listing.names, answers);
        } else {
            composeListingFailure(state, listing);
        }
        // Also after a failed listing: the context is not left open.
        context.cancelAndRelease();
        if (listed) {
            // When only a second-file reader answered, readerIndex points at the first secondary
            // record and its answer moves into the primary slot. The index then fails the
            // primary-line test below, so only the secondary line is composed.
            if (run.secondaryReaderFound && run.readerIndex == -1) {
                run.readerIndex = description.primaryRecordCount;
                answers.primary = answers.secondary;
            }
            // On Plug and Play systems the not-connected message is left to checkPlugAndPlay,
            // which may still find the reader.
            if (!plugAndPlay && !run.readerFound) composeNotConnected(state);
        }
    }

    if (plugAndPlay) checkPlugAndPlay(env);

    if (run.readerFound) {
        // The secondary line always names the first secondary record, whichever secondary pattern
        // matched.
        if (run.secondaryReaderFound)
            composeDriverLine(state, recordName(description, description.primaryRecordCount), answers.secondary);
        if (run.readerIndex >= 0 && run.readerIndex < description.primaryRecordCount)
            composeDriverLine(state, recordName(description, run.readerIndex), answers.primary);
    }
    // Repaints the window immediately after the check has composed its messages.
    env.view.repaintNow();
}

}  // namespace probe
