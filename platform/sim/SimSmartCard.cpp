/*
 * Simulates the smart-card resource manager from scripted public fields. Each entry point first
 * appends its call to `calls`, then checks that the named context or card is in `openContexts` or
 * `openCards`, counting misses in `invalidHandleCalls`, and only then consults the scripted
 * results. Contexts and cards are numbered from separate counters, and each card keeps its
 * reader's name, so control looks the reader up again on every request. Scripted queues are used
 * up before the lasting maps are consulted.
 */
#include "SimSmartCard.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace platform::sim {
namespace {

// Writes bytes as spaced upper-case hex for the call log, e.g. {0x13, 0x00} gives "13 00"; a null
// buffer logs "-" whatever the length.
std::string hexBytes(const void* data, std::uint32_t length) {
    if (data == nullptr) return "-";
    std::string text;
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::uint32_t i = 0; i < length; ++i) {
        char byte[4];
        std::snprintf(byte, sizeof byte, "%02X", bytes[i]);
        if (i > 0) text += ' ';
        text += byte;
    }
    return text;
}

// Upper-case hex with a 0x prefix, e.g. 255 logs as "0xFF".
std::string hex(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", value);
    return text;
}

}  // namespace

// The reference points into `readers`, so a later push_back may reallocate the vector and leave it
// dangling; fetch it again after adding another reader.
SimReader& SimSmartCard::addReader(const std::string& name) {
    readers.push_back(SimReader{name, {}, {}, {}, {}});
    return readers.back();
}

// The first reader whose name matches exactly, with case mattering; null when there is none.
SimReader* SimSmartCard::reader(const std::string& name) {
    for (SimReader& r : readers)
        if (r.name == name) return &r;
    return nullptr;
}

// Builds a multi-string: each name followed by a NUL, then one more NUL closing the list, e.g.
// readers "A" and "BC" give "A\0BC\0\0" of size 7.
std::string SimSmartCard::builtList() const {
    std::string list;
    for (const SimReader& r : readers) list += r.name + '\0';
    list += '\0';
    return list;
}

ScardResult SimSmartCard::establishContext(std::uint32_t scope, ScardContext& context) {
    calls.push_back("SCardEstablishContext(" + std::to_string(scope) + ")");
    // A scripted failure leaves `context` untouched and opens nothing.
    if (establishResult != kScardSuccess) return establishResult;
    // Contexts are numbered 0x1000, 0x1001, and so on.
    context = nextContext_++;
    openContexts.insert(context);
    return kScardSuccess;
}

ScardResult SimSmartCard::listReaders(ScardContext context, char* buffer, std::uint32_t& length) {
    calls.push_back(std::string("SCardListReadersA(") + (buffer ? std::to_string(length) : "null") + ")");
    if (!openContexts.count(context)) {
        ++invalidHandleCalls;
        return kScardEInvalidHandle;
    }
    // A null buffer is the length query and a buffer is the read; each has its own scripted
    // result, checked before any list is looked at.
    const ScardResult scripted = buffer ? readResult : lengthQueryResult;
    if (scripted != kScardSuccess) return scripted;
    // A raw list bypasses `readers` and `arrivals` entirely, so no reader arrives on this path.
    if (rawList) {
        if (!buffer) {
            length = rawLength.value_or(static_cast<std::uint32_t>(rawList->size()));
            return kScardSuccess;
        }
        // The read copies at most `length` bytes, so a raw list longer than the buffer is cut
        // rather than refused, and success is still returned.
        const auto copied = std::min<std::size_t>(length, rawList->size());
        std::memcpy(buffer, rawList->data(), copied);
        length = rawReadLength.value_or(static_cast<std::uint32_t>(copied));
        return kScardSuccess;
    }
    // Checked before building the list, so an empty reader set fails both the query and the read.
    if (readers.empty()) return kScardENoReadersAvailable;
    const std::string list = builtList();
    // Copies only when the whole list fits; otherwise the buffer is left alone while `length`
    // still becomes the size needed, e.g. a 5-byte buffer for a 7-byte list returns insufficient
    // buffer with length 7.
    if (buffer && length >= list.size()) std::memcpy(buffer, list.data(), list.size());
    const bool fits = !buffer || length >= list.size();
    length = static_cast<std::uint32_t>(list.size());
    // After a successful length query, and after the length has been set, one arrival joins the
    // readers, so a read using that length finds the list longer and gets insufficient buffer.
    if (!buffer && !arrivals.empty()) {
        readers.push_back(std::move(arrivals.front()));
        arrivals.pop_front();
    }
    return fits ? kScardSuccess : kScardEInsufficientBuffer;
}

