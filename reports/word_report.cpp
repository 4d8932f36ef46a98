#include "word_report.h"

#include "office_file.h"

#include <pugixml.hpp>
#include <zip.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <vector>

namespace {

constexpr const char* kMain = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
constexpr const char* kRel =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr int kPageHeightPoints = 792; // letter
constexpr int kSideMarginPoints = 25;
constexpr int kTopMarginPoints = 72;

std::string xmlText(const pugi::xml_document& doc) {
    std::ostringstream out;
    doc.save(out, "", pugi::format_raw, pugi::encoding_utf8);
    return out.str();
}

pugi::xml_node rootOf(pugi::xml_document& doc, const char* name) {
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";
    decl.append_attribute("standalone") = "yes";
    pugi::xml_node root = doc.append_child(name);
    root.append_attribute("xmlns:w") = kMain;
    root.append_attribute("xmlns:r") = kRel;
    return root;
}

pugi::xml_node child(pugi::xml_node parent, const char* name, const char* val = nullptr) {
    pugi::xml_node n = parent.append_child(name);
    if (val)
        n.append_attribute("w:val") = val;
    return n;
}

// The run properties of a report font.
void fontProperties(pugi::xml_node rPr, const TReportFont& f) {
    pugi::xml_node fonts = rPr.append_child("w:rFonts");
    for (const char* a : {"w:ascii", "w:hAnsi", "w:cs"})
        fonts.append_attribute(a) = f.name.c_str();
    if (f.bold)
        rPr.append_child("w:b");
    if (f.italic)
        rPr.append_child("w:i");
    if (f.strikeOut)
        rPr.append_child("w:strike");
    if (f.underline)
        child(rPr, "w:u", "single");
    if (f.color != 0) {
        // 0x00BBGGRR to RRGGBB.
        char rgb[7];
        const auto c = static_cast<unsigned>(f.color);
        std::snprintf(rgb, sizeof rgb, "%02X%02X%02X", c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
        child(rPr, "w:color", rgb);
    }
    const std::string halfPoints = std::to_string(std::max(2, f.size * 2));
    child(rPr, "w:sz", halfPoints.c_str());
    child(rPr, "w:szCs", halfPoints.c_str());
}

enum class Align { Left, Right, Center };

pugi::xml_node paragraph(pugi::xml_node parent, Align align = Align::Left, bool keepNext = false) {
    pugi::xml_node p = parent.append_child("w:p");
    pugi::xml_node pPr = p.append_child("w:pPr");
    pugi::xml_node spacing = pPr.append_child("w:spacing");
    spacing.append_attribute("w:before") = "0";
    spacing.append_attribute("w:after") = "0";
    if (keepNext)
        pPr.append_child("w:keepNext");
    if (align != Align::Left)
        child(pPr, "w:jc", align == Align::Right ? "right" : "center");
    return p;
}

void run(pugi::xml_node p, const std::string& text, const TReportFont& font) {
    pugi::xml_node r = p.append_child("w:r");
    fontProperties(r.append_child("w:rPr"), font);
    pugi::xml_node t = r.append_child("w:t");
    t.append_attribute("xml:space") = "preserve";
    t.text().set(text.c_str());
}

// A field such as PAGE.
void field(pugi::xml_node p, const char* instruction, const TReportFont& font) {
    const auto fieldChar = [&](const char* type) {
        pugi::xml_node r = p.append_child("w:r");
        fontProperties(r.append_child("w:rPr"), font);
        r.append_child("w:fldChar").append_attribute("w:fldCharType") = type;
    };
    fieldChar("begin");
    pugi::xml_node r = p.append_child("w:r");
    fontProperties(r.append_child("w:rPr"), font);
    pugi::xml_node instr = r.append_child("w:instrText");
    instr.append_attribute("xml:space") = "preserve";
    instr.text().set(instruction);
    fieldChar("separate");
    run(p, "1", font);
    fieldChar("end");
}

// Lines split at line breaks, each a paragraph.
void textParagraphs(pugi::xml_node parent, const std::string& text, const TReportFont& font,
                    Align align = Align::Left) {
    std::size_t begin = 0;
    while (begin <= text.size()) {
        std::size_t end = text.find_first_of("\r\n", begin);
        if (end == std::string::npos)
            end = text.size();
        run(paragraph(parent, align), text.substr(begin, end - begin), font);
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

class DocumentWriter {
public:
    explicit DocumentWriter(const TOfficeReport& r) : m_report(r) {}

    std::string document() const {
        pugi::xml_document doc;
        pugi::xml_node body = rootOf(doc, "w:document").append_child("w:body");
        const auto& lines = m_report.lines;
        int previousRow = 0;
        for (std::size_t i = 0; i < lines.size();) {
            const TOfficeLine& l = lines[i];
            // Empty sheet rows between texts become empty paragraphs (two at most).
            const int gap = previousRow == 0 ? 0 : std::min(l.row - previousRow - 1, 2);
            for (int k = 0; k < gap; ++k)
                paragraph(body);
            if (inCashFlowTable(l.kind) || inScheduleTable(l.kind)) {
                const bool schedule = inScheduleTable(l.kind);
                std::size_t end = i;
                while (end < lines.size() && (schedule ? inScheduleTable(lines[end].kind)
                                                       : inCashFlowTable(lines[end].kind)))
                    ++end;
                table(body, i, end, schedule);
                previousRow = lines[end - 1].row;
                i = end;
                continue;
            }
            textParagraphs(body, cellText(l, 0), fontOf(l.kind));
            previousRow = l.row;
            ++i;
        }
        sectionProperties(body);
        return xmlText(doc);
    }

    std::string header() const {
        pugi::xml_document doc;
        pugi::xml_node hdr = rootOf(doc, "w:hdr");
        const TReportFont& font = m_report.fonts[static_cast<std::size_t>(TScheduleFontKind::Header)];
        // Date and time on the left, the page number at the right margin.
        pugi::xml_node p = paragraph(hdr);
        pugi::xml_node tab = p.child("w:pPr").append_child("w:tabs").append_child("w:tab");
        tab.append_attribute("w:val") = "right";
        tab.append_attribute("w:pos") = std::to_string(textWidthTwips()).c_str();
        run(p, m_report.rightHeader, font);
        pugi::xml_node r = p.append_child("w:r");
        fontProperties(r.append_child("w:rPr"), font);
        r.append_child("w:tab");
        field(p, " PAGE ", font);
        if (!m_report.leftHeader.empty())
            textParagraphs(hdr, m_report.leftHeader, font);
        return xmlText(doc);
    }

    std::string footer() const {
        pugi::xml_document doc;
        pugi::xml_node ftr = rootOf(doc, "w:ftr");
        textParagraphs(ftr, m_report.leftFooter,
                       m_report.fonts[static_cast<std::size_t>(TScheduleFontKind::Footer)]);
        return xmlText(doc);
    }

    std::string styles() const {
        pugi::xml_document doc;
        pugi::xml_node styles = rootOf(doc, "w:styles");
        pugi::xml_node rPr =
            styles.append_child("w:docDefaults").append_child("w:rPrDefault").append_child("w:rPr");
        fontProperties(rPr, m_report.fonts[static_cast<std::size_t>(TScheduleFontKind::Body)]);
        pugi::xml_node normal = styles.append_child("w:style");
        normal.append_attribute("w:type") = "paragraph";
        normal.append_attribute("w:default") = "1";
        normal.append_attribute("w:styleId") = "Normal";
        child(normal, "w:name", "Normal");
        pugi::xml_node grid = styles.append_child("w:style");
        grid.append_attribute("w:type") = "table";
        grid.append_attribute("w:styleId") = "TableGrid";
        child(grid, "w:name", "Table Grid");
        pugi::xml_node borders = grid.append_child("w:tblPr").append_child("w:tblBorders");
        for (const char* side : {"w:top", "w:left", "w:bottom", "w:right", "w:insideH", "w:insideV"}) {
            pugi::xml_node b = child(borders, side, "single");
            b.append_attribute("w:sz") = "4";
            b.append_attribute("w:space") = "0";
            b.append_attribute("w:color") = "808080";
        }
        return xmlText(doc);
    }

private:
    int textWidthTwips() const {
        return (m_report.pageWidthPoints() - 2 * kSideMarginPoints) * 20;
    }

    const TReportFont& fontOf(TOfficeLineKind k) const {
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
        return m_report.fonts[static_cast<std::size_t>(f)];
    }

    static std::string cellText(const TOfficeLine& l, std::size_t column) {
        return column < l.cells.size() ? l.cells[column].text : std::string();
    }

    void table(pugi::xml_node body, std::size_t begin, std::size_t end, bool schedule) const {
        const auto& lines = m_report.lines;
        const int columns = schedule ? m_report.scheduleColumns : 7;
        pugi::xml_node tbl = body.append_child("w:tbl");
        pugi::xml_node tblPr = tbl.append_child("w:tblPr");
        child(tblPr, "w:tblStyle", "TableGrid");
        pugi::xml_node width = tblPr.append_child("w:tblW");
        width.append_attribute("w:w") = "5000";
        width.append_attribute("w:type") = "pct";
        pugi::xml_node grid = tbl.append_child("w:tblGrid");
        const int colWidth = textWidthTwips() / columns;
        for (int c = 0; c < columns; ++c)
            grid.append_child("w:gridCol").append_attribute("w:w") = colWidth;
        int previousRow = 0;
        bool afterHeader = false;
        for (std::size_t i = begin; i < end; ++i) {
            const TOfficeLine& l = lines[i];
            const bool header = l.kind == TOfficeLineKind::CashFlowHeader ||
                                l.kind == TOfficeLineKind::ScheduleHeader;
            // The sheet's empty rows between periods stay as one empty table row.
            if (schedule && !header && !afterHeader && previousRow != 0 && l.row - previousRow > 1)
                tableRow(tbl, nullptr, columns, schedule, false);
            tableRow(tbl, &l, columns, schedule, header);
            previousRow = l.row;
            afterHeader = header;
        }
    }

    void tableRow(pugi::xml_node tbl, const TOfficeLine* l, int columns, bool schedule,
                  bool header) const {
        pugi::xml_node tr = tbl.append_child("w:tr");
        if (header) {
            pugi::xml_node trPr = tr.append_child("w:trPr");
            trPr.append_child("w:tblHeader");
            trPr.append_child("w:cantSplit");
        }
        const TReportFont& font = fontOf(l ? l->kind : TOfficeLineKind::ScheduleLine);
        for (int c = 0; c < columns; ++c) {
            pugi::xml_node tc = tr.append_child("w:tc");
            pugi::xml_node w = tc.append_child("w:tcPr").append_child("w:tcW");
            w.append_attribute("w:w") = textWidthTwips() / columns;
            w.append_attribute("w:type") = "dxa";
            // The schedule's figures line up on the right, its first column and the
            // cash-flow table on the left.
            const Align align = schedule && c > 0 ? Align::Right : Align::Left;
            pugi::xml_node p = paragraph(tc, align);
            const std::string text = l ? cellText(*l, static_cast<std::size_t>(c)) : std::string();
            if (!text.empty())
                run(p, text, font);
        }
    }

    void sectionProperties(pugi::xml_node body) const {
        pugi::xml_node sect = body.append_child("w:sectPr");
        pugi::xml_node h = sect.append_child("w:headerReference");
        h.append_attribute("w:type") = "default";
        h.append_attribute("r:id") = "rIdHeader";
        pugi::xml_node f = sect.append_child("w:footerReference");
        f.append_attribute("w:type") = "default";
        f.append_attribute("r:id") = "rIdFooter";
        const int width = m_report.pageWidthPoints();
        pugi::xml_node size = sect.append_child("w:pgSz");
        size.append_attribute("w:w") = width * 20;
        size.append_attribute("w:h") = kPageHeightPoints * 20;
        if (width > kPageHeightPoints)
            size.append_attribute("w:orient") = "landscape";
        pugi::xml_node margins = sect.append_child("w:pgMar");
        margins.append_attribute("w:top") = kTopMarginPoints * 20;
        margins.append_attribute("w:right") = kSideMarginPoints * 20;
        margins.append_attribute("w:bottom") = kTopMarginPoints * 20;
        margins.append_attribute("w:left") = kSideMarginPoints * 20;
        margins.append_attribute("w:header") = 720;
        margins.append_attribute("w:footer") = 720;
        margins.append_attribute("w:gutter") = 0;
    }

    const TOfficeReport& m_report;
};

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

struct ZipDiscard {
    void operator()(zip_t* z) const {
        if (z)
            zip_discard(z);
    }
};

void writeZip(const std::filesystem::path& file,
              const std::vector<std::pair<const char*, std::string>>& parts) {
    int error = 0;
    std::unique_ptr<zip_t, ZipDiscard> zip(zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error));
    if (!zip) {
        zip_error_t e;
        zip_error_init_with_code(&e, error);
        const std::string why = zip_error_strerror(&e);
        zip_error_fini(&e);
        throw EOfficeExportError("Cannot create the document: " + why);
    }
    const auto fail = [&] {
        return EOfficeExportError(std::string("Cannot write the document: ") +
                                  zip_strerror(zip.get()));
    };
    for (const auto& [name, bytes] : parts) {
        // The parts outlive zip_close, which reads them.
        zip_source_t* src = zip_source_buffer(zip.get(), bytes.data(), bytes.size(), 0);
        if (!src)
            throw fail();
        if (zip_file_add(zip.get(), name, src, ZIP_FL_ENC_UTF_8) < 0) {
            zip_source_free(src);
            throw fail();
        }
    }
    if (zip_close(zip.get()) != 0)
        throw fail();
    zip.release();
}

} // namespace

std::string TWordReport::documentXml(const TOfficeReport& report) const {
    return DocumentWriter(report).document();
}

void TWordReport::write(const TOfficeReport& report, const std::filesystem::path& path) const {
    const DocumentWriter w(report);
    // [Content_Types].xml comes first, as readers that sniff the package expect.
    const std::vector<std::pair<const char*, std::string>> parts = {
        {"[Content_Types].xml", kContentTypes},
        {"_rels/.rels", kPackageRels},
        {"word/_rels/document.xml.rels", kDocumentRels},
        {"word/document.xml", w.document()},
        {"word/styles.xml", w.styles()},
        {"word/header1.xml", w.header()},
        {"word/footer1.xml", w.footer()},
    };
    writeOfficeFile(path, [&](const std::filesystem::path& temp) { writeZip(temp, parts); });
}
