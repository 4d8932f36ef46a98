// The page model of the printed reports: pages of positioned single-line texts, lines
// and shaded boxes, laid out without any drawing library and drawn by one painter onto
// a screen, a printer, a PDF or an image. Besides the pages, a report keeps its content
// as a flow of headings, paragraphs and tables, which the HTML, CSV and plain-text
// exports write out.
//
// Conventions: lengths are report units of 1/96 inch, measured from the top left corner
// of the paper; y grows downwards; a text's box is its line: (x, y) is the top left,
// the text sits on the line's baseline and is aligned inside the box's width. Font sizes
// are points. Colours are 0xRRGGBB.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

inline constexpr double kUnitsPerInch = 96.0;
inline constexpr double kMillimetresPerInch = 25.4;

struct TPageFont {
    std::string family = "Arial";
    double pointSize = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    std::uint32_t rgb = 0;

    bool operator==(const TPageFont&) const = default;
};

enum class TTextAlign : std::uint8_t { Left, Right, Center };

struct TPageText {
    double x = 0, y = 0, width = 0, height = 0;
    std::string text; // UTF-8, one line
    int font = 0;     // index into TReportDocument::fonts
    TTextAlign align = TTextAlign::Left;
};

struct TPageLine {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    double width = 0.75; // pen width in units
    std::uint32_t rgb = 0;
};

struct TPageBox {
    double x = 0, y = 0, width = 0, height = 0;
    bool filled = true;
    std::uint32_t fill = 0xFFFFFF;
    bool framed = false;
    double frameWidth = 0.75;
    std::uint32_t frame = 0;
};

// Drawn in this order: boxes, lines, texts.
struct TReportPage {
    std::vector<TPageBox> boxes;
    std::vector<TPageLine> lines;
    std::vector<TPageText> texts;
};

// The sheet: paper size and margins in units.
struct TPageSetup {
    double width = 8.5 * kUnitsPerInch; // letter
    double height = 11 * kUnitsPerInch;
    double top = 0.5 * kUnitsPerInch, bottom = 0.5 * kUnitsPerInch;
    double left = 0.5 * kUnitsPerInch, right = 0.5 * kUnitsPerInch;

    double usableWidth() const { return width - left - right; }
    double usableHeight() const { return height - top - bottom; }
    // Margins of a document, entered in inches.
    static TPageSetup fromInches(double top, double bottom, double left, double right);
    // A margin in millimetres, as page setups of printers take them: inches x 25.4.
    static double millimetres(double units) { return units / kUnitsPerInch * kMillimetresPerInch; }
};

// ---- the flow: the report's content without positions, for the text exports ----

enum class TFlowRowKind : std::uint8_t { Detail, Note, Quarter, Year, Grand };

struct TFlowRow {
    TFlowRowKind kind = TFlowRowKind::Detail;
    std::vector<std::string> cells; // one per column; a Note keeps its text in cell 1
};

struct TFlowTable {
    std::vector<std::string> headers;
    std::vector<TTextAlign> align;
    std::vector<TFlowRow> rows;
};

struct TFlowBlock {
    enum class Kind : std::uint8_t { Heading, Paragraph, Table };
    Kind kind = Kind::Paragraph;
    std::string text; // heading or paragraph
    TFlowTable table;
    bool schedule = false; // the amortization schedule table
};

struct TReportDocument {
    TPageSetup setup;
    std::vector<TPageFont> fonts;
    std::vector<TReportPage> pages;
    std::string title;
    std::vector<TFlowBlock> flow;

    int addFont(const TPageFont& f); // the index of an equal font when there is one
};

// Measures texts in a font, in units. The windows measure with the real fonts; the
// layout asks only through this.
class TTextMeasurer {
public:
    virtual ~TTextMeasurer() = default;
    virtual double textWidth(const TPageFont& font, std::string_view text) const = 0;
    // The height of one line of text (ascent + descent + leading).
    virtual double lineHeight(const TPageFont& font) const = 0;
};
