// The about box: product, version, date and the program's bit width.
#pragma once

#include <QDialog>

class TfrmAbout : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* kProduct = "The Tamsel! Wizard";
    static constexpr const char* kVersion = "2.0g";
    static constexpr const char* kDate = "09/04/2011";
    // "64-bit" for this build ("32-bit" on a 32-bit one).
    static QString bitWidth();

    explicit TfrmAbout(QWidget* parent = nullptr);
};
