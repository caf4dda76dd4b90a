/*
 * Fakes a ZKA signature library from a ZkaScript. Each entry point takes the next scripted answer
 * for its own name, writes the scripted error bytes and length through the caller's pointers
 * unless the answer leaves them alone, passes one log line to the record callback and returns the
 * scripted code. open also copies the version text into the caller's area and hands out a new
 * handle on success.
 */
#include "ZkaFake.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "ScriptText.h"

namespace platform::sim {
namespace {

// True when all 128 bytes are zero; open logs whether the reserved areas came in cleared.
bool isCleared(const char* area) {
    return std::all_of(area, area + ZkaFake::kAreaSize, [](char c) { return c == '\0'; });
}

// Log suffix, e.g. code -3 with length 4 gives " -> -3 errlen=4".
std::string resultText(std::int32_t code, std::uint32_t errorLength) {
    char text[64];
    std::snprintf(text, sizeof text, " -> %ld errlen=%lu", long(code), static_cast<unsigned long>(errorLength));
    return text;
}

}  // namespace

ZkaScript ZkaScript::parse(const std::string& text) {
    ZkaScript script;
    for (const ScriptLine& line : scriptLines(text)) {
        // Lines taken by the shared basics go no further; answer lines with no code word are
        // dropped without error.
        if (script.take(line)) continue;
        const auto& w = line.words;
        if (line.keyword == "version") {
            script.versionText = line.rest;
        } else if ((line.keyword == "open" || line.keyword == "card" || line.keyword == "close") && !w.empty()) {
            Answer answer;
            answer.code = static_cast<std::int32_t>(numberFrom(w[0]));
            // With only a code the answer has no error bytes and so reports length 0.
            if (w.size() >= 2) {
                answer.leavesError = w[1] == "-";
                if (!answer.leavesError) answer.error = bytesFromHex(w[1]);
            }
            if (w.size() >= 3) answer.reportedLength = static_cast<std::uint32_t>(numberFrom(w[2]));
            script.answers[line.keyword].push_back(answer);
        }
    }
    return script;
}

ZkaFake::ZkaFake(ZkaScript script, std::function<void(const std::string&)> record)
    : script_(std::move(script)), record_(std::move(record)) {}

// Each entry point keeps its own cursor, clamped to the last answer so that one repeats: answers A
// and B serve A, B, B, B. With no answers the default reply is code 0 and no bytes.
ZkaScript::Answer ZkaFake::next(const std::string& entry) {
    const auto scripted = script_.answers.find(entry);
    if (scripted == script_.answers.end() || scripted->second.empty()) return {};
    std::size_t& next = next_[entry];
    const ZkaScript::Answer answer = scripted->second[std::min(next, scripted->second.size() - 1)];
    ++next;
    return answer;
}

void ZkaFake::report(const ZkaScript::Answer& answer, std::uint32_t* errorLength, std::uint8_t* errorBytes) {
    if (answer.leavesError) return;
    // An answer without bytes has no data to copy from (its data() may be null).
    const std::size_t written = script_.overrun ? answer.error.size() : std::min(answer.error.size(), kAreaSize);
    if (written) std::memcpy(errorBytes, answer.error.data(), written);
    *errorLength = answer.reportedLength.value_or(static_cast<std::uint32_t>(answer.error.size()));
}

std::int32_t ZkaFake::open(std::uint32_t* readerHandle, const char* readerName, char* versionText,
                           const char* reserved1, const char* reserved2, std::uint32_t* errorLength,
                           std::uint8_t* errorBytes) {
    const ZkaScript::Answer answer = next("open");
    // The reader name is read up to its NUL or 128 bytes, whichever comes first.
    std::string line = "zka_sig_open reader=" + std::string(readerName, std::find(readerName, readerName + kAreaSize, '\0')) +
                       " buffers=" + (isCleared(reserved1) && isCleared(reserved2) ? "cleared" : "dirty");
    const std::size_t length = script_.overrun ? script_.versionText.size() : std::min(script_.versionText.size(), kAreaSize);
    std::memcpy(versionText, script_.versionText.data(), length);
    // A version text of 128 bytes or more fills the area with no NUL, except under overrun, where
    // the NUL follows the whole text.
    if (length < kAreaSize || script_.overrun) versionText[length] = '\0';
    // Handles run 0x101, 0x102, and so on, counting only successful opens; after a failure the
    // caller's handle value is kept and logged.
    if (answer.code == 0) *readerHandle = 0x100 + ++opened_;
    report(answer, errorLength, errorBytes);
    // The error length is read after report, so an answer with "-" logs the caller's earlier
    // value.
    record_(line + resultText(answer.code, *errorLength) + " handle=" + std::to_string(*readerHandle));
    return answer.code;
}

std::int32_t ZkaFake::cardAvailable(std::uint32_t readerHandle, std::uint32_t* errorLength, std::uint8_t* errorBytes) {
    const ZkaScript::Answer answer = next("card");
    report(answer, errorLength, errorBytes);
    record_("zka_sig_card_available handle=" + std::to_string(readerHandle) + resultText(answer.code, *errorLength));
    return answer.code;
}

std::int32_t ZkaFake::close(std::uint32_t readerHandle, std::uint32_t* errorLength, std::uint8_t* errorBytes) {
    const ZkaScript::Answer answer = next("close");
    report(answer, errorLength, errorBytes);
    record_("zka_sig_close handle=" + std::to_string(readerHandle) + resultText(answer.code, *errorLength));
    return answer.code;
}

}  // namespace platform::sim
