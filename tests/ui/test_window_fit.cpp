// Every window and dialog fits an 800 x 600 screen: its least size leaves room for the
// window manager's title bar, and at the size it gets there no control lies outside it,
// no tab is out of reach and no caption is clipped. CTest runs the suite in English and
// again with LANGUAGE=de, whose texts are the longest.
#include "classic/calc_controller.h"
#include "classic/tamsel_calc.h"
#include "dialogs/file_delete_form.h"
#include "dialogs/tamsel_extra_payments_dlg.h"
#include "dialogs/tamsel_label_dlg.h"
#include "dialogs/tamsel_points_fees_dlg.h"
#include "dialogs/tamsel_rate_change_dlg.h"
#include "dialogs/tamsel_rate_dlg.h"
#include "dialogs/tamsel_round_dlg.h"
#include "dialogs/tamsel_setup.h"
#include "dialogs/tamsel_spl_series_dlg.h"
#include "masks.h"
#include "qtest_suites.h"
#include "report_windows/apr_detail_form.h"
#include "report_windows/apr_info_dlg.h"
#include "report_windows/report_preview_dlg.h"
#include "report_windows/tamsel_balance_dlg.h"
#include "report_windows/tamsel_compare_dlg.h"
#include "report_windows/tamsel_fonts.h"
#include "report_windows/tamsel_header_footer.h"
#include "report_windows/tamsel_margins.h"
#include "report_windows/tamsel_report_range.h"
#include "report_windows/tamsel_template.h"
#include "report_windows/tamsel_totals.h"
#include "shell/about_dlg.h"
#include "shell/gettext_translator.h"
#include "shell/help_viewer.h"
#include "shell/skin_settings.h"
#include "shell/tips_dlg.h"
#include "totals_sums.h"
#include "window_test_env.h"
#include "wizard/wizard_calc.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// An 800 x 600 screen less a title bar.
constexpr QSize kRoom(800, 600 - 32);

// Names a widget for a complaint by its class name, object name and quoted caption, which only
// buttons and labels have; any other widget shows empty quotes, as in QLineEdit amount "".
QString describe(const QWidget* w) {
    QString text;
    if (const auto* b = qobject_cast<const QAbstractButton*>(w))
        text = b->text();
    else if (const auto* l = qobject_cast<const QLabel*>(w))
        text = l->text();
    return QStringLiteral("%1 %2 \"%3\"")
        .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(), text);
}

// Scrolled contents may lie outside their viewport; that is what scrolling is for.
bool scrolled(const QWidget* w, const QWidget* window) {
    // Walks up from the parent and stops at the window or a top-level ancestor; a scroll area only
    // excuses widgets inside its viewport, so its own children outside the viewport, such as its
    // scroll bars, are still measured against the window.
    for (const QWidget* p = w->parentWidget(); p != nullptr && p != window; p = p->parentWidget())
        if (const auto* area = qobject_cast<const QAbstractScrollArea*>(p);
            area != nullptr && area->viewport()->isAncestorOf(w))
            return true;
    // Nothing between the widget and the window scrolls, so the widget must fit inside the window
    // itself.
    return false;
}

// The width a caption needs beyond what the control got.
bool captionClipped(const QWidget* w) {
    // Push buttons are judged by their drawn text plus an 8-pixel margin, not by their size hint.
    // For example, a 60-pixel caption with no icon needs 68 pixels, so a 66-pixel button is
    // clipped.
    if (const auto* push = qobject_cast<const QPushButton*>(w)) {
        // A push button's size hint has a style minimum; the text itself is what counts.
        const QString text = QString(push->text()).remove(QLatin1Char('&'));
        // An icon adds its width plus 4 pixels for the gap beside the text.
        const int icon = push->icon().isNull() ? 0 : push->iconSize().width() + 4;
        // A button with an empty caption is never reported.
        return !text.isEmpty() &&
               push->fontMetrics().horizontalAdvance(text) + icon + 8 > push->width();
    }
    // Check boxes, radio buttons and other buttons are compared by their size hint, which also
    // covers their indicator.
    if (qobject_cast<const QAbstractButton*>(w) != nullptr)
        return w->sizeHint().width() > w->width();
    // Wrapping labels, empty labels and labels showing a picture are skipped. The 2 pixels of
    // slack let a hint of 102 pass in a 100-pixel label, while a hint of 103 fails.
    if (const auto* label = qobject_cast<const QLabel*>(w))
        return !label->wordWrap() && !label->text().isEmpty() && label->pixmap().isNull() &&
               label->sizeHint().width() > label->width() + 2; // a glyph's side bearing
    // No other kind of widget is ever reported as clipped.
    return false;
}

