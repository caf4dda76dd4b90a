#pragma once
// Case folding as the system compares names (files, keys, sections, reader names, hardware IDs): the
// ASCII letters only. The Windows-1252 letters above 0x7F keep their bytes, whatever the C library's
// locale would make of them.
#include <string>
#include <string_view>

namespace platform {

constexpr char upperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
constexpr char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

inline std::string upperCase(std::string text) {
    for (char& c : text) c = upperAscii(c);
    return text;
}

inline std::string lowerCase(std::string text) {
    for (char& c : text) c = lowerAscii(c);
    return text;
}

inline bool sameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
    return true;
}

}  // namespace platform
