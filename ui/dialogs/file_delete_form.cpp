/*
 * Asks whether to reset all program options and, on Yes, runs OptionsReset::resetProgramOptions on
 * the store given at construction. The frame's OK and Cancel buttons are renamed Yes and No, and
 * accept() closes the dialog only when the reset succeeds.
 */
#include "dialogs/file_delete_form.h"

#include "options_reset.h"
#include "shell/prompts.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmFileDeleteFormSettings::TfrmFileDeleteFormSettings(TAppInfoXML& store, QWidget* parent)
    : TTamselDialog(parent), m_store(store) {
    setObjectName(QStringLiteral("frmFileDeleteFormSettings"));
    setWindowTitle(tr("Reset Program Options"));
    setHelpTopic(5870);
    auto* layout = new QVBoxLayout(this);
    const QString question = tr("Do you want to reset all program options?\n"
                                "If so, then close all calculators, schedules\n"
                                "and advisers and click \"Yes\" to reset.");
    // Splitting on newlines gives each line its own centred label, so the three lines stay centred
    // under one another.
    for (const QString& line : question.split(QLatin1Char('\n'))) {
        auto* l = new QLabel(line, this);
        l->setAlignment(Qt::AlignCenter);
        layout->addWidget(l);
    }
    layout->addSpacing(8);
    // makeButtons creates and stores the OK and Cancel buttons, so it must run before the renames
    // below; okButton() would return null before it.
    QDialogButtonBox* box = makeButtons();
    okButton()->setText(tr("&Yes"));
    okButton()->setObjectName(QStringLiteral("btnYes"));
    cancelButton()->setText(tr("&No"));
    cancelButton()->setObjectName(QStringLiteral("btnNo"));
    box->setCenterButtons(true);
    layout->addWidget(box);
}

void TfrmFileDeleteFormSettings::accept() {
    if (!OptionsReset::resetProgramOptions(m_store)) {
        prompts().error(QString::fromLatin1(OptionsReset::kFailedText));
        return;
    }
    TTamselDialog::accept();
}
