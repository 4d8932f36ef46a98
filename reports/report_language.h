// The language of the fixed texts in the printed schedule, its preview and the office
// files. The windows hand in the user's language at start-up; until then (the command
// line, the tests) the texts stay English. Variable names, file element names and the
// XML export never pass through here.
#pragma once

#include "codes.h"
#include "text_marker.h"

#include <string>

void setReportTranslation(TTextTranslation translate);
// `english` (a text marked with N_) in the report language.
std::string reportText(const char* english);
// The name of a frequency, or "Exact Days" for simple interest, in the report language.
std::string reportFrequencyName(Frequency f, bool exactDays = false);
// "Caption" followed by a dot leader and " :": a translated caption gets as many dots as
// fill it to the length of the English caption with its leader, at least three.
std::string reportCaptionWithLeader(const char* english, std::size_t leaderDots,
                                    const char* tail);
