// Every message box of the windows goes through one TPrompts: the real one shows a
// QMessageBox, tests plug in TScriptedPrompts and answer without a modal loop.
#pragma once

#include <QList>
#include <QString>

class QWidget;

// The application's title: the caption of a message box over no window. It is not Qt's
// display name, which the desktop would append to every window caption.
QString applicationTitle();
// Gives the keyboard back to `parent`'s window after a modal box or dialog closed; a
// window manager does it on a desktop, nothing does without one.
void reactivate(QWidget* parent);
void setApplicationTitle(const QString& title);

enum class PromptKind { None, Question, Warning, Error, Information };
enum class PromptButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class PromptAnswer { Ok, Cancel, Yes, No };

class TPrompts {
public:
    virtual ~TPrompts() = default;
    // Shows `text` with the icon of `kind` and the given buttons; returns the answer.
    // Closing the box without a button counts as Cancel (or No, or Ok when those are
    // the only ways out).
    virtual PromptAnswer show(PromptKind kind, const QString& text, PromptButtons buttons) = 0;

    void error(const QString& text) { show(PromptKind::Error, text, PromptButtons::Ok); }
    void warning(const QString& text) { show(PromptKind::Warning, text, PromptButtons::Ok); }
    void information(const QString& text) { show(PromptKind::Information, text, PromptButtons::Ok); }

protected:
    // The text as the box shows it: a message of the core libraries (English) in the
    // user's language, the whole text or else line by line; a text the catalogue does
    // not know (already translated, or the user's own) stays as it is.
    static QString shownText(const QString& text);
};

// Message boxes over a parent window, titled with that window's caption (the
// application's title when there is no parent).
class TMessageBoxPrompts : public TPrompts {
public:
    explicit TMessageBoxPrompts(QWidget* parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget* parent) { m_parent = parent; }
    PromptAnswer show(PromptKind kind, const QString& text, PromptButtons buttons) override;

private:
    QWidget* m_parent;
};

// For tests: records every box and answers from a queue; with the queue empty it
// answers with the first button (Ok or Yes).
class TScriptedPrompts : public TPrompts {
public:
    struct Shown {
        PromptKind kind;
        QString text;
        PromptButtons buttons;
    };

    PromptAnswer show(PromptKind kind, const QString& text, PromptButtons buttons) override;

    void answerNext(PromptAnswer answer) { m_answers.append(answer); }
    const QList<Shown>& shown() const { return m_shown; }
    void clear() {
        m_shown.clear();
        m_answers.clear();
    }

private:
    QList<Shown> m_shown;
    QList<PromptAnswer> m_answers;
};
