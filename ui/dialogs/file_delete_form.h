// The reset of the program options ("Reset Options..."): asks, deletes the stored
// options and the last document, and restarts the settings store from its defaults.
#pragma once

#include "dialogs/tamsel_dialog.h"

class TAppInfoXML;

class TfrmFileDeleteFormSettings : public TTamselDialog {
    Q_OBJECT
public:
    explicit TfrmFileDeleteFormSettings(TAppInfoXML& store, QWidget* parent = nullptr);
    // "&Yes": the reset; the dialog stays open when the settings file cannot be deleted.
    void accept() override;

private:
    TAppInfoXML& m_store;
};
