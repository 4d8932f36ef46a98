/*
 * Implements the shared dialog frame. It keeps one help handler for the whole program, gives each
 * dialog prompts that fall back to a message-box set made on first need, and builds the
 * OK/Cancel/Help row whose buttons subclasses reach through okButton() and cancelButton(). Static
 * helpers build numeric edits and convert values to and from text with regional settings.
 */
#include "dialogs/tamsel_dialog.h"

#include "masks.h"
#include "shell/prompts.h"

#include <QDialogButtonBox>
#include <QPushButton>

namespace {

// A function-local static holds the handler, so every dialog shares one and it exists on first use
// whatever the static initialisation order; it stays empty until setHelpHandler is called.
std::function<void(int)>& helpHandler() {
    static std::function<void(int)> handler;
    return handler;
}

} // namespace

void TTamselDialog::setHelpHandler(std::function<void(int)> handler) {
    helpHandler() = std::move(handler);
}

TTamselDialog::TTamselDialog(QWidget* parent) : QDialog(parent) {
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
}

TTamselDialog::~TTamselDialog() = default;

TPrompts& TTamselDialog::prompts() {
    if (m_prompts != nullptr)
        return *m_prompts;
    // Created once on first need and kept for the dialog's life, so later calls return the same
    // object.
    if (!m_ownPrompts)
        m_ownPrompts = std::make_unique<TMessageBoxPrompts>(this);
    return *m_ownPrompts;
}

void TTamselDialog::setDialogTitle(const QString& name) {
    setWindowTitle(tr("Tamsel! %1").arg(name));
}

QDialogButtonBox* TTamselDialog::makeButtons(bool withCancel, bool withHelp) {
    auto* box = new QDialogButtonBox(this);
    m_ok = box->addButton(tr("OK"), QDialogButtonBox::AcceptRole);
    m_ok->setObjectName(QStringLiteral("btnOK"));
    m_ok->setDefault(true);
    m_ok->setAutoDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    if (withCancel) {
        m_cancel = box->addButton(tr("&Cancel"), QDialogButtonBox::RejectRole);
        m_cancel->setObjectName(QStringLiteral("btnCancel"));
        m_cancel->setAutoDefault(false);
        connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    }
    if (withHelp) {
        QPushButton* help = box->addButton(tr("&Help"), QDialogButtonBox::HelpRole);
        help->setObjectName(QStringLiteral("btnHelp"));
        help->setAutoDefault(false);
        // The handler is looked up on each click rather than captured here, so one installed after
        // the dialog was built still receives the current topic; with none installed the click
        // does nothing.
        connect(help, &QPushButton::clicked, this, [this] {
            if (helpHandler())
                helpHandler()(m_helpTopic);
        });
    }
    return box;
}

TmwNumEdit* TTamselDialog::numEdit(QWidget* parent, const char* name, int digits, int decimals,
                                   const QString& rightText, int displayDecimals) {
    auto* e = new TmwNumEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    TEzEditFormat f;
    f.digits = digits;
    f.decimals = decimals;
    f.rightInfo = rightText;
    e->setEditFormat(f);
    TEzDisplayFormat d;
    // The display format starts as a copy of the edit format, so digits and right text match; only
    // decimals may differ, e.g. decimals 4 with displayDecimals 2 types four places and shows two.
    static_cast<TEzEditFormat&>(d) = f;
    d.decimals = displayDecimals >= 0 ? displayDecimals : decimals;
    e->setDisplayFormat(d);
    e->setMinimumWidth(140);
    return e;
}

TmwNumEdit* TTamselDialog::numEdit(QWidget* parent, const char* name, const EditFormat& format) {
    auto* e = new TmwNumEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setFormats(format);
    e->setMinimumWidth(140);
    return e;
}

void TTamselDialog::showValue(TEzNumEd* edit, long double value) {
    edit->setUnknownValue(QString());
    edit->setNumValue(value);
}

void TTamselDialog::showUnknown(TEzNumEd* edit, bool unknown) {
    // An unknown edit also gets the value 0, so its numValue() reads 0 rather than whatever it
    // held before.
    edit->setUnknownValue(unknown ? QString::fromLatin1(TEzNumEd::kUnknownMarker) : QString());
    if (unknown)
        edit->setNumValue(0);
}

long double TTamselDialog::numberOfText(const QString& text, const RegionalSettings& regional) {
    try {
        // Any parse error becomes 0, so callers cannot tell unparseable text from a real zero.
        return TMasks(regional).parseAmount(text.trimmed().toStdString());
    } catch (const std::exception&) {
        return 0;
    }
}

QString TTamselDialog::generalText(long double value, const RegionalSettings& regional) {
    return QString::fromStdString(formatGeneralNumber(static_cast<double>(value), regional));
}

bool TTamselDialog::isUnknownText(const QString& text) {
    return text.contains(QLatin1String(TEzNumEd::kUnknownMarker));
}

QString TTamselDialog::valueText(const TEzNumEd* edit) {
    if (edit->isUnknown())
        return QString::fromLatin1(TEzNumEd::kUnknownMarker);
    return generalText(edit->numValue(), edit->regional());
}
