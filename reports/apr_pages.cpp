/*
 * Lays out two printable reports on the page model: the loan disclosure statement, with an
 * optional page itemizing the amount financed, and the one-page APR detail report. A small writer
 * places texts, rules and boxes on the document's last page. Each disclosure section takes the
 * vertical position where it starts, draws below it and returns where the next one begins, so
 * aprDisclosureReport chains them top to bottom. Both reports also append flow blocks (a heading,
 * paragraphs and a table) that carry the same figures in reading order, apart from the page
 * layout.
 */
#include "apr_pages.h"

#include "report_language.h"
#include "text_marker.h"

#include <algorithm>

namespace {

constexpr double kInch = kUnitsPerInch;

// Places texts, lines and boxes on one page with a moving vertical cursor.
class TPageWriter {
public:
    // Constructing a writer appends a fresh page, and left and right bound the band that width()
    // and the section functions measure from.
    TPageWriter(TReportDocument& doc, double left, double right)
        : m_doc(doc), m_left(left), m_right(right) {
        m_doc.pages.emplace_back();
    }

    double left() const { return m_left; }
    double right() const { return m_right; }
    double width() const { return m_right - m_left; }
    // Always the document's last page, so a writer draws on whatever page was appended most
    // recently, not necessarily the one it created itself.
    TReportPage& page() { return m_doc.pages.back(); }

