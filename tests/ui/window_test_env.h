// A fresh data folder, an explicit locale, scripted prompts and dialogs for each window
// under test.
#pragma once

#include "app_info_xml.h"
#include "buf_tamsel.h"
#include "classic/calc_controller.h"
#include "shell/dialog_factory.h"
#include "shell/prompts.h"
#include "regional_settings.h"
#include "classic/tamsel_calc.h"

#include <QString>
#include <QTemporaryDir>
#include <QSignalSpy>
#include <QTest>

#include <cstdlib>
#include <memory>

class WindowTestEnv {
public:
    WindowTestEnv() {
        qputenv("TAMSEL_DATA_DIR", dir.path().toLocal8Bit());
        qputenv("TAMSEL_LOCALE", "en_US.UTF-8");
        // Compare asks the program's other instances here, not in the user's own folder.
        qputenv("TAMSEL_RUNTIME_DIR", (dir.path() + QStringLiteral("/run")).toLocal8Bit());
        store = std::make_unique<TAppInfoXML>(dir.path().toStdString() + "/",
                                              RegionalSettings::unitedStates());
    }

    static QString example(const char* name) {
        return QStringLiteral(TAMSEL_EXAMPLES_DIR "/") + QLatin1String(name);
    }
    // The texts shown so far, joined, for failure messages.
    QString shownTexts() const {
        QStringList texts;
        for (const auto& s : prompts.shown())
            texts << s.text;
        return texts.join(QStringLiteral(" | "));
    }

    QTemporaryDir dir;
    std::unique_ptr<TAppInfoXML> store;
    TScriptedPrompts prompts;
    TScriptedDialogFactory dialogs;
};

// A classic window over its own environment, with its controller and document at hand.
struct TestWindow {
    WindowTestEnv env;
    TcalcTamsel window{env.store.get(), &env.prompts, &env.dialogs};
    TcalcController& c = window.controller();
    TbufTamsel& doc = c.document();
};
