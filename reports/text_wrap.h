// Texts broken into lines that fit a width on the page: headers, footers, labels, notes
// and the cells of the APR box wrap instead of running past the margins.
//
// Conventions: as in report_page.h; texts are UTF-8.
#pragma once

#include "report_page.h"

#include <string>
#include <string_view>
#include <vector>

// The lines of a text as typed: CR LF, CR and LF all end a line; blank lines inside the
// text stay, blank lines at its end do not.
std::vector<std::string> splitLines(std::string_view text);

// `text` in lines no wider than `width` in `font`: each typed line is broken at blanks,
// and a word wider than the whole width is broken between its characters. An empty text
// gives no lines; a blank line inside it stays an empty line.
std::vector<std::string> wrapText(const TTextMeasurer& measurer, const TPageFont& font,
                                  std::string_view text, double width);
