/*
 * Runs the program's help: a fixed table maps topic numbers to pages in the help folder, one
 * viewer window built on first use shows them, and an application-wide event filter turns F1 into
 * a topic lookup. The lookup walks up from the focused widget to the first one carrying the
 * help-topic property, so a property set on a dialog covers all its children. Search reads every
 * page from disk on each run.
 */
#include "shell/help_viewer.h"

#include "shell/resource_paths.h"

#include <QApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>

namespace {

namespace T = HelpTopic;

// The order here is the order of the contents list and of search results. Several topics share one
// file and differ only by anchor, like the settings.html entries; search strips the anchor and
// lists such a file once, under the first topic naming it.
constexpr std::array kTopics = {
    THelpTopic{T::Contents, "index.html", QT_TRANSLATE_NOOP("Tamsel", "Contents")},
    THelpTopic{T::Overview, "overview.html", QT_TRANSLATE_NOOP("Tamsel", "What Tamsel! does")},
    THelpTopic{T::FirstCashFlow, "first_cash_flow.html",
               QT_TRANSLATE_NOOP("Tamsel", "A first cash flow, step by step")},
    THelpTopic{T::Unknowns, "unknowns.html",
               QT_TRANSLATE_NOOP("Tamsel", "Unknowns: what the calculator solves")},
    THelpTopic{T::Events, "events.html", QT_TRANSLATE_NOOP("Tamsel", "Events and event names")},
    THelpTopic{T::Compounding, "compounding.html",
               QT_TRANSLATE_NOOP("Tamsel", "Compounding and periods")},
    THelpTopic{T::Methods, "methods.html",
               QT_TRANSLATE_NOOP("Tamsel", "The four amortization methods")},
    THelpTopic{T::Rounding, "rounding.html", QT_TRANSLATE_NOOP("Tamsel", "Rounding options")},
    THelpTopic{T::AprDetail, "apr.html",
               QT_TRANSLATE_NOOP("Tamsel", "The annual percentage rate (APR)")},
    THelpTopic{T::PointsFees, "special.html#points",
               QT_TRANSLATE_NOOP("Tamsel", "Points and fees")},
    THelpTopic{T::SpecialSeries, "special.html#series",
               QT_TRANSLATE_NOOP("Tamsel", "Special series")},
    THelpTopic{T::ClassicWindow, "classic_window.html",
               QT_TRANSLATE_NOOP("Tamsel", "The classic window: menus and keys")},
    THelpTopic{T::Schedule, "schedule.html",
               QT_TRANSLATE_NOOP("Tamsel", "The amortization schedule page")},
    THelpTopic{T::Charts, "charts.html", QT_TRANSLATE_NOOP("Tamsel", "The charts")},
    THelpTopic{T::Files, "files.html",
               QT_TRANSLATE_NOOP("Tamsel", "Files: saving and opening cash flows")},
    THelpTopic{T::InputSetup, "settings.html#input",
               QT_TRANSLATE_NOOP("Tamsel", "Settings: input setup")},
    THelpTopic{T::ComputeSetup, "settings.html#compute",
               QT_TRANSLATE_NOOP("Tamsel", "Settings: compute setup")},
    THelpTopic{T::ReportSetup, "settings.html#report",
               QT_TRANSLATE_NOOP("Tamsel", "Settings: report setup")},
    THelpTopic{T::EventNames, "settings.html#names",
               QT_TRANSLATE_NOOP("Tamsel", "Settings: event names")},
    THelpTopic{T::ResetOptions, "settings.html#reset",
               QT_TRANSLATE_NOOP("Tamsel", "Resetting the program options")},
    THelpTopic{T::Skins, "skins.html",
               QT_TRANSLATE_NOOP("Tamsel", "Skins: the look of the windows")},
    THelpTopic{T::Support, "support.html", QT_TRANSLATE_NOOP("Tamsel", "Getting help and support")},
    THelpTopic{T::HelpOnHelp, "help_on_help.html", QT_TRANSLATE_NOOP("Tamsel", "Help on help")},
};

// The page's text without its markup, for the search.
QString plainText(const QString& file) {
    QFile f(file);
    // A missing or unreadable page yields an empty text, so search can still match it by its
    // titles.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // Parsing through QTextDocument drops the tags, so words inside markup or attributes do not
    // match.
    QTextDocument doc;
    doc.setHtml(QString::fromUtf8(f.readAll()));
    return doc.toPlainText();
}

} // namespace

std::span<const THelpTopic> helpTopics() { return kTopics; }

