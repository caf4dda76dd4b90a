// The call frame for outside entry points: arguments arrive in order and whole. On 32-bit x86 the
// caller's stack is the same after the call, whether the entry point removes its arguments (stdcall)
// or leaves them (cdecl); x64 has one convention.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/win32/CallThunk.h"

namespace {

using platform::win32::callAnyConvention;

#if defined(__i386__)
std::vector<std::uintptr_t> frames;  // where each entry point found its frame

#define RECORD_FRAME() frames.push_back(reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)))

extern "C" __attribute__((stdcall, noinline)) std::uint32_t stdcallNone() {
    RECORD_FRAME();
    return 42;
}
extern "C" __attribute__((cdecl, noinline)) std::uint32_t cdeclNone() {
    RECORD_FRAME();
    return 43;
}
extern "C" __attribute__((stdcall, noinline)) std::uint32_t stdcallSeven(std::uint32_t a, std::uint32_t b,
                                                                         std::uint32_t c, std::uint32_t d,
                                                                         std::uint32_t e, std::uint32_t f,
                                                                         std::uint32_t g) {
    RECORD_FRAME();
    return a * 1000000 + b * 100000 + c * 10000 + d * 1000 + e * 100 + f * 10 + g;
}
extern "C" __attribute__((cdecl, noinline)) std::uint32_t cdeclSeven(std::uint32_t a, std::uint32_t b, std::uint32_t c,
                                                                     std::uint32_t d, std::uint32_t e, std::uint32_t f,
                                                                     std::uint32_t g) {
    RECORD_FRAME();
    return a * 1000000 + b * 100000 + c * 10000 + d * 1000 + e * 100 + f * 10 + g;
}

TEST(CallThunk, EitherConventionLeavesTheCallersStackAsItWas) {
    struct Case {
        const void* entry;
        bool sevenArguments;
        std::uint32_t expected;
    };
    const Case cases[] = {
        {reinterpret_cast<const void*>(&stdcallNone), false, 42},
        {reinterpret_cast<const void*>(&cdeclNone), false, 43},
        {reinterpret_cast<const void*>(&stdcallSeven), true, 1234567},
        {reinterpret_cast<const void*>(&cdeclSeven), true, 1234567},
    };
    for (const Case& c : cases) {
        frames.clear();
        for (int round = 0; round < 50; ++round) {
            const std::uint32_t result = c.sevenArguments ? callAnyConvention(c.entry, {1, 2, 3, 4, 5, 6, 7})
                                                          : callAnyConvention(c.entry, {});
            ASSERT_EQ(c.expected, result);
        }
        // A stack pointer left wrong by one call would move the next call's frame.
        ASSERT_EQ(50u, frames.size());
        for (std::uintptr_t frame : frames) EXPECT_EQ(frames.front(), frame);
    }
}

#endif

std::uintptr_t seen[8];

extern "C" __attribute__((noinline)) std::uint32_t keepEight(std::uintptr_t a, std::uintptr_t b, std::uintptr_t c,
                                                             std::uintptr_t d, std::uintptr_t e, std::uintptr_t f,
                                                             std::uintptr_t g, std::uintptr_t h) {
    const std::uintptr_t all[] = {a, b, c, d, e, f, g, h};
    for (int i = 0; i < 8; ++i) seen[i] = all[i];
    return 0x5A5A5A5A;
}

TEST(CallThunk, EightArgumentsArriveInOrderAndPointersWhole) {
    char text[] = "x";
    const std::uintptr_t wide = static_cast<std::uintptr_t>(0xFEDCBA9876543210ull);  // cut to 32 bits on i686
    const std::uintptr_t sent[8] = {1, platform::win32::asArgument(text), wide, 4, 5, 6, 7, 8};
    EXPECT_EQ(0x5A5A5A5Au, callAnyConvention(reinterpret_cast<const void*>(&keepEight),
                                             {sent[0], sent[1], sent[2], sent[3], sent[4], sent[5], sent[6], sent[7]}));
    for (int i = 0; i < 8; ++i) EXPECT_EQ(sent[i], seen[i]) << "argument " << i;
    EXPECT_EQ(text, reinterpret_cast<char*>(seen[1]));
}

// A library that changes rounding and unmasks exceptions: after the call our control state is as it was,
// so a division by zero still gives infinity and 1/10 still rounds to nearest (upwards here).
std::uint16_t x87ControlWord() {
    std::uint16_t word = 0;
    asm volatile("fnstcw %0" : "=m"(word));
    return word;
}

std::uint32_t mxcsr() {
    std::uint32_t value = 0;
    asm volatile("stmxcsr %0" : "=m"(value));
    return value & ~0x3Fu;  // without the sticky exception flags
}

extern "C" __attribute__((noinline)) std::uint32_t spoilingEntry() {
    std::uint16_t word = static_cast<std::uint16_t>((x87ControlWord() & ~0x0C0Du) | 0x0C00u);
    asm volatile("fldcw %0" : : "m"(word));
    std::uint32_t sse = (mxcsr() | 0x6000u) & ~0x0680u;
    asm volatile("ldmxcsr %0" : : "m"(sse));
    return 7;
}

TEST(CallThunk, TheFloatingPointControlStateIsTheSameAfterTheCall) {
    const std::uint16_t word = x87ControlWord();
    const std::uint32_t sse = mxcsr();
    volatile double one = 1.0, ten = 10.0, zero = 0.0;
    EXPECT_EQ(7u, callAnyConvention(reinterpret_cast<const void*>(&spoilingEntry), {}));
    EXPECT_EQ(word, x87ControlWord());
    EXPECT_EQ(sse, mxcsr());
    volatile double tenth = one / ten;
    EXPECT_EQ(0.1, tenth);
    volatile double infinite = one / zero;
    EXPECT_TRUE(__builtin_isinf(infinite));
}

}  // namespace