    // Empty strings add nothing, so an absent value leaves no text entry. The default height of 15
    // is one kLine.
    void text(double x, double y, double w, const std::string& s, int font,
              TTextAlign align = TTextAlign::Left, double h = 15) {
        if (s.empty())
            return;
        page().texts.push_back({x, y, w, h, s, font, align});
    }
    void line(double x1, double y1, double x2, double y2, double width = 0.75) {
        page().lines.push_back({x1, y1, x2, y2, width, 0});
    }
    // White (0xFFFFFF) means an outline only; any other colour also fills the box, e.g. 0xF2F2F2
    // gives a light grey background.
    void frame(double x, double y, double w, double h, double width = 0.75,
               std::uint32_t fill = 0xFFFFFF) {
        TPageBox b;
        b.x = x;
        b.y = y;
        b.width = w;
        b.height = h;
        b.filled = fill != 0xFFFFFF;
        b.fill = fill;
        b.framed = true;
        b.frameWidth = width;
        page().boxes.push_back(b);
    }
    // A check box at (x, y) of a 15-unit line, ticked or not.
    void checkBox(double x, double y, bool ticked, int markFont) {
        // The 10-unit square is pushed 3 units down to sit inside the 15-unit line. The tick is a
        // centred "X" in a 12-high cell over the same 10-unit width.
        frame(x, y + 3, 10, 10);
        if (ticked)
            text(x, y + 1, 10, "X", markFont, TTextAlign::Center, 12);
    }

private:
    TReportDocument& m_doc;
    double m_left, m_right;
};

// ---- the disclosure ----

struct TDisclosureFonts {
    // Indices into the document's font list, in the order disclosureFonts registers them.
    // boxHeading has the same attributes as bold.
    int body, bold, title, boxHeading, boxValue, small, section, mark;
};

// Every face derives from 9-point Arial. The returned initializer lists the addFont calls in field
// order, so each index lands in the matching member.
TDisclosureFonts disclosureFonts(TReportDocument& doc) {
    TPageFont body;
    body.family = "Arial";
    body.pointSize = 9;
    TPageFont bold = body;
    bold.bold = true;
    TPageFont title = bold;
    title.pointSize = 14;
    TPageFont value = bold;
    value.pointSize = 13;
    TPageFont small = body;
    small.pointSize = 8;
    TPageFont section = bold;
    section.pointSize = 10;
    TPageFont mark = bold;
    mark.pointSize = 8;
    return {doc.addFont(body),  doc.addFont(bold),  doc.addFont(title),   doc.addFont(bold),
            doc.addFont(value), doc.addFont(small), doc.addFont(section), doc.addFont(mark)};
}

// Height of one text line in page units, the same as the writer's default text height.
constexpr double kLine = 15;

// Creditor on the left, borrower on the right, the date above them.
double partiesBlock(TPageWriter& w, const TDisclosureFonts& f, const TAprDisclosureTexts& t,
                    double y) {
    // The creditor column ends 12 units before the midpoint and the borrower column starts 12
    // units after it, leaving a 24-unit gutter between them.
    const double half = w.width() / 2;
    w.text(w.left(), y, w.width(), t.date, f.body, TTextAlign::Right);
    y += kLine + 4;
    w.text(w.left(), y, half, "Creditor", f.bold);
    w.text(w.left() + half + 12, y, half - 12, "Borrower", f.bold);
    w.line(w.left(), y + kLine, w.left() + half - 12, y + kLine);
    w.line(w.left() + half + 12, y + kLine, w.right(), y + kLine);
    y += kLine + 3;
    std::vector<std::string> creditor;
    if (!t.creditor.empty())
        creditor.push_back(t.creditor);
    creditor.insert(creditor.end(), t.creditorLines.begin(), t.creditorLines.end());
    if (!t.loanOfficer.empty())
        creditor.push_back("Loan Officer: " + t.loanOfficer);
    std::vector<std::string> borrower;
    if (!t.accountName.empty())
        borrower.push_back(t.accountName);
    borrower.insert(borrower.end(), t.borrowerLines.begin(), t.borrowerLines.end());
    // At least one row, so the block keeps one line of height even when both lists are empty.
    const std::size_t rows = std::max<std::size_t>({creditor.size(), borrower.size(), 1});
    for (std::size_t i = 0; i < rows; ++i) {
        // The first entry of each column is bold. That is the creditor or account name when
        // present, otherwise the first address line. Example: name, two lines and a loan officer
        // give 4 creditor rows; with 2 borrower rows the loop runs 4 times and moves y down 60.
        const int font = i == 0 ? f.bold : f.body;
        if (i < creditor.size())
            w.text(w.left(), y, half - 12, creditor[i], font);
        if (i < borrower.size())
            w.text(w.left() + half + 12, y, half - 12, borrower[i], font);
        y += kLine;
    }
    return y + 10;
}

// The four boxes. The annual percentage rate and the finance charge are framed more
// heavily, as the law asks them to stand out.
double fourBoxes(TPageWriter& w, const TDisclosureFonts& f, const TAprDisclosureTexts& t,
                 double y) {
    struct Box {
        std::vector<std::string> heading;
        std::vector<std::string> text;
        std::string value;
        bool heavy;
    };
    const Box boxes[] = {
        {{"ANNUAL", "PERCENTAGE RATE"}, {"The cost of your credit", "as a yearly rate."}, t.apr,
         true},
        {{"FINANCE", "CHARGE"}, {"The dollar amount", "the credit will cost", "you."},
         t.financeCharge, true},
        {{"Amount", "Financed"}, {"The amount of credit", "provided to you or on", "your behalf."},
         t.amountFinanced, false},
        {{"Total of", "Payments"},
         {"The amount you will", "have paid after you", "have made all payments", "as scheduled."},
         t.totalOfPayments, false},
    };
    constexpr double kGap = 8;
    constexpr double kHeight = 138;
    // Three 8-unit gaps separate four equal boxes; for a 720-unit band each box is (720 - 24) / 4
    // = 174 wide.
    const double boxWidth = (w.width() - 3 * kGap) / 4;
    for (int i = 0; i < 4; ++i) {
        const Box& b = boxes[i];
        const double x = w.left() + i * (boxWidth + kGap);
        // The two heavy boxes get a 2.25 frame and a grey fill; the others keep a 0.75 outline
        // with no fill.
        w.frame(x, y, boxWidth, kHeight, b.heavy ? 2.25 : 0.75, b.heavy ? 0xF2F2F2 : 0xFFFFFF);
        double ty = y + 6;
        for (const std::string& h : b.heading) {
            w.text(x + 6, ty, boxWidth - 12, h, f.boxHeading, TTextAlign::Center);
            ty += kLine - 1;
        }
        ty += 4;
        for (const std::string& s : b.text) {
            w.text(x + 6, ty, boxWidth - 12, s, f.body, TTextAlign::Center);
            ty += kLine - 2;
        }
        // The value sits at a fixed 30 units above the box bottom, whatever the caption length.
        // The tallest caption, Total of Payments, ends at y + 6 + 2·14 + 4 + 4·13 = y + 90, above
        // the value at y + 108.
        w.text(x + 4, y + kHeight - 30, boxWidth - 8, b.value, f.boxValue, TTextAlign::Center, 22);
    }
    return y + kHeight + 14;
}

double paymentSchedule(TPageWriter& w, const TDisclosureFonts& f, const TAprDisclosureTexts& t,
                       double y) {
    w.text(w.left(), y, w.width(), "Your payment schedule will be:", f.section);
    y += kLine + 4;
    // Column widths: 150 for the count, 170 for the amount, and the rest of the band for the due
    // text.
    const double c1 = 150, c2 = 170;
    const double x0 = w.left(), x1 = x0 + c1, x2 = x1 + c2, x3 = w.right();
    const double rowHeight = 17;
    // At least one body row, so an empty schedule still shows one blank row under the header.
    const std::size_t rows = std::max<std::size_t>(t.schedule.size(), 1);
    const double top = y;
    w.frame(x0, y, x3 - x0, rowHeight, 0.75, 0xE6E6E6);
    w.text(x0 + 6, y + 1, c1 - 12, "Number of Payments", f.bold, TTextAlign::Center);
    w.text(x1 + 6, y + 1, c2 - 12, "Amount of Payments", f.bold, TTextAlign::Center);
    w.text(x2 + 6, y + 1, x3 - x2 - 12, "When Payments Are Due", f.bold);
    y += rowHeight;
    for (std::size_t i = 0; i < t.schedule.size(); ++i) {
        const TAprDisclosureTexts::Run& r = t.schedule[i];
        w.text(x0 + 6, y + 1, c1 - 12, r.count, f.body, TTextAlign::Center);
        // The amount is right-aligned in a cell 30 narrower than the column, so figures end 24
        // units left of the divider.
        w.text(x1 + 6, y + 1, c2 - 30, r.amount, f.body, TTextAlign::Right);
        // A run of one payment prints its due text alone; longer runs get "Beginning " in front.
        const std::string due = r.count == "1" ? r.whenDue : "Beginning " + r.whenDue;
        w.text(x2 + 6, y + 1, x3 - x2 - 12, due, f.body);
        y += rowHeight;
        w.line(x0, y, x3, y, 0.5);
    }
    // Keeps y in step with the single blank row that rows reserves, although the return value
    // comes from bottom.
    if (t.schedule.empty())
        y += rowHeight;
    // The header plus the body rows, e.g. 3 runs give top + 17 × 4 = top + 68. Outline and
    // dividers are drawn after the rows, so they span the header as well.
    const double bottom = top + rowHeight * static_cast<double>(rows + 1);
    w.frame(x0, top, x3 - x0, bottom - top);
    w.line(x1, top, x1, bottom);
    w.line(x2, top, x2, bottom);
    return bottom + 14;
}

double itemizationChoice(TPageWriter& w, const TDisclosureFonts& f,
                         const TfrmAprInfoTransferClass& info, double y) {
    // The sentence starts well after the bold label: a word space stays between them in
    // the widest of the usual faces.
    constexpr double kIndent = 104;
    w.text(w.left(), y, kIndent, "Itemization:", f.bold);
    w.text(w.left() + kIndent, y, w.width() - kIndent,
           "You have the right to receive at this time an itemization of the Amount Financed.",
           f.body);
    y += kLine + 2;
    // The two boxes take opposite values of the same flag, so exactly one of them is ticked.
    w.checkBox(w.left() + kIndent, y, info.itemizationYes, f.mark);
    w.text(w.left() + kIndent + 16, y, 200, "I want an itemization.", f.body);
    w.checkBox(w.left() + kIndent + 220, y, !info.itemizationYes, f.mark);
    w.text(w.left() + kIndent + 236, y, 240, "I do not want an itemization.", f.body);
    return y + kLine + 12;
}

double insurance(TPageWriter& w, const TDisclosureFonts& f, const TAprDisclosureTexts& t,
                 double y) {
    w.text(w.left(), y, w.width(), "Insurance", f.section);
    y += kLine + 2;
    w.text(w.left(), y, w.width(),
           "Credit life insurance and credit disability insurance are not required to obtain "
           "credit, and",
           f.body);
    y += kLine;
    w.text(w.left(), y, w.width(),
           "will not be provided unless you sign and agree to pay the additional cost.", f.body);
    y += kLine + 6;
    const double typeW = 170, premW = 130, wantW = 200;
    const double x0 = w.left(), x1 = x0 + typeW, x2 = x1 + premW, x3 = x2 + wantW,
                 x4 = w.right();
    const double rowHeight = 30;
    const double top = y;
    w.frame(x0, y, x4 - x0, 17, 0.75, 0xE6E6E6);
    w.text(x0 + 6, y + 1, typeW, "Type", f.bold);
    w.text(x1 + 6, y + 1, premW, "Premium", f.bold);
    w.text(x3 + 6, y + 1, x4 - x3 - 12, "Signature", f.bold);
    y += 17;
    // premium refers to the strings in t, which outlive this local table.
    const struct {
        const char* type;
        const char* want;
        const char* want2;
        const std::string& premium;
    } rows[] = {
        {"Credit Life", "I want credit life", "insurance.", t.premiumLife},
        {"Credit Disability", "I want credit disability", "insurance.", t.premiumDisability},
        {"Credit Life and Disability", "I want credit life and", "disability insurance.",
         t.premiumBoth},
    };
    // Each 30-unit row has the type and premium lowered 7 units and the wording on two lines at +1
    // and +14. The signature rule sits 6 units above the row's bottom edge, inset 10 on each side.
    for (const auto& r : rows) {
        w.text(x0 + 6, y + 7, typeW - 12, r.type, f.body);
        w.text(x1 + 6, y + 7, premW - 12, r.premium, f.body);
        w.text(x2 + 6, y + 1, wantW - 12, r.want, f.body);
        w.text(x2 + 6, y + 14, wantW - 12, r.want2, f.body);
        w.line(x3 + 10, y + rowHeight - 6, x4 - 10, y + rowHeight - 6, 0.5);
        y += rowHeight;
        w.line(x0, y, x4, y, 0.5);
    }
    w.frame(x0, top, x4 - x0, y - top);
    // Dividers are drawn after the loop so they run from the header top to the last row.
    for (const double x : {x1, x2, x3})
        w.line(x, top, x, y);
    y += 8;
    // Empty texts draw nothing but still advance y by a line each.
    w.text(w.left(), y, w.width(), t.propertyInsurance, f.body);
    y += kLine;
    w.text(w.left(), y, w.width(), t.insurancePremium, f.body);
    return y + kLine + 10;
}

double terms(TPageWriter& w, const TDisclosureFonts& f, const TAprDisclosureTexts& t,
             const TfrmAprInfoTransferClass& info, double y) {
    const double lead = 110;
    // The security lines appear only when securityShown is set. Its two boxes come from separate
    // flags, so both, either or neither can be ticked.
    if (t.securityShown) {
        w.text(w.left(), y, lead, "Security:", f.bold);
        w.text(w.left() + lead, y, w.width() - lead, "You are giving a security interest in:",
               f.body);
        y += kLine + 2;
        w.checkBox(w.left() + lead, y, info.securityGoodsPurchased, f.mark);
        w.text(w.left() + lead + 16, y, 260, "the goods or property being purchased.", f.body);
        w.checkBox(w.left() + lead + 280, y, info.securityOther, f.mark);
        w.text(w.left() + lead + 296, y, w.width() - lead - 296, t.securityOther, f.body);
        y += kLine + 8;
    }
    w.text(w.left(), y, lead, "Filing Fees:", f.bold);
    w.text(w.left() + lead, y, 260, t.filingFees, f.body);
    w.text(w.left() + lead + 280, y, w.width() - lead - 280, t.nonFilingInsurance, f.body);
    y += kLine + 8;
    w.text(w.left(), y, lead, "Late Charge:", f.bold);
    w.text(w.left() + lead, y, w.width() - lead, t.lateCharge, f.body);
    y += kLine + 8;
    w.text(w.left(), y, lead, "Prepayment:", f.bold);
    w.text(w.left() + lead, y, w.width() - lead, "If you pay off early, you", f.body);
    y += kLine + 2;
    const struct {
        bool may;
        const char* what;
    } choices[] = {{info.prepaymentPenalty, "have to pay a penalty."},
                   {info.prepaymentRefund, "be entitled to a refund of part of the finance charge."}};
    // Each choice ticks "may" when its flag is set and "will not" otherwise, so each pair has
    // exactly one tick.
    for (const auto& c : choices) {
        const double x = w.left() + lead;
        w.checkBox(x, y, c.may, f.mark);
        w.text(x + 16, y, 40, "may", f.body);
        w.checkBox(x + 56, y, !c.may, f.mark);
        w.text(x + 72, y, 60, "will not", f.body);
        w.text(x + 130, y, w.width() - lead - 130, c.what, f.body);
        y += kLine + 2;
    }
    return y + 8;
}

double closing(TPageWriter& w, const TDisclosureFonts& f, double y) {
    w.line(w.left(), y, w.right(), y, 0.5);
    y += 6;
    w.text(w.left(), y, w.width(),
           "See your contract documents for any additional information about nonpayment, "
           "default, any required",
           f.small);
    y += kLine - 2;
    w.text(w.left(), y, w.width(),
           "repayment in full before the scheduled date, and prepayment refunds and penalties.",
           f.small);
    y += kLine + 4;
    w.text(w.left(), y, w.width(),
           "I/We hereby acknowledge receiving and reading a completed copy of this disclosure.",
           f.body);
    y += 40;
    const double half = w.width() / 2;
    // The second block starts at left + half + 12, so its date rule ends at left + 2·half = right.
    // In each block the signature rule takes half − 100 and the 72-unit date rule starts 16 units
    // after it.
    for (int i = 0; i < 2; ++i) {
        const double x = w.left() + i * (half + 12);
        w.line(x, y, x + half - 100, y, 0.5);
        w.line(x + half - 84, y, x + half - 12, y, 0.5);
        w.text(x, y + 2, half - 100, "Borrower", f.small);
        w.text(x + half - 84, y + 2, 72, "Date", f.small);
    }
    return y + kLine;
}

void itemizationPage(TReportDocument& doc, const TDisclosureFonts& f,
                     const TAprDisclosureTexts& t, double left, double right, double top) {
    // A new writer appends the second page. This runs after every use of the first page's writer,
    // because page() now returns this page.
    TPageWriter w(doc, left, right);
    double y = top;
    w.text(w.left(), y, w.width(), "ITEMIZATION OF AMOUNT FINANCED", f.title, TTextAlign::Center,
           24);
    y += 34;
    // The date and the Amount Financed share one line: the date right-aligned across the band, the
    // amount in the left half.
    w.text(w.left(), y, w.width(), t.date, f.body, TTextAlign::Right);
    w.text(w.left(), y, w.width() / 2, "Amount Financed: " + t.amountFinanced, f.bold);
    y += kLine + 16;
    const double amountW = 150;
    // Captures y by reference, so each entry moves the shared cursor down 27 units. An empty
    // amount leaves a "$" and a 138-unit rule to be filled in by hand; a given amount is
    // right-aligned over the rule.
    const auto entry = [&](double indent, const std::string& amount, const std::string& what) {
        const double x = w.left() + indent;
        if (amount.empty())
            w.text(x, y, 12, "$", f.body);
        else
            w.text(x + 12, y, amountW - 12, amount, f.body, TTextAlign::Right);
        w.line(x + 12, y + kLine, x + amountW, y + kLine, 0.5);
        w.text(x + amountW + 12, y, w.width() - indent - amountW - 12, what, f.body);
        y += kLine + 12;
    };
    const std::string blank;
    entry(0, blank, "Amount given to you directly.");
    entry(0, blank, "Amount paid on your account.");
    w.text(w.left(), y, w.width(), "Amount paid to others on your behalf:", f.bold);
    y += kLine + 8;
    entry(24, blank, "to public officials.");
    entry(24, blank, "for credit report.");
    for (int i = 0; i < 3; ++i)
        entry(24, blank, "to ______________________________ .");
    y += 6;
    entry(0, t.prepaidFinanceCharge, "Prepaid finance charge.");
}

void disclosureFlow(TReportDocument& doc, const TAprDisclosureTexts& t) {
    // Unlike the writer's text(), this adds a paragraph even for an empty string.
    const auto para = [&](const std::string& s) {
        TFlowBlock b;
        b.kind = TFlowBlock::Kind::Paragraph;
        b.text = s;
        doc.flow.push_back(b);
    };
    TFlowBlock h;
    h.kind = TFlowBlock::Kind::Heading;
    h.text = doc.title;
    doc.flow.push_back(h);
    para(t.date);
    para("Annual Percentage Rate: " + t.apr);
    para("Finance Charge: " + t.financeCharge);
    para("Amount Financed: " + t.amountFinanced);
    para("Total of Payments: " + t.totalOfPayments);
    TFlowBlock table;
    table.kind = TFlowBlock::Kind::Table;
    table.table.headers = {"Number of Payments", "Amount of Payments", "When Payments Are Due"};
    table.table.align = {TTextAlign::Right, TTextAlign::Right, TTextAlign::Left};
    // Due texts go into the table as given, without the "Beginning " prefix used on the page.
    for (const TAprDisclosureTexts::Run& r : t.schedule)
        table.table.rows.push_back({TFlowRowKind::Detail, {r.count, r.amount, r.whenDue}});
    doc.flow.push_back(table);
    para(t.lateCharge);
}

} // namespace

