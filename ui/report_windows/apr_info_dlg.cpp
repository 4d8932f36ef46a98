/*
 * Builds and runs the dialog that edits the APR disclosure record: the account, creditor and
 * requirement widgets each map to one field of the transfer record. Every text box is created from
 * a row of a constant table, or by hand in the requirements page, and registered in m_texts with a
 * pointer to its string member. setRecord, record and resetValues then walk that one list instead
 * of naming each box. On OK the record is checked, then the creditor's part and the requirement
 * values are written to the settings store before the dialog closes.
 */
#include "report_windows/apr_info_dlg.h"

#include "app_info_xml.h"
#include "apr_disclosure.h"
#include "grid/ez_num_ed.h"
#include "shell/prompts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QTabWidget>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Settings section that every value in storeCreditorDefaults is written under.
constexpr const char* kSection = "APRForm";

// Returns the same pointer it was given, so a widget can be created, named and assigned in one
// expression.
template <class W> W* named(W* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// Phone fields are recognised by their object name alone: "edtPhone1" and "edtCrPhone2" match,
// while "edtExt" and "edtCrExt" do not.
bool isPhone(const char* name) {
    return QString::fromLatin1(name).contains("Phone");
}

} // namespace

// The two address blocks: where each box sits, its caption, name, field and length.
struct TAprTextField {
    // Grid row; the caption goes in `column` and the edit box in `column + 1`.
    int row;
    int column;
    const char* caption;
    const char* name;
    // The string in the transfer record that this box loads from and saves to.
    std::string TfrmAprInfoTransferClass::*member;
    // Characters allowed, unless a phone mask replaces the limit; 2 or fewer also narrows the box.
    int maxLength;
    // Columns the edit box spans; 5 fills the row from column 1 through the last edit column at 5.
    int span;
};

namespace {

using R = TfrmAprInfoTransferClass;

// Caption and edit pairs sit at columns 0, 2 and 4, so a full-width row spans 5 columns after its
// caption.
constexpr TAprTextField kAccountFields[] = {
    {0, 0, QT_TRANSLATE_NOOP("Tamsel", "&First Name:"), "edtFirstName", &R::firstName, 25, 1},
    {0, 2, QT_TRANSLATE_NOOP("Tamsel", "MI:"), "edtMidName", &R::midName, 1, 1},
    {0, 4, QT_TRANSLATE_NOOP("Tamsel", "&Last Name:"), "edtLastName", &R::lastName, 25, 1},
    {1, 0, QT_TRANSLATE_NOOP("Tamsel", "Business:"), "edtBusiness", &R::business, 40, 5},
    {2, 0, QT_TRANSLATE_NOOP("Tamsel", "Address 1:"), "edtAddress1", &R::address1, 40, 5},
    {3, 0, QT_TRANSLATE_NOOP("Tamsel", "Address 2:"), "edtAddress2", &R::address2, 40, 5},
    {4, 0, QT_TRANSLATE_NOOP("Tamsel", "City:"), "edtCity", &R::city, 40, 1},
    {4, 2, QT_TRANSLATE_NOOP("Tamsel", "State:"), "edtState", &R::state, 2, 1},
    {4, 4, QT_TRANSLATE_NOOP("Tamsel", "Zip:"), "edtZip", &R::zip, 10, 1},
    {5, 0, QT_TRANSLATE_NOOP("Tamsel", "Country:"), "edtCountry", &R::country, 40, 5},
    {6, 0, QT_TRANSLATE_NOOP("Tamsel", "Phone 1:"), "edtPhone1", &R::phone1, 12, 1},
    {6, 2, QT_TRANSLATE_NOOP("Tamsel", "Phone 2:"), "edtPhone2", &R::phone2, 12, 1},
    {6, 4, QT_TRANSLATE_NOOP("Tamsel", "Ext.:"), "edtExt", &R::ext, 4, 1},
};

constexpr TAprTextField kCreditorFields[] = {
    {0, 0, QT_TRANSLATE_NOOP("Tamsel", "&Creditor:"), "edtCreditor", &R::creditor, 35, 5},
    {1, 0, QT_TRANSLATE_NOOP("Tamsel", "Loan Officer:"), "edtLoanOfficer", &R::loanOfficer, 35, 5},
    {2, 0, QT_TRANSLATE_NOOP("Tamsel", "Address:"), "edtCrAddress1", &R::crAddress1, 40, 5},
    {3, 0, QT_TRANSLATE_NOOP("Tamsel", "Address 2:"), "edtCrAddress2", &R::crAddress2, 40, 5},
    {4, 0, QT_TRANSLATE_NOOP("Tamsel", "City:"), "edtCrCity", &R::crCity, 30, 1},
    {4, 2, QT_TRANSLATE_NOOP("Tamsel", "State:"), "edtCrState", &R::crState, 2, 1},
    {4, 4, QT_TRANSLATE_NOOP("Tamsel", "Zip:"), "edtCrZip", &R::crZip, 10, 1},
    {5, 0, QT_TRANSLATE_NOOP("Tamsel", "Country:"), "edtCrCountry", &R::crCountry, 30, 5},
    {6, 0, QT_TRANSLATE_NOOP("Tamsel", "Phone 1:"), "edtCrPhone1", &R::crPhone1, 12, 1},
    {6, 2, QT_TRANSLATE_NOOP("Tamsel", "Phone 2:"), "edtCrPhone2", &R::crPhone2, 12, 1},
    {6, 4, QT_TRANSLATE_NOOP("Tamsel", "Ext.:"), "edtCrExt", &R::crExt, 4, 1},
};

} // namespace

