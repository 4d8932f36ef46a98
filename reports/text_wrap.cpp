#include "text_wrap.h"

namespace {

bool continuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Byte offsets where the characters of `s` start, and its size at the end.
std::vector<std::size_t> characterStarts(std::string_view s) {
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < s.size(); ++i)
        if (!continuationByte(s[i]))
            starts.push_back(i);
    starts.push_back(s.size());
    return starts;
}

class Wrapper {
public:
    Wrapper(const TTextMeasurer& m, const TPageFont& f, double width)
        : m_measure(m), m_font(f), m_width(width) {}

    void paragraph(std::string_view text) {
        std::string line;
        bool any = false;
        std::size_t from = 0;
        while (from <= text.size()) {
            std::size_t to = text.find(' ', from);
            if (to == std::string_view::npos)
                to = text.size();
            const std::string_view word = text.substr(from, to - from);
            from = to + 1;
            if (!any) {
                line = word;
                any = true;
            } else if (fits(line + ' ' + std::string(word))) {
                line += ' ';
                line += word;
            } else if (word.empty()) {
                continue; // blanks at a break vanish
            } else {
                flush(line);
                line = word;
            }
            if (!fits(line))
                line = breakWord(line);
        }
        flush(line, true);
    }

    std::vector<std::string> lines;

private:
    bool fits(const std::string& s) const { return m_measure.textWidth(m_font, s) <= m_width; }

    // Ends a line; `last` is the typed line's end, which keeps what it holds.
    void flush(std::string& line, bool last = false) {
        // Blanks at the end of a broken line take room but show nothing.
        while (!last && !line.empty() && line.back() == ' ')
            line.pop_back();
        if (!line.empty() || last)
            lines.push_back(line);
        line.clear();
    }

    // Emits the longest heads of `word` that fit, at least one character each; returns
    // the tail that fits.
    std::string breakWord(std::string word) {
        while (!fits(word)) {
            const std::vector<std::size_t> starts = characterStarts(word);
            std::size_t lo = 1, hi = starts.size() - 2; // characters kept: 1 .. all but one
            while (lo < hi) {
                const std::size_t mid = (lo + hi + 1) / 2;
                if (fits(word.substr(0, starts[mid])))
                    lo = mid;
                else
                    hi = mid - 1;
            }
            if (starts.size() < 3) // a single character wider than the line
                break;
            std::string head = word.substr(0, starts[lo]);
            flush(head);
            word.erase(0, starts[lo]);
            // A break that falls on blanks leaves them behind.
            const std::size_t first = word.find_first_not_of(' ');
            word.erase(0, first == std::string::npos ? word.size() : first);
        }
        return word;
    }

    const TTextMeasurer& m_measure;
    const TPageFont& m_font;
    double m_width;
};

} // namespace

std::vector<std::string> splitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::string cur;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(cur);
            cur.clear();
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            cur += c;
        }
    }
    if (!cur.empty())
        lines.push_back(cur);
    while (!lines.empty() && lines.back().empty())
        lines.pop_back();
    return lines;
}

std::vector<std::string> wrapText(const TTextMeasurer& measurer, const TPageFont& font,
                                  std::string_view text, double width) {
    Wrapper w(measurer, font, width);
    for (const std::string& line : splitLines(text))
        w.paragraph(line);
    return std::move(w.lines);
}
