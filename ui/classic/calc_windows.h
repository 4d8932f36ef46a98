// The two faces of the calculator and the switch between them. One window is shown at
// a time: the wizard when "ShowTamselWizardText" says so (a new settings file does),
// else the classic window. "Wizard..." in the classic window and "Classic View..." in
// the wizard run the closing steps of the window left (so "Last.tm1" carries the cash
// flow across when "Automatically Save Last" and "Automatically Load Last" are on),
// record the new default view and show the other window, created afresh; the window
// left is then released. Closing the window shown ends the program.
//
// While it exists, trouble with the settings file (a damaged file set aside, a save that
// fails) is shown in a message box over the window shown.
#pragma once

#include "classic/tamsel_calc.h"
#include "wizard/wizard_calc.h"

#include <QObject>

#include <memory>
#include <string>
#include <QPointer>
#include <QString>

class QWidget;
class TAppInfoXML;
class TDialogFactory;
class TMessageBoxPrompts;
class TPrompts;

class TCalcWindows : public QObject {
    Q_OBJECT
public:
    // `store` may be null. Prompts and dialogs are handed to every window (null: each
    // window shows message boxes and runs dialogs modally itself).
    explicit TCalcWindows(TAppInfoXML* store, TPrompts* prompts = nullptr,
                          TDialogFactory* dialogs = nullptr, QObject* parent = nullptr);
    ~TCalcWindows() override;

    // Creates and shows the window the settings name; `path` (may be empty) is opened
    // in it.
    void start(const QString& path);
    // The switches, as the two menu commands do them.
    void showWizard();
    void showClassic();

    TcalcTamsel* classic() const { return m_classic; }
    TcalcWizard* wizard() const { return m_wizard; }
    // The window shown (or, without a screen, the one that would be).
    QWidget* current() const;

private:
    TcalcTamsel* createClassic();
    TcalcWizard* createWizard();
    void recordDefaultView(bool wizard);
    void release(QWidget* window);
    void reportSettingsTrouble(const std::string& message);

    TAppInfoXML* m_store;
    TPrompts* m_prompts;
    std::unique_ptr<TMessageBoxPrompts> m_ownPrompts; // when none were handed in
    TDialogFactory* m_dialogs;
    QPointer<TcalcTamsel> m_classic;
    QPointer<TcalcWizard> m_wizard;
};
