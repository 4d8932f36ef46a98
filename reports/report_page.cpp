#include "report_page.h"

TPageSetup TPageSetup::fromInches(double top, double bottom, double left, double right) {
    TPageSetup s;
    // Margins that leave less than two inches of paper either way are not a layout a
    // user meant: the defaults stand in for them. Negative ones count as none.
    auto clamp = [](double inches) { return inches > 0 ? inches : 0.0; };
    top = clamp(top), bottom = clamp(bottom), left = clamp(left), right = clamp(right);
    if ((left + right) * kUnitsPerInch > s.width - 2 * kUnitsPerInch ||
        (top + bottom) * kUnitsPerInch > s.height - 2 * kUnitsPerInch)
        return s;
    s.top = top * kUnitsPerInch;
    s.bottom = bottom * kUnitsPerInch;
    s.left = left * kUnitsPerInch;
    s.right = right * kUnitsPerInch;
    return s;
}

int TReportDocument::addFont(const TPageFont& f) {
    for (std::size_t i = 0; i < fonts.size(); ++i)
        if (fonts[i] == f)
            return static_cast<int>(i);
    fonts.push_back(f);
    return static_cast<int>(fonts.size()) - 1;
}