// Each addFields call registers its boxes in m_texts, so both tables must be built before
// setRecord runs at the end.
TfrmAprInfo::TfrmAprInfo(TPrompts& prompts, TAppInfoXML* store, bool usPhoneMasks, QWidget* parent)
    : QDialog(parent), m_prompts(prompts), m_store(store), m_usPhoneMasks(usPhoneMasks) {
    setObjectName("frmAprInfo");
    setWindowTitle(tr("APR Disclosure Information"));

    auto* account = addFields(tr(" Account Details "), kAccountFields);
    auto* creditor = addFields(tr(" Creditor's Information "), kCreditorFields);

    QGroupBox* terms = buildTerms();

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QPushButton* reset = buttons->addButton(tr("R&eset"), QDialogButtonBox::ResetRole);
    reset->setObjectName("btnReset");
    reset->setToolTip(tr("Reset - Clear all values."));
    connect(reset, &QPushButton::clicked, this, &TfrmAprInfo::resetValues);
    connect(buttons, &QDialogButtonBox::accepted, this, &TfrmAprInfo::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // The three groups side by side are wider than a small screen: each is a page.
    auto* pages = new QTabWidget(this);
    pages->setObjectName("pgcAprInfo");
    // Each group's caption becomes its tab label. The padding spaces are trimmed, and the group
    // title is removed so the text does not appear twice.
    for (QGroupBox* group : {account, creditor, terms}) {
        pages->addTab(group, group->title().trimmed());
        group->setTitle(QString());
        group->setFlat(true);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages);
    layout->addWidget(buttons);
    // Fixes the dialog at the layout's preferred size, so it cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Loads a default record so every widget, including the late-charge unit label, starts in a
    // defined state.
    setRecord(TfrmAprInfoTransferClass{});
}

QGroupBox* TfrmAprInfo::buildTerms() {
    auto* terms = new QGroupBox(tr(" Creditor's Requirements "), this);
    auto* t = new QGridLayout(terms);
    // Every amount box is a TEzNumEd of the same minimum width, parented to the requirements
    // group.
    const auto amount = [&](const char* name) {
        auto* e = new TEzNumEd(terms);
        e->setObjectName(name);
        e->setMinimumWidth(110);
        return e;
    };
    t->addWidget(new QLabel(tr("Late Charge:"), terms), 0, 0);
    cbLateCharge = new QComboBox(terms);
    cbLateCharge->setObjectName("rbgLatecharge");
    // Index 0 means a fixed amount and index 1 a percentage. setRecord, record and
    // updateLateChargeUnit all rely on this order.
    cbLateCharge->addItems({tr("Fixed Amount"),
                            // xgettext:no-c-format
                            tr("% of Payment")});
    t->addWidget(cbLateCharge, 0, 1);
    edtLateCharge = amount("edtLateCharge");
    t->addWidget(edtLateCharge, 0, 2);
    m_lateChargeUnit = new QLabel(terms);
    t->addWidget(m_lateChargeUnit, 0, 3);
    // Keeps the "$" or "%" label in step when the user changes the late-charge kind.
    connect(cbLateCharge, &QComboBox::currentIndexChanged, this,
            &TfrmAprInfo::updateLateChargeUnit);
    t->addWidget(new QLabel(tr("Filing Fees:"), terms), 1, 0);
    edtFilingFees = amount("edtFilingFees");
    t->addWidget(edtFilingFees, 1, 1);
    t->addWidget(new QLabel(tr("Non-filing Insurance:"), terms), 1, 2);
    edtNonFiling = amount("edtNonFiling");
    t->addWidget(edtNonFiling, 1, 3);

    t->addWidget(new QLabel(tr("Security:"), terms), 2, 0);
    chkSecurityGoods = named(new QCheckBox(tr("The &goods or property being purchased"), terms),
                             "chkSecurityGoods");
    t->addWidget(chkSecurityGoods, 2, 1, 1, 3);
    chkSecurityOther = named(new QCheckBox(tr("&Other:"), terms), "chkSecurityOther");
    t->addWidget(chkSecurityOther, 3, 1);
    m_securityAsset = new QLineEdit(terms);
    m_securityAsset->setObjectName("edtSecurityAsset");
    m_securityAsset->setMaxLength(25);
    t->addWidget(m_securityAsset, 3, 2, 1, 2);
    // Registering this box in m_texts lets it be loaded, saved and cleared with the table-built
    // text fields, stored in `security`.
    m_texts.push_back({&R::security, m_securityAsset});

    t->addWidget(new QLabel(tr("Insurance:"), terms), 4, 0);
    auto* insurance = new QHBoxLayout;
    rbCreditLife = named(new QRadioButton(tr("Credit L&ife"), terms), "rbCreditLife");
    rbCreditDisability =
        named(new QRadioButton(tr("Credit &Disability"), terms), "rbCreditDisability");
    rbCreditBoth = named(new QRadioButton(tr("&Both"), terms), "rbCreditBoth");
    // The three insurance kinds are made exclusive through this group. setRecord reaches it
    // through each button's group().
    auto* insuranceGroup = new QButtonGroup(this);
    for (QRadioButton* b : {rbCreditLife, rbCreditDisability, rbCreditBoth}) {
        insuranceGroup->addButton(b);
        insurance->addWidget(b);
    }
    t->addLayout(insurance, 4, 1, 1, 3);
    auto* premiumLabel = new QLabel(tr("&Premium:"), terms);
    t->addWidget(premiumLabel, 5, 0);
    m_premium = new QLineEdit(terms);
    premiumLabel->setBuddy(m_premium);
    m_premium->setObjectName("edtPremium");
    m_premium->setMaxLength(40);
    t->addWidget(m_premium, 5, 1, 1, 3);
    // The premium box is stored in the record's `insurance` string.
    m_texts.push_back({&R::insurance, m_premium});

    t->addWidget(new QLabel(tr("Desire itemization of amount financed :"), terms), 6, 0, 1, 2);
    rbItemizationYes = named(new QRadioButton(tr("&Yes"), terms), "rbItemizationYes");
    rbItemizationNo = named(new QRadioButton(tr("&No"), terms), "rbItemizationNo");
    auto* itemizationGroup = new QButtonGroup(this);
    itemizationGroup->addButton(rbItemizationYes);
    itemizationGroup->addButton(rbItemizationNo);
    t->addWidget(rbItemizationYes, 6, 2);
    t->addWidget(rbItemizationNo, 6, 3);
    t->addWidget(new QLabel(tr("Prepayment:"), terms), 7, 0);
    chkPenalty = named(new QCheckBox(tr("May have to pay a pe&nalty"), terms), "chkPenalty");
    chkRefund = named(new QCheckBox(tr("May be entitled to a &refund"), terms), "chkRefund");
    t->addWidget(chkPenalty, 7, 1, 1, 2);
    t->addWidget(chkRefund, 7, 3);
    return terms;
}

// Creates one group box with a grid and builds one caption and edit pair for each table row, in
// table order.
QGroupBox* TfrmAprInfo::addFields(const QString& title, std::span<const TAprTextField> fields) {
    auto* box = new QGroupBox(title, this);
    auto* grid = new QGridLayout(box);
    for (const TAprTextField& f : fields)
        addText(grid, f.row, f.column, f.caption, f.name, f.member, f.maxLength, f.span);
    return box;
}

// Parents the caption and edit to the grid's group box. Also appends the edit to m_texts, which is
// the only thing that ties it to the record.
QLineEdit* TfrmAprInfo::addText(QGridLayout* grid, int row, int column, const char* caption,
                                const char* name, std::string TfrmAprInfoTransferClass::*member,
                                int maxLength, int span) {
    auto* edit = new QLineEdit(grid->parentWidget());
    edit->setObjectName(name);
    // With US masks a phone box accepts only the 999-999-9999 pattern with '_' as the blank.
    // Otherwise it takes up to maxLength characters, which is 12 for phones.
    if (isPhone(name) && m_usPhoneMasks)
        edit->setInputMask("999-999-9999;_");
    else
        edit->setMaxLength(maxLength);
    // Only MI (1) and State (2) fall under this limit and are held to 40 pixels wide.
    if (maxLength <= 2)
        edit->setMaximumWidth(40);
    auto* label = new QLabel(tr(caption), grid->parentWidget());
    label->setBuddy(edit);
    grid->addWidget(label, row, column);
    grid->addWidget(edit, row, column + 1, 1, span);
    m_texts.push_back({member, edit});
    return edit;
}

// Linear search by object name; returns null when no registered text box has that name.
QLineEdit* TfrmAprInfo::textField(const QString& name) const {
    for (const TextField& f : m_texts)
        if (f.edit->objectName() == name)
            return f.edit;
    return nullptr;
}

// Text boxes are filled through their member pointers, so any string field not registered in
// m_texts is not shown.
void TfrmAprInfo::setRecord(const TfrmAprInfoTransferClass& r) {
    for (const TextField& f : m_texts)
        f.edit->setText(QString::fromStdString(r.*(f.member)));
    // Any kind other than 1, including out-of-range values, shows as a fixed amount.
    cbLateCharge->setCurrentIndex(r.lateChargeKind == 1 ? 1 : 0);
    edtLateCharge->setNumValue(r.lateCharge);
    edtFilingFees->setNumValue(r.fillingFees);
    edtNonFiling->setNumValue(r.nonFillingInsurance);
    chkSecurityGoods->setChecked(r.securityGoodsPurchased);
    chkSecurityOther->setChecked(r.securityOther);
    // No kind chosen is a state of its own: the group must let all three go.
    for (QRadioButton* b : {rbCreditLife, rbCreditDisability, rbCreditBoth}) {
        // An exclusive group will not let its checked button be unchecked. Exclusivity is dropped
        // briefly so all three can be cleared, leaving the record's flags to decide.
        b->group()->setExclusive(false);
        b->setChecked(false);
        b->group()->setExclusive(true);
    }
    // If more than one flag is set, the exclusive group keeps the last one checked. For example,
    // life and both set together show only Both.
    rbCreditLife->setChecked(r.insuranceLife);
    rbCreditDisability->setChecked(r.insuranceDisability);
    rbCreditBoth->setChecked(r.insuranceBoth);
    rbItemizationYes->setChecked(r.itemizationYes);
    // The No button is derived from itemizationYes; the record's itemizationNo is not read here.
    rbItemizationNo->setChecked(!r.itemizationYes);
    chkPenalty->setChecked(r.prepaymentPenalty);
    chkRefund->setChecked(r.prepaymentRefund);
    // Called directly because setCurrentIndex emits no change signal when the index stays the
    // same, such as 0 to 0 on the first load.
    updateLateChargeUnit();
}

// Builds a fresh record from the widgets. Strings come from m_texts, and itemizationNo is always
// the opposite of itemizationYes.
TfrmAprInfoTransferClass TfrmAprInfo::record() const {
    TfrmAprInfoTransferClass r;
    for (const TextField& f : m_texts) {
        QString text = f.edit->text();
        // An untouched phone mask leaves only its separators behind.
        if (!f.edit->inputMask().isEmpty() && QString(text).remove('-').trimmed().isEmpty())
            text.clear();
        r.*(f.member) = text.toStdString();
    }
    // Stores the combo index directly, so the kind is 0 or 1.
    r.lateChargeKind = cbLateCharge->currentIndex();
    r.lateCharge = static_cast<double>(edtLateCharge->numValue());
    r.fillingFees = static_cast<double>(edtFilingFees->numValue());
    r.nonFillingInsurance = static_cast<double>(edtNonFiling->numValue());
    r.securityGoodsPurchased = chkSecurityGoods->isChecked();
    r.securityOther = chkSecurityOther->isChecked();
    r.insuranceLife = rbCreditLife->isChecked();
    r.insuranceDisability = rbCreditDisability->isChecked();
    r.insuranceBoth = rbCreditBoth->isChecked();
    r.itemizationYes = rbItemizationYes->isChecked();
    r.itemizationNo = !r.itemizationYes;
    r.prepaymentPenalty = chkPenalty->isChecked();
    r.prepaymentRefund = chkRefund->isChecked();
    return r;
}

// Empties every registered text box and zeroes the three amounts. Check boxes, radio buttons and
// the late-charge kind keep their state.
void TfrmAprInfo::resetValues() {
    for (const TextField& f : m_texts)
        f.edit->clear();
    edtLateCharge->setNumValue(0);
    edtFilingFees->setNumValue(0);
    edtNonFiling->setNumValue(0);
}

// Index 1 (percentage of payment) shows "%"; anything else shows "$".
void TfrmAprInfo::updateLateChargeUnit() {
    m_lateChargeUnit->setText(cbLateCharge->currentIndex() == 1 ? "%" : "$");
}

void TfrmAprInfo::accept() {
    // When premiumNeedsInsuranceKind reports true for the current values, the error is shown and
    // focus moves to the insurance kinds. The dialog stays open and nothing is stored.
    if (premiumNeedsInsuranceKind(record())) {
        m_prompts.error(QString::fromLatin1(kPremiumNotCheckedText));
        rbCreditLife->setFocus();
        return;
    }
    // Defaults are written before the dialog closes, using the same values the caller will read
    // from record().
    storeCreditorDefaults();
    QDialog::accept();
}

void TfrmAprInfo::storeCreditorDefaults() const {
    // With no store, the dialog still accepts but remembers nothing.
    if (m_store == nullptr)
        return;
    const TfrmAprInfoTransferClass r = record();
    const auto text = [&](const char* key, const std::string& value) {
        m_store->writeString(kSection, key, false, value);
    };
    const auto flag = [&](const char* key, bool value) {
        m_store->writeBool(kSection, key, false, value);
    };
    // Of the three insurance kinds only Credit Life is saved, and none of the account fields are
    // written.
    flag("AmtCheckedText", r.itemizationYes);
    flag("amtNoText", r.itemizationNo);
    flag("creditText", r.insuranceLife);
    flag("securityText", r.securityGoodsPurchased);
    flag("SecOthersText", r.securityOther);
    flag("PaymentPenaltyText", r.prepaymentPenalty);
    flag("PaymentRefundText", r.prepaymentRefund);
    text("CreditorLoanOfficerText", r.loanOfficer);
    text("CreditorAdrs1Text", r.crAddress1);
    text("CreditorAdrs2Text", r.crAddress2);
    text("CreditorCityText", r.crCity);
    text("CreditorStateText", r.crState);
    text("CreditorZipText", r.crZip);
    text("CreditorPh1Text", r.crPhone1);
    text("CreditorPh2Text", r.crPhone2);
    text("CreditorExtText", r.crExt);
    text("CreditorCountryText", r.crCountry);
    text("InsurenceText", r.insurance);
    text("SecurityAssetText", r.security);
    m_store->writeFloat(kSection, "FilingFeesText", false, r.fillingFees);
    m_store->writeFloat(kSection, "NonFilingText", false, r.nonFillingInsurance);
    m_store->writeFloat(kSection, "LateChargeText", false, r.lateCharge);
    m_store->writeInteger(kSection, "rbgLatechargeIdx", false, r.lateChargeKind);
    // The creditor's name goes through setCreditor rather than into the APRForm section.
    m_store->setCreditor(CreditorField::Creditor, r.creditor);
}
