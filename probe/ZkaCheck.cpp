/*
 * Loads the ZKA library and, for each matched reader, opens the reader, asks whether a card is
 * inserted and closes it, logging each step. ReaderTest works in the shared state.zka:
 * testZkaInterface puts the reader and display names there before each run, open fills
 * versionText, and each library call writes errorLength and errorBytes, which addError formats. A
 * reader passes only when open and close succeed and the card answer is inserted or not inserted.
 * The check passes when any reader does.
 */
#include "ZkaCheck.h"

#include <algorithm>
#include <cstdint>

#include "InterfaceReaders.h"
#include "ProbeTexts.h"

namespace probe {
namespace {

// Together with the pause, at most 20 calls and 20 × 200 ms = 4 s of waiting per reader.
constexpr int kOpenCalls = 20;
constexpr std::uint32_t kTryAgainPauseMs = 200;
constexpr std::int32_t kTryAgain = 1;
constexpr std::uint8_t kTryAgainError = 0x02;
constexpr std::int32_t kCardInserted = 0;
constexpr std::int32_t kNoCardInserted = 2;
// An error line is built in at most this many characters; a longer one is cut there.
constexpr std::size_t kErrorLineLength = 127;

using Area = std::array<char, ZkaInterface::kAreaSize>;

class ReaderTest {
public:
    ReaderTest(ProbeEnv& env, platform::ZkaLibrary& library)
        : env_(env), state_(env.state), zka_(env.state.zka), library_(library) {}

    bool run() {
        const std::int32_t opened = open();
        // After a failed open no close is attempted for this reader.
        if (opened != 0) {
            addError(texts::kZkaOpenError, opened);
            return false;
        }
        // The version shown is taken from the area the open call filled, never more than kAreaSize
        // characters.
        const std::string version(zka_.versionText.data(), boundedLength(zka_.versionText.data(), zka_.kAreaSize));
        state_.protocol.add(format(state_.text(texts::kZkaLoaded), version.c_str()));
        state_.protocol.add(format(state_.text(texts::kZkaReader), zka_.displayName.c_str()));
        // Repaints so the loaded lines are visible before the library's card query runs.
        env_.view.repaintNow();
        state_.add(texts::kZkaOpen);

        bool passed = true;
        // Both known card answers pass; any other answer is a card error, but the reader is still
        // closed.
        const std::int32_t card = library_.cardAvailable(zka_.readerHandle, zka_.errorLength, zka_.errorBytes.data());
        if (card == kCardInserted) {
            state_.add(texts::kZkaCard);
        } else if (card == kNoCardInserted) {
            state_.add(texts::kZkaNoCard);
        } else {
            addError(texts::kZkaCardError, card);
            passed = false;
        }
        const std::int32_t closed = library_.close(zka_.readerHandle, zka_.errorLength, zka_.errorBytes.data());
        // A close failure fails the reader even when the card query passed.
        if (closed != 0) {
            addError(texts::kZkaCloseError, closed);
            return false;
        }
        state_.add(texts::kZkaClose);
        return passed;
    }

private:
    // The try-again answer is retried after a pause, which also follows the last such answer.
    std::int32_t open() {
        Area name{};
        const std::string& readerName = zka_.readerName;
        // At most size − 1 characters are copied, so the last byte stays zero from Area{}; longer
        // names are cut.
        std::copy_n(readerName.begin(), std::min(readerName.size(), name.size() - 1), name.begin());
        std::int32_t code = 0;
        for (int call = 1; call <= kOpenCalls; ++call) {
            // Fresh zeroed reserved areas on every call.
            Area reserved1{};
            Area reserved2{};
            code = library_.open(zka_.readerHandle, name.data(), zka_.versionText.data(), reserved1.data(),
                                 reserved2.data(), zka_.errorLength, zka_.errorBytes.data());
            // A retry happens only for kTryAgain with exactly one error byte equal to
            // kTryAgainError; any other answer, success included, ends the loop.
            if (code != kTryAgain || zka_.errorLength != 1 || zka_.errorBytes[0] != kTryAgainError) break;
            env_.platform.clock.sleep(kTryAgainPauseMs);
        }
        return code;
    }

    // The error length is the library's word; only the error area is ever read.
    void addError(const Text& text, std::int32_t code) {
        // Clamped to the area size whatever length the library reports.
        const std::size_t count = std::min<std::size_t>(zka_.errorLength, zka_.errorBytes.size());
        const std::string errorText = hexText(zka_.errorBytes.data(), count, ' ');
        std::string line = format(state_.text(text), static_cast<unsigned>(code), errorText.c_str());
        if (line.size() > kErrorLineLength) line.resize(kErrorLineLength);
        state_.protocol.add(line);
    }

    ProbeEnv& env_;
    ProbeState& state_;
    ZkaInterface& zka_;
    platform::ZkaLibrary& library_;
};

}  // namespace

bool testZkaInterface(ProbeEnv& env, const std::string& libraryPath) {
    ProbeState& state = env.state;
    state.protocol.addSeparator();
    state.add(texts::kZkaHeading);
    const auto library = env.platform.libraries.loadZka(libraryPath);
    if (!library) {
        state.add(texts::kZkaNotFound);
        return false;
    }
    bool anyPassed = false;
    ReaderTest readerTest(env, *library);
    // With no matched readers nothing is tested and false is returned.
    for (const std::string& name : state.matchedReaders) {
        state.protocol.addSeparator();
        state.zka.readerName = name;
        // run reads both names from state.zka, so they must be set before each call.
        state.zka.displayName = displayNameOf(state.description, name);
        if (readerTest.run()) anyPassed = true;
    }
    return anyPassed;
}

}  // namespace probe
