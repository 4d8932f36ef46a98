/*
 * Writes a report's flow of headings, paragraphs and tables to a stream in three forms; the
 * positioned pages are never read. HTML escapes every text and marks row kinds and column
 * alignment with classes that its embedded stylesheet styles. CSV writes only the tables, quoting
 * a cell only when it must. Plain text lays each table out through writeTextTable, then writes
 * each note row's text over its blank line. Widths are counted in UTF-8 code points, so padded
 * columns line up for non-ASCII text too.
 */
#include "report_text_export.h"

#include <algorithm>
#include <sstream>

namespace {

// Replaces the four characters that would end element text or a double-quoted attribute, so the
// title, headings and cells can go into either.
std::string htmlEscape(const std::string& s) {
    std::string out;
    for (const char c : s) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// A field is quoted only when it holds a comma, a quote or a line break; inside the quotes each
// quote is doubled, so a"b,c becomes "a""b,c".
std::string csvField(const std::string& s) {
    if (s.find_first_of(",\"\r\n") == std::string::npos)
        return s;
    std::string out = "\"";
    for (const char c : s)
        out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

// Each class attribute carries its leading blank so it can be appended right after "<tr"; detail
// rows get none.
const char* rowClass(TFlowRowKind k) {
    switch (k) {
    case TFlowRowKind::Detail:
        return "";
    case TFlowRowKind::Note:
        return " class=\"note\"";
    case TFlowRowKind::Quarter:
        return " class=\"quarter\"";
    case TFlowRowKind::Year:
        return " class=\"year\"";
    case TFlowRowKind::Grand:
        return " class=\"grand\"";
    }
    return "";
}

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), one per code point: "é" is
// two bytes but counts 1.
std::size_t displayWidth(const std::string& s) {
    std::size_t n = 0;
    for (const char c : s)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++n;
    return n;
}

// left means left-aligned text, padded on its right. A text as wide as width or wider comes back
// unchanged, so a column never cuts it.
std::string pad(const std::string& s, std::size_t width, bool left) {
    const std::size_t w = displayWidth(s);
    if (w >= width)
        return s;
    return left ? s + std::string(width - w, ' ') : std::string(width - w, ' ') + s;
}

} // namespace

void writeReportHtml(std::ostream& out, const TReportDocument& doc) {
    out << "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>"
        << htmlEscape(doc.title) << "</title>\n<style>\n"
        << "body { font-family: Arial, Helvetica, sans-serif; font-size: 10pt; }\n"
        << "table { border-collapse: collapse; margin-bottom: 1.5em; }\n"
        << "th, td { padding: 1px 8px; white-space: nowrap; }\n"
        << "th { border-bottom: 1px solid #000; background: #f0f0f0; }\n"
        << "td.r, th.r { text-align: right; } td.l, th.l { text-align: left; }\n"
        << "tr.quarter td, tr.year td { border-top: 1px solid #888; }\n"
        << "tr.grand td { border-top: 3px double #000; font-weight: bold; }\n"
        << "</style>\n</head>\n<body>\n";
    for (const TFlowBlock& b : doc.flow) {
        switch (b.kind) {
        case TFlowBlock::Kind::Heading:
            out << "<h2>" << htmlEscape(b.text) << "</h2>\n";
            break;
        case TFlowBlock::Kind::Paragraph:
            out << "<p>" << htmlEscape(b.text) << "</p>\n";
            break;
        case TFlowBlock::Kind::Table: {
            const TFlowTable& t = b.table;
            // Columns with no alignment entry, and Center ones, are written as left-aligned.
            auto cls = [&](std::size_t i) {
                return i < t.align.size() && t.align[i] == TTextAlign::Right ? "r" : "l";
            };
            out << "<table" << (b.schedule ? " class=\"schedule\"" : "") << ">\n<thead><tr>";
            for (std::size_t i = 0; i < t.headers.size(); ++i)
                out << "<th class=\"" << cls(i) << "\">" << htmlEscape(t.headers[i]) << "</th>";
            out << "</tr></thead>\n<tbody>\n";
            for (const TFlowRow& r : t.rows) {
                out << "<tr" << rowClass(r.kind) << ">";
                // A note leaves the first column blank and spans every other column with its text
                // from cell 1.
                if (r.kind == TFlowRowKind::Note) {
                    out << "<td></td><td class=\"l\" colspan=\"" << t.headers.size() - 1 << "\">"
                        << htmlEscape(r.cells.size() > 1 ? r.cells[1] : std::string()) << "</td>";
                } else {
                    for (std::size_t i = 0; i < r.cells.size(); ++i)
                        out << "<td class=\"" << cls(i) << "\">" << htmlEscape(r.cells[i])
                            << "</td>";
                }
                out << "</tr>\n";
            }
            out << "</tbody>\n</table>\n";
            break;
        }
        }
    }
    out << "</body>\n</html>\n";
}

void writeReportCsv(std::ostream& out, const TReportDocument& doc) {
    bool firstTable = true;
    for (const TFlowBlock& b : doc.flow) {
        if (b.kind != TFlowBlock::Kind::Table)
            continue;
        // Tables are parted by one empty line, and CRLF ends every line.
        if (!firstTable)
            out << "\r\n";
        firstTable = false;
        auto line = [&](const std::vector<std::string>& cells) {
            for (std::size_t i = 0; i < cells.size(); ++i)
                out << (i ? "," : "") << csvField(cells[i]);
            out << "\r\n";
        };
        // Note rows go out like any other row: all their cells, blank except cell 1.
        line(b.table.headers);
        for (const TFlowRow& r : b.table.rows)
            line(r.cells);
    }
}

void writeTextTable(std::ostream& out, const std::vector<TTextTableColumn>& cols,
                    const std::vector<std::vector<std::string>>& lines) {
    // Each column starts at its caption's width and widens to its widest cell. Cells past the last
    // column are ignored, and lines shorter than the columns print blanks.
    std::vector<std::size_t> widths;
    for (const TTextTableColumn& c : cols)
        widths.push_back(displayWidth(c.caption));
    for (const auto& line : lines)
        for (std::size_t i = 0; i < cols.size() && i < line.size(); ++i)
            widths[i] = std::max(widths[i], displayWidth(line[i]));
    std::string rule;
    for (std::size_t i = 0; i < cols.size(); ++i) {
        out << (i ? "  " : "") << pad(cols[i].caption, widths[i], cols[i].left);
        // Each column's rule of dashes is exactly as wide as the column, with the same two-blank
        // gaps.
        rule += (i ? "  " : "") + std::string(widths[i], '-');
    }
    out << "\n" << rule << "\n";
    for (const auto& line : lines) {
        for (std::size_t i = 0; i < cols.size(); ++i)
            out << (i ? "  " : "")
                << pad(i < line.size() ? line[i] : std::string(), widths[i], cols[i].left);
        out << "\n";
    }
}

void writeReportText(std::ostream& out, const TReportDocument& doc) {
    for (const TFlowBlock& b : doc.flow) {
        switch (b.kind) {
        case TFlowBlock::Kind::Heading:
            out << "\n" << b.text << "\n";
            break;
        case TFlowBlock::Kind::Paragraph:
            out << b.text << "\n";
            break;
        case TFlowBlock::Kind::Table: {
            std::vector<TTextTableColumn> cols;
            // Only Left alignment, or no entry at all, pads on the right; Center and Right both
            // pad on the left.
            for (std::size_t i = 0; i < b.table.headers.size(); ++i)
                cols.push_back({b.table.headers[i],
                                i >= b.table.align.size() || b.table.align[i] == TTextAlign::Left});
            std::vector<std::vector<std::string>> lines;
            std::vector<std::string> notes; // a note runs on past its column
            for (const TFlowRow& r : b.table.rows) {
                // A note's line stays empty in the table, so its long text widens no column. notes
                // runs parallel to lines, with "" for every other row.
                if (r.kind == TFlowRowKind::Note) {
                    std::vector<std::string> l(cols.size());
                    lines.push_back(l);
                    notes.push_back(r.cells.size() > 1 ? r.cells[1] : std::string());
                } else {
                    lines.push_back(r.cells);
                    notes.emplace_back();
                }
            }
            std::ostringstream table;
            writeTextTable(table, cols, lines);
            // Put the notes into their (empty) lines after the first column.
            std::istringstream in(table.str());
            std::string text;
            std::size_t n = 0;
            // This is the first column's width as writeTextTable works it out, plus the two-blank
            // gap, so a note starts where the second column does. The two rules must stay alike.
            const std::size_t indent = cols.empty() ? 0 : [&] {
                std::size_t w = displayWidth(cols[0].caption);
                for (const auto& l : lines)
                    w = std::max(w, displayWidth(l[0]));
                return w + 2;
            }();
            while (std::getline(in, text)) {
                if (n >= 2 && n - 2 < notes.size() && !notes[n - 2].empty())
                    text = std::string(indent, ' ') + notes[n - 2];
                // Padding leaves trailing blanks, most of all on note lines and after the last
                // cell; they are cut.
                while (!text.empty() && text.back() == ' ')
                    text.pop_back();
                out << text << "\n";
                ++n;
            }
            out << "\n";
            break;
        }
        }
    }
}
