#include "CallThunk.h"

#include <windows.h>

#include <array>
#include <cstdlib>
#include <utility>

#include "SystemEntry.h"

namespace platform::win32 {
namespace {

// SSE is looked for through the system: a processor or system without it faults on its instructions.
bool hasSse() {
#if defined(__x86_64__)
    return true;
#else
    static const bool sse = [] {
        const auto present = kernelEntry<IsProcessorFeaturePresentFunction>("IsProcessorFeaturePresent");
        return present != nullptr && present(PF_XMMI_INSTRUCTIONS_AVAILABLE) != FALSE;
    }();
    return sse;
#endif
}

// Saves the floating-point control state and puts it back when it goes.
class ControlStateKept {
public:
    ControlStateKept() : sse_(hasSse()) {
        asm volatile("fnstcw %0" : "=m"(x87_));
        if (sse_) asm volatile("stmxcsr %0" : "=m"(mxcsr_));
    }
    ~ControlStateKept() {
        asm volatile("fnclex\n\tfldcw %0" : : "m"(x87_));
        if (sse_) asm volatile("ldmxcsr %0" : : "m"(mxcsr_));
    }
    ControlStateKept(const ControlStateKept&) = delete;
    ControlStateKept& operator=(const ControlStateKept&) = delete;

private:
    bool sse_;
    std::uint16_t x87_ = 0;
    std::uint32_t mxcsr_ = 0;
};

}  // namespace
}  // namespace platform::win32

#if defined(__i386__)

extern "C" std::uint32_t tkCallRestoringStack(const void* entry, const std::uint32_t* arguments,
                                              std::uint32_t count);

// tkCallRestoringStack(entry, arguments, count), cdecl:
// saves EBP and the callee-saved registers, pushes arguments[count-1] .. arguments[0], calls entry,
// then sets ESP back from EBP, whatever the entry point did with its arguments.
asm(R"(
    .text
    .p2align 4
    .globl _tkCallRestoringStack
_tkCallRestoringStack:
    pushl %ebp
    movl  %esp, %ebp
    pushl %ebx
    pushl %esi
    pushl %edi
    movl  12(%ebp), %esi
    movl  16(%ebp), %ecx
1:
    testl %ecx, %ecx
    jz    2f
    decl  %ecx
    pushl (%esi,%ecx,4)
    jmp   1b
2:
    call  *8(%ebp)
    leal  -12(%ebp), %esp
    popl  %edi
    popl  %esi
    popl  %ebx
    popl  %ebp
    ret
)");

namespace platform::win32 {

std::uint32_t callAnyConvention(const void* entry, std::initializer_list<CallArgument> arguments) {
    if (arguments.size() > kMaxCallArguments) std::abort();
    const ControlStateKept kept;
    return tkCallRestoringStack(entry, arguments.begin(), static_cast<std::uint32_t>(arguments.size()));
}

}  // namespace platform::win32

#elif defined(__x86_64__)

namespace platform::win32 {
namespace {

template <std::size_t Index>
using Slot = CallArgument;

// Calls entry as a function of sizeof...(Index) pointer-sized arguments.
template <std::size_t... Index>
std::uint32_t callWith(const void* entry, const CallArgument* arguments, std::index_sequence<Index...>) {
    using Entry = CallArgument (*)(Slot<Index>...);
    const auto function = reinterpret_cast<Entry>(const_cast<void*>(entry));
    return static_cast<std::uint32_t>(function(arguments[Index]...));
}

template <std::size_t... Count>
constexpr auto callTable(std::index_sequence<Count...>) {
    using Caller = std::uint32_t (*)(const void*, const CallArgument*);
    return std::array<Caller, sizeof...(Count)>{+[](const void* entry, const CallArgument* arguments) {
        return callWith(entry, arguments, std::make_index_sequence<Count>{});
    }...};
}

}  // namespace

std::uint32_t callAnyConvention(const void* entry, std::initializer_list<CallArgument> arguments) {
    static constexpr auto callers = callTable(std::make_index_sequence<kMaxCallArguments + 1>{});
    if (arguments.size() > kMaxCallArguments) std::abort();
    const ControlStateKept kept;
    return callers[arguments.size()](entry, arguments.begin());
}

}  // namespace platform::win32

#else
#error "outside calls are written for 32-bit x86 and x64"
#endif
