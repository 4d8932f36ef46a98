/*
 * Edits one special payment series on nine pages, one for each series kind, picked by three rows
 * of checkable buttons that stand in for the hidden tab bar. Each page has an activation box and
 * number fields, and m_kind records the active kind: checking a box sets it, and so does editing
 * any field on that page. setValues loads every page from one TSpecialSeriesValues while
 * m_updating keeps those loads from changing m_kind. values() writes back only the active page's
 * fields over the loaded copy, and accept() runs them through TSpecialSeriesEdit::checkOk before
 * keeping them.
 */
#include "dialogs/tamsel_spl_series_dlg.h"

#include "shell/month_names.h"

#include "shell/prompts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// buildPage casts each page index to SpecialSeries, so these captions must follow that enum's
// order; the & marks the keyboard mnemonic of each caption.
constexpr std::array<const char*, TfrmSplSeriesDlg::kPageCount> kTabNames = {
    QT_TRANSLATE_NOOP("Tamsel", "&Normal"),
    QT_TRANSLATE_NOOP("Tamsel", "&Interest Only"),
    QT_TRANSLATE_NOOP("Tamsel", "&Fixed Principal + Interest"),
    QT_TRANSLATE_NOOP("Tamsel", "&Existing Fixed"),
    QT_TRANSLATE_NOOP("Tamsel", "P&rincipal First"),
    QT_TRANSLATE_NOOP("Tamsel", "&Amount Step"),
    QT_TRANSLATE_NOOP("Tamsel", "&Percent Step"),
    QT_TRANSLATE_NOOP("Tamsel", "&Skip Series"),
    QT_TRANSLATE_NOOP("Tamsel", "&Monthly Skip")};

// What each page says about its series, under the activation box.
constexpr std::array<const char*, TfrmSplSeriesDlg::kPageCount> kExplanations = {
    QT_TRANSLATE_NOOP("Tamsel",
                      "Equal payments of the total amount, each paying the interest due first."),
    QT_TRANSLATE_NOOP(
        "Tamsel", "Each payment is the interest due; the principal stays until a later payment."),
    QT_TRANSLATE_NOOP("Tamsel", "Each payment repays the same principal plus the interest due."),
    QT_TRANSLATE_NOOP(
        "Tamsel",
        "Payments of a fixed-rate note that already runs: its principal payment, balance and "
        "rate."),
    QT_TRANSLATE_NOOP(
        "Tamsel",
        "Each payment repays principal first; interest is paid when the principal is gone "
        "(U.S. Rule only)."),
    QT_TRANSLATE_NOOP("Tamsel",
                      "The payment changes by a fixed amount after a number of payments."),
    QT_TRANSLATE_NOOP("Tamsel", "The payment changes by a percentage after a number of payments."),
    QT_TRANSLATE_NOOP(
        "Tamsel",
        "A number of payments are made, then a number are skipped (or reduced), and again."),
    QT_TRANSLATE_NOOP("Tamsel",
                      "Regular monthly payments, with other amounts in the months checked below.")};

// Strips the mnemonic markers so the caption reads inside the activation sentence, e.g.
// "P&rincipal First" becomes "Principal First".
QString nameOfPage(int kind) {
    QString n = QCoreApplication::translate("Tamsel", kTabNames[static_cast<std::size_t>(kind)]);
    n.remove(QLatin1Char('&'));
    return n;
}

// Whole counts of up to four digits with no thousands separator, so a count such as 1200 stays
// plain.
EditFormat countFormat() {
    EditFormat f;
    f.digits = 4;
    f.decimals = 0;
    f.useThousandSeparator = false;
    return f;
}

// Percentages show a "%" on the right; both callers ask for three digits and four decimals.
EditFormat percentFormat(int digits, int decimals) {
    EditFormat f;
    f.digits = digits;
    f.decimals = decimals;
    f.rightInfo = "%";
    f.useThousandSeparator = false;
    return f;
}

} // namespace

