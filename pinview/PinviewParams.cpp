/*
 * Turns the host's raw parameter block into the library's own copy. LoadParams copies and checks
 * it, NormaliseParams bounds the label tops and width, and HostText reads the host's texts from
 * the loaded copy.
 */
#include "PinviewParams.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "PinviewUtil.h"

namespace pinview {
namespace {

constexpr std::uint32_t kBaseWidth = 135;
constexpr std::uint32_t kMaxWidth = 600;
constexpr std::uint32_t kMaxTop = 150;

}  // namespace

TDlgParamsBlock ResetParams() {
    TDlgParamsBlock block{};
    block.Size = sizeof block;
    return block;
}

bool IsValidMode(std::int32_t mode) { return mode == 1 || mode == 2 || mode == 5; }

int PromptTextId(std::int32_t mode) {
    switch (mode) {
        // Mode 2 starts with TXT_OLD_PIN and mode 5 with TXT_NEW_PIN. Mode 1, and any other value,
        // starts with TXT_ENTER_PIN.
        case 2: return 2;
        case 5: return 3;
        default: return 1;
    }
}

bool LoadParams(const unsigned char* callerBlock, TDlgParamsBlock& current) {
    current = ResetParams();
    // With no block, every default applies.
    if (!callerBlock) return true;
    std::int32_t size = 0;
    // memcpy reads Size without assuming the caller's block is aligned.
    std::memcpy(&size, callerBlock, sizeof size);
    if (size < 0) return false;
    // A short Size copies only its prefix; 0 copies nothing and leaves Size reset. A longer Size
    // stops at this block's own size.
    const std::size_t count = std::min<std::size_t>(static_cast<std::uint32_t>(size), sizeof current);
    std::memcpy(&current, callerBlock, count);
    // A pointer only partly inside the filled bytes would be a few bytes of the host's pointer and
    // zeros: an address nobody gave. Such a text or name counts as not given.
    const auto keepWhole = [count, &current](const char*& pointer) {
        const std::size_t offset = reinterpret_cast<const unsigned char*>(&pointer) -
                                   reinterpret_cast<const unsigned char*>(&current);
        // For example, an 8-byte pointer starting at byte 72 ends at 80. With count 76 that is
        // past the copied bytes, so it is cleared.
        if (offset + sizeof pointer > count) pointer = nullptr;
    };
    for (const char*& text : current.Texts) keepWhole(text);
    keepWhole(current.WinStation);
    keepWhole(current.Desktop);
    if (current.ExtraWidth > std::numeric_limits<std::uint32_t>::max() - kBaseWidth) {
        current = ResetParams();  // a refused block leaves nothing of itself behind
        return false;
    }
    return true;
}

TPromptGeometry NormaliseParams(const TDlgParamsBlock& current) {
    TPromptGeometry geometry;
    geometry.PromptTop = BoundedDefault(current.PromptTop, 25, kMaxTop);
    geometry.MarkTop = BoundedDefault(current.MarkTop, 50, kMaxTop);
    geometry.StatusTop = BoundedDefault(current.StatusTop, 100, kMaxTop);
    // This sum cannot overflow, because LoadParams refused any ExtraWidth within 135 of the 32-bit
    // maximum.
    geometry.Width = BoundedDefault(current.ExtraWidth + kBaseWidth, kMaxWidth, kMaxWidth);
    return geometry;
}

std::optional<std::string> HostText(const TDlgParamsBlock& current, int id) {
    if (id < 1 || id > 10) return std::nullopt;
    const char* text = current.Texts[id - 1];
    // A null pointer means the host gave no text. An empty string is returned as given.
    if (!text) return std::nullopt;
    return std::string(text);
}

}  // namespace pinview
