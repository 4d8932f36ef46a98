// The windows in German: run with LANGUAGE=de (set by CTest), the catalogue compiled
// from po/de.po in the build tree is found and used, and Qt's own buttons follow.
#include "qtest_suites.h"
#include "report_windows/apr_info_dlg.h"
#include "classic/calc_commands.h"
#include "classic/calc_controller.h"
#include "classic/tamsel_calc.h"
#include "compute_rules.h"
#include "shell/gettext_translator.h"
#include "shell/prompts.h"
#include "report_from_document.h"
#include "schedule_output.h"
#include "dialogs/tamsel_rate_change_dlg.h"
#include "window_test_env.h"
#include "xml_read_write.h"

#include <QComboBox>
#include <QTabWidget>
#include <QMenuBar>
#include <QLabel>
#include <QAction>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

// Each test slot relies on the translators that initTestCase installs, because Qt Test runs
// initTestCase before all of them.
class TestTranslation : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        // A prefix check, so "de_AT" or "de:en" also passes; any other language stops the suite
        // here instead of failing every German comparison below.
        QVERIFY2(qgetenv("LANGUAGE").startsWith("de"), "run this suite with LANGUAGE=de");
        QVERIFY2(!translationFolder().isEmpty(), "no compiled catalogue found");
        // Installing on the application instance means every translate call and every widget built
        // by the tests below looks its texts up in this catalogue.
        installTranslations(*QCoreApplication::instance());
    }

    void textsComeFromTheCatalogue() {
        // The lookup key is the context plus the exact source text, mnemonic ampersand included;
        // the translation places its own ampersand.
        QCOMPARE(QCoreApplication::translate("Tamsel", "&Calculate"), QStringLiteral("&Berechnen"));
        // The placeholders are filled after translation, so the German entry must keep %1 and %2:
        // with 2 and 5 the result reads "Seite 2 von 5".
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
        // Every button's text is collected so that a failing check prints what the dialog shows
        // instead of the expected caption.
        for (auto* b : dialog.findChildren<QPushButton*>())
            buttons << b->text();
        QVERIFY2(buttons.contains(QStringLiteral("&Zurücksetzen")), qPrintable(buttons.join(", ")));
    }

    // The core's messages are English; the prompts show them in German, a whole message
    // or, when a detail of its own follows, line by line.
    void coreMessagesShowInGerman() {
        TScriptedPrompts prompts;
        // The English rule text goes into error() untranslated; shown() records the text after
        // translation, which is what the comparisons check.
        prompts.error(QString::fromLatin1(ComputeRules::kRule78Text));
        // The appended "\r\nRow 3: ..." is a detail of its own; the expected result translates
        // only the first line and keeps the detail exactly as given.
        prompts.information(QString::fromLatin1(TXMLReadWrite::kEventErrorText) +
                            QStringLiteral("\r\nRow 3: 12/31/2024"));
        prompts.warning(QStringLiteral("Darlehen"));
        // Each of the three calls records one entry in call order, so indexes 0, 1 and 2 match
        // error, information and warning.
        QCOMPARE(prompts.shown().size(), 3);
        QCOMPARE(prompts.shown()[0].text,
                 QStringLiteral("Zinsänderungen, Sonderreihen, mehrere Darlehen, offene Salden "
                                "sowie Ein- und Auszahlungen sind mit der 78er-Regel nicht "
                                "zulässig."));
        QCOMPARE(prompts.shown()[1].text,
                 QStringLiteral("Fehler beim Lesen von Last.rv5, nicht alle Angaben konnten "
                                "geladen werden:\r\nRow 3: 12/31/2024"));
        // A text already German (or the user's own) passes unchanged.
        QCOMPARE(prompts.shown()[2].text, QStringLiteral("Darlehen"));
    }

    // A calculation the engine refuses: its exception text reaches the user in German,
    // while the exception itself keeps its fixed English form.
    void aCalculationErrorIsGerman() {
        TestWindow w;
        QVERIFY(w.c.openPath(WindowTestEnv::example("mortgage-30y-payment-unknown.tm1")));
        // Setting the rate to Unknown in a file whose payment is already unknown gives the engine
        // a case it refuses, so calculate() must return false.
        QVERIFY(w.c.setRateText(QStringLiteral("Unknown")));
        QVERIFY(!w.c.calculate());
        QVERIFY2(!w.env.prompts.shown().isEmpty(), "no message shown");
        // The refusal is the last message shown; earlier entries are not checked.
        const QString shown = w.env.prompts.shown().last().text;
        // Either of two German refusals is accepted, so the test does not depend on which check
        // the engine reaches first.
        QVERIFY2(shown == QStringLiteral("Unbekannte Werte können jeweils nur für eine Art von "
                                         "Größe berechnet werden") ||
                     shown == QStringLiteral("Zinssatz und Betrag können nicht beide unbekannt "
                                             "sein."),
                 qPrintable(shown));
    }

    // Names from the core's code tables show in German in the dialogs.
    void codeTableNamesAreGerman() {
        TfrmRateChangeDlg dialog;
        // The combo is found by object name; renaming it fails the test before any text is
        // checked.
        auto* compounding = dialog.findChild<QComboBox*>(QStringLiteral("cbxCompounding"));
        QVERIFY(compounding != nullptr);
        QStringList items;
        for (int i = 0; i < compounding->count(); ++i)
            items << compounding->itemText(i);
        // Only membership is checked, so the order of the items and any further items do not
        // matter.
        QVERIFY2(items.contains(QStringLiteral("Monatlich")) &&
                     items.contains(QStringLiteral("Vierteljährlich")),
                 qPrintable(items.join(QStringLiteral(", "))));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Tamsel! Zinsänderung"));
    }

    // The classic window under LANGUAGE=de: German menu titles, actions with their hints,
    // page tabs and the compute settings bar; no action caption is left in English.
    void theClassicWindowIsGerman() {
        TestWindow w;
        QStringList titles;
        for (QAction* a : w.window.menuBar()->actions())
            titles << a->text();
        for (const char* title :
             {"&Datei", "&Bearbeiten", "&Ansicht", "Be&rechnen", "&Einstellungen", "&Hilfe"})
            QVERIFY2(titles.contains(QString::fromUtf8(title)), qPrintable(titles.join(", ")));
        // The Ö is written as a Unicode escape, with the mnemonic ampersand placed after it.
        QCOMPARE(w.c.action(CalcCommand::FileOpen)->text(), QStringLiteral("\u00d6&ffnen..."));
        QCOMPARE(w.c.action(CalcCommand::FileOpen)->statusTip(),
                 QStringLiteral("Eine Zahlungsstromdatei öffnen"));
        QCOMPARE(w.c.action(CalcCommand::RestoreUnknowns)->text(),
                 QStringLiteral("Unbekannte &wiederherstellen"));
        QCOMPARE(w.c.action(CalcCommand::SwitchPage)->text(), QStringLiteral("&Tilgungsplan"));
        for (const CalcCommandInfo& info : calcCommandTable()) {
            const QString english = QString::fromUtf8(info.caption);
            // Commands with empty captions, captions that start with a digit, and SwitchPage
            // (checked above) are left out of the sweep.
            if (english.isEmpty() || english.front().isDigit() || info.id == CalcCommand::SwitchPage)
                continue;
            const QString shown = w.c.action(info.id)->text();
            // This fails only when the action still shows English although the catalogue has a
            // translation; captions the catalogue lacks may stay English.
            QVERIFY2(shown != english || translatedText(info.caption) == english,
                     qPrintable(QStringLiteral("%1 is not translated").arg(english)));
        }
        auto* tabs = w.window.findChild<QTabWidget*>(QStringLiteral("pages"));
        QVERIFY(tabs != nullptr);
        QStringList tabTexts;
        for (int i = 0; i < tabs->count(); ++i)
            tabTexts << tabs->tabText(i);
        // The tab texts are joined with '|' and searched as one string, so the position of the
        // schedule tab does not matter.
        QVERIFY2(tabTexts.join(QLatin1Char('|')).contains(QStringLiteral("&Tilgungsplan")),
                 qPrintable(tabTexts.join(QLatin1Char('|'))));
        auto* caption = w.window.findChild<QLabel*>(QStringLiteral("compoundingCaption"));
        QVERIFY(caption != nullptr);
        QCOMPARE(caption->text(), QStringLiteral("Verzinsung?: "));
        auto* bar = w.window.findChild<QLabel*>(QStringLiteral("computeSettingsBar"));
        QVERIFY(bar != nullptr);
        // Either year basis is accepted, because the test depends only on the bar being German.
        QVERIFY2(bar->text().contains(QStringLiteral("Jahr mit 360 Tagen")) ||
                     bar->text().contains(QStringLiteral("Jahr mit 365 Tagen")),
                 qPrintable(bar->text()));
    }

    // The printed schedule and the office files speak German too; the heading's date keeps
    // the regional settings (United States here), not the language.
    void theScheduleAndOfficeFilesAreGerman() {
        TestWindow w;
        QVERIFY(w.c.openPath(WindowTestEnv::example("car-loan-points-odd-first.tm1")));
        QVERIFY(w.c.calculate());
        // A fixed moment makes the heading's timestamp exact: it must appear as "12/14/2026
        // 06:05:00 PM", in US order with a 12-hour clock, even though the words are German.
        QDateTime now(QDate(2026, 12, 14), QTime(18, 5, 0));
        const TReportDocument pages = schedulePages(w.c.document(), {false, now});
        QVERIFY(!pages.pages.empty());
        QStringList texts;
        for (const TPageText& t : pages.pages.front().texts)
            texts << QString::fromStdString(t.text);
        const QString all = texts.join(QLatin1Char('|'));
        // A phrase may be a text piece of its own or part of a longer one, so it is looked for
        // both in the list and in the joined string.
        for (const char* german : {"TILGUNGSPLAN - Normale Tilgung, Jahr mit 360 Tagen",
                                   "Seite: 1", "12/14/2026 06:05:00 PM", "ZAHLUNGSSTROM", "Nr.",
                                   "Ereignis", "Darlehen", "Monatlich", "Zinsen", "Tilgung",
                                   "Saldo", "Disagio 1.500 %", "Sonstige Gebühren"})
            QVERIFY2(texts.contains(QString::fromUtf8(german)) ||
                         all.contains(QString::fromUtf8(german)),
                     qPrintable(QString::fromUtf8(german) + QStringLiteral(" missing: ") + all));
        // These English words must not appear anywhere on the first page; "Points " has its
        // trailing space so that it is not matched inside another word.
        for (const char* english : {"AMORTIZATION", "Page:", "Balance", "Points ", "Monthly"})
            QVERIFY2(!all.contains(QString::fromUtf8(english)), english);
        QVERIFY2(all.contains(QStringLiteral("Verzinsungsperiode.")),
                 "the caption keeps its dot leader");

        QStringList cells;
        // Unlike the page texts, office cells must match a whole cell exactly, because only the
        // list is searched.
        for (const TOfficeLine& l : officeReportOf(w.c.document()).lines)
            for (const TOfficeCell& c : l.cells)
                cells << QString::fromStdString(c.text);
        // The yearly subtotal label contains an en dash and a trailing " : ", so the catalogue
        // entry must match it character for character.
        for (const char* german : {"ZAHLUNGSSTROM", "Enddatum", "2025 – Summen : ",
                                   "Gesamtsummen : ", "Monatlich", "Datum"})
            QVERIFY2(cells.contains(QString::fromUtf8(german)), german);
    }

    void qtsOwnButtonsFollowTheLanguage() {
        QDialogButtonBox box(QDialogButtonBox::Cancel);
        // Qt builds this button's text itself, so the check passes only if the translators
        // installed at the start also cover Qt's own texts.
        QCOMPARE(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Abbrechen"));
    }
};

TAMSEL_QTEST_SUITE(TestTranslation)
#include "test_translation.moc"