TfrmSplSeriesDlg::TfrmSplSeriesDlg(QWidget* parent)
    : TTamselDialog(parent), m_masks(TMasks::fromEnvironment()) {
    setObjectName(QStringLiteral("frmSplSeriesDlg"));
    setDialogTitle(tr("Special Series"));
    setHelpTopic(1550);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("pgcSeries"));
    // Nine captions side by side are wider than a small screen: they stand in three rows
    // of buttons above the pages instead of the tab bar.
    m_tabs->tabBar()->hide();
    // Each button goes to row k / 3, column k % 3, so the nine pages fill three rows of three;
    // page 4 lands at row 1, column 1.
    auto* chooser = new QGridLayout;
    chooser->setSpacing(2);
    auto* group = new QButtonGroup(this);
    for (int k = 0; k < kPageCount; ++k) {
        const QString caption = tr(kTabNames[static_cast<std::size_t>(k)]);
        m_tabs->addTab(buildPage(k), caption);
        auto* b = new QToolButton(this);
        b->setObjectName(QStringLiteral("btnPage%1").arg(k));
        b->setText(caption);
        b->setCheckable(true);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        group->addButton(b, k);
        chooser->addWidget(b, k / 3, k % 3);
    }
    // The group is exclusive by default, so checking one button unchecks the rest; page 0 is the
    // tab widget's first current page.
    group->button(0)->setChecked(true);
    // The two connections keep buttons and pages in step both ways: a click turns the page, and a
    // page change made in code, as in setValues, checks the matching button.
    connect(group, &QButtonGroup::idClicked, m_tabs, &QTabWidget::setCurrentIndex);
    connect(m_tabs, &QTabWidget::currentChanged, group,
            [group](int page) { group->button(page)->setChecked(true); });
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(chooser);
    layout->addWidget(m_tabs);
    layout->addWidget(makeButtons());
    // Runs after every page is built, because it formats the money fields that buildPage collected
    // in m_moneyFields.
    applyAmountFormats();
}

// Every number field reports its edits to fieldEdited with its page's kind, so typing on a page
// makes that page the active series.
TmwNumEdit* TfrmSplSeriesDlg::addNumber(QWidget* page, QFormLayout* form, int kind,
                                        const char* label, const char* name,
                                        const EditFormat& format) {
    TmwNumEdit* e = numEdit(page, name, format);
    auto* l = new QLabel(tr(label), page);
    l->setBuddy(e);
    form->addRow(l, e);
    connect(e, &TEzNumEd::OnChange, this, [this, kind] { fieldEdited(kind); });
    return e;
}

void TfrmSplSeriesDlg::addSeeSchedule(QWidget* page, QFormLayout* form, const char* label) {
    auto* see = new QLabel(tr("See Schedule"), page);
    see->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->addRow(tr(label), see);
}

