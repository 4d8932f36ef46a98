/*
 * Implements the message-box layer: a shared application title, the mapping of the prompt enums to
 * QMessageBox icons and buttons, translation of core messages, and the box and scripted variants
 * of show. Both variants pass the text through shownText, so a test records the text the user
 * would see.
 */
#include "shell/prompts.h"

#include "shell/gettext_translator.h"

#include <QMessageBox>
#include <QWidget>
#include <QRegularExpression>

namespace {

QString& titleStore() {
    // Starts as the English start title; applicationTitle translates it on each read, so a
    // catalogue entry for the stored text shows in the user's language.
    static QString title =
        QStringLiteral(QT_TRANSLATE_NOOP("Tamsel", "Tamsel, The Cash Flow Calculator"));
    return title;
}

QMessageBox::Icon iconOf(PromptKind kind) {
    switch (kind) {
    case PromptKind::Question:
        return QMessageBox::Question;
    case PromptKind::Warning:
        return QMessageBox::Warning;
    case PromptKind::Error:
        return QMessageBox::Critical;
    case PromptKind::Information:
        return QMessageBox::Information;
    case PromptKind::None:
        break;
    }
    // None, and any value outside the enum, falls through to no icon.
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons buttonsOf(PromptButtons buttons) {
    switch (buttons) {
    case PromptButtons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case PromptButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case PromptButtons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case PromptButtons::Ok:
        break;
    }
    return QMessageBox::Ok;
}

// A box says which window it speaks for: that window's caption, the application's title
// over no window.
QString titleOver(const QWidget* parent) {
    // window() climbs to the top-level window, so a box over a child widget takes its dialog's
    // caption.
    const QString caption = parent != nullptr ? parent->window()->windowTitle() : QString();
    return caption.isEmpty() ? applicationTitle() : caption;
}

PromptAnswer firstAnswer(PromptButtons buttons) {
    return buttons == PromptButtons::Ok || buttons == PromptButtons::OkCancel ? PromptAnswer::Ok
                                                                               : PromptAnswer::Yes;
}

} // namespace

void reactivate(QWidget* parent) {
    if (parent != nullptr && parent->isVisible())
        parent->window()->activateWindow();
}

QString TPrompts::shownText(const QString& text) {
    const QString whole = translatedText(text);
    // A catalogue hit for the whole text wins over the line-by-line pass.
    if (whole != text)
        return whole;
    // A message of the core with a detail of its own after it (a file name, a reason):
    // each line the catalogue knows is shown in the user's language, the rest as it is.
    static const QRegularExpression lineBreak(QStringLiteral("(\\r\\n|\\r|\\n)"));
    QString result;
    qsizetype from = 0;
    for (auto it = lineBreak.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        result += translatedText(text.mid(from, m.capturedStart() - from)) + m.captured();
        from = m.capturedEnd();
    }
    return result + translatedText(text.mid(from));
}

QString applicationTitle() {
    return translatedText(titleStore());
}
void setApplicationTitle(const QString& title) { titleStore() = title; }

PromptAnswer TMessageBoxPrompts::show(PromptKind kind, const QString& text,
                                      PromptButtons buttons) {
    // The texts carry CR LF line breaks; a lone CR would show as nothing.
    QString shown = shownText(text);
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QMessageBox box(iconOf(kind), titleOver(m_parent), shown, buttonsOf(buttons), m_parent);
    const int answer = box.exec();
    reactivate(m_parent);
    // The Cancel button and closing by Escape or the title bar return other codes and fall through
    // to the rules below.
    switch (answer) {
    case QMessageBox::Ok:
        return PromptAnswer::Ok;
    case QMessageBox::Yes:
        return PromptAnswer::Yes;
    case QMessageBox::No:
        return PromptAnswer::No;
    default:
        break;
    }
    if (buttons == PromptButtons::Ok)
        return PromptAnswer::Ok;
    // With only Yes and No a close reads as No; OkCancel and YesNoCancel read as Cancel.
    return buttons == PromptButtons::YesNo ? PromptAnswer::No : PromptAnswer::Cancel;
}

PromptAnswer TScriptedPrompts::show(PromptKind kind, const QString& text, PromptButtons buttons) {
    m_shown.append({kind, shownText(text), buttons});
    // Queued answers are used in order, whatever buttons the box had.
    return m_answers.isEmpty() ? firstAnswer(buttons) : m_answers.takeFirst();
}
