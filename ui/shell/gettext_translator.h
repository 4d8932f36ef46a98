// The windows' texts in the user's language. Every text is written in English in the
// sources and marked for Qt (tr(), QCoreApplication::translate, QT_TRANSLATE_NOOP); the
// translator installed here looks each one up in the GNU gettext catalogue "tamsel", so
// the po/ files are the only place translations live. Qt's own dialog buttons come from
// Qt's catalogue for the same language.
#pragma once

#include <QString>
#include <QTranslator>

#include <string>

class QCoreApplication;

class TGettextTranslator : public QTranslator {
public:
    static constexpr const char* kDomain = "tamsel";

    // An empty text means "not translated", and Qt then shows the source text.
    QString translate(const char* context, const char* sourceText,
                      const char* disambiguation = nullptr, int n = -1) const override;
    bool isEmpty() const override { return false; }
};

// The folder that holds <lang>/LC_MESSAGES/tamsel.mo: $TAMSEL_LOCALE_DIR, the installed
// ../share/locale beside the program, or the build tree's catalogue when run from there.
QString translationFolder();

// Binds the catalogue and installs the translators on `app`. Call once, right after the
// application object exists and before any window is built.
void installTranslations(QCoreApplication& app);

// A text shown by a window that comes from the core libraries (their messages are
// English); looked up in the same catalogue.
QString translatedText(const char* english);
QString translatedText(const std::string& english);
QString translatedText(const QString& english);
// The same as a TTextTranslation for the core's message builders (UTF-8 out).
std::string translatedUtf8(const char* english);
