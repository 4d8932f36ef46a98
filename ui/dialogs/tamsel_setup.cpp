/*
 * The setup dialog has four tabs: input, compute, report and event settings. setSettings copies a
 * TSetupSettings into m_settings and showSettings spreads it over the widgets; gather reads them
 * back into a copy that starts from m_settings, and accept stores that copy only when checkOk
 * finds nothing to refuse. Report settings live in m_report, which the report-page buttons edit
 * through m_reportOpener. m_doc, when set, supplies the regional settings for the convention
 * texts, the document for method checks and the target for Reset. The method and Canadian odd-days
 * combos remember their last allowed index so a refused pick can be reverted.
 */
#include "dialogs/tamsel_setup.h"

#include "shell/month_names.h"

#include "compute_rules.h"
#include "convention_texts.h"
#include "shell/gettext_translator.h"
#include "shell/prompts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// A name from the core's code tables, in the user's language.
QString text(std::string_view s) {
    // Turns core names, given as string views, into translated Qt text.
    return translatedText(std::string(s));
}

QStringList listOf(const std::vector<std::string>& names) {
    QStringList l;
    for (const std::string& n : names)
        l << translatedText(n);
    return l;
}

QComboBox* combo(QWidget* parent, const char* name, const QStringList& items) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->addItems(items);
    // Thirteen visible rows let the thirteen compounding codes show without scrolling.
    c->setMaxVisibleItems(13);
    return c;
}

QLabel* label(QWidget* parent, const QString& caption, QWidget* buddy) {
    auto* l = new QLabel(caption, parent);
    // The buddy makes the caption's & shortcut move focus to the widget.
    l->setBuddy(buddy);
    return l;
}

// The order here must match the include arrays in showSettings and gather, which tie each check
// box to a TReportSettings flag by index.
constexpr std::array<const char*, 10> kIncludeNames = {
    QT_TRANSLATE_NOOP("Tamsel", "&Date"),
    QT_TRANSLATE_NOOP("Tamsel", "&Time"),
    QT_TRANSLATE_NOOP("Tamsel", "&Label"),
    QT_TRANSLATE_NOOP("Tamsel", "C&ompounding"),
    QT_TRANSLATE_NOOP("Tamsel", "Page &Break Before Amortization"),
    QT_TRANSLATE_NOOP("Tamsel", "Totals O&nly"),
    QT_TRANSLATE_NOOP("Tamsel", "&Quarterly Totals"),
    QT_TRANSLATE_NOOP("Tamsel", "Ann&ual Totals"),
    QT_TRANSLATE_NOOP("Tamsel", "&Grand Totals"),
    QT_TRANSLATE_NOOP("Tamsel", "A&PR Information")};
// The order must match the rate flag arrays in showSettings and gather.
constexpr std::array<const char*, 5> kRateNames = {
    QT_TRANSLATE_NOOP("Tamsel", "Nominal Rate"), QT_TRANSLATE_NOOP("Tamsel", "Effective Rate"),
    QT_TRANSLATE_NOOP("Tamsel", "Periodic Rate"), QT_TRANSLATE_NOOP("Tamsel", "Daily Rate"),
    QT_TRANSLATE_NOOP("Tamsel", "Rate Changes")};
// One help topic for each tab, in tab order.
constexpr std::array<int, 4> kHelpTopics = {1500, 1470, 1570, 1480};

} // namespace

TfrmSetup::TfrmSetup(QWidget* parent) : TTamselDialog(parent) {
    setObjectName(QStringLiteral("frmSetup"));
    setDialogTitle(tr("Setup"));
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("pgcSetup"));
    // Tab order fixes the page numbers used by setPage and kHelpTopics.
    m_tabs->addTab(buildInputPage(), tr("&Input Setup"));
    m_tabs->addTab(buildComputePage(), tr("&Compute Setup"));
    m_tabs->addTab(buildReportPage(), tr("&Report Setup"));
    m_tabs->addTab(buildEventPage(), tr("&Event Setup"));
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int page) {
        // The page is clamped to 0..3; currentChanged can report -1 when no tab is current.
        setHelpTopic(kHelpTopics[static_cast<std::size_t>(std::clamp(page, 0, 3))]);
    });
    setHelpTopic(kHelpTopics[0]);

    m_saveDefault =
        new QCheckBox(tr("&Save settings from ALL tabs as the default for new schedules "), this);
    m_saveDefault->setObjectName(QStringLiteral("chkSaveDefault"));
    QDialogButtonBox* box = makeButtons();
    // A ResetRole button does not close the dialog; it reloads the widgets through resetClicked.
    QPushButton* reset = box->addButton(tr("R&eset"), QDialogButtonBox::ResetRole);
    reset->setObjectName(QStringLiteral("btnReset"));
    reset->setAutoDefault(false);
    connect(reset, &QPushButton::clicked, this, &TfrmSetup::resetClicked);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addWidget(m_saveDefault);
    layout->addWidget(box);
}

