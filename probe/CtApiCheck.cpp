/*
 * Tests the configured card-terminal library and every matched reader, writing each step into the
 * protocol. testCtApi loads the library, requires its version export and logs the version. It then
 * runs a ReaderTest per reader, with ports numbered 1, 2 and so on in list order. Each test opens
 * a terminal number, resets the terminal, asks for a card only when that reset passed, and closes
 * the terminal; send carries each command and returns its result with the answer. A missing
 * library counts as passed, and a missing version export as failed.
 */
#include "CtApiCheck.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "InterfaceReaders.h"
#include "ProbeTexts.h"

namespace probe {
namespace {

// Terminal numbers are tried from 1 up to and including this value.
constexpr std::uint16_t kLastTerminalNumber = 10;
constexpr std::uint32_t kVersionStringNumber = 3;
constexpr std::size_t kVersionTextSize = 120;
// Capacity of the answer buffer. A length the library reports above it is never read beyond it.
constexpr std::size_t kResponseSize = 100;
constexpr std::size_t kResetCtShownBytes = 60;
constexpr std::size_t kResetIccShownBytes = 40;
// At most twenty tries 200 ms apart, so about four seconds of waiting for a card.
constexpr int kResetIccAttempts = 20;
constexpr std::uint32_t kCardWaitMs = 200;

using Command = std::array<std::uint8_t, 5>;
constexpr Command kResetCt{0x20, 0x10, 0x00, 0x00, 0x00};
constexpr Command kResetIcc{0x20, 0x10, 0x01, 0x01, 0x00};
constexpr std::uint8_t kToTerminal = 1;
constexpr std::uint8_t kFromHost = 2;

struct Response {
    std::int8_t result = 0;
    std::uint16_t reportedLength = 0;
    std::array<std::uint8_t, kResponseSize> bytes{};

    // The library may report more than the buffer holds; only the buffer is ever read.
    std::size_t bytesAtMost(std::size_t count) const {
        // With 120 reported and count 60 this gives 60; with 30 reported, it gives 30.
        return std::min({std::size_t{reportedLength}, kResponseSize, count});
    }
    bool is(std::uint8_t first, std::uint8_t second) const {
        // Only an answer of exactly two bytes can match.
        return reportedLength == 2 && bytes[0] == first && bytes[1] == second;
    }
};

Response send(platform::CtApiLibrary& library, std::uint16_t ctn, const Command& command) {
    Response response;
    // Each call starts from its own copies of both addresses.
    std::uint8_t destination = kToTerminal;
    std::uint8_t source = kFromHost;
    // length goes in as the buffer's capacity and is read back as what the library reports, which
    // may exceed it.
    std::uint16_t length = kResponseSize;
    response.result = library.data(ctn, destination, source, static_cast<std::uint16_t>(command.size()),
                                   command.data(), length, response.bytes.data());
    response.reportedLength = length;
    return response;
}

class ReaderTest {
public:
    ReaderTest(ProbeEnv& env, platform::CtApiLibrary& library) : env_(env), state_(env.state), library_(library) {}

    bool run(std::uint16_t port) {
        std::uint16_t ctn = 1;
        std::int8_t result = library_.init(ctn, port);
        while (result < 0 && ctn < kLastTerminalNumber) result = library_.init(++ctn, port);
        if (result < 0) {
            add(texts::kCtApiInitError, int(result));
            return false;
        }
        add(texts::kCtApiInit, int(ctn), int(port));
        const bool passed = resetTerminal(ctn);
        // The card result is only logged and never changes whether the reader passed.
        if (passed) resetCard(ctn);
        const std::int8_t closed = library_.close(ctn);
        // A failed close fails the reader even after a good reset.
        if (closed < 0) {
            add(texts::kCtApiCloseError, int(closed));
            return false;
        }
        state_.add(texts::kCtApiClose);
        return passed;
    }

private:
    template <class... Args>
    void add(const Text& text, Args... args) {
        state_.protocol.add(format(state_.text(text), args...));
    }

