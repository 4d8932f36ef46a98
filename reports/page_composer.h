// Bands and their placement on pages: a layout describes its content as bands (strips
// of the page's width holding texts, lines and boxes), groups the bands that must stay
// on one page, and lets the composer break them into pages under a page header and
// above a page footer. Used by every printed report.
//
// Conventions: as in report_page.h. Inside a band, y is measured from the band's top;
// x is measured from the paper's left edge.
#pragma once

#include "report_page.h"

#include <functional>
#include <vector>

struct TBand {
    double height = 0;
    bool breakBefore = false; // starts a new page unless the page is still empty
    std::vector<TPageBox> boxes;
    std::vector<TPageLine> lines;
    std::vector<TPageText> texts;

    void text(double x, double y, double width, double height, std::string s, int font,
              TTextAlign align = TTextAlign::Left);
    void line(double x1, double y1, double x2, double y2, double width = 0.75,
              std::uint32_t rgb = 0);
    void box(const TPageBox& b) { boxes.push_back(b); }
};

class TPageComposer {
public:
    // Builds the header or footer band of page `page` (1-based) of `pages`; its height
    // must not depend on the page.
    using PageBand = std::function<TBand(int page, int pages)>;

    explicit TPageComposer(const TPageSetup& setup) : m_setup(setup) {}

    void setPageHeader(PageBand header) { m_header = std::move(header); }
    void setPageFooter(PageBand footer) { m_footer = std::move(footer); }

    // Bands added between begin and end stay on one page when they fit on one.
    void beginGroup();
    void endGroup();
    // A band outside any group is a group of its own.
    void add(TBand band);
    // Groups added from now on print `header` again at the top of each page they
    // continue on; clearRepeatedHeader() ends that.
    void setRepeatedHeader(TBand header);
    void clearRepeatedHeader() { m_repeat = -1; }

    std::vector<TReportPage> paginate() const;

private:
    struct Group {
        std::vector<TBand> bands;
        int repeat = -1;
    };

    TPageSetup m_setup;
    PageBand m_header, m_footer;
    std::vector<Group> m_groups;
    std::vector<TBand> m_repeatedHeaders;
    int m_repeat = -1;
    bool m_open = false;
};
