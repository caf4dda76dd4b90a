/*
 * Turns the smart-card service's failure codes and reader-listing outcomes into protocol messages,
 * and supplies the name matching and two-step connect that the driver and firmware checks share.
 * Every message goes through composeMessage, which composes both language texts and adds one line.
 * composeNotConnected is reached from both the context path and the listing path whenever the code
 * says no readers are available.
 */
#include "ReaderCheckSupport.h"

#include <algorithm>
#include <cctype>

#include "ProbeTexts.h"
#include "platform/TextCase.h"

namespace probe {
using platform::upperCase;

const std::string& recordName(const ReaderDescription& description, int index) {
    // A static empty string, so the returned reference stays valid after the call for any
    // out-of-range index, -1 included.
    static const std::string none;
    if (index < 0 || index >= static_cast<int>(description.records.size())) return none;
    return description.records[static_cast<std::size_t>(index)].ReaderName;
}

bool secondaryFileLoaded(const ProbeState& state) { return !state.secondaryReaderName.empty(); }

void composeNotConnected(ProbeState& state) {
    // With a secondary file loaded, the not-connected text takes no argument; otherwise it gets
    // record 0's ReaderName.
    if (secondaryFileLoaded(state)) composeMessage(state, texts::kTk560NotConnected);
    else composeMessage(state, texts::kReaderNotConnected, recordName(state.description, 0).c_str());
}

void composeContextFailure(ProbeState& state, platform::ScardResult code) {
    // A no-readers code is reported as not connected rather than as a context error; any other
    // code is shown as its bits.
    if (code == platform::kScardENoService) composeMessage(state, texts::kServiceNotRunning);
    else if (code == platform::kScardENoReadersAvailable) composeNotConnected(state);
    else composeMessage(state, texts::kContextError, platform::scardCodeBits(code));
}

void composeListingFailure(ProbeState& state, const cardreader::ReaderListing& listing) {
    using Outcome = cardreader::ReaderListing::Outcome;
    switch (listing.outcome) {
        case Outcome::Listed: return;
        // Only a failed length query is checked for no readers; an empty length or a failed read
        // is always a listing error with its code.
        case Outcome::LengthQueryFailed:
            if (listing.code == platform::kScardENoReadersAvailable) composeNotConnected(state);
            else composeMessage(state, texts::kListingError, platform::scardCodeBits(listing.code));
            return;
        case Outcome::EmptyLength:
        case Outcome::ReadFailed: composeMessage(state, texts::kListingError, platform::scardCodeBits(listing.code)); return;
        case Outcome::NoMemory: composeMessage(state, texts::kInsufficientResources); return;
    }
}

void reportListingDefects(ProbeState& state, const cardreader::ReaderListing& listing) {
    if (listing.damaged) state.add(texts::kReaderListDamaged);
    // One line per overlong name, so three overlong names give three identical lines.
    for (int i = 0; i < listing.overlongNames; ++i) state.add(texts::kReaderNameTooLong);
}

bool containsIgnoringCase(const std::string& text, const std::string& part) {
    // For example, text "Reader x 1" and part "X" become "READER X 1" and "X", which is a match.
    return !part.empty() && upperCase(text).find(upperCase(part)) != std::string::npos;
}

platform::ScardResult connectDirectThenShared(cardreader::CardConnection& card, const std::string& reader) {
    const platform::ScardResult direct =
        card.connect(reader, platform::kScardShareDirect, platform::kScardProtocolNone);
    if (direct == platform::kScardSuccess) return direct;
    // Reached only when the direct connect failed; this second code is returned even if it fails
    // too.
    return card.connect(reader, platform::kScardShareShared, platform::kScardProtocolT0OrT1);
}

}  // namespace probe
