/*
 * Binds the controller's help, web, mail, tips and about commands to their actions. Web and mail
 * targets are read from the settings store's common section. A web setting that is missing,
 * unparsable or not http/https falls back to a local help topic, and a mail setting without "@"
 * shows where to configure it. Every external opening goes through one replaceable opener, which
 * setUrlOpener can swap. The tips and about dialogs are kept by the controller's dialog factory
 * and run through it.
 */
#include "shell/help_commands.h"

#include "shell/about_dlg.h"
#include "app_info_xml.h"
#include "classic/calc_controller.h"
#include "shell/dialog_factory.h"
#include "shell/help_viewer.h"
#include "shell/prompts.h"
#include "shell/tips_dlg.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QSysInfo>
#include <QUrlQuery>
#include <QWidget>

namespace {

using C = CalcCommand;
constexpr const char* kSection = "CommonProperties";

UrlOpener& opener() {
    // By default URLs go to the desktop's browser or mail program; setUrlOpener replaces this
    // function for every later call.
    static UrlOpener open = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    return open;
}

QString setting(TcalcController& c, const char* key) {
    // With no store, or when the read throws, the setting counts as empty, which sends callers
    // down their fallback paths.
    if (c.store() == nullptr)
        return {};
    try {
        return QString::fromStdString(c.store()->readString(kSection, key, false, "")).trimmed();
    } catch (const std::exception&) {
        return {};
    }
}

QUrl mailUrl(const QString& address, const QString& subject, const QString& body) {
    QUrl url(QStringLiteral("mailto:") + address);
    // The subject and body become query items of the mailto URL, encoded by QUrlQuery.
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("subject"), subject);
    query.addQueryItem(QStringLiteral("body"), body);
    url.setQuery(query);
    return url;
}

void openWeb(TcalcController& c, const char* key, int localTopic) {
    const QString address = setting(c, key);
    // fromUserInput turns a bare host name into an http URL; the scheme check still rejects any
    // other scheme, such as file or ftp.
    const QUrl url = QUrl::fromUserInput(address);
    if (address.isEmpty() || !url.isValid() ||
        (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http"))) {
        THelpViewer::instance().showTopic(localTopic);
        return;
    }
    // A false result from the opener is the only failure reported, and the message shows the URL
    // that was tried.
    if (!opener()(url))
        c.prompts().error(
            QCoreApplication::translate("Tamsel", "The web browser could not be started for %1.")
                .arg(url.toString()));
}

void openMail(TcalcController& c, const char* key, QUrl (*message)(const QString&)) {
    const QString address = setting(c, key);
    if (address.isEmpty() || !address.contains(QLatin1Char('@'))) {
        // The message names the missing key and the store's file, or a default file name when
        // there is no store.
        const QString file = c.store() != nullptr
                                 ? QString::fromStdString(c.store()->fileName().string())
                                 : QStringLiteral("Tamsel.xml");
        c.prompts().information(QCoreApplication::translate(
                                    "Tamsel",
                                    "No e-mail address is configured for this item.\n\nSet \"%1\" "
                                    "in the section \"CommonProperties\" of\n%2")
                                    .arg(QLatin1String(key), file));
        return;
    }
    if (!opener()(message(address)))
        c.prompts().error(
            QCoreApplication::translate("Tamsel", "The e-mail program could not be started."));
}

int pageTopic(const TcalcController& c) {
    // Any page other than the schedule and the charts falls back to the main window's topic.
    switch (c.page()) {
    case TcalcController::SchedulePage:
        return HelpTopic::Schedule;
    case TcalcController::ChartsPage:
        return HelpTopic::Charts;
    default:
        return HelpTopic::ClassicWindow;
    }
}

} // namespace

void setUrlOpener(UrlOpener open) { opener() = std::move(open); }

QUrl supportMailUrl(const QString& address) {
    return mailUrl(address, QStringLiteral("Tamsel! 2.0g: a question"),
                   QStringLiteral("Please describe what you did, what you expected and what "
                                  "happened.\n\n--\nTamsel! 2.0g on %1")
                       .arg(QSysInfo::prettyProductName()));
}

QUrl newsMailUrl(const QString& address) {
    return mailUrl(address, QStringLiteral("Tamsel!: what's new"),
                   QStringLiteral("Please tell me about new versions of Tamsel!.\n\nI use "
                                  "version 2.0g."));
}

void installHelpCommands(TcalcController& c, QWidget* window) {
    c.setHandler(C::HelpContents, [] { THelpViewer::instance().showTopic(HelpTopic::Contents); });
    c.setHandler(C::HelpTopicSearch, [] { THelpViewer::instance().showSearch(); });
    c.setHandler(C::HelpOnHelp, [] { THelpViewer::instance().showTopic(HelpTopic::HelpOnHelp); });
    // The page is read when the button is used, so the topic follows the page shown at that
    // moment.
    c.setHandler(C::HelpButton, [&c] { THelpViewer::instance().showTopic(pageTopic(c)); });
    c.setHandler(C::WebMaker, [&c] { openWeb(c, ShellLinkKey::MakerHomePage, HelpTopic::Support); });
    c.setHandler(C::WebProduct,
                 [&c] { openWeb(c, ShellLinkKey::ProductHomePage, HelpTopic::Overview); });
    c.setHandler(C::WebSupportGroups,
                 [&c] { openWeb(c, ShellLinkKey::SupportGroupsPage, HelpTopic::Support); });
    c.setHandler(C::MailSupport, [&c] { openMail(c, ShellLinkKey::SupportEmail, supportMailUrl); });
    c.setHandler(C::MailWhatsNew, [&c] { openMail(c, ShellLinkKey::NewsEmail, newsMailUrl); });
    c.setHandler(C::Tips, [&c, window] {
        // Built only once under the "tips" key with the controller's store, then reused at each
        // later opening.
        auto& dlg = c.dialogs().dialog<TfrmTips>(
            QStringLiteral("tips"), [&c, window] { return new TfrmTips(c.store(), window); });
        // Each opening advances past the tip shown last time; the show-at-start choice is saved
        // after the dialog closes, whatever its result.
        dlg.showTip(dlg.currentTip() + 1);
        c.dialogs().exec(dlg);
        dlg.storeShowAtStart();
    });
    c.setHandler(C::About, [&c, window] {
        auto& dlg = c.dialogs().dialog<TfrmAbout>(QStringLiteral("about"),
                                                  [window] { return new TfrmAbout(window); });
        c.dialogs().exec(dlg);
    });
}