// main is a reference into m_amount, so whatever amount field a case assigns becomes that page's
// main amount; the Interest Only case assigns none and shows "See Schedule" in its place.
QWidget* TfrmSplSeriesDlg::buildPage(int kind) {
    auto* page = new QWidget(m_tabs);
    auto* v = new QVBoxLayout(page);
    auto* box = new QCheckBox(
        tr("Activate %1 for the currently highlighted event ").arg(nameOfPage(kind)), page);
    box->setObjectName(QStringLiteral("chkActivate%1").arg(kind));
    m_activate[static_cast<std::size_t>(kind)] = box;
    connect(box, &QCheckBox::toggled, this, [this, kind](bool on) { activateToggled(kind, on); });
    v->addWidget(box);
    auto* explain = new QLabel(tr(kExplanations[static_cast<std::size_t>(kind)]), page);
    explain->setWordWrap(true);
    v->addWidget(explain);

    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    v->addLayout(form);
    const EditFormat money = m_masks.moneyFormat();
    // Money fields go through this lambda so that applyAmountFormats can give them the money
    // format later; rate and count fields keep the format given here.
    const auto amount = [&](const char* label, const char* name) {
        TmwNumEdit* e = addNumber(page, form, kind, label, name, money);
        m_moneyFields.push_back(e);
        return e;
    };
    TmwNumEdit*& main = m_amount[static_cast<std::size_t>(kind)];
    switch (static_cast<SpecialSeries>(kind)) {
    case SpecialSeries::None:
    case SpecialSeries::PrincipalFirst:
        // Normal and Principal First share this layout; the kind picks the object name that tells
        // the two fields apart.
        main = amount(QT_TRANSLATE_NOOP("Tamsel", "&Total payment amount:"),
                      kind == 0 ? "edtNormalAmount" : "edtPFAmount");
        break;
    case SpecialSeries::InterestOnly:
        addSeeSchedule(page, form, QT_TRANSLATE_NOOP("Tamsel", "Payment amount:"));
        break;
    case SpecialSeries::FixedPrincipal:
        main = amount(QT_TRANSLATE_NOOP("Tamsel", "Principal pa&yment amount:"), "edtFPAmount");
        addSeeSchedule(page, form, QT_TRANSLATE_NOOP("Tamsel", "Interest:"));
        addSeeSchedule(page, form, QT_TRANSLATE_NOOP("Tamsel", "Total payment:"));
        break;
    case SpecialSeries::ExistingFixed:
        main = amount(QT_TRANSLATE_NOOP("Tamsel", "Principal pa&yment:"), "edtEFAmount");
        amount(QT_TRANSLATE_NOOP("Tamsel", "Note &balance:"), "edtEFBalance");
        addNumber(page, form, kind, QT_TRANSLATE_NOOP("Tamsel", "Ra&te for note:"), "edtEFRate",
                  percentFormat(3, 4));
        break;
    case SpecialSeries::AmountStep:
        main = amount(QT_TRANSLATE_NOOP("Tamsel", "S&tarting amount:"), "edtASAmount");
        amount(QT_TRANSLATE_NOOP("Tamsel", "Amount chan&ge per level:"), "edtASChange");
        addNumber(page, form, kind, QT_TRANSLATE_NOOP("Tamsel", "N&umber made before change:"),
                  "edtASCount", countFormat());
        break;
    case SpecialSeries::PercentStep:
        main = amount(QT_TRANSLATE_NOOP("Tamsel", "S&tarting amount:"), "edtPSAmount");
        addNumber(page, form, kind, QT_TRANSLATE_NOOP("Tamsel", "Percent chan&ge per level:"),
                  "edtPSChange", percentFormat(3, 4));
        addNumber(page, form, kind, QT_TRANSLATE_NOOP("Tamsel", "N&umber made before change:"),
                  "edtPSCount", countFormat());
        break;
    case SpecialSeries::SkipSeries:
        main = amount(QT_TRANSLATE_NOOP("Tamsel", "Amount &when made:"), "edtSSAmount");
        addNumber(page, form, kind, QT_TRANSLATE_NOOP("Tamsel", "Number to ma&ke:"), "edtSSMake",
                  countFormat());
        addNumber(page, form, kind, QT_TRANSLATE_NOOP("Tamsel", "Number &to skip:"), "edtSSSkip",
                  countFormat());
        amount(QT_TRANSLATE_NOOP("Tamsel", "Amount when skippe&d:"), "edtSSSkipAmount");
        break;
    case SpecialSeries::MonthlySkip:
        main = amount(QT_TRANSLATE_NOOP("Tamsel", "Regular monthly amoun&t:"), "edtMSAmount");
        amount(QT_TRANSLATE_NOOP("Tamsel", "Amount on s&kipped months:"), "edtMSSkipAmount");
        v->addLayout(monthGrid(page, kind));
        break;
    }
    // Only the main amount may hold the unknown marker, which setValues shows when the amount text
    // is unknown.
    if (main != nullptr)
        main->setAllowUnknown(true);
    v->addStretch(1);
    return page;
}