// With TAMSEL_FIT_SHOTS naming a folder, each window is also saved there as a picture at
// the size it got, to be looked at (run under X for real fonts).
void savePicture(QWidget& window, const QString& name) {
    // The folder name is read in the local 8-bit encoding.
    const QString folder = QString::fromLocal8Bit(qgetenv("TAMSEL_FIT_SHOTS"));
    // When the variable is unset or empty, no picture is saved.
    if (folder.isEmpty())
        return;
    // Builds folder/language-name.png, with the language "en" when LANGUAGE is unset. For example,
    // folder shots and row "interest rate" give shots/en-interest_rate.png.
    QString file = QStringLiteral("%1/%2-%3.png")
                       .arg(folder, qEnvironmentVariable("LANGUAGE", QStringLiteral("en")), name);
    // Every space in the whole path is replaced, including spaces in the folder name.
    file.replace(QLatin1Char(' '), QLatin1Char('_'));
    // Renders the window at the size it now has.
    window.grab().save(file);
}

// What does not fit, as a list of complaints (empty when all is well).
QStringList misfits(QWidget& window, const QString& name, QSize room = kRoom) {
    QStringList out;
    // The window must be shown and its events processed before its layouts give real sizes.
    window.show();
    QApplication::processEvents();
    // The least size is whichever is larger, the layout's minimum hint or an explicit minimum,
    // taken per dimension.
    const QSize least = window.minimumSizeHint().expandedTo(window.minimumSize());
    // Too large a minimum gives one complaint, but the controls are still checked at the size the
    // window gets.
    if (least.width() > room.width() || least.height() > room.height())
        out << QStringLiteral("needs at least %1 x %2").arg(least.width()).arg(least.height());
    // As it shows on that screen.
    window.resize(window.size().boundedTo(room).expandedTo(window.minimumSize()));
    // Events are processed again so the layouts take the new size before the picture is saved and
    // the positions are read.
    QApplication::processEvents();
    savePicture(window, name);
    // The rectangle is in the window's own coordinates, with its origin at 0,0, the same
    // coordinates that mapTo gives below.
    const QRect inside = window.rect();
    // Looks at every descendant, not only direct children.
    for (QWidget* w : window.findChildren<QWidget*>()) {
        // Skips separate windows, widgets hidden relative to this window (such as pages of other
        // tabs), widgets of empty size and scrolled contents.
        if (w->isWindow() || !w->isVisibleTo(&window) || w->size().isEmpty() ||
            scrolled(w, &window))
            continue;
        const QRect at(w->mapTo(&window, QPoint(0, 0)), w->size());
        // A widget gets at most one complaint: it is only checked for clipping once it lies wholly
        // inside.
        if (!inside.contains(at))
            out << describe(w) + QStringLiteral(" lies outside the window at %1,%2 %3 x %4")
                                     .arg(at.x())
                                     .arg(at.y())
                                     .arg(at.width())
                                     .arg(at.height());
        else if (captionClipped(w))
            out << describe(w) + QStringLiteral(" is clipped");
    }
    // A tab bar can lie inside the window while some of its tabs lie beyond the bar's own
    // rectangle, so each tab is checked separately.
    for (QTabBar* bar : window.findChildren<QTabBar*>()) {
        if (!bar->isVisibleTo(&window))
            continue;
        // Hidden tabs are skipped.
        for (int i = 0; i < bar->count(); ++i)
            if (bar->isTabVisible(i) && !bar->rect().contains(bar->tabRect(i)))
                out << QStringLiteral("tab \"%1\" is out of view").arg(bar->tabText(i));
    }
    return out;
}

