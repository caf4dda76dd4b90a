/*
 * Gets the reader list with a length query and a read into a buffer of exactly that length,
 * starting again while the list grows in between. The double-NUL list is then split into usable
 * names, overlong ones are counted and a damaged end is flagged.
 */
#include "ReaderList.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace cardreader {

void splitReaderList(const char* list, std::size_t length, ReaderListing& into) {
    std::size_t at = 0;
    while (at < length) {
        // memchr is bounded by the bytes left, so a name without its NUL stops the walk instead of
        // reading past the buffer.
        const void* nul = std::memchr(list + at, '\0', length - at);
        if (nul == nullptr) break;  // a name cut off by the end of the buffer
        const std::size_t nameLength = static_cast<const char*>(nul) - (list + at);
        // For "A\0B\0\0" with length 5, A and B are taken, and the empty name at offset 4 returns
        // without marking damage.
        if (nameLength == 0) return;  // the closing NUL
        if (nameLength > kMaxReaderNameLength) ++into.overlongNames;
        else into.names.emplace_back(list + at, nameLength);
        at += nameLength + 1;
    }
    into.damaged = true;
}

namespace {

// One length query and one read. `grew` tells that the list grew in between.
ReaderListing listOnce(const ServiceContext& context, bool& grew) {
    using Outcome = ReaderListing::Outcome;
    ReaderListing listing;
    grew = false;
    platform::SmartCard& service = context.service();
    std::uint32_t length = 0;
    platform::ScardResult result = service.listReaders(context.handle(), nullptr, length);
    if (result != platform::kScardSuccess) {
        listing.outcome = Outcome::LengthQueryFailed;
        listing.code = result;
        return listing;
    }
    if (length == 0) {
        listing.outcome = Outcome::EmptyLength;
        return listing;
    }
    std::vector<char> buffer;
    // A length above the cap leaves the buffer empty, so it ends as NoMemory just like a failed
    // resize.
    if (length <= kMaxReaderListLength) {
        try {
            buffer.resize(length);
        } catch (const std::bad_alloc&) {
            buffer.clear();
        }
    }
    if (buffer.empty()) {
        listing.outcome = Outcome::NoMemory;
        return listing;
    }
    std::uint32_t written = length;
    result = service.listReaders(context.handle(), buffer.data(), written);
    if (result != platform::kScardSuccess) {
        listing.outcome = Outcome::ReadFailed;
        listing.code = result;
        // Only this result makes listReaders try again.
        grew = result == platform::kScardEInsufficientBuffer;
        return listing;
    }
    // The smaller of written and the buffer size bounds the split, even when the service reports
    // more than it was given.
    splitReaderList(buffer.data(), std::min<std::size_t>(written, buffer.size()), listing);
    if (written > buffer.size()) listing.damaged = true;
    return listing;
}

}  // namespace

ReaderListing listReaders(const ServiceContext& context) {
    bool grew = false;
    ReaderListing listing = listOnce(context, grew);
    // The first attempt is above, so there are at most kListingAttempts in all, and the last
    // listing is returned even if the list was still growing.
    for (int attempt = 2; grew && attempt <= kListingAttempts; ++attempt) listing = listOnce(context, grew);
    return listing;
}

}  // namespace cardreader
