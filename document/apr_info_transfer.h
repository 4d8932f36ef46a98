// The APR-disclosure information of one document: the borrower, the creditor and the
// creditor's requirements. The document owns one record, the document file stores it
// and the disclosure dialog edits it. Texts are bounded; kWidth* give the widths a read
// cuts them to.
#pragma once

#include <string>

class TfrmAprInfoTransferClass {
public:
    // Borrower ("AC" in the document file).
    std::string firstName; // 25
    std::string midName;   // 1
    std::string lastName;  // 25
    std::string business;  // 40
    std::string address1;  // 40
    std::string address2;  // 40
    std::string city;      // 40
    std::string state;     // 2
    std::string zip;       // 10
    std::string country;   // 40
    std::string phone1;    // 12
    std::string phone2;    // 12
    std::string ext;       // 4
    // Creditor ("CR").
    std::string creditor;    // 35
    std::string loanOfficer; // 35
    std::string crAddress1;  // 40
    std::string crAddress2;  // 40
    std::string crCity;      // 30
    std::string crState;     // 2
    std::string crZip;       // 10
    std::string crCountry;   // 30
    std::string crPhone1;    // 12
    std::string crPhone2;    // 12
    std::string crExt;       // 4

    // Requirements.
    double fillingFees = 0;
    double nonFillingInsurance = 0;
    double lateCharge = 0;
    int lateChargeKind = 0;             // 0 "Fixed Amount", 1 "% of Payment"
    bool securityGoodsPurchased = true; // the security is the goods being purchased
    bool securityOther = false;
    std::string security;      // 25: the other security
    bool insuranceLife = true; // at most one of the three insurance kinds
    bool insuranceDisability = false;
    bool insuranceBoth = false;
    std::string insurance;      // 40: the premium text
    bool itemizationYes = true; // itemization of the amount financed wanted
    bool itemizationNo = false;
    bool prepaymentPenalty = false;
    bool prepaymentRefund = false;

    bool operator==(const TfrmAprInfoTransferClass&) const = default;
};
