#pragma once
// Entry points of outside libraries, declared once per library with their types: a library's entry
// table lists each entry point with its name and signature, is resolved against the loaded library,
// and calls go through the call frame (either calling convention; x87 and SSE control state kept).
#include <cstdint>
#include <type_traits>

#include "CallThunk.h"
#include "Scoped.h"

namespace platform::win32 {

template <typename Signature>
class OutsideEntry;

template <typename Result, typename... Arguments>
class OutsideEntry<Result(Arguments...)> {
public:
    explicit constexpr OutsideEntry(const char* name) : name_(name) {}

    // False when the library does not export the entry point.
    bool resolve(const ScopedLibrary& library) {
        address_ = library.entry(name_);
        return address_ != nullptr;
    }
    bool present() const { return address_ != nullptr; }

    // Integer results are taken from the low bits of EAX, as the declared type has them.
    Result operator()(Arguments... arguments) const {
        const std::uint32_t eax = callAnyConvention(address_, {slot(arguments)...});
        if constexpr (std::is_void_v<Result>) {
            (void)eax;
        } else {
            return static_cast<Result>(eax);
        }
    }

private:
    template <typename T>
    static CallArgument slot(T value) {
        if constexpr (std::is_pointer_v<T>) {
            return reinterpret_cast<CallArgument>(value);
        } else if constexpr (std::is_signed_v<T>) {
            return static_cast<CallArgument>(static_cast<std::intptr_t>(value));
        } else {
            return static_cast<CallArgument>(value);
        }
    }

    const char* name_;
    const void* address_ = nullptr;
};

}  // namespace platform::win32