// The twelve month boxes of the monthly skip, three columns of four.
QGridLayout* TfrmSplSeriesDlg::monthGrid(QWidget* page, int kind) {
    auto* grid = new QGridLayout;
    for (int m = 0; m < 12; ++m) {
        auto* c = new QCheckBox(monthName(m + 1), page);
        c->setObjectName(QStringLiteral("chkMonth%1").arg(m + 1));
        m_months[static_cast<std::size_t>(m)] = c;
        // Months run down the columns: month 5 (m = 4) goes to row 0, column 1, and December to
        // row 3, column 2.
        grid->addWidget(c, m % 4, m / 4);
        connect(c, &QCheckBox::toggled, this, [this, kind] { fieldEdited(kind); });
    }
    return grid;
}

TmwNumEdit* TfrmSplSeriesDlg::field(const char* objectName) const {
    return findChild<TmwNumEdit*>(QString::fromLatin1(objectName));
}

// With wholeDollar the money fields lose their decimals; other fields keep theirs.
void TfrmSplSeriesDlg::setMasks(const TMasks& masks, bool wholeDollar) {
    m_masks = masks;
    m_wholeDollar = wholeDollar;
    applyAmountFormats();
}

void TfrmSplSeriesDlg::applyAmountFormats() {
    EditFormat money = m_masks.moneyFormat();
    if (m_wholeDollar)
        money.decimals = 0;
    // Every number edit takes the regional settings, but only the collected money fields take the
    // money format.
    for (TmwNumEdit* e : findChildren<TmwNumEdit*>())
        e->setRegional(m_masks.regional());
    for (TmwNumEdit* e : m_moneyFields)
        e->setFormats(money);
}

// The single amount text is shown on every page's main amount, so the amount stays when the user
// moves to another kind. m_updating is set for the whole load so the fields' change signals don't
// pick a kind.
void TfrmSplSeriesDlg::setValues(const TSpecialSeriesValues& values) {
    m_values = values;
    m_updating = true;
    const QString text = QString::fromStdString(values.amountText);
    const bool unknown = isUnknownText(text);
    // Unknown text is not parsed; those fields show the unknown marker instead of a number.
    const long double amount = unknown ? 0 : numberOfText(text, m_masks.regional());
    for (TmwNumEdit* e : m_amount) {
        if (e == nullptr)
            continue;
        showUnknown(e, unknown);
        if (!unknown)
            showValue(e, amount);
    }
    const TSpecialSeriesClass& s = values.series;
    showValue(field("edtEFBalance"), s.existingNoteBalance);
    showValue(field("edtEFRate"), s.existingNoteRate);
    showValue(field("edtASChange"), s.amountStep);
    // Step counts below one show as 1, so a stored 0 reads as a change after every payment.
    showValue(field("edtASCount"), std::max(1, s.amountStepCount));
    showValue(field("edtPSChange"), s.percentStep);
    showValue(field("edtPSCount"), std::max(1, s.percentStepCount));
    showValue(field("edtSSMake"), s.skipPayCount);
    showValue(field("edtSSSkip"), s.skipCount);
    showValue(field("edtSSSkipAmount"), s.skipAmount);
    showValue(field("edtMSSkipAmount"), s.monthlySkipAmount);
    for (std::size_t m = 0; m < 12; ++m)
        m_months[m]->setChecked(s.skipMonths[m] != 0);
    m_updating = false;
    // A kind outside 0 to 8, such as -1, opens on the Normal page.
    const int kind = values.kind < 0 || values.kind >= kPageCount ? 0 : values.kind;
    setKind(kind);
    m_tabs->setCurrentIndex(kind);
}

// Signals on each box are blocked so activateToggled isn't re-entered, and m_updating is put back
// to the caller's value rather than cleared, so a call made during a load leaves the load guarded.
void TfrmSplSeriesDlg::setKind(int kind) {
    m_kind = kind;
    const bool was = m_updating;
    m_updating = true;
    for (int k = 0; k < kPageCount; ++k) {
        QCheckBox* b = m_activate[static_cast<std::size_t>(k)];
        const QSignalBlocker block(b);
        b->setChecked(k == kind);
    }
    m_updating = was;
}