// ---------------------------------------------------------------------------------
// Pages

QWidget* TfrmSetup::buildInputPage() {
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    QStringList compounding;
    // The combo index equals the frequency code, the mapping showSettings and gather depend on.
    for (int c = 0; c <= 12; ++c)
        compounding << text(frequencyName(frequencyFromCode(c)));
    m_compounding = combo(page, "cbxCompounding", compounding);
    form->addRow(label(page, tr("Com&pounding?:"), m_compounding), m_compounding);
    // The event list stays empty until setEventNames fills it.
    m_event = combo(page, "cbxEvent", {});
    form->addRow(label(page, tr("E&vent?:"), m_event), m_event);

    auto* dates = new QGroupBox(tr("Date of second cash flow line?:"), page);
    auto* dv = new QVBoxLayout(dates);
    // Button id 0 means one period after the first line and id 1 means the same date; showSettings
    // and gather use these ids.
    m_secondDate = new QButtonGroup(this);
    const QString dateChoices[] = {tr("One period &after first cash flow line"),
                                   tr("Same &date as first cash flow line")};
    for (int k = 0; k < 2; ++k) {
        auto* r = new QRadioButton(dateChoices[k], dates);
        r->setObjectName(QStringLiteral("rbSecondDate%1").arg(k));
        m_secondDate->addButton(r, k);
        dv->addWidget(r);
    }
    form->addRow(dates);
    m_wholeDollar = new QCheckBox(tr("&Whole Dollar (only use whole dollar amounts)"), page);
    m_wholeDollar->setObjectName(QStringLiteral("chkWholeDollar"));
    form->addRow(m_wholeDollar);
    m_multipleLoans = new QCheckBox(tr("Show warning if line one has &multiple loans"), page);
    m_multipleLoans->setObjectName(QStringLiteral("chkMultipleLoans"));
    form->addRow(m_multipleLoans);

    m_directory = new QLineEdit(page);
    m_directory->setObjectName(QStringLiteral("edtDirectory"));
    // The browse result is cut to the same length in browseClicked, so both ways of entering a
    // directory keep this limit.
    m_directory->setMaxLength(TSetupSettings::kMaxDirectoryLength);
    auto* browse = new QPushButton(tr("&Browse..."), page);
    browse->setObjectName(QStringLiteral("btnBrowse"));
    browse->setAutoDefault(false);
    connect(browse, &QPushButton::clicked, this, &TfrmSetup::browseClicked);
    auto* dirRow = new QHBoxLayout;
    dirRow->addWidget(m_directory, 1);
    dirRow->addWidget(browse);
    form->addRow(label(page, tr("Default Direc&tory (for File Open and Save)?:"), m_directory));
    form->addRow(dirRow);
    return page;
}

