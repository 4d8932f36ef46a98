#include "shell/gettext_translator.h"

#include "data_folder.h"
#include "report_language.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>

#include <clocale>
#include <cstring>
#include <libintl.h>
#include <string>

QString TGettextTranslator::translate(const char* /*context*/, const char* sourceText,
                                      const char* /*disambiguation*/, int /*n*/) const {
    if (sourceText == nullptr || *sourceText == '\0')
        return {};
    const char* found = dgettext(kDomain, sourceText);
    // gettext hands back the very pointer it was given when there is no translation.
    if (found == sourceText || std::strcmp(found, sourceText) == 0)
        return {};
    return QString::fromUtf8(found);
}

QString translationFolder() {
    QStringList roots;
    const QString env = qEnvironmentVariable("TAMSEL_LOCALE_DIR");
    if (!env.isEmpty())
        roots << env;
    const QString program = QString::fromStdString(programFolder().string());
    roots << program + QStringLiteral("/../share/locale");
#ifdef TAMSEL_BUILD_LOCALE_DIR
    roots << QStringLiteral(TAMSEL_BUILD_LOCALE_DIR);
#endif
    for (const QString& root : roots) {
        const QDir folder(QDir::cleanPath(root));
        for (const QString& language : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            if (QFileInfo::exists(folder.filePath(language + QStringLiteral("/LC_MESSAGES/tamsel.mo"))))
                return folder.path();
    }
    return {};
}

namespace {

// The language gettext will pick: $LANGUAGE first (a list such as "de:en"), else the
// message locale. Qt's own catalogue is loaded for the same one.
QString chosenLanguage() {
    const QString list = qEnvironmentVariable("LANGUAGE");
    if (!list.isEmpty())
        return list.section(QLatin1Char(':'), 0, 0);
    const char* messages = std::setlocale(LC_MESSAGES, nullptr);
    return messages ? QString::fromLatin1(messages) : QString();
}

} // namespace

void installTranslations(QCoreApplication& app) {
    // glibc ignores $LANGUAGE under the plain C locale; C.UTF-8 keeps every other
    // convention of C and lets a LANGUAGE=de choice through.
    const char* messages = std::setlocale(LC_MESSAGES, nullptr);
    if (!qEnvironmentVariableIsEmpty("LANGUAGE") && messages != nullptr &&
        (std::strcmp(messages, "C") == 0 || std::strcmp(messages, "POSIX") == 0))
        std::setlocale(LC_MESSAGES, "C.UTF-8");

    const QString folder = translationFolder();
    if (!folder.isEmpty())
        bindtextdomain(TGettextTranslator::kDomain, QFile::encodeName(folder).constData());
    bind_textdomain_codeset(TGettextTranslator::kDomain, "UTF-8");

    static TGettextTranslator ours;
    app.installTranslator(&ours);
    // The printed schedule, its preview and the office files speak the same language.
    setReportTranslation(translatedUtf8);

    const QString language = chosenLanguage();
    if (language.isEmpty() || language == QLatin1String("C") || language.startsWith(QLatin1String("C.")) ||
        language == QLatin1String("POSIX"))
        return;
    static QTranslator qtBase;
    if (qtBase.load(QLocale(language), QStringLiteral("qtbase"), QStringLiteral("_"),
                    QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&qtBase);
}

QString translatedText(const char* english) {
    return QCoreApplication::translate("Tamsel", english);
}

QString translatedText(const std::string& english) {
    return translatedText(english.c_str());
}

std::string translatedUtf8(const char* english) {
    return translatedText(english).toStdString();
}

QString translatedText(const QString& english) {
    if (english.isEmpty())
        return english;
    return translatedText(english.toUtf8().constData());
}
