// The windows in German: run with LANGUAGE=de (set by CTest), the catalogue compiled
// from po/de.po in the build tree is found and used, and Qt's own buttons follow.
#include "apr_info_dlg.h"
#include "gettext_translator.h"
#include "prompts.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QtTest>

class TestTranslation : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QVERIFY2(qgetenv("LANGUAGE").startsWith("de"), "run this suite with LANGUAGE=de");
        QVERIFY2(!translationFolder().isEmpty(), "no compiled catalogue found");
        installTranslations(*QCoreApplication::instance());
    }

    void textsComeFromTheCatalogue() {
        QCOMPARE(QCoreApplication::translate("Tamsel", "&Calculate"), QStringLiteral("&Berechnen"));
        QCOMPARE(translatedText("Page %1 of %2").arg(2).arg(5), QStringLiteral("Seite 2 von 5"));
        // A text the catalogue does not know stays English rather than empty.
        QCOMPARE(translatedText("No such text in any catalogue"),
                 QStringLiteral("No such text in any catalogue"));
    }

    void aWindowShowsGermanCaptions() {
        TScriptedPrompts prompts;
        TfrmAprInfo dialog(prompts, nullptr, true);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Angaben zur Effektivzins-Offenlegung"));
        QStringList buttons;
        for (auto* b : dialog.findChildren<QPushButton*>())
            buttons << b->text();
        QVERIFY2(buttons.contains(QStringLiteral("&Zurücksetzen")), qPrintable(buttons.join(", ")));
    }

    void qtsOwnButtonsFollowTheLanguage() {
        QDialogButtonBox box(QDialogButtonBox::Cancel);
        QCOMPARE(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Abbrechen"));
    }
};

QTEST_MAIN(TestTranslation)
#include "test_translation.moc"
