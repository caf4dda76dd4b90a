// libFuzzer target: the host's parameter block (its size, every field, and the texts and names its
// pointers lead to: any bytes up to a NUL, any length) as the library loads it and makes labels,
// accessible names and the window station choice of it; and the administrator's registry texts
// (FixedLng and the override values of a language, any bytes, any length).
#include <fuzzer/FuzzedDataProvider.h>

#include <cstring>
#include <deque>

#include "PinviewAccessibleView.h"
#include "PinviewDrawing.h"
#include "PinviewLng.h"
#include "PinviewParams.h"
#include "PinviewEffects.h"
#include "platform/sim/SimRegistry.h"
#include "platform/sim/SimSystem.h"

namespace {

void require(bool condition) {
    if (!condition) __builtin_trap();
}

// The host's block: its bytes from the input, then in some pointer fields a pointer to a text of the
// input (the host keeps the texts alive; the library may only read up to their NUL).
void hostBlock(FuzzedDataProvider& in) {
    constexpr std::size_t kBlock = sizeof(pinview::TDlgParamsBlock);
    std::vector<unsigned char> block = in.ConsumeBytes<unsigned char>(in.ConsumeIntegralInRange<std::size_t>(0, kBlock));
    block.resize(kBlock, 0);  // the host's whole block; what the input leaves out is zero
    std::deque<std::string> texts;
    const auto pointTo = [&](std::size_t offset) {
        const char* text = nullptr;
        if (in.ConsumeBool()) text = texts.emplace_back(in.ConsumeRandomLengthString(512)).c_str();
        std::memcpy(block.data() + offset, &text, sizeof text);
    };
    for (std::size_t k = 0; k < 10; ++k) pointTo(offsetof(pinview::TDlgParamsBlock, Texts) + k * sizeof(char*));
    pointTo(offsetof(pinview::TDlgParamsBlock, WinStation));
    pointTo(offsetof(pinview::TDlgParamsBlock, Desktop));

    pinview::TDlgParamsBlock current{};
    if (!pinview::LoadParams(in.ConsumeBool() ? block.data() : nullptr, current)) return;
    require(pinview::NormaliseParams(current).Width >= 135);

    pinview::TPromptView view;
    for (int id = 0; id <= 11; ++id) {
        const std::optional<std::string> text = pinview::HostText(current, id);
        if (!text) continue;
        const std::string label = pinview::StripMarkup(*text);
        require(label.size() <= text->size());
        if (id >= 1 && id <= 3) view.Texts[static_cast<std::size_t>(id - 1)] = label;
        if (id == 10) view.Caption = *text;
    }
    for (long child = 0; child <= pinview::kChildCancel + 1; ++child)
        require(pinview::AccessibleName(view, child).size() <= 4096);

    const std::optional<std::string> wanted =
        current.WinStation ? std::optional<std::string>(current.WinStation) : std::nullopt;
    const std::string station = in.ConsumeRandomLengthString(255);
    const std::string named = pinview::StationNameFromBuffer(station.data(), station.size());
    require(named.size() <= station.size());
    if (const auto target = pinview::ChooseWindowStation(named, wanted)) require(*target == wanted.value_or("WinSta0"));
}

void registryTexts(FuzzedDataProvider& in) {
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
    // Every text id twice at most: more values only overwrite these and cost the simulated registry.
    for (int written = 0; written < 24 && in.remaining_bytes() > 0; ++written) {
        const int id = in.ConsumeIntegralInRange<int>(0, 11);
        const std::string text = in.ConsumeRandomLengthString(512);
        platform::RegValue value{in.ConsumeIntegralInRange<std::uint32_t>(0, 4), text};
        registry.setValue(platform::RegRoot::LocalMachine, pinview::OverrideKeyPath(overridden),
                          pinview::TextIdName(id).empty() ? "TXT_UNKNOWN" : pinview::TextIdName(id), value);
    }
    for (int id = 0; id <= 11; ++id) require(pinview::GetLngText(id, registry, system).size() <= 4096);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    hostBlock(in);
    registryTexts(in);
    return 0;
}
