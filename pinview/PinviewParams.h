#pragma once
// The library's own copy of the host's parameter block and what StartDlgEx makes of it.
// The block has the host's natural layout: 32-bit numbers and pointer-sized text pointers, so 76
// bytes where pointers are 32-bit and larger (128 bytes) where they are 64-bit.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>

namespace pinview {

struct TDlgParamsBlock {
    std::int32_t Size;
    std::uint32_t Flags;
    const char* Texts[10];  // Texts[k - 1] belongs to text id k
    std::uint32_t ExtraWidth;
    std::uint32_t PromptTop;
    std::uint32_t MarkTop;
    std::uint32_t StatusTop;
    const char* WinStation;
    const char* Desktop;
    std::uint32_t Reserved;
};
static_assert(std::is_trivially_copyable_v<TDlgParamsBlock>);
static_assert(offsetof(TDlgParamsBlock, Texts) == 8);
static_assert(offsetof(TDlgParamsBlock, ExtraWidth) == 8 + 10 * sizeof(void*));
static_assert(sizeof(void*) != 4 || (sizeof(TDlgParamsBlock) == 76 && offsetof(TDlgParamsBlock, WinStation) == 64 &&
                                     offsetof(TDlgParamsBlock, Reserved) == 72));
static_assert(sizeof(void*) != 8 || (sizeof(TDlgParamsBlock) == 128 && offsetof(TDlgParamsBlock, WinStation) == 104 &&
                                     offsetof(TDlgParamsBlock, Reserved) == 120));

constexpr std::uint32_t kNoDesktopSwitch = 0x1;
constexpr std::int32_t kDone = 0;
constexpr std::int32_t kRefused = 87;  // ERROR_INVALID_PARAMETER

// Text area width and label tops as the window gets them.
struct TPromptGeometry {
    std::uint32_t Width = 135;
    std::uint32_t PromptTop = 25;
    std::uint32_t MarkTop = 50;
    std::uint32_t StatusTop = 100;
};

// Every byte zero, then Size = the size of the block.
TDlgParamsBlock ResetParams();

bool IsValidMode(std::int32_t mode);

// Text id of the first prompt of a valid mode (1, 2 or 5).
int PromptTextId(std::int32_t mode);

// Reset `current`, then copy the first min(Size, size of the block) bytes of the caller's block over it (none for
// a null block). A text or name pointer that the copy covers only in part counts as null. Refused (false) for a negative Size, or for an ExtraWidth to which adding 135
// overflows 32 bits; `current` is left reset then.
bool LoadParams(const unsigned char* callerBlock, TDlgParamsBlock& current);

// The bounded label tops and text-area width of a loaded block.
TPromptGeometry NormaliseParams(const TDlgParamsBlock& current);

// The host's own text for id 1..10 when it gave one (also an empty one), copied at the moment of
// the call.
std::optional<std::string> HostText(const TDlgParamsBlock& current, int id);

}  // namespace pinview