QWidget* TfrmSetup::buildComputePage() {
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    auto* form = new QFormLayout;
    // gather and methodChosen cast the index straight to ComputeMethod, so methodNames must list
    // the methods in enum order.
    m_method = combo(page, "cbxMethod", listOf(TSetupSettings::methodNames()));
    form->addRow(label(page, tr("Compute &Method?:"), m_method), m_method);
    m_yearLength = combo(page, "cbxYearLength", listOf(TSetupSettings::yearLengthNames()));
    form->addRow(label(page, tr("&Days In Year?:"), m_yearLength), m_yearLength);
    QStringList odd, shortPeriod;
    // Four odd-days names and three short-period names, indexed by their enum codes.
    for (int k = 0; k < 4; ++k)
        odd << text(oddDaysPaidName(static_cast<OddDaysPaid>(k)));
    for (int k = 0; k < 3; ++k)
        shortPeriod << text(shortPeriodPaidName(static_cast<ShortPeriodPaid>(k)));
    m_oddDaysPaid = combo(page, "cbxOddDaysPaid", odd);
    form->addRow(label(page, tr("&Odd Days Interest Paid When?:"), m_oddDaysPaid), m_oddDaysPaid);
    m_shortPeriod = combo(page, "cbxShortPeriod", shortPeriod);
    form->addRow(label(page, tr("S&hort Period Interest Paid How?:"), m_shortPeriod),
                 m_shortPeriod);
    v->addLayout(form);

    m_canadian = new QGroupBox(tr("Canadian Options"), page);
    m_canadian->setObjectName(QStringLiteral("grpCanadian"));
    auto* cf = new QFormLayout(m_canadian);
    // Index 0 is semiannual and index 1 annual, the mapping showSettings and gather use.
    m_basis = combo(
        m_canadian, "cbxCanadianBasis",
        {text(frequencyName(Frequency::Semiannually)), text(frequencyName(Frequency::Annually))});
    cf->addRow(label(m_canadian, tr("Canadian &Basis?:"), m_basis), m_basis);
    m_canadianOddDays = combo(m_canadian, "cbxCanadianOddDays",
                              {text(canadianOddDaysName(CanadianOddDays::Simple)),
                               text(canadianOddDaysName(CanadianOddDays::Compounded))});
    cf->addRow(label(m_canadian, tr("Odd Da&ys?:"), m_canadianOddDays), m_canadianOddDays);
    v->addWidget(m_canadian);
    v->addWidget(buildConventionGroup(page));
    v->addStretch(1);

    // activated fires only on user picks, so the reverts inside these handlers do not call them
    // again.
    connect(m_method, &QComboBox::activated, this, &TfrmSetup::methodChosen);
    connect(m_canadianOddDays, &QComboBox::activated, this, &TfrmSetup::oddDaysChosen);
    return page;
}

// How the lender rounds: each choice shows its worked example, so that the user can match
// the choice to a statement.
QGroupBox* TfrmSetup::buildConventionGroup(QWidget* page) {
    auto* group = new QGroupBox(tr("Lender conventions"), page);
    group->setObjectName(QStringLiteral("grpLenderConventions"));
    auto* form = new QFormLayout(group);
    m_interestRounding = combo(group, "cbxInterestRounding", {});
    form->addRow(label(group, tr("I&nterest Rounding?:"), m_interestRounding), m_interestRounding);
    m_paymentRounding = combo(group, "cbxPaymentRounding", {});
    form->addRow(label(group, tr("&Payment Rounding?:"), m_paymentRounding), m_paymentRounding);
    m_balanceTracking = combo(group, "cbxBalanceTracking", {});
    form->addRow(label(group, tr("Ba&lance?:"), m_balanceTracking), m_balanceTracking);
    m_currencyUnit = combo(group, "cbxCurrencyUnit", {});
    form->addRow(label(group, tr("Currency &Unit?:"), m_currencyUnit), m_currencyUnit);
    // The first fill uses the environment's regional settings; setDocument fills again with the
    // document's settings.
    fillConventionChoices(RegionalSettings::fromEnvironment());
    // currentIndexChanged also fires on programmatic changes, so refills and showSettings update
    // the enabling as well.
    connect(m_balanceTracking, &QComboBox::currentIndexChanged, this,
            &TfrmSetup::applyConventionEnabling);
    return group;
}

void TfrmSetup::fillConventionChoices(const RegionalSettings& regional) {
    const auto fill = [](QComboBox* box, const std::vector<std::string>& choices) {
        // The current choice survives a refill. An empty box on the first fill reports -1, which
        // becomes index 0.
        const int current = box->currentIndex();
        box->clear();
        for (const std::string& c : choices)
            box->addItem(QString::fromStdString(c));
        box->setCurrentIndex(std::max(0, current));
    };
    fill(m_interestRounding, convention_texts::interestChoices(regional, translatedUtf8));
    fill(m_paymentRounding, convention_texts::paymentChoices(regional, translatedUtf8));
    fill(m_balanceTracking, convention_texts::balanceChoices(regional, translatedUtf8));
    fill(m_currencyUnit, convention_texts::unitChoices(regional, translatedUtf8));
}