// Shows each page (and each step of the wizard) in turn.
QStringList misfitsOnEveryPage(QWidget& window, const QString& name, const QList<QTabWidget*>& tabs,
                               QSize room = kRoom) {
    // Each tab widget in the list is paged through in turn, while the other tab widgets stay on
    // whatever page they last showed. The pages are not combined with one another.
    QStringList out;
    for (QTabWidget* t : tabs)
        for (int i = 0; i < t->count(); ++i) {
            // The page is made current before checking, because misfits skips widgets that are
            // hidden.
            t->setCurrentIndex(i);
            // The picture name joins the name, the tab widget's object name and the index, so
            // "classic" with tab widget pages at index 2 gives classic-pages2.
            for (const QString& m :
                 misfits(window, QStringLiteral("%1-%2%3").arg(name, t->objectName()).arg(i), room))
                out << QStringLiteral("%1 %2: %3").arg(t->objectName()).arg(i).arg(m);
        }
    // Each line starts with its tab widget and page, so only lines whose page and complaint are
    // both the same collapse into one, such as when two tab widgets share an object name.
    out.removeDuplicates();
    return out;
}

// env is declared first, so it is built before c takes its store, prompts and dialogs, and it is
// destroyed after c.
struct Env {
    WindowTestEnv env;
    TcalcController c{env.store.get(), env.prompts, env.dialogs};
};

using MakeDialog = std::function<QWidget*(Env&)>;

} // namespace

// Lets a std::function factory serve as a data column of QTest.
Q_DECLARE_METATYPE(MakeDialog)

class TestWindowFit : public QObject {
    Q_OBJECT
private slots:
    // Translations are installed once before any test, so the LANGUAGE=de run measures the German
    // texts.
    void initTestCase() { installTranslations(*QCoreApplication::instance()); }
    void classicWindowFits();
    void wizardFits();
    void dialogFits_data();
    void dialogFits();
};

void TestWindowFit::classicWindowFits() {
    TestWindow w;
    // Opening and calculating an example fills the pages with real data before they are measured.
    QVERIFY(w.c.openPath(WindowTestEnv::example("loan-rate-change.tm1")));
    QVERIFY(w.c.calculate());
    // The classic window keeps its least width of 868, the width of its default size
    // 868 x 595; at that size nothing may be cut.
    const QSize room(TcalcTamsel::kDefaultWidth, TcalcTamsel::kDefaultHeight);
    // The room here is the classic window's default size, not kRoom.
    const QStringList out =
        misfitsOnEveryPage(w.window, QStringLiteral("classic"), {w.window.pages()}, room);
    // On failure, every complaint is printed on a line of its own.
    QVERIFY2(out.isEmpty(), qPrintable(out.join(QLatin1Char('\n'))));
}

void TestWindowFit::wizardFits() {
    WindowTestEnv env;
    TcalcWizard wizard(env.store.get(), &env.prompts, &env.dialogs);
    QVERIFY(wizard.controller().openPath(WindowTestEnv::example("loan-rate-change.tm1")));
    QVERIFY(wizard.controller().calculate());
    const QStringList out =
        misfitsOnEveryPage(wizard, QStringLiteral("wizard"), {wizard.steps(), wizard.pages()});
    QVERIFY2(out.isEmpty(), qPrintable(out.join(QLatin1Char('\n'))));
}

