// The help: HTML pages in the help/ folder, shown by one program-wide viewer window with
// a contents list, a keyword search and back/forward. Topics are numbers; each maps to
// a page (and an anchor). F1 anywhere opens the topic of the focused widget: the nearest
// widget up its parents that carries the property "helpTopic" (an int), so a dialog
// asks for its page with `setProperty("helpTopic", 1580)`.
#pragma once

#include <QString>
#include <QUrl>
#include <QWidget>

#include <span>

class QLineEdit;
class QListWidget;
class QTextBrowser;
class QTabWidget;

struct THelpTopic {
    int number;
    const char* page; // file in help/, with an optional "#anchor"
    const char* title;
};

namespace HelpTopic {
inline constexpr int Contents = 5340;
inline constexpr int HelpOnHelp = 98;
inline constexpr int Overview = 5341;
inline constexpr int FirstCashFlow = 5342;
inline constexpr int Unknowns = 5343;
inline constexpr int Events = 5344;
inline constexpr int Compounding = 5345;
inline constexpr int Methods = 5346;
inline constexpr int Files = 5347;
inline constexpr int ClassicWindow = 5348;
inline constexpr int Schedule = 5349;
inline constexpr int Charts = 5350;
inline constexpr int Skins = 5351;
inline constexpr int Support = 5352;
inline constexpr int AprDetail = 343;
inline constexpr int Rounding = 1580;
inline constexpr int PointsFees = 1530;
inline constexpr int SpecialSeries = 1540;
inline constexpr int InputSetup = 1500;
inline constexpr int ComputeSetup = 1470;
inline constexpr int ReportSetup = 1570;
inline constexpr int EventNames = 1480;
inline constexpr int ResetOptions = 5870;
} // namespace HelpTopic

inline constexpr const char* kHelpTopicProperty = "helpTopic";

// Every topic, the contents in reading order.
std::span<const THelpTopic> helpTopics();
// The topic's page, "" for an unknown number.
QString helpPageOf(int topic);
// The topic of a widget for F1: its own or its nearest parent's, else Contents.
int helpTopicOf(const QWidget* widget);

class THelpViewer : public QWidget {
    Q_OBJECT
public:
    // The program's viewer, made on first use.
    static THelpViewer& instance();
    explicit THelpViewer(QWidget* parent = nullptr);

    // Shows the window on the topic's page (the contents for an unknown number).
    void showTopic(int topic);
    // Shows the window with the keyword search in front.
    void showSearch(const QString& words = {});
    // The pages whose title or text holds every word, in contents order.
    QStringList search(const QString& words) const;
    QUrl currentPage() const;
    QString folder() const { return m_folder; }

private:
    void open(const QString& page);
    void runSearch();

    QString m_folder;
    QTabWidget* m_side = nullptr;
    QListWidget* m_contents = nullptr;
    QLineEdit* m_searchBox = nullptr;
    QListWidget* m_results = nullptr;
    QTextBrowser* m_browser = nullptr;
};

// Catches F1 for the whole program and opens the focused widget's topic.
class THelpKey : public QObject {
public:
    using QObject::QObject;
    static void install();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
