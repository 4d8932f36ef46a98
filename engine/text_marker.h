// Marks a message of the core libraries that a window shows to the user, so the message
// catalogue (xgettext keyword N_) picks it up. The core stays English and free of any
// translation library: the mark expands to the text itself, and the windows translate
// the text where they show it.
#pragma once

#include <initializer_list>
#include <string>

#ifndef N_
#define N_(text) text
#endif

// For a message the core builds from a marked sentence and values ("... is %1"): the
// caller may pass how to put a marked text into the user's language; the default keeps
// it English (files, tests, the command line).
using TTextTranslation = std::string (*)(const char* english);
inline std::string untranslatedText(const char* english) {
    return english;
}

// `pattern` with "%1", "%2", ... replaced by the values in order (the way a translated
// sentence may put them in another order).
inline std::string withValues(const std::string& pattern,
                              std::initializer_list<std::string> values) {
    std::string out;
    for (std::size_t at = 0; at < pattern.size(); ++at) {
        const char next = at + 1 < pattern.size() ? pattern[at + 1] : '\0';
        const auto n = static_cast<std::size_t>(next - '1');
        if (pattern[at] == '%' && next >= '1' && next <= '9' && n < values.size()) {
            out += *(values.begin() + n);
            ++at;
        } else {
            out += pattern[at];
        }
    }
    return out;
}
inline std::string withValue(const std::string& pattern, const std::string& value) {
    return withValues(pattern, {value});
}

// `text` cut to at most `length` characters (the widths the file format keeps).
inline std::string cutText(std::string text, std::size_t length) {
    if (text.size() > length)
        text.resize(length);
    return text;
}
