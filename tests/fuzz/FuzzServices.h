#pragma once
// Outside components whose every answer comes from the fuzzer's input: the smart-card service with its
// reader's driver, the CT-API and ZKA libraries and the launcher. They behave as a misbehaving
// component may (any result, any length reported, any bytes). The service writes only within the
// sizes it is given, as the system guarantees; the libraries are raw calls behind the same slack
// copies as the real ones, and write past the sizes they were told (never past the slack).
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/Libraries.h"
#include "platform/SlackLibraries.h"
#include "platform/Processes.h"
#include "platform/SmartCard.h"

namespace fuzz {

inline std::int32_t resultFrom(FuzzedDataProvider& in, std::initializer_list<std::int32_t> likely) {
    const std::size_t pick = in.ConsumeIntegralInRange<std::size_t>(0, likely.size());
    return pick < likely.size() ? likely.begin()[pick] : in.ConsumeIntegral<std::int32_t>();
}

// Writes up to `room` bytes taken from the input; returns how many it wrote.
inline std::size_t fill(FuzzedDataProvider& in, void* to, std::size_t room) {
    const std::size_t count = in.ConsumeIntegralInRange<std::size_t>(0, room);
    const std::string bytes = in.ConsumeBytesAsString(count);
    if (!bytes.empty()) std::memcpy(to, bytes.data(), bytes.size());
    return bytes.size();
}

class FuzzSmartCard : public platform::SmartCard {
public:
    explicit FuzzSmartCard(FuzzedDataProvider& in) : in_(in) {}

