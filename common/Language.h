#pragma once
// The English/German texts that both programs show, their formatting, and the message pair composed
// from them.
#include <string>

namespace tk {

enum class Language { English, German };

// A text in both languages, English first.
struct Text {
    const char* english;
    const char* german;
    const char* in(Language language) const { return language == Language::German ? german : english; }
};

// printf-style formatting into a std::string.
std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));

// A message in both languages, composed from a Text at run time: both texts are kept, so a language
// switch shows the other one without composing again. messageEnglish and messageGerman are the
// system's own names for the pair (TK560Probe keeps its reader checks' message in it, Romgauge its
// window text).
struct MessagePair {
    std::string messageEnglish;
    std::string messageGerman;

    const std::string& in(Language language) const {
        return language == Language::German ? messageGerman : messageEnglish;
    }
    // Both texts of `text` with their patterns filled from `args`; without args they stand as written.
    template <class... Args>
    void compose(const Text& text, Args... args) {
        messageEnglish = filled(text.english, args...);
        messageGerman = filled(text.german, args...);
    }
    // Both texts of `text`, filled the same way, after what the pair holds.
    template <class... Args>
    void append(const Text& text, Args... args) {
        messageEnglish += filled(text.english, args...);
        messageGerman += filled(text.german, args...);
    }
    void clear() {
        messageEnglish.clear();
        messageGerman.clear();
    }

private:
    template <class... Args>
    static std::string filled(const char* pattern, Args... args) {
        if constexpr (sizeof...(Args) == 0) return pattern;
        else return format(pattern, args...);
    }
};

}  // namespace tk
