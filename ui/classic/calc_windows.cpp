/*
 * Creates the classic window or the wizard, keeps guarded pointers to both, and moves between
 * them. start picks the face from the settings store (the wizard when there is no store), shows
 * it, hooks the store's reporter so settings trouble is warned about over current(), then starts
 * the window on the path. Each switch first asks mayLeave, runs the closing steps of the window
 * left, records the new default, creates and starts the other window with no path, clears the old
 * pointer and releases the old window. The destructor unhooks the reporter before deleting
 * whichever windows still exist.
 */
#include "classic/calc_windows.h"

#include "app_info_xml.h"
#include "classic/calc_controller.h"
#include "shell/prompts.h"
#include "classic/tamsel_calc.h"
#include "wizard/wizard_calc.h"

#include <QAction>

TCalcWindows::TCalcWindows(TAppInfoXML* store, TPrompts* prompts, TDialogFactory* dialogs,
                           QObject* parent)
    : QObject(parent), m_store(store), m_prompts(prompts), m_dialogs(dialogs) {}

TCalcWindows::~TCalcWindows() {
    // The reporter lambda captures this, so it is cleared before the store could call into a
    // destroyed object.
    if (m_store != nullptr)
        m_store->setReporter(nullptr);
    // Both members are QPointers: a window already deleted (closed under WA_DeleteOnClose, or
    // released) reads null here and the delete does nothing.
    delete m_classic.data();
    delete m_wizard.data();
}

void TCalcWindows::reportSettingsTrouble(const std::string& message) {
    TPrompts* prompts = m_prompts;
    // Without prompts handed in, one TMessageBoxPrompts is made on the first trouble and reused,
    // reparented each time to the window current then.
    if (prompts == nullptr) {
        if (!m_ownPrompts)
            m_ownPrompts = std::make_unique<TMessageBoxPrompts>();
        m_ownPrompts->setParent(current());
        prompts = m_ownPrompts.get();
    }
    prompts->warning(QString::fromStdString(message));
}

QWidget* TCalcWindows::current() const {
    // The wizard wins when it exists and the classic window is absent or hidden, so a hidden
    // classic window awaiting deletion is never named.
    if (m_wizard != nullptr && (m_classic == nullptr || !m_classic->isVisible()))
        return m_wizard;
    return m_classic;
}

void TCalcWindows::start(const QString& path) {
    // A null store always starts the wizard.
    const bool wizard = m_store == nullptr || m_store->showTamselWizardText();
    QWidget* shown = wizard ? static_cast<QWidget*>(createWizard()) : createClassic();
    shown->show();
    // What the start found wrong with the settings file is said over the window, once.
    if (m_store != nullptr)
        m_store->setReporter([this](const std::string& m) { reportSettingsTrouble(m); });
    if (wizard)
        m_wizard->startUp(path);
    else
        m_classic->startUp(path);
}

TcalcTamsel* TCalcWindows::createClassic() {
    m_classic = new TcalcTamsel(m_store, m_prompts, m_dialogs);
    // Closing the window deletes it, and the QPointer then reads null.
    m_classic->setAttribute(Qt::WA_DeleteOnClose);
    connect(&m_classic->controller(), &TcalcController::faceSwitchRequested, this,
            &TCalcWindows::showWizard);
    return m_classic;
}

TcalcWizard* TCalcWindows::createWizard() {
    m_wizard = new TcalcWizard(m_store, m_prompts, m_dialogs);
    m_wizard->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_wizard, &TcalcWizard::classicViewRequested, this, &TCalcWindows::showClassic);
    return m_wizard;
}

void TCalcWindows::recordDefaultView(bool wizard) {
    if (m_store == nullptr)
        return;
    try {
        m_store->setShowTamselWizardText(wizard);
    } catch (const std::exception& e) {
        // The switch still happens; only the next start may open the other window.
        if (m_prompts != nullptr)
            m_prompts->error(QString::fromStdString(e.what()));
    }
}

// The window left goes once the event that asked for the switch is over.
void TCalcWindows::release(QWidget* window) {
    if (window == nullptr)
        return;
    window->hide();
    window->deleteLater();
}

namespace {

// Switching leaves the window's document behind; without the automatic save of the last
// document a changed cash flow is offered for saving first. False: stay.
bool mayLeave(TcalcController& c) {
    // With automatic saving of the last document on, no question is asked and the switch proceeds.
    if (c.action(CalcCommand::AutoSaveLast)->isChecked())
        return true;
    // Otherwise leaving needs askToSaveOnClose to be true and either a file name already or a true
    // answer from the save question.
    return c.askToSaveOnClose() &&
           (c.hasFileName() || c.askToSaveChanges(PromptKindForSave::Question));
}

} // namespace

void TCalcWindows::showWizard() {
    TcalcTamsel* from = m_classic;
    // A refusal leaves the classic window as it is and creates nothing.
    if (from != nullptr && !mayLeave(from->controller()))
        return;
    if (from != nullptr)
        from->runClosingSteps();
    recordDefaultView(true);
    TcalcWizard* to = createWizard();
    to->show();
    to->startUp(QString());
    // Cleared after the new window is up and before release, so current() then returns the wizard.
    m_classic = nullptr;
    release(from);
}

void TCalcWindows::showClassic() {
    TcalcWizard* from = m_wizard;
    if (from != nullptr && !mayLeave(from->controller()))
        return;
    if (from != nullptr)
        from->runClosingSteps();
    recordDefaultView(false);
    TcalcTamsel* to = createClassic();
    to->show();
    to->startUp(QString());
    m_wizard = nullptr;
    release(from);
}
