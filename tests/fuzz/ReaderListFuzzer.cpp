// libFuzzer target: the reader list as the smart-card service hands it out (length query, read,
// re-listing when the list grows), and the list's splitting on its own.
#include "FuzzServices.h"
#include "cardreader/ReaderList.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    cardreader::ReaderListing listing;
    if (in.ConsumeBool()) {
        const std::string raw = in.ConsumeRemainingBytesAsString();
        cardreader::splitReaderList(raw.data(), raw.size(), listing);
    } else {
        fuzz::FuzzSmartCard service(in);
        cardreader::ServiceContext context(service);
        if (context.establish(platform::kScardScopeSystem) != platform::kScardSuccess) return 0;
        listing = cardreader::listReaders(context);
    }
    for (const std::string& name : listing.names)
        if (name.empty() || name.size() > cardreader::kMaxReaderNameLength || name.find('\0') != std::string::npos)
            __builtin_trap();
    return 0;
}