// Full precision rounds nothing, so the other three choices have nothing to say then.
void TfrmSetup::applyConventionEnabling() {
    // The three boxes are enabled unless the balance choice is full precision.
    const bool rounds = m_balanceTracking->currentIndex() != code(BalanceTracking::FullPrecision);
    for (QComboBox* box : {m_interestRounding, m_paymentRounding, m_currencyUnit})
        box->setEnabled(rounds);
}

void TfrmSetup::setDocument(TbufTamsel* doc) {
    m_doc = doc;
    // With no document, the environment-based texts stay.
    if (doc != nullptr)
        fillConventionChoices(doc->textFormat().regional());
}

QWidget* TfrmSetup::buildReportPage() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);

    auto* include = new QGroupBox(tr("Information to Include"), page);
    auto* ig = new QGridLayout(include);
    for (std::size_t k = 0; k < m_include.size(); ++k) {
        m_include[k] = new QCheckBox(tr(kIncludeNames[k]), include);
        m_include[k]->setObjectName(QStringLiteral("chkInclude%1").arg(k));
        // Ten boxes are laid out five rows by two columns, filling column 0 first; for example k =
        // 7 goes to row 2, column 1.
        ig->addWidget(m_include[k], static_cast<int>(k % 5), static_cast<int>(k / 5));
    }
    grid->addWidget(include, 0, 0, 1, 2);

    auto* columns = new QGroupBox(tr("User Event Columns"), page);
    auto* cv = new QVBoxLayout(columns);
    m_combine =
        new QCheckBox(tr("Com&bine user events into two columns (e.g., Loan && Payment)"), columns);
    m_combine->setObjectName(QStringLiteral("chkCombine"));
    cv->addWidget(m_combine);
    grid->addWidget(columns, 1, 0, 1, 2);

    auto* rates = new QGroupBox(tr("Rate Information to Include"), page);
    auto* rv = new QVBoxLayout(rates);
    for (std::size_t k = 0; k < m_rates.size(); ++k) {
        m_rates[k] = new QCheckBox(tr(kRateNames[k]), rates);
        m_rates[k]->setObjectName(QStringLiteral("chkRate%1").arg(k));
        rv->addWidget(m_rates[k]);
    }
    // The rate group spans rows 2 to 4 of column 0, beside the fiscal year, rounding message and
    // cash flow rows.
    grid->addWidget(rates, 2, 0, 3, 1);

    auto* fiscalBox = new QWidget(page);
    auto* fl = new QFormLayout(fiscalBox);
    fl->setContentsMargins(0, 0, 0, 0);
    QStringList months;
    for (int m = 1; m <= 12; ++m)
        months << monthName(m);
    m_fiscal = combo(fiscalBox, "cbxFiscalYearEnd", months);
    fl->addRow(label(fiscalBox, tr("Fiscal &Year-end:"), m_fiscal), m_fiscal);
    grid->addWidget(fiscalBox, 2, 1);

    const auto radios = [&](const char* title, const char* name,
                            std::initializer_list<const char*> captions, QButtonGroup*& group) {
        auto* g = new QGroupBox(tr(title), page);
        auto* h = new QHBoxLayout(g);
        // The button group belongs to the dialog and is stored through the reference, so
        // m_roundingMessage and m_cashFlow are set by the calls below.
        group = new QButtonGroup(this);
        int id = 0;
        for (const char* c : captions) {
            auto* r = new QRadioButton(tr(c), g);
            r->setObjectName(QStringLiteral("%1%2").arg(QString::fromLatin1(name)).arg(id));
            // Ids count from 0 in caption order. The rounding message ids go through
            // choiceOfRoundingMessage, while the cash flow id is stored as the position itself.
            group->addButton(r, id++);
            h->addWidget(r);
        }
        return g;
    };
    grid->addWidget(
        radios(QT_TRANSLATE_NOOP("Tamsel", "Rounding Message"), "rbRoundingMessage",
               {QT_TRANSLATE_NOOP("Tamsel", "End of Report"),
                QT_TRANSLATE_NOOP("Tamsel", "Separate Page"), QT_TRANSLATE_NOOP("Tamsel", "None")},
               m_roundingMessage),
        3, 1);
    grid->addWidget(
        radios(QT_TRANSLATE_NOOP("Tamsel", "Cash Flow Data"), "rbCashFlow",
               {QT_TRANSLATE_NOOP("Tamsel", "Start of Report"),
                QT_TRANSLATE_NOOP("Tamsel", "End of Report"), QT_TRANSLATE_NOOP("Tamsel", "None")},
               m_cashFlow),
        4, 1);

    grid->addLayout(reportDialogButtons(page), 5, 0, 1, 2);
    return page;
}