ScardResult SimSmartCard::connect(ScardContext context, const std::string& name, std::uint32_t shareMode,
                                  std::uint32_t preferredProtocols, ScardHandle& card,
                                  std::uint32_t& activeProtocol) {
    calls.push_back("SCardConnectA(" + name + "," + std::to_string(shareMode) + "," +
                    std::to_string(preferredProtocols) + ")");
    if (!openContexts.count(context)) {
        ++invalidHandleCalls;
        return kScardEInvalidHandle;
    }
    SimReader* r = reader(name);
    if (r == nullptr) return kScardEUnknownReader;
    ScardResult result = kScardSuccess;
    // A queued result comes first, then the one for this share mode, then success.
    if (!r->nextConnectResults.empty()) {
        result = r->nextConnectResults.front();
        r->nextConnectResults.pop_front();
    } else if (auto found = r->connectResults.find(shareMode); found != r->connectResults.end()) {
        result = found->second;
    }
    // A failed connect still uses up its queued result but hands out no card.
    if (result != kScardSuccess) return result;
    card = nextCard_++;
    openCards.insert(card);
    cardReaders_[card] = name;
    // Direct sharing reports protocol 0, every other mode reports 1.
    activeProtocol = shareMode == kScardShareDirect ? 0 : 1;
    return kScardSuccess;
}

ScardResult SimSmartCard::control(ScardHandle card, std::uint32_t controlCode, const void* input,
                                  std::uint32_t inputLength, void* output, std::uint32_t outputLength,
                                  std::uint32_t& returned) {
    calls.push_back("SCardControl(" + hex(controlCode) + "," + hexBytes(input, inputLength) + "," +
                    std::to_string(outputLength) + ")");
    if (!openCards.count(card)) {
        ++invalidHandleCalls;
        return kScardEInvalidHandle;
    }
    SimReader* r = reader(cardReaders_[card]);
    // A reader taken out of `readers` after the connect makes its cards report a removed card.
    if (r == nullptr) return kScardWRemovedCard;
    SimControlReply reply;
    // An empty or missing queue for this code falls through to the lasting reply.
    if (auto next = r->nextReplies.find(controlCode); next != r->nextReplies.end() && !next->second.empty()) {
        reply = next->second.front();
        next->second.pop_front();
    } else if (auto found = r->replies.find(controlCode); found != r->replies.end()) {
        reply = found->second;
    } else {
        return kScardEUnsupportedFeature;
    }
    // A failing reply writes nothing and leaves `returned` unchanged.
    if (reply.result != kScardSuccess) return reply.result;
    // Bytes are cut to the output size, and `returned` is the bytes written unless a length is
    // scripted, e.g. 12 scripted bytes into a 5-byte buffer write 5 and return 5.
    const auto written = std::min<std::size_t>(outputLength, reply.bytes.size());
    if (output != nullptr) std::memcpy(output, reply.bytes.data(), written);
    returned = reply.returned.value_or(static_cast<std::uint32_t>(written));
    return kScardSuccess;
}

ScardResult SimSmartCard::disconnect(ScardHandle card, std::uint32_t disposition) {
    calls.push_back("SCardDisconnect(" + std::to_string(disposition) + ")");
    // A second disconnect of the same card finds nothing to erase and counts as an invalid handle.
    if (!openCards.erase(card)) {
        ++invalidHandleCalls;
        return kScardEInvalidHandle;
    }
    cardReaders_.erase(card);
    return kScardSuccess;
}

ScardResult SimSmartCard::cancel(ScardContext context) {
    calls.push_back("SCardCancel");
    // Only the context is checked; no state changes.
    if (!openContexts.count(context)) {
        ++invalidHandleCalls;
        return kScardEInvalidHandle;
    }
    return kScardSuccess;
}

ScardResult SimSmartCard::releaseContext(ScardContext context) {
    calls.push_back("SCardReleaseContext");
    // Releasing a context leaves cards connected through it in `openCards`.
    if (!openContexts.erase(context)) {
        ++invalidHandleCalls;
        return kScardEInvalidHandle;
    }
    return kScardSuccess;
}

}  // namespace platform::sim
