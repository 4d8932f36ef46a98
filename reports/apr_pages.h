// The printed APR pages, laid out on the report page model: the loan disclosure
// statement (the four boxes, the payment schedule, the creditor's terms, signatures,
// and a second page itemizing the amount financed when the borrower wants one) and the
// one-page APR detail report of the APR detail window.
//
// Conventions: as in report_page.h (units of 1/96 inch from the paper's top left).
#pragma once

#include "apr_detail_record.h"
#include "apr_disclosure.h"
#include "report_page.h"

#include <string>

// The disclosure of `texts` with the check marks and choices of `info`.
TReportDocument aprDisclosureReport(const TAprDisclosureTexts& texts,
                                    const TfrmAprInfoTransferClass& info);

// The APR detail page: the title, the twelve lines of figures and the rate line in a
// fixed-pitch font, captions left and values right-aligned in two columns. `label` (the
// document's label, may be empty) prints under the title.
TReportDocument aprDetailReport(const TAprDetailRecord& record, const TAprDetailFormat& format,
                                const std::string& label = {});