// The buttons under the report page that open its four dialogs.
QHBoxLayout* TfrmSetup::reportDialogButtons(QWidget* page) {
    auto* buttons = new QHBoxLayout;
    const std::pair<const char*, ReportDialog> dialogs[] = {
        {QT_TRANSLATE_NOOP("Tamsel", "&Header && Footer..."), ReportDialog::HeaderFooter},
        {QT_TRANSLATE_NOOP("Tamsel", "&Fonts..."), ReportDialog::Fonts},
        {QT_TRANSLATE_NOOP("Tamsel", "Mar&gins..."), ReportDialog::Margins},
        {QT_TRANSLATE_NOOP("Tamsel", "Report Ra&nge..."), ReportDialog::Range}};
    int n = 0;
    for (const auto& [caption, which] : dialogs) {
        auto* b = new QPushButton(tr(caption), page);
        b->setObjectName(QStringLiteral("btnReport%1").arg(n++));
        b->setAutoDefault(false);
        // The loop variable is copied into w because a structured binding cannot be captured
        // directly by a C++17 lambda.
        connect(b, &QPushButton::clicked, this, [this, w = which] { openReportDialog(w); });
        buttons->addWidget(b);
    }
    return buttons;
}

QWidget* TfrmSetup::buildNameGroup(int group, const char* includeText,
                                   const std::array<const char*, 6>& labels) {
    auto* box = new QWidget;
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 0);
    // Slot 0 of m_groups holds the standard-events box, so user group g uses slot g + 1; for
    // example group 1 uses m_groups[2] and the object names "edtName2_k".
    QCheckBox*& include = m_groups[static_cast<std::size_t>(group + 1)];
    include = new QCheckBox(tr(includeText), box);
    include->setObjectName(QStringLiteral("chkGroup%1").arg(group + 1));
    v->addWidget(include);
    auto* g = new QGridLayout;
    for (std::size_t k = 0; k < 6; ++k) {
        auto* e = new QLineEdit(box);
        e->setObjectName(QStringLiteral("edtName%1_%2").arg(group + 1).arg(k));
        e->setMaxLength(TSetupSettings::kMaxNameLength);
        m_names[static_cast<std::size_t>(group)][k] = e;
        // Loan (deposit) names on the left, payment (withdrawal) names on the right.
        const int col = static_cast<int>(k % 2) * 2;
        // Even k is placed in column 0 and odd k in column 2, one pair per row; for example k = 3
        // goes to row 1, column 2.
        const int row = static_cast<int>(k / 2);
        auto* l = new QLabel(tr(labels[k]), box);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        g->addWidget(l, row, col);
        g->addWidget(e, row, col + 1);
        // textEdited fires only on user typing; setText in showSettings does not raise it, so
        // showSettings calls applyNameEnabling itself.
        connect(e, &QLineEdit::textEdited, this, [this, group] { applyNameEnabling(group); });
    }
    v->addLayout(g);
    // Toggling the include box, by the user or by showSettings, updates the enabling of the six
    // name boxes.
    connect(include, &QCheckBox::toggled, this, [this, group] { applyNameEnabling(group); });
    return box;
}

