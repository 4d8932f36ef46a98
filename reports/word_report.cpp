/*
 * Builds a .docx package from the office report. XmlOut writes every part and tracks the open
 * elements, so close() needs no name. The header, footer and styles parts are built whole as
 * strings. The main part is produced piece by piece by DocumentStream and fed to libzip through
 * StreamSource's callback while the archive is compressed. zipBytes assembles the archive in a
 * memory buffer, and write() passes its bytes to writeOfficeBytes; documentXml runs the same
 * stream to its end as one string.
 */
#include "word_report.h"

#include "file_io.h"
#include "office_file.h"

#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace {

constexpr const char* kMain = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
constexpr const char* kRel =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr const char* kDeclaration =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)";
// Sizes are kept in points and multiplied by 20 where written, since the document measures in
// twips; 792 points is 11 inches at 72 points an inch.
constexpr int kPageHeightPoints = 792; // letter
constexpr int kSideMarginPoints = 25;
constexpr int kTopMarginPoints = 72;

// XML written element by element into a text that the caller takes piece by piece: a
// part of any size is never held whole. Texts and attribute values are escaped; the
// characters XML 1.0 forbids are left out (a reader would refuse the document).
class XmlOut {
public:
    // Any pending start tag is ended first, so the new element nests inside the current one. The
    // name pointer is kept until close() writes the end tag, so it must outlive the element; every
    // caller here passes a string literal.
    XmlOut& open(const char* name) {
        endStartTag();
        m_text.append(1, '<').append(name);
        m_open.push_back(name);
        m_startTag = true;
        return *this;
    }
    // Valid only while the start tag is still open, that is right after open() or another attr().
    // After text or a child element the characters would land in the content instead.
    XmlOut& attr(const char* name, std::string_view value) {
        m_text.append(1, ' ').append(name).append("=\"");
        escape(value, true);
        m_text.append(1, '"');
        return *this;
    }
    XmlOut& attr(const char* name, long long value) { return attr(name, std::to_string(value)); }
    XmlOut& text(std::string_view value) {
        endStartTag();
        escape(value, false);
        return *this;
    }
    // An element that got no content since open() becomes self-closing "<name .../>". Otherwise
    // the innermost name on m_open supplies the end tag.
    XmlOut& close() {
        if (m_startTag)
            m_text.append("/>");
        else
            m_text.append("</").append(m_open.back()).append(1, '>');
        m_startTag = false;
        m_open.pop_back();
        return *this;
    }
    // An empty element with an optional "w:val".
    XmlOut& leaf(const char* name, const char* val = nullptr) {
        open(name);
        if (val != nullptr)
            attr("w:val", val);
        return close();
    }
    // The root of a part: the declaration and the element with both namespaces.
    XmlOut& root(const char* name) {
        // The declaration is appended to the text before the root element, so root() must be the
        // first call on a fresh XmlOut.
        m_text.append(kDeclaration);
        return open(name).attr("xmlns:w", kMain).attr("xmlns:r", kRel);
    }
    std::size_t size() const { return m_text.size(); }
    // What was written since the last take.
    std::string take() { return std::exchange(m_text, {}); }

private:
    // Closes a start tag that open() left unfinished so attributes could still be appended.
    void endStartTag() {
        if (m_startTag)
            m_text.append(1, '>');
        m_startTag = false;
    }
    void escape(std::string_view value, bool attribute) {
        // A double quote becomes &quot; only inside attribute values, which are delimited by
        // double quotes. Apostrophes pass unchanged because no attribute here is quoted with them.
        for (const char c : file_io::withoutForbiddenXmlChars(value)) {
            switch (c) {
            case '&':
                m_text.append("&amp;");
                break;
            case '<':
                m_text.append("&lt;");
                break;
            case '>':
                m_text.append("&gt;");
                break;
            case '"':
                m_text.append(attribute ? "&quot;" : "\"");
                break;
            default:
                m_text.append(1, c);
            }
        }
    }

