// The tip of the day: one short hint at a time, with a check box that decides whether
// the tips open when the calculator starts ("Tips" in the settings store).
#pragma once

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QLabel;
class TAppInfoXML;

class TfrmTips : public QDialog {
    Q_OBJECT
public:
    static const QStringList& tips();
    // Whether the tips open at start (default on).
    static bool showAtStart(TAppInfoXML* store);

    TfrmTips(TAppInfoXML* store, QWidget* parent = nullptr);
    int currentTip() const { return m_index; }
    void showTip(int index);
    QCheckBox* showAtStartBox() const { return m_showAtStart; }

    // Writes the check box back to "Tips" (when the dialog closes).
    void storeShowAtStart();

private:
    TAppInfoXML* m_store;
    QLabel* m_text = nullptr;
    QCheckBox* m_showAtStart = nullptr;
    int m_index = 0;
};