// A linear scan that returns the page with its anchor: PointsFees (1530) gives
// "special.html#points". An unknown number gives an empty text, which showTopic replaces with the
// contents page.
QString helpPageOf(int topic) {
    for (const THelpTopic& t : kTopics)
        if (t.number == topic)
            return QString::fromLatin1(t.page);
    return {};
}

// The nearest widget with the property wins. A field inside the skin dialog has none, its dialog
// carries Skins (5351), so F1 there opens skins.html. A null widget skips the loop and gives
// Contents.
int helpTopicOf(const QWidget* widget) {
    for (const QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
        const QVariant v = w->property(kHelpTopicProperty);
        if (v.isValid())
            return v.toInt();
    }
    return T::Contents;
}

// The QPointer lets a later call build a new viewer if the old one was destroyed. Closing the
// window only hides it, since delete-on-close is off, and the viewer is deleted when the
// application quits.
THelpViewer& THelpViewer::instance() {
    static QPointer<THelpViewer> viewer;
    if (!viewer) {
        viewer = new THelpViewer;
        viewer->setAttribute(Qt::WA_DeleteOnClose, false);
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, viewer.data(), &QObject::deleteLater);
    }
    return *viewer;
}

THelpViewer::THelpViewer(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("THelpViewer"));
    setWindowTitle(tr("Tamsel! Help"));
    // F1 pressed inside the viewer itself leads to the help-on-help page.
    setProperty(kHelpTopicProperty, T::HelpOnHelp);
    // An empty folder marks help as not installed; open and search both check it.
    m_folder = resourceFolder(QStringLiteral("help"));

    auto* column = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    auto* back = new QToolButton(this);
    back->setText(tr("< &Back"));
    auto* forward = new QToolButton(this);
    forward->setText(tr("&Forward >"));
    auto* home = new QToolButton(this);
    home->setText(tr("&Contents"));
    bar->addWidget(back);
    bar->addWidget(forward);
    bar->addWidget(home);
    bar->addStretch(1);
    column->addLayout(bar);

    auto* split = new QSplitter(this);
    // Tab 0 is the contents and tab 1 the search; showTopic and showSearch switch by these
    // indexes.
    m_side = new QTabWidget(split);
    m_contents = new QListWidget(m_side);
    m_contents->setObjectName(QStringLiteral("helpContents"));
    for (const THelpTopic& t : kTopics) {
        auto* item = new QListWidgetItem(tr(t.title), m_contents);
        // Each item keeps its page, anchor included, under UserRole, where openItem reads it back.
        item->setData(Qt::UserRole, QString::fromLatin1(t.page));
    }
    m_side->addTab(m_contents, tr("Contents"));
    auto* searchPage = new QWidget(m_side);
    auto* searchColumn = new QVBoxLayout(searchPage);
    auto* searchLabel = new QLabel(tr("&Type the words to find:"), searchPage);
    m_searchBox = new QLineEdit(searchPage);
    m_searchBox->setObjectName(QStringLiteral("helpSearchBox"));
    searchLabel->setBuddy(m_searchBox);
    auto* find = new QPushButton(tr("&Search"), searchPage);
    m_results = new QListWidget(searchPage);
    m_results->setObjectName(QStringLiteral("helpSearchResults"));
    searchColumn->addWidget(searchLabel);
    searchColumn->addWidget(m_searchBox);
    searchColumn->addWidget(find);
    searchColumn->addWidget(m_results, 1);
    m_side->addTab(searchPage, tr("Search"));

    m_browser = new QTextBrowser(split);
    m_browser->setObjectName(QStringLiteral("helpBrowser"));
    // Web addresses in a page open in the desktop browser instead of the viewer.
    m_browser->setOpenExternalLinks(true);
    // Bare names such as "index.html" given to setSource are found in the help folder.
    m_browser->setSearchPaths({m_folder});
    split->addWidget(m_side);
    split->addWidget(m_browser);
    split->setStretchFactor(1, 3);
    column->addWidget(split, 1);
    resize(860, 600);

    connect(back, &QToolButton::clicked, m_browser, &QTextBrowser::backward);
    connect(forward, &QToolButton::clicked, m_browser, &QTextBrowser::forward);
    connect(home, &QToolButton::clicked, this, [this] { open(helpPageOf(T::Contents)); });
    connect(m_browser, &QTextBrowser::backwardAvailable, back, &QWidget::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, forward, &QWidget::setEnabled);
    auto openItem = [this](QListWidgetItem* item) { open(item->data(Qt::UserRole).toString()); };
    connect(m_contents, &QListWidget::itemActivated, this, openItem);
    // Both signals are connected so a single click and the keyboard's Enter each open the page.
    connect(m_contents, &QListWidget::itemClicked, this, openItem);
    connect(m_results, &QListWidget::itemActivated, this, openItem);
    connect(m_results, &QListWidget::itemClicked, this, openItem);
    connect(m_searchBox, &QLineEdit::returnPressed, this, &THelpViewer::runSearch);
    connect(find, &QPushButton::clicked, this, &THelpViewer::runSearch);
}