TReportDocument aprDisclosureReport(const TAprDisclosureTexts& t,
                                    const TfrmAprInfoTransferClass& info) {
    TReportDocument doc;
    doc.setup = TPageSetup::fromInches(0.5, 0.5, 0.75, 0.75);
    doc.title = N_("Truth-in-Lending Disclosure Statement");
    const TDisclosureFonts f = disclosureFonts(doc);
    // The band runs from the left margin to the paper width less the right margin.
    const double left = doc.setup.left;
    const double right = doc.setup.width - doc.setup.right;
    TPageWriter w(doc, left, right);
    double y = doc.setup.top;
    w.text(left, y, right - left, "TRUTH-IN-LENDING DISCLOSURE STATEMENT", f.title,
           TTextAlign::Center, 24);
    y += 26;
    w.text(left, y, right - left, "(This is neither a contract nor a commitment to lend.)",
           f.small, TTextAlign::Center);
    y += kLine + 6;
    // All sections share the first page and none starts another, so anything added to a section
    // pushes everything below it further down the same page.
    y = partiesBlock(w, f, t, y);
    y = fourBoxes(w, f, t, y);
    y = paymentSchedule(w, f, t, y);
    y = itemizationChoice(w, f, info, y);
    y = insurance(w, f, t, y);
    y = terms(w, f, t, info, y);
    // Nothing follows the closing on this page, so its returned position is not needed.
    closing(w, f, y);
    // The itemization page is built only when the borrower asked for one. It must come after every
    // use of w, which would otherwise draw on the new page.
    if (info.itemizationYes)
        itemizationPage(doc, f, t, left, right, doc.setup.top);
    // The flow is appended after all pages, with the document title as its heading.
    disclosureFlow(doc, t);
    return doc;
}