    platform::ScardResult establishContext(std::uint32_t, platform::ScardContext& context) override {
        const auto result = resultFrom(in_, {0, 0, 0, platform::kScardENoService});
        if (result == 0) context = 0x1000;
        return result;
    }
    platform::ScardResult listReaders(platform::ScardContext, char* buffer, std::uint32_t& length) override {
        const auto result = resultFrom(in_, {0, 0, 0, 0, platform::kScardEInsufficientBuffer,
                                             platform::kScardENoReadersAvailable});
        if (!buffer) {
            length = in_.ConsumeBool() ? in_.ConsumeIntegralInRange<std::uint32_t>(0, 4096) : in_.ConsumeIntegral<std::uint32_t>();
            return result;
        }
        const std::size_t written = fill(in_, buffer, length);
        length = in_.ConsumeBool() ? static_cast<std::uint32_t>(written) : in_.ConsumeIntegral<std::uint32_t>();
        return result;
    }
    platform::ScardResult connect(platform::ScardContext, const std::string&, std::uint32_t, std::uint32_t,
                                  platform::ScardHandle& card, std::uint32_t& protocol) override {
        const auto result = resultFrom(in_, {0, 0, platform::kScardESharingViolation, platform::kScardEUnknownReader});
        if (result == 0) {
            card = 0x2000;
            protocol = 0;
        }
        return result;
    }
    platform::ScardResult control(platform::ScardHandle, std::uint32_t, const void*, std::uint32_t, void* output,
                                  std::uint32_t outputLength, std::uint32_t& returned) override {
        const auto result = resultFrom(in_, {0, 0, 0, platform::kScardEUnsupportedFeature, platform::kScardWRemovedCard});
        const std::size_t written = fill(in_, output, outputLength);
        returned = in_.ConsumeBool() ? static_cast<std::uint32_t>(written) : in_.ConsumeIntegral<std::uint32_t>();
        return result;
    }
    platform::ScardResult disconnect(platform::ScardHandle, std::uint32_t) override { return 0; }
    platform::ScardResult cancel(platform::ScardContext) override { return 0; }
    platform::ScardResult releaseContext(platform::ScardContext) override { return 0; }

private:
    FuzzedDataProvider& in_;
};

// Writes up to `advertised` bytes, or now and then beyond it into the slack; returns how many it wrote.
inline std::size_t overrun(FuzzedDataProvider& in, void* to, std::size_t advertised) {
    return fill(in, to, in.ConsumeIntegralInRange<int>(0, 7) == 0 ? advertised + 1024 : advertised);
}

// The card-terminal library's calls as it exports them: no size for the version text, the response
// buffer's size only in *lenr.
class FuzzCtApiCalls {
public:
    explicit FuzzCtApiCalls(FuzzedDataProvider& in) : in_(in) {}
    std::int8_t init(std::uint16_t, std::uint16_t) { return in_.ConsumeIntegral<std::int8_t>(); }
    std::int8_t data(std::uint16_t, std::uint8_t*, std::uint8_t*, std::uint16_t, const std::uint8_t*,
                     std::uint16_t* responseLength, std::uint8_t* response) {
        const std::int8_t result = in_.ConsumeIntegral<std::int8_t>();
        const std::size_t written = overrun(in_, response, *responseLength);
        *responseLength = in_.ConsumeBool() ? static_cast<std::uint16_t>(written) : in_.ConsumeIntegral<std::uint16_t>();
        return result;
    }
    std::int8_t close(std::uint16_t) { return in_.ConsumeIntegral<std::int8_t>(); }
    // Any text, terminated or not.
    void versionString(char* text, std::uint32_t) { fill(in_, text, 1024); }

private:
    FuzzedDataProvider& in_;
};

class FuzzCtApi : public platform::SlackCtApiLibrary<FuzzCtApiCalls> {
public:
    FuzzCtApi(FuzzedDataProvider& in, bool hasVersion) : SlackCtApiLibrary(in), hasVersion_(hasVersion) {}
    bool hasVersionString() const override { return hasVersion_; }

private:
    bool hasVersion_;
};

// The ZKA signature library's calls as it exports them: 128-byte areas it is not told the size of.
class FuzzZkaCalls {
public:
    explicit FuzzZkaCalls(FuzzedDataProvider& in) : in_(in) {}
    std::int32_t open(std::uint32_t* handle, char*, char* versionText, char*, char*, std::uint32_t* errorLength,
                      std::uint8_t* errorBytes) {
        overrun(in_, versionText, kArea);
        *handle = in_.ConsumeIntegral<std::uint32_t>();
        return answer(errorLength, errorBytes, {0, 1, 1});
    }
    std::int32_t cardAvailable(std::uint32_t, std::uint32_t* errorLength, std::uint8_t* errorBytes) {
        return answer(errorLength, errorBytes, {0, 2});
    }
    std::int32_t close(std::uint32_t, std::uint32_t* errorLength, std::uint8_t* errorBytes) {
        return answer(errorLength, errorBytes, {0});
    }

private:
    static constexpr std::size_t kArea = platform::ZkaLibrary::kAreaSize;
    std::int32_t answer(std::uint32_t* errorLength, std::uint8_t* errorBytes, std::initializer_list<std::int32_t> likely) {
        const std::int32_t result = resultFrom(in_, likely);
        if (in_.ConsumeBool()) {
            const std::size_t written = overrun(in_, errorBytes, kArea);
            *errorLength = in_.ConsumeBool() ? static_cast<std::uint32_t>(written) : in_.ConsumeIntegral<std::uint32_t>();
        }
        return result;
    }
    FuzzedDataProvider& in_;
};

using FuzzZka = platform::SlackZkaLibrary<FuzzZkaCalls>;

// Hands out the fuzzed libraries, or none.
class FuzzLibraries : public platform::Libraries {
public:
    explicit FuzzLibraries(FuzzedDataProvider& in) : in_(in) {}
    std::unique_ptr<platform::CtApiLibrary> loadCtApi(const std::string&) override {
        if (in_.ConsumeIntegralInRange<int>(0, 15) == 0) return nullptr;
        return std::make_unique<FuzzCtApi>(in_, in_.ConsumeIntegralInRange<int>(0, 15) != 0);
    }
    std::unique_ptr<platform::ZkaLibrary> loadZka(const std::string&) override {
        if (in_.ConsumeIntegralInRange<int>(0, 15) == 0) return nullptr;
        return std::make_unique<FuzzZka>(in_);
    }

private:
    FuzzedDataProvider& in_;
};

}  // namespace fuzz