QWidget* TfrmSetup::buildEventPage() {
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    m_groups[0] =
        new QCheckBox(tr("I&nclude these standard Tamsel events in the Event list."), page);
    m_groups[0]->setObjectName(QStringLiteral("chkGroup0"));
    v->addWidget(m_groups[0]);
    auto* std = new QGridLayout;
    const QString stdLabels[] = {tr("Loan Name?:"), tr("Payment Name?:"), tr("Deposit Name?:"),
                                 tr("Withdrawal Name?:")};
    const EventType stdEvents[] = {EventType::Loan, EventType::Payment, EventType::Deposit,
                                   EventType::Withdrawal};
    for (int k = 0; k < 4; ++k) {
        // The standard names are shown for reference only; the boxes cannot be edited or focused
        // and are not read by gather.
        auto* e = new QLineEdit(text(defaultEventName(stdEvents[k])), page);
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        auto* l = new QLabel(stdLabels[k], page);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        std->addWidget(l, k / 2, (k % 2) * 2);
        std->addWidget(e, k / 2, (k % 2) * 2 + 1);
    }
    v->addLayout(std);
    const char* name2 = QT_TRANSLATE_NOOP("Tamsel", "Name 2?:");
    const char* name3 = QT_TRANSLATE_NOOP("Tamsel", "Name 3?:");
    // The labels alternate left and right, matching the even/odd column split in buildNameGroup.
    v->addWidget(buildNameGroup(
        0,
        QT_TRANSLATE_NOOP("Tamsel",
                          "Include &these Loan && Payment User events in the Event list."),
        {QT_TRANSLATE_NOOP("Tamsel", "User Loan Name 1?:"),
         QT_TRANSLATE_NOOP("Tamsel", "User Payment Name 1?:"), name2, name2, name3, name3}));
    v->addWidget(buildNameGroup(
        1,
        QT_TRANSLATE_NOOP("Tamsel",
                          "Include these &Deposit && Withdrawal User events in the Event list."),
        {QT_TRANSLATE_NOOP("Tamsel", "User Deposit Name 1?:"),
         QT_TRANSLATE_NOOP("Tamsel", "User Withdrawal Name 1?:"), name2, name2, name3, name3}));
    v->addStretch(1);
    return page;
}

// ---------------------------------------------------------------------------------
// Values

void TfrmSetup::setEventNames(const QStringList& names) {
    const int current = m_event->currentIndex();
    m_event->clear();
    m_event->addItems(names);
    // The index is restored after the list is replaced.
    m_event->setCurrentIndex(current);
}

void TfrmSetup::setSettings(const TSetupSettings& settings) {
    m_settings = settings;
    showSettings();
}

void TfrmSetup::setPage(int page) {
    m_tabs->setCurrentIndex(std::clamp(page, 0, 3));
}

void TfrmSetup::showSettings() {
    const TSetupSettings& s = m_settings;
    m_report = s.report;
    m_compounding->setCurrentIndex(code(s.compoundIndex));
    // An index past the end of the event list leaves nothing selected, and gather turns that into
    // 0.
    m_event->setCurrentIndex(s.eventIndex < m_event->count() ? s.eventIndex : -1);
    m_secondDate->button(s.dateOnePeriodAfter ? 0 : 1)->setChecked(true);
    m_wholeDollar->setChecked(s.wholeDollar);
    m_multipleLoans->setChecked(s.multipleLoanWarning);
    m_directory->setText(QString::fromStdString(s.defaultDirectory));
    m_method->setCurrentIndex(code(s.computeMethod));
    // The held values are what methodChosen and oddDaysChosen revert to when a new pick is
    // refused.
    m_heldMethod = code(s.computeMethod);
    // The saved values are clamped to the combo's range before use; the same is done for the
    // fiscal month and the cash flow position below.
    m_yearLength->setCurrentIndex(std::clamp(s.yearLength, 0, 2));
    m_oddDaysPaid->setCurrentIndex(code(s.oddDaysPaid));
    m_shortPeriod->setCurrentIndex(code(s.shortPeriodPaid));
    m_basis->setCurrentIndex(s.canadianBasis == Frequency::Annually ? 1 : 0);
    m_canadianOddDays->setCurrentIndex(code(s.canadianOddDays));
    m_heldOddDays = code(s.canadianOddDays);
    m_interestRounding->setCurrentIndex(code(s.convention.interest));
    m_paymentRounding->setCurrentIndex(code(s.convention.payment));
    m_balanceTracking->setCurrentIndex(code(s.convention.balance));
    m_currencyUnit->setCurrentIndex(code(s.convention.unit));
    // Enabling is applied after the convention indexes are set, and the name and Canadian enabling
    // after their widgets are set, because each one reads the widgets.
    applyConventionEnabling();
    const TReportSettings& r = s.report;
    const std::array<bool, 10> include = {
        r.displayDate, r.displayTime, r.displayLabel, r.displayCompound, r.amortPageBreak,
        r.totalsOnly,  r.qtrTotals,   r.yearTotals,   r.grandTotals,     r.aprInfo};
    for (std::size_t k = 0; k < include.size(); ++k)
        m_include[k]->setChecked(include[k]);
    m_combine->setChecked(r.combineColumns);
    const std::array<bool, 5> rates = {r.includeNominalRate, r.includeEffectiveRate,
                                       r.includePeriodicRate, r.includeDailyRate,
                                       r.includeRateChanges};
    for (std::size_t k = 0; k < rates.size(); ++k)
        m_rates[k]->setChecked(rates[k]);
    m_fiscal->setCurrentIndex(std::clamp(r.fiscalYearEnd, 1, 12) - 1);
    m_roundingMessage->button(TSetupSettings::choiceOfRoundingMessage(r.roundingMessage))
        ->setChecked(true);
    m_cashFlow->button(std::clamp(r.cashFlowPosition, 0, 2))->setChecked(true);
    m_groups[0]->setChecked(s.stdEvents);
    m_groups[1]->setChecked(s.userLoanPmtEvents);
    m_groups[2]->setChecked(s.userDepositWithdrawEvents);
    for (std::size_t k = 0; k < 6; ++k) {
        m_names[0][k]->setText(QString::fromStdString(s.userLoanPmt[k]));
        m_names[1][k]->setText(QString::fromStdString(s.userDepositWithdraw[k]));
    }
    applyNameEnabling(0);
    applyNameEnabling(1);
    applyCanadianEnabling();
}

