// The Help menu of a calculator window: the help viewer's contents, search and help on
// help, the web and e-mail items, the tip of the day and the about box.
//
// The web and e-mail addresses are the user's (or the site administrator's) to set in
// the settings store, section "CommonProperties": "MakerHomePage", "ProductHomePage",
// "SupportGroupsPage" (web addresses) and "SupportEmail", "NewsEmail" (e-mail
// addresses). A web item without an address opens the matching local help page; an
// e-mail item without one says where to set it.
#pragma once

#include <QUrl>

#include <functional>

class QWidget;
class TcalcController;

namespace ShellLinkKey {
inline constexpr const char* MakerHomePage = "MakerHomePage";
inline constexpr const char* ProductHomePage = "ProductHomePage";
inline constexpr const char* SupportGroupsPage = "SupportGroupsPage";
inline constexpr const char* SupportEmail = "SupportEmail";
inline constexpr const char* NewsEmail = "NewsEmail";
} // namespace ShellLinkKey

// How web pages and the e-mail program are opened (QDesktopServices by default; tests
// record the address instead).
using UrlOpener = std::function<bool(const QUrl&)>;
void setUrlOpener(UrlOpener opener);

// The prepared message of an e-mail item.
QUrl supportMailUrl(const QString& address);
QUrl newsMailUrl(const QString& address);

void installHelpCommands(TcalcController& controller, QWidget* window);