    // Names of the elements not yet closed, innermost at the back.
    std::string m_text;
    std::vector<const char*> m_open;
    // True from open() until the first content or close(): the start tag still lacks its '>'.
    bool m_startTag = false;
};

// The run properties of a report font.
void fontProperties(XmlOut& x, const TReportFont& f) {
    x.open("w:rPr");
    x.open("w:rFonts");
    for (const char* a : {"w:ascii", "w:hAnsi", "w:cs"})
        x.attr(a, f.name);
    x.close();
    if (f.bold)
        x.leaf("w:b");
    if (f.italic)
        x.leaf("w:i");
    if (f.strikeOut)
        x.leaf("w:strike");
    if (f.underline)
        x.leaf("w:u", "single");
    // A color of 0 writes no w:color, leaving the default. Red sits in the low byte, so 0x00FF8000
    // gives "0080FF".
    if (f.color != 0) {
        // 0x00BBGGRR to RRGGBB.
        char rgb[7];
        const auto c = static_cast<unsigned>(f.color);
        std::snprintf(rgb, sizeof rgb, "%02X%02X%02X", c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
        x.leaf("w:color", rgb);
    }
    // Sizes are written in half-points and held to at least 2: size 10 gives "20", size 0 gives
    // "2".
    const std::string halfPoints = std::to_string(std::max(2, f.size * 2));
    x.leaf("w:sz", halfPoints.c_str());
    x.leaf("w:szCs", halfPoints.c_str());
    x.close();
}

enum class Align { Left, Right, Center };

// Opens a paragraph with its properties; the caller adds runs and closes it.
void openParagraph(XmlOut& x, Align align = Align::Left, bool tabAtRight = false,
                   int tabPosition = 0) {
    // Zero spacing before and after, so consecutive paragraphs stack like the sheet's rows.
    x.open("w:p").open("w:pPr");
    x.open("w:spacing").attr("w:before", "0").attr("w:after", "0").close();
    // One right-aligned tab stop at tabPosition twips. The header uses it to push the page number
    // to the right margin.
    if (tabAtRight) {
        x.open("w:tabs").open("w:tab").attr("w:val", "right").attr("w:pos", tabPosition);
        x.close().close();
    }
    if (align != Align::Left)
        x.leaf("w:jc", align == Align::Right ? "right" : "center");
    x.close();
}

void run(XmlOut& x, std::string_view text, const TReportFont& font) {
    x.open("w:r");
    fontProperties(x, font);
    // xml:space="preserve" keeps the leading and trailing blanks of a cell's text.
    x.open("w:t").attr("xml:space", "preserve").text(text).close();
    x.close();
}

// A field such as PAGE.
void field(XmlOut& x, const char* instruction, const TReportFont& font) {
    // Each field character sits in its own run with the same font, so the page number matches the
    // header text.
    const auto fieldChar = [&](const char* type) {
        x.open("w:r");
        fontProperties(x, font);
        x.open("w:fldChar").attr("w:fldCharType", type).close();
        x.close();
    };
    // A field runs begin, instruction, separate, result, end. The "1" is the cached result shown
    // until a reader updates the field.
    fieldChar("begin");
    x.open("w:r");
    fontProperties(x, font);
    x.open("w:instrText").attr("xml:space", "preserve").text(instruction).close();
    x.close();
    fieldChar("separate");
    run(x, "1", font);
    fieldChar("end");
}

// Lines split at line breaks, each a paragraph.
void textParagraphs(XmlOut& x, const std::string& text, const TReportFont& font) {
    // The loop runs while begin <= size, so an empty text still gives one empty paragraph and a
    // text ending in a break gives a trailing empty one. Trace "a\r\nb": "a" ends at 1, the CR LF
    // pair moves begin to 3, then "b" ends the text. A lone CR or LF each end a line.
    std::size_t begin = 0;
    while (begin <= text.size()) {
        std::size_t end = text.find_first_of("\r\n", begin);
        if (end == std::string::npos)
            end = text.size();
        openParagraph(x);
        run(x, std::string_view(text).substr(begin, end - begin), font);
        x.close();
        // Skips the LF of a CR LF pair so the pair makes one break, not an empty paragraph.
        if (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n')
            ++end;
        begin = end + 1;
    }
}

bool inCashFlowTable(TOfficeLineKind k) {
    return k == TOfficeLineKind::CashFlowHeader || k == TOfficeLineKind::CashFlowRow ||
           k == TOfficeLineKind::CashFlowDetail;
}
bool inScheduleTable(TOfficeLineKind k) {
    return k == TOfficeLineKind::ScheduleHeader || k == TOfficeLineKind::ScheduleLine ||
           k == TOfficeLineKind::TotalRow;
}
bool isTableHeader(TOfficeLineKind k) {
    return k == TOfficeLineKind::CashFlowHeader || k == TOfficeLineKind::ScheduleHeader;
}

// The page width less both side margins, in twips: 612 points gives (612 − 50) × 20 = 11240.
int textWidthTwips(const TOfficeReport& r) {
    return (r.pageWidthPoints() - 2 * kSideMarginPoints) * 20;
}

// Labels, titles and headers, and total rows get their own report fonts. Every other kind,
// including schedule and cash-flow rows, uses Body.
const TReportFont& fontOf(const TOfficeReport& r, TOfficeLineKind k) {
    TScheduleFontKind f = TScheduleFontKind::Body;
    switch (k) {
    case TOfficeLineKind::Label:
        f = TScheduleFontKind::Label;
        break;
    case TOfficeLineKind::SectionTitle:
    case TOfficeLineKind::CashFlowHeader:
    case TOfficeLineKind::ScheduleHeader:
    case TOfficeLineKind::AprTitle:
        f = TScheduleFontKind::Titles;
        break;
    case TOfficeLineKind::TotalRow:
        f = TScheduleFontKind::Totals;
        break;
    default:
        break;
    }
    return r.fonts[static_cast<std::size_t>(f)];
}

// A column the line lacks reads as empty text, so short lines still fill every table column.
std::string cellText(const TOfficeLine& l, std::size_t column) {
    return column < l.cells.size() ? l.cells[column].text : std::string();
}

// The main part, "word/document.xml", written a piece at a time: a paragraph or one table
// row per call, so a schedule of any length costs the memory of one line.
class DocumentStream {
public:
    // Only a reference to the report is kept, so the report must outlive the stream.
    explicit DocumentStream(const TOfficeReport& r) : m_report(r) {}

    // The next piece; nothing once the part is complete.
    std::optional<std::string> next() {
        // Each call emits one step: the opening, a text line with its gap paragraphs, a table's
        // opening, one table row, a table's end, or the section properties and closing tags.
        // Pieces are not well-formed alone: the opening piece ends inside "<w:body", and its '>'
        // begins the next piece.
        if (m_done)
            return std::nullopt;
        if (!m_started) {
            m_started = true;
            m_x.root("w:document").open("w:body");
        } else if (m_table) {
            tableStep();
        } else if (m_line < lines().size()) {
            lineStep();
        } else {
            sectionProperties();
            m_x.close().close();
            m_done = true;
        }
        return m_x.take();
    }

    // The whole part at once.
    std::string all() {
        // Concatenates pieces until next() reports the part complete.
        std::string text;
        while (const std::optional<std::string> piece = next())
            text += *piece;
        return text;
    }

private:
    // The table being written, from its opening to its end.
    struct Table {
        // Index into the report lines one past the run of consecutive lines of this table's kind.
        std::size_t end = 0; // one past its last line
        bool schedule = false;
        int columns = 0;
        // Sheet row of the last table row written; 0 before the first.
        int previousRow = 0;
        // True right after a header row, so no gap row follows a header.
        bool afterHeader = false;
    };

    const std::vector<TOfficeLine>& lines() const { return m_report.lines; }

    // A text line, or the start of a table.
    void lineStep() {
        const TOfficeLine& l = lines()[m_line];
        // Empty sheet rows between texts become empty paragraphs (two at most).
        const int gap = m_previousRow == 0 ? 0 : std::min(l.row - m_previousRow - 1, 2);
        for (int k = 0; k < gap; ++k) {
            openParagraph(m_x);
            m_x.close();
        }
        // m_line is not advanced: the table's first row is written by the next tableStep.
        if (inCashFlowTable(l.kind) || inScheduleTable(l.kind)) {
            openTable(inScheduleTable(l.kind));
            return;
        }
        textParagraphs(m_x, cellText(l, 0), fontOf(m_report, l.kind));
        m_previousRow = l.row;
        ++m_line;
    }

    // The cash-flow table always has 7 columns, the schedule as many as the report says. A column
    // width of 11240 / 7 truncates to 1605 twips.
    void openTable(bool schedule) {
        Table t;
        t.schedule = schedule;
        t.columns = schedule ? m_report.scheduleColumns : 7;
        t.end = m_line;
        while (t.end < lines().size() && (schedule ? inScheduleTable(lines()[t.end].kind)
                                                   : inCashFlowTable(lines()[t.end].kind)))
            ++t.end;
        m_x.open("w:tbl").open("w:tblPr");
        m_x.leaf("w:tblStyle", "TableGrid");
        // Percent widths are in fiftieths of a percent, so 5000 spans the full text width.
        m_x.open("w:tblW").attr("w:w", "5000").attr("w:type", "pct").close();
        m_x.close().open("w:tblGrid");
        const int colWidth = textWidthTwips(m_report) / t.columns;
        for (int c = 0; c < t.columns; ++c)
            m_x.open("w:gridCol").attr("w:w", colWidth).close();
        m_x.close();
        m_table = t;
    }

    // One row of the table (after an empty one where the sheet leaves a gap), or its end.
    void tableStep() {
        Table& t = *m_table;
        // At the table's end w:tbl is closed and m_previousRow takes the table's last sheet row.
        // The gap before the next text line is then counted from the table.
        if (m_line == t.end) {
            m_x.close();
            m_previousRow = lines()[t.end - 1].row;
            m_table.reset();
            return;
        }
        const TOfficeLine& l = lines()[m_line];
        const bool header = isTableHeader(l.kind);
        // The sheet's empty rows between periods stay as one empty table row.
        if (t.schedule && !header && !t.afterHeader && t.previousRow != 0 &&
            l.row - t.previousRow > 1)
            tableRow(t, nullptr, false);
        tableRow(t, &l, header);
        t.previousRow = l.row;
        t.afterHeader = header;
        ++m_line;
    }

    // A null line writes an empty row with the schedule line font, every cell holding an empty
    // paragraph.
    void tableRow(const Table& t, const TOfficeLine* l, bool header) {
        m_x.open("w:tr");
        if (header) {
            // tblHeader repeats this row at the top of each page, and cantSplit keeps the row from
            // breaking across pages.
            m_x.open("w:trPr").leaf("w:tblHeader").leaf("w:cantSplit").close();
        }
        const TReportFont& font = fontOf(m_report, l ? l->kind : TOfficeLineKind::ScheduleLine);
        // The same integer width as the grid columns, so cells and grid agree.
        const int width = textWidthTwips(m_report) / t.columns;
        for (int c = 0; c < t.columns; ++c) {
            m_x.open("w:tc").open("w:tcPr");
            m_x.open("w:tcW").attr("w:w", width).attr("w:type", "dxa").close();
            m_x.close();
            // The schedule's figures line up on the right, its first column and the
            // cash-flow table on the left.
            openParagraph(m_x, t.schedule && c > 0 ? Align::Right : Align::Left);
            const std::string text = l ? cellText(*l, static_cast<std::size_t>(c)) : std::string();
            // The paragraph is written even for an empty cell, since each table cell needs one.
            if (!text.empty())
                run(m_x, text, font);
            m_x.close().close();
        }
        m_x.close();
    }

    // The relationship ids must match those in kDocumentRels. A page wider than 792 points, e.g.
    // 1008, is marked landscape.
    void sectionProperties() {
        m_x.open("w:sectPr");
        m_x.open("w:headerReference").attr("w:type", "default").attr("r:id", "rIdHeader").close();
        m_x.open("w:footerReference").attr("w:type", "default").attr("r:id", "rIdFooter").close();
        const int width = m_report.pageWidthPoints();
        m_x.open("w:pgSz").attr("w:w", width * 20).attr("w:h", kPageHeightPoints * 20);
        if (width > kPageHeightPoints)
            m_x.attr("w:orient", "landscape");
        m_x.close();
        // The margins are converted to twips; header and footer sit 720 twips (half an inch) from
        // the page edge.
        m_x.open("w:pgMar")
            .attr("w:top", kTopMarginPoints * 20)
            .attr("w:right", kSideMarginPoints * 20)
            .attr("w:bottom", kTopMarginPoints * 20)
            .attr("w:left", kSideMarginPoints * 20)
            .attr("w:header", 720)
            .attr("w:footer", 720)
            .attr("w:gutter", 0)
            .close();
        m_x.close();
    }

    const TOfficeReport& m_report;
    XmlOut m_x;
    std::size_t m_line = 0;
    int m_previousRow = 0;
    // Set while a table's rows are being written; next() routes to tableStep until it is reset.
    std::optional<Table> m_table;
    bool m_started = false;
    bool m_done = false;
};

// One paragraph holds rightHeader, a tab to the right stop at the text width, and the PAGE field.
// The lines of leftHeader, if any, follow as their own paragraphs.
std::string header(const TOfficeReport& r) {
    XmlOut x;
    x.root("w:hdr");
    const TReportFont& font = r.fonts[static_cast<std::size_t>(TScheduleFontKind::Header)];
    // Date and time on the left, the page number at the right margin.
    openParagraph(x, Align::Left, true, textWidthTwips(r));
    run(x, r.rightHeader, font);
    x.open("w:r");
    fontProperties(x, font);
    x.leaf("w:tab");
    x.close();
    field(x, " PAGE ", font);
    x.close();
    if (!r.leftHeader.empty())
        textParagraphs(x, r.leftHeader, font);
    x.close();
    return x.take();
}

// textParagraphs writes one paragraph even for an empty leftFooter, so the footer always has
// paragraph content.
std::string footer(const TOfficeReport& r) {
    XmlOut x;
    x.root("w:ftr");
    textParagraphs(x, r.leftFooter, r.fonts[static_cast<std::size_t>(TScheduleFontKind::Footer)]);
    x.close();
    return x.take();
}

// The Body font becomes the document's default run properties. Alongside it are a default Normal
// paragraph style and the TableGrid table style the tables name. Border sizes are in eighths of a
// point, so 4 is half a point, in grey.
std::string styles(const TOfficeReport& r) {
    XmlOut x;
    x.root("w:styles");
    x.open("w:docDefaults").open("w:rPrDefault");
    fontProperties(x, r.fonts[static_cast<std::size_t>(TScheduleFontKind::Body)]);
    x.close().close();
    x.open("w:style").attr("w:type", "paragraph").attr("w:default", "1");
    x.attr("w:styleId", "Normal").leaf("w:name", "Normal").close();
    x.open("w:style").attr("w:type", "table").attr("w:styleId", "TableGrid");
    x.leaf("w:name", "Table Grid");
    x.open("w:tblPr").open("w:tblBorders");
    for (const char* side : {"w:top", "w:left", "w:bottom", "w:right", "w:insideH", "w:insideV"})
        x.open(side)
            .attr("w:val", "single")
            .attr("w:sz", "4")
            .attr("w:space", "0")
            .attr("w:color", "808080")
            .close();
    // Closes tblBorders, tblPr, the table style and the styles root.
    x.close().close().close().close();
    return x.take();
}

// Every part write() adds is listed here, and the header and footer must also appear in
// kDocumentRels. A new part needs entries in both.
constexpr const char* kContentTypes =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
    R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
    R"(<Default Extension="xml" ContentType="application/xml"/>)"
    R"(<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/>)"
    R"(<Override PartName="/word/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml"/>)"
    R"(<Override PartName="/word/header1.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.header+xml"/>)"
    R"(<Override PartName="/word/footer1.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.footer+xml"/>)"
    R"(</Types>)";

constexpr const char* kPackageRels =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/>)"
    R"(</Relationships>)";

constexpr const char* kDocumentRels =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rIdStyles" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>)"
    R"(<Relationship Id="rIdHeader" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/header" Target="header1.xml"/>)"
    R"(<Relationship Id="rIdFooter" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/footer" Target="footer1.xml"/>)"
    R"(</Relationships>)";

