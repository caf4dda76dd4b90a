/*
 * Splits script text into keyword lines and converts between hex text, bytes and numbers for the
 * scripted libraries. LibraryScriptBasics::take consumes the keywords that every library script
 * shares and returns false for any other keyword, leaving it to the caller's own parser.
 */
#include "ScriptText.h"

#include <cstdlib>

namespace platform::sim {
namespace {

// Yields -1 for anything that is not a hex digit, which is what makes bytesFromHex stop.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

// Without string streams: the library stand-ins run this, and the C++ stream and locale set-up leaves
// handles behind on every load and free of a library.
bool LibraryScriptBasics::take(const ScriptLine& line) {
    if (line.keyword == "log") {
        // The whole remaining text is kept rather than the first word, so a path containing blanks
        // survives intact.
        logPath = line.rest;
    } else if (line.keyword == "overrun") {
        overrun = true;
    } else if (line.keyword == "fpu") {
        changesFpu = true;
    } else {
        return false;
    }
    return true;
}

std::vector<ScriptLine> scriptLines(const std::string& text) {
    std::vector<ScriptLine> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string raw = text.substr(at, end - at);
        // The last line may lack a newline; its end is then text.size(), so at becomes size + 1
        // and the loop ends.
        at = end + 1;
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        const auto start = raw.find_first_not_of(" \t");
        // Blank lines are skipped, and so are lines whose first non-blank character is '#', so an
        // indented '#' still marks a comment.
        if (start == std::string::npos || raw[start] == '#') continue;
        ScriptLine line;
        const auto keywordEnd = raw.find_first_of(" \t", start);
        line.keyword = raw.substr(start, keywordEnd == std::string::npos ? std::string::npos : keywordEnd - start);
        if (keywordEnd != std::string::npos) {
            // Rest starts right after the one blank that ended the keyword, and any further blanks
            // stay in it, while words skips them: "version  A B" gives rest " A B" and words {"A",
            // "B"}.
            line.rest = raw.substr(keywordEnd + 1);
            for (std::size_t word = line.rest.find_first_not_of(" \t\v\f"); word != std::string::npos;) {
                const std::size_t wordEnd = line.rest.find_first_of(" \t\v\f", word);
                line.words.push_back(line.rest.substr(word, wordEnd == std::string::npos ? std::string::npos : wordEnd - word));
                word = wordEnd == std::string::npos ? wordEnd : line.rest.find_first_not_of(" \t\v\f", wordEnd);
            }
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

std::vector<std::uint8_t> bytesFromHex(const std::string& hex) {
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i < hex.size();) {
        if (hex[i] == ' ') {
            ++i;
            continue;
        }
        // A lone trailing digit is dropped, so "900" gives {0x90}.
        if (i + 1 >= hex.size()) break;
        const int high = hexDigit(hex[i]);
        const int low = hexDigit(hex[i + 1]);
        // Decoding stops at the first pair that is not hex, so "90 0G 00" gives {0x90} only.
        if (high < 0 || low < 0) break;
        bytes.push_back(static_cast<std::uint8_t>(high * 16 + low));
        i += 2;
    }
    return bytes;
}

std::string hexFromBytes(const std::uint8_t* bytes, std::size_t count) {
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 0x0F];
    }
    return text;
}

// The sign is removed before the prefix is checked, so "-0x10" gives -16. strtoll stops at the
// first non-digit, so "12ab" gives 12, and "0x" alone is read as decimal and gives 0.
long long numberFrom(const std::string& word) {
    const bool negative = !word.empty() && word[0] == '-';
    const std::string digits = negative ? word.substr(1) : word;
    long long value = 0;
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X'))
        value = std::strtoll(digits.c_str() + 2, nullptr, 16);
    else
        value = std::strtoll(digits.c_str(), nullptr, 10);
    return negative ? -value : value;
}

}  // namespace platform::sim
