/*
 * Stacks bands of boxes, lines and texts, each placed relative to its band's top, onto pages.
 * Bands come in groups; paginate keeps a group on one page when it fits, starts a new page before
 * a group marked breakBefore or one that does not fit, and repeats the group's header band after a
 * fit break. Each group records the repeated header set before it was created, so
 * setRepeatedHeader must come first. Page header and footer are stamped last, once the page count
 * is known.
 */
#include "page_composer.h"

void TBand::text(double x, double y, double width, double h, std::string s, int font,
                 TTextAlign align) {
    if (s.empty())
        return;
    texts.push_back({x, y, width, h, std::move(s), font, align});
}

void TBand::line(double x1, double y1, double x2, double y2, double width, std::uint32_t rgb) {
    lines.push_back({x1, y1, x2, y2, width, rgb});
}

void TPageComposer::beginGroup() {
    m_groups.push_back({{}, m_repeat});
    m_open = true;
}

void TPageComposer::endGroup() { m_open = false; }

void TPageComposer::add(TBand band) {
    // Outside an open group each band becomes a group of its own, so it may move to the next page
    // alone.
    if (!m_open || m_groups.empty())
        m_groups.push_back({{}, m_repeat});
    m_groups.back().bands.push_back(std::move(band));
}

void TPageComposer::setRepeatedHeader(TBand header) {
    m_repeatedHeaders.push_back(std::move(header));
    // Groups created from now on repeat this band after a page break.
    m_repeat = static_cast<int>(m_repeatedHeaders.size()) - 1;
}

namespace {

void place(TReportPage& page, const TBand& band, double top) {
    for (TPageBox b : band.boxes) {
        b.y += top;
        page.boxes.push_back(b);
    }
    for (TPageLine l : band.lines) {
        l.y1 += top;
        l.y2 += top;
        page.lines.push_back(l);
    }
    for (TPageText t : band.texts) {
        t.y += top;
        page.texts.push_back(std::move(t));
    }
}

} // namespace

std::vector<TReportPage> TPageComposer::paginate() const {
    // Header and footer heights are measured for page 1 of 1 and taken to be the same on every
    // page.
    const double headerHeight = m_header ? m_header(1, 1).height : 0;
    const double footerHeight = m_footer ? m_footer(1, 1).height : 0;
    const double bodyTop = m_setup.top + headerHeight;
    const double bodyBottom = m_setup.height - m_setup.bottom - footerHeight;

    std::vector<TReportPage> pages(1);
    double y = bodyTop;
    bool pageEmpty = true;
    auto newPage = [&](int repeat) {
        pages.emplace_back();
        y = bodyTop;
        pageEmpty = true;
        if (repeat >= 0) {
            const TBand& h = m_repeatedHeaders[static_cast<std::size_t>(repeat)];
            place(pages.back(), h, y);
            y += h.height;
        }
    };
    for (const Group& g : m_groups) {
        if (g.bands.empty())
            continue;
        double height = 0;
        for (const TBand& b : g.bands)
            height += b.height;
        // A breakBefore group opens a page without the repeated header; the first page never
        // carries it.
        if (g.bands.front().breakBefore && !pageEmpty)
            newPage(-1);
        else if (!pageEmpty && y + height > bodyBottom)
            newPage(g.repeat);
        for (const TBand& b : g.bands) {
            // A group taller than a page breaks between its bands.
            if (!pageEmpty && y + b.height > bodyBottom)
                newPage(g.repeat);
            place(pages.back(), b, y);
            y += b.height;
            pageEmpty = false;
        }
    }
    const int count = static_cast<int>(pages.size());
    for (int i = 0; i < count; ++i) {
        TReportPage& page = pages[static_cast<std::size_t>(i)];
        if (m_header)
            place(page, m_header(i + 1, count), m_setup.top);
        if (m_footer)
            place(page, m_footer(i + 1, count), bodyBottom);
    }
    return pages;
}