void THelpViewer::open(const QString& page) {
    // With no help folder a notice replaces the page instead of a failed load.
    if (m_folder.isEmpty()) {
        m_browser->setHtml(tr("<h2>The help pages are missing</h2><p>The folder "
                              "<b>help</b> was not found beside the program.</p>"));
        return;
    }
    m_browser->setSource(QUrl(page));
}

void THelpViewer::showTopic(int topic) {
    QString page = helpPageOf(topic);
    if (page.isEmpty())
        page = helpPageOf(T::Contents);
    // Switching to tab 0 brings the contents forward even when the search tab was showing.
    m_side->setCurrentIndex(0);
    open(page);
    show();
    raise();
    activateWindow();
}

void THelpViewer::showSearch(const QString& words) {
    // The contents page loads only when nothing is shown yet, so an earlier page stays in view.
    if (m_browser->source().isEmpty())
        open(helpPageOf(T::Contents));
    m_side->setCurrentIndex(1);
    m_searchBox->setText(words);
    // Empty words just bring the search tab forward without listing anything.
    if (!words.isEmpty())
        runSearch();
    show();
    raise();
    activateWindow();
    m_searchBox->setFocus();
}

QStringList THelpViewer::search(const QString& words) const {
    // Words split on any whitespace with empty pieces dropped, so "  apr   rate " gives two words;
    // each must occur somewhere as a case-insensitive substring.
    const QStringList wanted =
        words.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    QStringList found;
    if (wanted.isEmpty() || m_folder.isEmpty())
        return found;
    for (const THelpTopic& t : kTopics) {
        const QString page = QString::fromLatin1(t.page).section(QLatin1Char('#'), 0, 0);
        // A file already matched under an earlier topic of the same file is not tested again.
        if (found.contains(page))
            continue;
        // The title in both languages, so a German word finds the page too.
        const QString text = QString::fromLatin1(t.title) + QLatin1Char(' ') + tr(t.title) +
                             QLatin1Char(' ') + plainText(m_folder + QLatin1Char('/') + page);
        bool all = true;
        for (const QString& w : wanted)
            all = all && text.contains(w, Qt::CaseInsensitive);
        if (all)
            found << page;
    }
    return found;
}

void THelpViewer::runSearch() {
    m_results->clear();
    const QStringList pages = search(m_searchBox->text());
    // For each found file the first topic naming it gives the title; the item stores the file
    // without its anchor, so it opens at the page's top.
    for (const QString& page : pages)
        for (const THelpTopic& t : kTopics)
            if (QString::fromLatin1(t.page).section(QLatin1Char('#'), 0, 0) == page) {
                auto* item = new QListWidgetItem(tr(t.title), m_results);
                item->setData(Qt::UserRole, page);
                break;
            }
    // A placeholder line stands for an empty result; it carries no page.
    if (pages.isEmpty())
        new QListWidgetItem(tr("(no page holds all of these words)"), m_results);
}

QUrl THelpViewer::currentPage() const { return m_browser->source(); }

// A single filter, owned by the application, is made on the first call; later calls do nothing.
void THelpKey::install() {
    static THelpKey* key = nullptr;
    if (key == nullptr) {
        key = new THelpKey(qApp);
        qApp->installEventFilter(key);
    }
}

bool THelpKey::eventFilter(QObject* watched, QEvent* event) {
    // Only a bare F1 counts; Shift+F1 and other combinations pass on untouched.
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1 &&
        static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier) {
        QWidget* focus = QApplication::focusWidget();
        // A hidden focus widget, or none, hands over to the active window; failing that the
        // watched object is used if it is a widget, and a null there gives Contents.
        if (focus == nullptr || !focus->isVisible())
            focus = QApplication::activeWindow();
        if (focus == nullptr)
            focus = qobject_cast<QWidget*>(watched);
        THelpViewer::instance().showTopic(helpTopicOf(focus));
        // Returning true consumes the key so the focused widget does not also see F1.
        return true;
    }
    return QObject::eventFilter(watched, event);
}