// A zip source that reads the main part from a DocumentStream as libzip compresses it.
class StreamSource {
public:
    // Only a reference to the report is kept; the report must outlive the zipping.
    explicit StreamSource(const TOfficeReport& r) : m_report(r) {}

    // libzip passes back the pointer given to zip_source_function, here the StreamSource.
    static zip_int64_t callback(void* self, void* data, zip_uint64_t length,
                                zip_source_cmd_t command) {
        return static_cast<StreamSource*>(self)->handle(data, length, command);
    }

private:
    // OPEN starts a fresh DocumentStream with an empty piece, so reopening the source reads the
    // part again from its beginning.
    zip_int64_t handle(void* data, zip_uint64_t length, zip_source_cmd_t command) {
        switch (command) {
        case ZIP_SOURCE_OPEN:
            m_stream.emplace(m_report);
            m_piece.clear();
            m_offset = 0;
            return 0;
        case ZIP_SOURCE_READ:
            return read(static_cast<char*>(data), length);
        case ZIP_SOURCE_CLOSE:
            m_stream.reset();
            return 0;
        case ZIP_SOURCE_STAT: {
            // A stat buffer smaller than zip_stat_t fails with -1. Otherwise the stat is only
            // initialised, reporting no size in advance.
            if (length < sizeof(zip_stat_t))
                return -1;
            zip_stat_init(static_cast<zip_stat_t*>(data)); // size unknown until written
            return sizeof(zip_stat_t);
        }
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&m_error, data, length);
        case ZIP_SOURCE_FREE:
            return 0;
        // Reports exactly the commands handled above; any other command fails with
        // ZIP_ER_OPNOTSUPP.
        case ZIP_SOURCE_SUPPORTS:
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ,
                                                  ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                                  ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
        default:
            zip_error_set(&m_error, ZIP_ER_OPNOTSUPP, 0);
            return -1;
        }
    }

    // Fills up to `length` bytes, pulling pieces as they run out, and copies across as many pieces
    // as needed. It returns less only when the stream ends, and 0 when the stream is finished or
    // not open.
    zip_int64_t read(char* out, zip_uint64_t length) {
        zip_uint64_t done = 0;
        while (done < length && m_stream) {
            // A piece that is used up, or empty, is replaced before copying, so empty pieces are
            // skipped.
            if (m_offset == m_piece.size()) {
                std::optional<std::string> piece = m_stream->next();
                if (!piece)
                    break;
                m_piece = std::move(*piece);
                m_offset = 0;
                continue;
            }
            const std::size_t n =
                std::min<std::size_t>(m_piece.size() - m_offset, static_cast<std::size_t>(length - done));
            std::copy_n(m_piece.data() + m_offset, n, out + done);
            m_offset += n;
            done += n;
        }
        return static_cast<zip_int64_t>(done);
    }

    const TOfficeReport& m_report;
    std::optional<DocumentStream> m_stream;
    // The current piece and how many of its bytes have been copied out.
    std::string m_piece;
    std::size_t m_offset = 0;
    // The error reported to libzip on ZIP_SOURCE_ERROR.
    zip_error_t m_error{};
};