TSetupSettings TfrmSetup::gather() const {
    // The copy starts from m_settings, so fields without a widget keep their loaded values.
    TSetupSettings s = m_settings;
    // std::max turns the -1 of an empty combo into index 0 here and in the reads below.
    s.compoundIndex = frequencyFromCode(std::max(0, m_compounding->currentIndex()));
    s.eventIndex = std::max(0, m_event->currentIndex());
    // checkedId is -1 when no button is checked, and that case counts as one period after.
    s.dateOnePeriodAfter = m_secondDate->checkedId() != 1;
    s.wholeDollar = m_wholeDollar->isChecked();
    s.multipleLoanWarning = m_multipleLoans->isChecked();
    s.defaultDirectory = m_directory->text().toStdString();
    s.computeMethod = static_cast<ComputeMethod>(std::max(0, m_method->currentIndex()));
    s.yearLength = std::max(0, m_yearLength->currentIndex());
    s.oddDaysPaid = static_cast<OddDaysPaid>(std::max(0, m_oddDaysPaid->currentIndex()));
    s.shortPeriodPaid = static_cast<ShortPeriodPaid>(std::max(0, m_shortPeriod->currentIndex()));
    s.canadianBasis = m_basis->currentIndex() == 1 ? Frequency::Annually : Frequency::Semiannually;
    s.canadianOddDays =
        static_cast<CanadianOddDays>(std::max(0, m_canadianOddDays->currentIndex()));
    s.convention = {static_cast<InterestRounding>(std::max(0, m_interestRounding->currentIndex())),
                    static_cast<PaymentRounding>(std::max(0, m_paymentRounding->currentIndex())),
                    static_cast<BalanceTracking>(std::max(0, m_balanceTracking->currentIndex())),
                    static_cast<CurrencyUnit>(std::max(0, m_currencyUnit->currentIndex()))};
    // The copy starts from m_report, which includes any edits made through the report dialogs.
    TReportSettings r = m_report;
    bool* include[] = {&r.displayDate,    &r.displayTime, &r.displayLabel, &r.displayCompound,
                       &r.amortPageBreak, &r.totalsOnly,  &r.qtrTotals,    &r.yearTotals,
                       &r.grandTotals,    &r.aprInfo};
    for (std::size_t k = 0; k < m_include.size(); ++k)
        *include[k] = m_include[k]->isChecked();
    r.combineColumns = m_combine->isChecked();
    bool* rates[] = {&r.includeNominalRate, &r.includeEffectiveRate, &r.includePeriodicRate,
                     &r.includeDailyRate, &r.includeRateChanges};
    for (std::size_t k = 0; k < m_rates.size(); ++k)
        *rates[k] = m_rates[k]->isChecked();
    // The month index is turned back into a month number from 1 to 12.
    r.fiscalYearEnd = std::max(0, m_fiscal->currentIndex()) + 1;
    r.roundingMessage = TSetupSettings::roundingMessageOfChoice(m_roundingMessage->checkedId());
    r.cashFlowPosition = std::max(0, m_cashFlow->checkedId());
    s.report = r;
    s.stdEvents = m_groups[0]->isChecked();
    s.userLoanPmtEvents = m_groups[1]->isChecked();
    s.userDepositWithdrawEvents = m_groups[2]->isChecked();
    for (std::size_t k = 0; k < 6; ++k) {
        s.userLoanPmt[k] = m_names[0][k]->text().toStdString();
        s.userDepositWithdraw[k] = m_names[1][k]->text().toStdString();
    }
    return s;
}