TReportDocument aprDetailReport(const TAprDetailRecord& record, const TAprDetailFormat& format,
                                const std::string& label) {
    TReportDocument doc;
    // One-page report: margins left 0.3, top 0.5, right 0, bottom 1 inch; 6 lines an inch.
    doc.setup = TPageSetup::fromInches(0.5, 1.0, 0.3, 0.0);
    doc.title = reportText(kAprDetailTitle);
    TPageFont body;
    body.family = "Courier New";
    body.pointSize = 10;
    TPageFont bold = body;
    bold.bold = true;
    const int fBody = doc.addFont(body);
    const int fBold = doc.addFont(bold);
    // The writer spans the whole paper width, and positions below are absolute inches from the
    // paper's left edge rather than offsets from the margins.
    TPageWriter w(doc, 0, doc.setup.width);
    constexpr double kSixth = kInch / 6;
    double y = 1.5 * kInch;
    w.text(0, y, 8.5 * kInch, doc.title, fBold, TTextAlign::Center, kSixth);
    // The label's line is reserved even when the label is empty, so the figures always start at
    // 1.5 + 1/6 + 2/6 = 2.0 inches.
    y += kSixth;
    if (!label.empty())
        w.text(0.75 * kInch, y, 7.0 * kInch, label, fBody, TTextAlign::Center, kSixth);
    y += 2 * kSixth;
    const std::vector<TAprDetailLine> lines = aprDetailLines(record, format);
    TFlowBlock table;
    table.kind = TFlowBlock::Kind::Table;
    table.table.headers = {"", "", "", ""};
    table.table.align = {TTextAlign::Left, TTextAlign::Right, TTextAlign::Left, TTextAlign::Right};
    // Each line has captions at 0.75 and 4.5 inches and values right-aligned to end at 4.0 and 7.5
    // inches, one sixth of an inch apart. The same four strings become a row of the flow table,
    // whose headers are blank.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const TAprDetailLine& l = lines[i];
        // The last line is set three lines further down, with a rule half a line above it that
        // separates it from the rest.
        if (i + 1 == lines.size()) {
            y += 3 * kSixth;
            w.line(0.75 * kInch, y - kSixth / 2, 7.5 * kInch, y - kSixth / 2, 0.5);
        }
        w.text(0.75 * kInch, y, 2.2 * kInch, l.leftCaption, fBody, TTextAlign::Left, kSixth);
        w.text(2.5 * kInch, y, 1.5 * kInch, l.leftValue, fBody, TTextAlign::Right, kSixth);
        w.text(4.5 * kInch, y, 2.2 * kInch, l.rightCaption, fBody, TTextAlign::Left, kSixth);
        w.text(6.0 * kInch, y, 1.5 * kInch, l.rightValue, fBody, TTextAlign::Right, kSixth);
        y += kSixth;
        table.table.rows.push_back(
            {TFlowRowKind::Detail, {l.leftCaption, l.leftValue, l.rightCaption, l.rightValue}});
    }
    // The heading is pushed ahead of the table, so the flow reads title first even though the
    // table was filled earlier.
    TFlowBlock h;
    h.kind = TFlowBlock::Kind::Heading;
    h.text = doc.title;
    doc.flow.push_back(h);
    doc.flow.push_back(table);
    return doc;
}
