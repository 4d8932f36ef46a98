/*
 * Builds the about box as one vertical column holding the product heading, the version line, a
 * wrapped description and a single OK button, and works out the program's bit width from its
 * pointer size.
 */
#include "shell/about_dlg.h"

#include "shell/help_viewer.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

QString TfrmAbout::bitWidth() {
    // The pointer size gives the width: 8-byte pointers yield "64-bit" and 4-byte ones "32-bit",
    // with the number put into a translatable pattern.
    return QCoreApplication::translate("Tamsel", "%1-bit").arg(static_cast<int>(sizeof(void*) * 8));
}

TfrmAbout::TfrmAbout(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TfrmAbout"));
    setWindowTitle(tr("About Tamsel!"));
    // Tags the dialog with the overview help topic under the property key that the help viewer
    // defines.
    setProperty(kHelpTopicProperty, HelpTopic::Overview);
    auto* column = new QVBoxLayout(this);
    auto* product = new QLabel(QStringLiteral("<h2>%1</h2>").arg(QLatin1String(kProduct)), this);
    product->setObjectName(QStringLiteral("aboutProduct"));
    auto* version = new QLabel(
        tr("Version %1 (%2), %3").arg(QLatin1String(kVersion), bitWidth(), QLatin1String(kDate)),
        this);
    version->setObjectName(QStringLiteral("aboutVersion"));
    auto* text =
        new QLabel(tr("The cash flow calculator for loans, savings and investments: it solves "
                      "for an unknown amount, number of payments or rate, and prints the "
                      "amortization schedule with its APR.<br><br>Built with Qt %1.")
                       .arg(QLatin1String(qVersion())),
                   this);
    text->setWordWrap(true);
    text->setMinimumWidth(340);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    column->addWidget(product);
    column->addWidget(version);
    column->addSpacing(8);
    column->addWidget(text);
    column->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
}