// Unchecking a non-Normal box falls back to Normal; unchecking Normal leaves no kind active (-1).
// Checking a box makes that kind active and unchecks the others.
void TfrmSplSeriesDlg::activateToggled(int page, bool on) {
    if (m_updating)
        return;
    if (on)
        setKind(page);
    else if (page != 0)
        setKind(0);
    else
        m_kind = -1;
}

// Edits on a page that is already active change nothing; edits made during a load are ignored.
void TfrmSplSeriesDlg::fieldEdited(int page) {
    if (!m_updating && m_kind != page)
        setKind(page);
}

// A page without a main amount, Interest Only, counts as 0; an unknown amount gives no value,
// which checkOk receives as such.
std::optional<long double> TfrmSplSeriesDlg::amountOf(int page) const {
    const TmwNumEdit* e = amountBox(page);
    if (e == nullptr)
        return 0.0L;
    if (e->isUnknown())
        return std::nullopt;
    return e->numValue();
}

// Starting from the loaded copy keeps the fields of the other kinds as they were loaded. With no
// active kind the Normal page's amount is read, but kind stays -1.
TSpecialSeriesValues TfrmSplSeriesDlg::values() const {
    TSpecialSeriesValues v = m_values;
    v.kind = m_kind;
    const int page = m_kind < 0 ? 0 : m_kind;
    if (page == code(SpecialSeries::InterestOnly))
        v.amountText = kInterestOnlyText;
    else
        v.amountText = valueText(amountBox(page)).toStdString();
    TSpecialSeriesClass& s = v.series;
    const auto number = [this](const char* name) {
        return static_cast<double>(field(name)->numValue());
    };
    const auto whole = [this](const char* name) {
        // Counts are truncated toward zero, so 3.9 is stored as 3.
        return static_cast<std::int32_t>(std::trunc(field(name)->numValue()));
    };
    switch (static_cast<SpecialSeries>(page)) {
    case SpecialSeries::ExistingFixed:
        s.existingNoteBalance = number("edtEFBalance");
        s.existingNoteRate = number("edtEFRate");
        break;
    case SpecialSeries::AmountStep:
        s.amountStep = number("edtASChange");
        s.amountStepCount = whole("edtASCount");
        break;
    case SpecialSeries::PercentStep:
        s.percentStep = number("edtPSChange");
        s.percentStepCount = whole("edtPSCount");
        break;
    case SpecialSeries::SkipSeries:
        s.skipPayCount = whole("edtSSMake");
        s.skipCount = whole("edtSSSkip");
        s.skipAmount = number("edtSSSkipAmount");
        break;
    case SpecialSeries::MonthlySkip:
        s.monthlySkipAmount = number("edtMSSkipAmount");
        for (std::size_t m = 0; m < 12; ++m)
            s.skipMonths[m] = m_months[m]->isChecked() ? 1 : 0;
        break;
    default:
        break;
    }
    return v;
}

// A refusal only shows its message and leaves the dialog open; the U.S. Rule question goes on only
// on Yes. The values are kept in m_values only when the dialog is accepted.
void TfrmSplSeriesDlg::accept() {
    const TSpecialSeriesValues v = values();
    const int page = m_kind < 0 ? 0 : m_kind;
    const auto check = TSpecialSeriesEdit::checkOk(v, amountOf(page), m_method);
    const QString text = QString::fromStdString(check.message);
    switch (check.verdict) {
    case TSpecialSeriesEdit::Verdict::Refuse:
        prompts().information(text);
        return;
    case TSpecialSeriesEdit::Verdict::AskUSRule:
        if (prompts().show(PromptKind::Question, text, PromptButtons::YesNo) != PromptAnswer::Yes)
            return;
        break;
    case TSpecialSeriesEdit::Verdict::Accept:
        break;
    }
    m_values = v;
    TTamselDialog::accept();
}
