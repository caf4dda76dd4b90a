#pragma once
// The library's own copy of the host's parameter block and what StartDlgEx makes of it.
// The block has the host's natural layout: 32-bit numbers and pointer-sized text pointers, so 76
// bytes where pointers are 32-bit and larger (128 bytes) where they are 64-bit.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>

#include "include/Pinview.h"

namespace pinview {

// The host's block as include/Pinview.h lays it out (and checks its offsets).
using TDlgParamsBlock = ::TDlgParams;
static_assert(std::is_trivially_copyable_v<TDlgParamsBlock>);

constexpr std::uint32_t kNoDesktopSwitch = PINVIEW_FLAG_NO_DESKTOP_SWITCH;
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

// Reset `current`, then copy the first min(Size, size of the block) bytes of the caller's block over
// it (none for a null block). A text or name pointer that the copy covers only in part counts as
// null. Refused (false) for a negative Size, or for an ExtraWidth to which adding 135 overflows 32
// bits; `current` is left reset then.
bool LoadParams(const unsigned char* callerBlock, TDlgParamsBlock& current);

// The bounded label tops and text-area width of a loaded block.
TPromptGeometry NormaliseParams(const TDlgParamsBlock& current);

// The host's own text for id 1..10 when it gave one (also an empty one), copied at the moment of
// the call.
std::optional<std::string> HostText(const TDlgParamsBlock& current, int id);

}  // namespace pinview
