// The "APR Disclosure Information" dialog: the borrower's account details, the
// creditor's information and the creditor's requirements of the disclosure. It edits a
// copy of the document's record; the caller stores it on OK. The creditor's part is
// also remembered in the settings store as the next disclosure's defaults.
#pragma once

#include "apr_info_transfer.h"

#include <QDialog>

#include <span>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class TAppInfoXML;
class TEzNumEd;
class TPrompts;
struct TAprTextField;

class TfrmAprInfo : public QDialog {
    Q_OBJECT
public:
    // `store` may be null; `usPhoneMasks` gives the phone fields the 999-999-9999 mask
    // (United States settings), else they take any 12 characters.
    TfrmAprInfo(TPrompts& prompts, TAppInfoXML* store, bool usPhoneMasks,
                QWidget* parent = nullptr);

    void setRecord(const TfrmAprInfoTransferClass& record);
    TfrmAprInfoTransferClass record() const;
    // The line edit of a text field by its object name ("edtFirstName", ...).
    QLineEdit* textField(const QString& name) const;

    QComboBox* cbLateCharge = nullptr;
    TEzNumEd* edtLateCharge = nullptr;
    TEzNumEd* edtFilingFees = nullptr;
    TEzNumEd* edtNonFiling = nullptr;
    QCheckBox* chkSecurityGoods = nullptr;
    QCheckBox* chkSecurityOther = nullptr;
    QRadioButton* rbCreditLife = nullptr;
    QRadioButton* rbCreditDisability = nullptr;
    QRadioButton* rbCreditBoth = nullptr;
    QRadioButton* rbItemizationYes = nullptr;
    QRadioButton* rbItemizationNo = nullptr;
    QCheckBox* chkPenalty = nullptr;
    QCheckBox* chkRefund = nullptr;

public slots:
    void accept() override;
    // "R&eset": clears every text and requirement value.
    void resetValues();

private:
    struct TextField {
        std::string TfrmAprInfoTransferClass::*member;
        QLineEdit* edit;
    };
    QGroupBox* buildTerms();
    QGroupBox* addFields(const QString& title, std::span<const TAprTextField> fields);
    QLineEdit* addText(class QGridLayout* grid, int row, int column, const char* caption,
                       const char* name, std::string TfrmAprInfoTransferClass::*member,
                       int maxLength, int span = 1);
    void storeCreditorDefaults() const;
    void updateLateChargeUnit();

    TPrompts& m_prompts;
    TAppInfoXML* m_store;
    bool m_usPhoneMasks;
    std::vector<TextField> m_texts;
    QLabel* m_lateChargeUnit = nullptr;
    QLineEdit* m_premium = nullptr;
    QLineEdit* m_securityAsset = nullptr;
};