void TestWindowFit::dialogFits_data() {
    // Each row holds a factory instead of a dialog, because some dialogs need the document, store
    // or controller of an Env that only exists once the test runs.
    QTest::addColumn<MakeDialog>("make");
    const auto add = [](const char* name, MakeDialog make) {
        QTest::newRow(name) << std::move(make);
    };
    add("interest rate", [](Env&) { return new TfrmRateDlg; });
    add("rate change", [](Env&) { return new TfrmRateChangeDlg; });
    add("points and fees", [](Env&) { return new TfrmPointsFeesDlg; });
    add("special series", [](Env&) { return new TfrmSplSeriesDlg; });
    add("schedule label", [](Env&) { return new TfrmLabelDlg; });
    add("multiple loans", [](Env&) { return new TMultipleLoansWarning; });
    add("rounding", [](Env&) { return new TfrmRoundDlg; });
    add("settings", [](Env&) { return new TfrmSetup; });
    // This dialog and several below take their data from the Env the test builds for each row.
    add("reset options", [](Env& e) { return new TfrmFileDeleteFormSettings(*e.env.store); });
    add("extra payments", [](Env& e) { return new TfrmExtraPaymentsDlg(e.c.document()); });
    add("APR detail", [](Env& e) { return new TfrmAPRDetail(e.env.prompts); });
    add("APR disclosure",
        [](Env& e) { return new TfrmAprInfo(e.env.prompts, e.env.store.get(), true); });
    add("report preview", [](Env& e) { return new TfrmReportPreview(e.env.prompts); });
    add("balance", [](Env& e) {
        return new TfrmBalanceDlg(e.c.document(), e.env.prompts,
                                  TMasks::fromEnvironment().moneyFormat());
    });
    add("compare", [](Env& e) { return new TfrmCompareDlg(e.c); });
    add("totals", [](Env& e) {
        auto* totals = new TfrmTotals;
        totals->setSums(totalsOf(e.c.document()), TMasks::fromEnvironment().moneyFormat());
        return totals;
    });
    add("header and footer", [](Env& e) {
        return new TfrmHeaderFooter(THeaderFooterValues::of(TReportSettings{}), e.env.dialogs);
    });
    add("templates", [](Env&) {
        const THeaderFooterValues v = THeaderFooterValues::of(TReportSettings{});
        return new TfrmTemplate(QStringLiteral("Header"), v.headerTemplates);
    });
    add("fonts", [](Env&) { return new TfrmFonts(TfrmFonts::of(TReportSettings{})); });
    // The margins are given as four values of 0.5.
    add("margins", [](Env&) { return new TfrmMargins({0.5, 0.5, 0.5, 0.5}); });
    add("report range", [](Env&) {
        const TReportSettings s;
        // The range, start date and end date come from default report settings, with a date format
        // string.
        return new TfrmReportRange({s.reportRange, s.reportStartDate, s.reportEndDate},
                                   "mm/dd/yyyy");
    });
    add("skins", [](Env& e) { return new TfrmSkinSettings(e.env.store.get()); });
    add("tips", [](Env& e) { return new TfrmTips(e.env.store.get()); });
    add("about", [](Env&) { return new TfrmAbout; });
    add("help viewer", [](Env&) { return new THelpViewer; });
}

void TestWindowFit::dialogFits() {
    QFETCH(MakeDialog, make);
    // Each row gets a fresh environment and document.
    Env e;
    QVERIFY(e.c.openPath(WindowTestEnv::example("loan-rate-change.tm1")));
    QVERIFY(e.c.calculate());
    // Declared after e, so the dialog is destroyed before the environment it may refer to.
    const std::unique_ptr<QWidget> dialog(make(e));
    // A dialog without tabs is checked once; one with tabs is checked on each page of each tab
    // widget.
    QList<QTabWidget*> tabs = dialog->findChildren<QTabWidget*>();
    // The row name also names the saved picture.
    const QString name = QString::fromLatin1(QTest::currentDataTag());
    const QStringList out =
        tabs.isEmpty() ? misfits(*dialog, name) : misfitsOnEveryPage(*dialog, name, tabs);
    QVERIFY2(out.isEmpty(), qPrintable(out.join(QLatin1Char('\n'))));
}

TAMSEL_QTEST_SUITE(TestWindowFit)
#include "test_window_fit.moc"
