// libFuzzer target: the host's parameter block (its size and every field but the text pointers, which
// are the host's to keep valid) and the administrator's registry texts (FixedLng and the override
// values of a language, any bytes, any length).
#include <fuzzer/FuzzedDataProvider.h>

#include "PinviewLng.h"
#include "PinviewParams.h"
#include "platform/sim/SimRegistry.h"
#include "platform/sim/SimSystem.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    constexpr std::size_t kBlock = sizeof(pinview::TDlgParamsBlock);
    std::vector<unsigned char> block = in.ConsumeBytes<unsigned char>(in.ConsumeIntegralInRange<std::size_t>(0, kBlock));
    block.resize(kBlock, 0);  // the host's whole block; what the input leaves out is zero
    pinview::TDlgParamsBlock current{};
    if (pinview::LoadParams(in.ConsumeBool() ? block.data() : nullptr, current)) {
        const pinview::TPromptGeometry geometry = pinview::NormaliseParams(current);
        if (geometry.Width < 135) __builtin_trap();
    }

    platform::sim::SimRegistry registry;
    platform::sim::SimSystem system;
    system.langId = in.ConsumeIntegral<std::uint16_t>();
    const std::string key = pinview::kPinviewKey;
    if (in.ConsumeBool()) {
        const std::string raw = in.ConsumeBytesAsString(in.ConsumeIntegralInRange<std::size_t>(0, 8));
        registry.setValue(platform::RegRoot::LocalMachine, key, "FixedLng",
                          platform::RegValue{in.ConsumeIntegralInRange<std::uint32_t>(0, 11), raw});
    }
    const std::uint32_t overridden = in.ConsumeBool() ? system.langId : in.ConsumeIntegral<std::uint16_t>();
    while (in.remaining_bytes() > 0) {
        const int id = in.ConsumeIntegralInRange<int>(0, 11);
        const std::string text = in.ConsumeRandomLengthString(512);
        platform::RegValue value{in.ConsumeIntegralInRange<std::uint32_t>(0, 4), text};
        registry.setValue(platform::RegRoot::LocalMachine, pinview::OverrideKeyPath(overridden),
                          pinview::TextIdName(id).empty() ? "TXT_UNKNOWN" : pinview::TextIdName(id), value);
    }
    for (int id = 0; id <= 11; ++id) {
        const std::string text = pinview::GetLngText(id, registry, system);
        if (text.size() > 4096) __builtin_trap();
    }
    return 0;
}