bool TfrmSetup::saveAsDefault() const {
    return m_saveDefault->isChecked();
}

// ---------------------------------------------------------------------------------
// Rules

void TfrmSetup::methodChosen(int index) {
    // The check runs only when a document is set and the pick differs from the last allowed
    // method.
    if (m_doc != nullptr && index != m_heldMethod) {
        if (const auto refusal = ComputeRules::methodRefusal(
                *m_doc, static_cast<ComputeMethod>(index), m_doc->compounding())) {
            prompts().show(PromptKind::None, QString::fromStdString(*refusal), PromptButtons::Ok);
            // Reverting leaves m_heldMethod and the Canadian enabling as they were.
            m_method->setCurrentIndex(m_heldMethod);
            return;
        }
    }
    m_heldMethod = index;
    applyCanadianEnabling();
}

void TfrmSetup::oddDaysChosen(int index) {
    // Without a document, the check uses monthly compounding.
    const Frequency compounding = m_doc != nullptr ? m_doc->compounding() : Frequency::Monthly;
    if (const auto refusal =
            ComputeRules::oddDaysRefusal(static_cast<ComputeMethod>(m_method->currentIndex()),
                                         compounding, static_cast<CanadianOddDays>(index))) {
        m_canadianOddDays->setCurrentIndex(m_heldOddDays);
        prompts().error(QString::fromStdString(*refusal));
        return;
    }
    m_heldOddDays = index;
}

void TfrmSetup::applyCanadianEnabling() {
    m_canadian->setEnabled(m_method->currentIndex() == code(ComputeMethod::Canadian));
}

void TfrmSetup::applyNameEnabling(int group) {
    TUserNames names;
    auto& edits = m_names[static_cast<std::size_t>(group)];
    for (std::size_t k = 0; k < 6; ++k)
        names[k] = edits[k]->text().toStdString();
    // TSetupSettings decides for each of the six boxes, using the group's include box and the
    // names as they stand.
    const auto on = TSetupSettings::nameBoxesEnabled(
        m_groups[static_cast<std::size_t>(group + 1)]->isChecked(), names);
    for (std::size_t k = 0; k < 6; ++k)
        edits[k]->setEnabled(on[k]);
}

void TfrmSetup::resetClicked() {
    if (m_doc == nullptr)
        return;
    // Reset changes the document at once rather than on OK, then reloads the widgets from it;
    // without a document the button does nothing.
    TSetupSettings::resetDocument(*m_doc);
    m_settings = TSetupSettings::fromDocument(*m_doc);
    showSettings();
}

void TfrmSetup::browseClicked() {
    const QString folder =
        QFileDialog::getExistingDirectory(this, tr("Browse for Folder"), m_directory->text());
    // An empty result, as when the folder dialog is cancelled, leaves the directory as it was.
    if (!folder.isEmpty())
        m_directory->setText(folder.left(TSetupSettings::kMaxDirectoryLength));
}

void TfrmSetup::openReportDialog(ReportDialog which) {
    if (!m_reportOpener) {
        // When the call came from a button, its caption names the report dialog; otherwise a
        // generic name is used. The & and "..." are removed, so "&Fonts..." becomes "Fonts".
        QString name = qobject_cast<QPushButton*>(sender()) != nullptr
                           ? qobject_cast<QPushButton*>(sender())->text()
                           : tr("Report setup");
        name.remove(QLatin1Char('&'));
        prompts().information(tr("\"%1\" is not available yet in this version.")
                                  .arg(name.remove(QStringLiteral("..."))));
        return;
    }
    // The opener edits a copy, and m_report takes it only when the opener returns true; it reaches
    // the settings through gather on OK.
    TReportSettings copy = m_report;
    if (m_reportOpener(which, copy))
        m_report = copy;
}

void TfrmSetup::accept() {
    const TSetupSettings s = gather();
    // On a refusal the dialog stays open and m_settings keeps its earlier values.
    if (const auto refusal = s.checkOk()) {
        prompts().error(QString::fromStdString(*refusal));
        return;
    }
    m_settings = s;
    TTamselDialog::accept();
}