    bool resetTerminal(std::uint16_t ctn) {
        const Response response = send(library_, ctn, kResetCt);
        if (response.result < 0) {
            add(texts::kCtApiResetCtError, int(response.result));
            return false;
        }
        // A status needs at least two bytes.
        if (response.reportedLength < 2) {
            add(texts::kCtApiResetCtLength, int(response.reportedLength));
            return false;
        }
        const std::string hex = hexText(response.bytes.data(), response.bytesAtMost(kResetCtShownBytes), '\0');
        // The reset passes when 9000 appears anywhere in the hex text of the shown bytes.
        if (hex.find("9000") == std::string::npos) {
            add(texts::kCtApiResetCtResponseError, hex.c_str());
            return false;
        }
        add(texts::kCtApiResetCtOk, hex.c_str());
        return true;
    }

    // Every answer is reported; none fails the reader.
    void resetCard(std::uint16_t ctn) {
        // Order matters: the two known two-byte answers are matched before any other two-byte
        // answer is logged as an error. An answer longer than two bytes is logged as success.
        for (int attempt = 1; attempt <= kResetIccAttempts; ++attempt) {
            const Response response = send(library_, ctn, kResetIcc);
            if (response.result < 0) {
                add(texts::kCtApiResetIccError, int(response.result));
            } else if (response.reportedLength < 2) {
                add(texts::kCtApiResetIccLength, int(response.reportedLength));
            } else if (response.is(0x64, 0xA1)) {
                state_.add(texts::kCtApiNoCard);
            } else if (response.is(0x64, 0xA8)) {
                // This answer is tried again after a pause. Twenty of them in a row end the loop
                // with nothing logged.
                env_.platform.clock.sleep(kCardWaitMs);
                continue;
            } else if (response.reportedLength == 2) {
                add(texts::kCtApiResetIccResponseError, unsigned(response.bytes[0]), unsigned(response.bytes[1]));
            } else {
                state_.add(texts::kCtApiResetIccOk);
                const std::string hex = hexText(response.bytes.data(), response.bytesAtMost(kResetIccShownBytes), ' ');
                state_.protocol.add(format(texts::kCtApiResponseBytes, hex.c_str()));
            }
            // Any answer except the retried one ends the attempts.
            return;
        }
    }

    ProbeEnv& env_;
    ProbeState& state_;
    platform::CtApiLibrary& library_;
};

}  // namespace

bool testCtApi(ProbeEnv& env) {
    ProbeState& state = env.state;
    state.add(texts::kCtApiHeading);
    const auto library = env.platform.libraries.loadCtApi(state.description.ctApiLibraryName);
    if (!library) {
        state.add(texts::kCtApiNotFound);
        // A library that is not there is reported but does not fail the check.
        return true;
    }
    if (!library->hasVersionString()) {
        state.add(texts::kCtApiWrongVersion);
        return false;
    }
    std::array<char, kVersionTextSize> version{};
    library->versionString(version.data(), version.size(), kVersionStringNumber);
    // The length is bounded by the buffer, so text the library leaves unterminated is cut at the
    // buffer's end.
    const std::string versionText(version.data(), boundedLength(version.data(), version.size()));
    state.protocol.add(format(state.text(texts::kCtApiLoaded), versionText.c_str()));

    bool passed = true;
    ReaderTest readerTest(env, *library);
    int port = 1;
    for (const std::string& name : state.matchedReaders) {
        state.protocol.addSeparator();
        state.protocol.add(
            format(state.text(texts::kCtApiReader), displayNameOf(state.description, name).c_str(), port));
        // Repaints so that the reader's heading shows while its test runs, which may mean waiting
        // for a card.
        env.view.repaintNow();
        if (!readerTest.run(static_cast<std::uint16_t>(port))) passed = false;
        // The port follows the reader's place in the list, whether its test passed or not.
        ++port;
    }
    // Also true when no reader matched.
    return passed;
}

}  // namespace probe
