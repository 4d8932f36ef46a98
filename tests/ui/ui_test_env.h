// Start-up of every Qt suite: an explicit locale and a fresh, empty data folder, so no
// test reads the settings of the machine or of another test.
#pragma once

#include <QTemporaryDir>
#include <QtGlobal>

class UiTestEnv {
public:
    explicit UiTestEnv(const char* locale = "en_US.UTF-8") {
        qputenv("TAMSEL_LOCALE", locale);
        qputenv("TAMSEL_DATA_DIR", m_dir.path().toUtf8());
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QString dataDir() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};
