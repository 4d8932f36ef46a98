/*
 * Holds the tip texts and shows one tip at a time in a dialog whose check box decides whether the
 * tips open at start-up. The dialog opens on a random tip, and Next Tip steps forward, wrapping
 * from the last tip to the first. The check box starts from the "Tips" key under
 * "CommonProperties" in the settings store. It is written back only when a caller runs
 * storeShowAtStart; closing the dialog by itself writes nothing.
 */
#include "shell/tips_dlg.h"

#include "app_info_xml.h"
#include "shell/help_viewer.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QStyle>
#include <QVBoxLayout>

namespace {
constexpr const char* kSection = "CommonProperties";
constexpr const char* kKey = "Tips";
} // namespace

const QStringList& TfrmTips::tips() {
    // The list is built once, on the first call, so each tip is translated with the language
    // loaded at that moment and keeps that text for the rest of the run.
    static const QStringList list = {
        tr("Type U in an amount, a number of payments or the annual rate to make it "
           "the Unknown; then press F9 and the calculator solves for it."),
        tr("F4 switches between the cash flow data and the amortization schedule. "
           "Leaving the data page calculates first."),
        tr("After a calculation, Compute > Restore Unknowns (Ctrl+K) puts the word "
           "Unknown back, so you can change an input and solve again."),
        tr("A payment series is one line: a date, an amount, the number of payments "
           "and their period. The end date fills itself in."),
        tr("Right-click a cash flow line for its pop-up menu: cut, copy, paste, "
           "insert, delete, expand, sort and the line's details."),
        tr("Expand (Ctrl+E) splits a series into single payments, so you can change "
           "one of them; Sort (Ctrl+F) puts the lines in date order and joins equal "
           "payments again."),
        tr("The rounding option decides where the last few cents go: the last "
           "payment, the first loan, a balloon line, or nowhere. Compute > Rounding "
           "(Ctrl+R)."),
        tr("Settings > Automatically Save Last keeps your work as Last.tm1 when the "
           "window closes; Automatically Load Last opens it again next time."),
        tr("Choose the amortization method (Normal, U.S. Rule, Canadian or Rule of "
           "78) and the days in a year under Settings > Compute Setup (F6)."),
        tr("A Rate Change line changes the annual rate from its date on. It cannot "
           "be the last line of a cash flow."),
        tr("The compute settings bar at the bottom of the window always shows the "
           "method and the year length the calculation uses."),
        tr("Press F1 anywhere for the help page of the window or dialog you are in."),
        tr("Skins > Select Skins... changes the look of the windows; UnSkin goes "
           "back to the look of your desktop."),
    };
    return list;
}

bool TfrmTips::showAtStart(TAppInfoXML* store) {
    if (store == nullptr)
        return false;
    try {
        // The last argument is the value used when the key is missing, so a store without "Tips"
        // shows the tips.
        return store->readBool(kSection, kKey, false, true);
    } catch (const std::exception&) {
        // A store that cannot be read also counts as "show tips", the same answer as a missing
        // key.
        return true;
    }
}

TfrmTips::TfrmTips(TAppInfoXML* store, QWidget* parent) : QDialog(parent), m_store(store) {
    setObjectName(QStringLiteral("TfrmTips"));
    setWindowTitle(tr("Tip of the Day"));
    setProperty(kHelpTopicProperty, HelpTopic::Contents);

    auto* column = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(48, 48));
    icon->setAlignment(Qt::AlignTop);
    row->addWidget(icon);
    auto* body = new QVBoxLayout;
    auto* heading = new QLabel(tr("<b>Did you know...</b>"), this);
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("tipText"));
    m_text->setWordWrap(true);
    m_text->setMinimumSize(360, 90);
    m_text->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    m_text->setFrameShape(QFrame::StyledPanel);
    m_text->setMargin(8);
    body->addWidget(heading);
    body->addWidget(m_text, 1);
    row->addLayout(body, 1);
    column->addLayout(row, 1);

    m_showAtStart = new QCheckBox(tr("&Show tips at start-up"), this);
    // The box starts from the stored choice, so reopening the dialog shows what was last kept.
    m_showAtStart->setChecked(showAtStart(store));
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* next = buttons->addButton(tr("&Next Tip"), QDialogButtonBox::ActionRole);
    QPushButton* close = buttons->addButton(tr("&Close"), QDialogButtonBox::AcceptRole);
    close->setDefault(true);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_showAtStart);
    bottom->addStretch(1);
    bottom->addWidget(buttons);
    column->addLayout(bottom);

    // The lambda passes the next index without bounds; showTip wraps it, so Next Tip cycles
    // through the list for as long as it is pressed.
    connect(next, &QPushButton::clicked, this, [this] { showTip(m_index + 1); });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    // bounded(n) returns 0 to n-1, so the first tip is any of the listed tips with equal chance.
    showTip(static_cast<int>(QRandomGenerator::global()->bounded(tips().size())));
}

void TfrmTips::showTip(int index) {
    const int n = static_cast<int>(tips().size());
    // Brings any index into 0 to n-1, negative ones too; with the 13 tips, 13 becomes 0 and -1
    // becomes 12.
    m_index = ((index % n) + n) % n;
    m_text->setText(tips()[m_index]);
}

void TfrmTips::storeShowAtStart() {
    if (m_store != nullptr) {
        try {
            m_store->writeBool(kSection, kKey, false, m_showAtStart->isChecked());
        } catch (const std::exception&) {
            // The choice holds for this run; the settings file says why it was not kept.
        }
    }
}
