/*
 * Keeps the process-wide translation function in an atomic, so the windows can install it while
 * report code reads it, and setting null restores untranslatedText. reportText skips null and
 * empty texts and passes the rest to that function; the caption helper then measures the
 * translated caption in UTF-8 characters to size its dot leader.
 */
#include "report_language.h"

#include <atomic>

namespace {
std::atomic<TTextTranslation> g_translate{untranslatedText};
} // namespace

void setReportTranslation(TTextTranslation translate) {
    g_translate.store(translate ? translate : untranslatedText);
}

std::string reportText(const char* english) {
    // gettext answers the empty text with the catalogue's header.
    if (english == nullptr || *english == '\0')
        return {};
    return g_translate.load()(english);
}

std::string reportFrequencyName(Frequency f, bool exactDays) {
    const std::string name(frequencyName(f));
    // The name is held in a local string so its c_str pointer stays valid for the call.
    return reportText(exactDays ? N_("Exact Days") : name.c_str());
}

std::string reportCaptionWithLeader(const char* english, std::size_t leaderDots,
                                    const char* tail) {
    const std::string caption = reportText(english);
    std::size_t dots = leaderDots;
    // An untranslated caption keeps exactly leaderDots dots.
    if (caption != english) {
        // Width in characters, not bytes: an umlaut is two bytes in UTF-8.
        std::size_t chars = 0;
        for (const unsigned char c : caption)
            chars += (c & 0xC0) != 0x80;
        const std::size_t englishWidth = std::string(english).size() + leaderDots;
        // For "Rate" with 10 dots the width is 14: a 6-character translation gets 8 dots, while
        // one of 12 characters gets the minimum of 3 because 15 exceeds 14.
        dots = chars + 3 <= englishWidth ? englishWidth - chars : 3;
    }
    return caption + std::string(dots, '.') + tail;
}
