#pragma once
// Calls into outside libraries whose calling convention is not known. On 32-bit x86 a stdcall entry
// point removes its arguments from the stack itself, a cdecl one leaves that to the caller: the call
// goes through a small frame that restores the stack pointer from its own saved copy after the call, so
// either kind leaves the caller's stack as it was. x64 Windows has one calling convention, in which the
// caller always owns its stack: there the call is a plain one.
#include <cstddef>
#include <cstdint>
#include <initializer_list>

namespace platform::win32 {

// Every argument travels as one pointer-sized slot: integers widened, pointers whole.
using CallArgument = std::uintptr_t;

// The most arguments an entry point may take through callAnyConvention.
inline constexpr std::size_t kMaxCallArguments = 8;

// Calls entry with the arguments in order and returns the low 32 bits of its result (EAX). The x87
// control word and, where the processor has SSE, the MXCSR are saved before the call and restored after
// it, with any x87 exception the library left pending cleared: a library that changes rounding or
// unmasks exceptions changes nothing of our arithmetic.
// More than kMaxCallArguments arguments end the program: that is a fault in our own call site.
std::uint32_t callAnyConvention(const void* entry, std::initializer_list<CallArgument> arguments);

template <typename T>
CallArgument asArgument(T* pointer) {
    return reinterpret_cast<CallArgument>(pointer);
}

}  // namespace platform::win32