struct SourceFree {
    void operator()(zip_source_t* s) const { zip_source_free(s); }
};
// zip_discard drops the archive without writing it. It is used on the failure paths; success
// releases it.
struct ZipDiscard {
    void operator()(zip_t* z) const { zip_discard(z); }
};

[[noreturn]] void failWith(const char* what, zip_error_t* error) {
    throw EOfficeExportError(std::string(what) + zip_error_strerror(error));
}

// The archive is built in memory (compressed, it is a small fraction of its parts) and
// written to the file by the atomic save: no temporary of libzip's own ever reaches the
// disk, so a killed export leaves nothing that the next save does not clean up.
std::string zipBytes(const std::vector<std::pair<const char*, std::string>>& parts,
                     const char* streamedName, StreamSource& streamed) {
    // The buffer starts empty and receives the compressed archive when it closes.
    zip_error_t error;
    zip_error_init(&error);
    std::unique_ptr<zip_source_t, SourceFree> buffer(zip_source_buffer_create(nullptr, 0, 0, &error));
    if (!buffer)
        failWith("Cannot create the document: ", &error);
    zip_source_keep(buffer.get()); // it outlives the archive, which then writes into it
    std::unique_ptr<zip_t, ZipDiscard> zip(zip_open_from_source(buffer.get(), ZIP_TRUNCATE, &error));
    if (!zip) {
        zip_source_free(buffer.get()); // the reference the archive did not take
        failWith("Cannot create the document: ", &error);
    }
    // On failure the source is freed here, since the archive did not take it, and the archive's
    // error is thrown.
    const auto add = [&](const char* name, zip_source_t* src) {
        if (src == nullptr || zip_file_add(zip.get(), name, src, ZIP_FL_ENC_UTF_8) < 0) {
            zip_source_free(src);
            failWith("Cannot write the document: ", zip_get_error(zip.get()));
        }
    };
    // [Content_Types].xml comes first, as readers that sniff the package expect.
    for (const auto& [name, bytes] : parts) {
        // Matched by content, not by pointer. The streamed part's empty bytes in `parts` are
        // ignored.
        if (std::string_view(name) == streamedName)
            add(name, zip_source_function(zip.get(), &StreamSource::callback, &streamed));
        else // the parts outlive zip_close, which reads them
            add(name, zip_source_buffer(zip.get(), bytes.data(), bytes.size(), 0));
    }
    // All reading and compressing happens here, so StreamSource and the buffers of `parts` must
    // stay alive until this returns.
    if (zip_close(zip.get()) != 0)
        failWith("Cannot write the document: ", zip_get_error(zip.get()));
    // A successful zip_close has already freed the archive, so the deleter must not discard it
    // again.
    zip.release();

    zip_stat_t st;
    zip_stat_init(&st);
    // The buffer now holds the finished archive: its size comes from stat, then it is read in one
    // call.
    if (zip_source_stat(buffer.get(), &st) != 0 || zip_source_open(buffer.get()) != 0)
        failWith("Cannot write the document: ", zip_source_error(buffer.get()));
    std::string bytes(static_cast<std::size_t>(st.size), '\0');
    const zip_int64_t n = zip_source_read(buffer.get(), bytes.data(), st.size);
    zip_source_close(buffer.get());
    // A read error or a short read throws rather than returning a truncated archive.
    if (n < 0 || static_cast<zip_uint64_t>(n) != st.size)
        failWith("Cannot write the document: ", zip_source_error(buffer.get()));
    return bytes;
}

} // namespace

// Runs the same stream as write() to its end, without zipping.
std::string TWordReport::documentXml(const TOfficeReport& report) const {
    return DocumentStream(report).all();
}

void TWordReport::write(const TOfficeReport& report, const std::filesystem::path& path) const {
    constexpr const char* kDocument = "word/document.xml";
    StreamSource document(report);
    // The order here is the order in the archive, with [Content_Types].xml first. The document
    // entry's bytes stay empty because StreamSource supplies them.
    const std::vector<std::pair<const char*, std::string>> parts = {
        {"[Content_Types].xml", kContentTypes},
        {"_rels/.rels", kPackageRels},
        {"word/_rels/document.xml.rels", kDocumentRels},
        {kDocument, {}},
        {"word/styles.xml", styles(report)},
        {"word/header1.xml", header(report)},
        {"word/footer1.xml", footer(report)},
    };
    writeOfficeBytes(path, zipBytes(parts, kDocument, document));
}
