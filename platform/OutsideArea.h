#pragma once
// An area handed to an outside library that is told no size, or that may not keep to the size it was
// told: the library gets a copy larger than advertised by a generous slack, and only the advertised
// part is ever copied back. A library that writes past the advertised size then changes nothing of
// ours; what it wrote within the size is passed on byte for byte.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <type_traits>
#include <vector>

namespace platform {

class OutsideArea {
public:
    static constexpr std::size_t kSlack = 16384;

    // `initial` (may be null) is copied in; the rest of the area, slack included, is zero.
    OutsideArea(const void* initial, std::size_t advertised)
        : advertised_(advertised), bytes_(advertised + kSlack, 0) {
        if (initial && advertised) std::memcpy(bytes_.data(), initial, advertised);
    }
    // A single value (an out-parameter the library writes).
    template <typename T>
    explicit OutsideArea(const T& value) : OutsideArea(&value, sizeof value) {
        static_assert(!std::is_pointer_v<T>, "an area is copied from the bytes a pointer points to");
    }
    OutsideArea(const OutsideArea&) = delete;
    OutsideArea& operator=(const OutsideArea&) = delete;

    template <typename T>
    T* as() {
        return reinterpret_cast<T*>(bytes_.data());
    }
    std::size_t advertised() const { return advertised_; }
    // The advertised part only, to the caller's area.
    void copyTo(void* to) const {
        if (to && advertised_) std::memcpy(to, bytes_.data(), advertised_);
    }
    // The advertised part only, to a single value.
    template <typename T>
    void copyToValue(T& value) const {
        static_assert(!std::is_pointer_v<T>, "use copyTo for the area a pointer points to");
        std::memcpy(&value, bytes_.data(), std::min(sizeof value, advertised_));
    }

private:
    std::size_t advertised_;
    std::vector<unsigned char> bytes_;
};

}  // namespace platform
