// Skins: a ".skn" file is a Qt style sheet for the whole program. One engine applies it;
// the "Select Skin" dialog picks a file from the skin folder with a ".jpg" preview of
// the same name beside it. The settings store keeps "SkinPath", "SkinName" and
// "HasSkinned" (section "CommonProperties").
//
// A skin may name the grid's background colour in a comment line of its own:
//   /* grid-background: #e8eef7 */
#pragma once

#include <QColor>
#include <QDialog>
#include <QString>
#include <QStringList>

class QComboBox;
class QLabel;
class TAppInfoXML;

class TSkinEngine {
public:
    static TSkinEngine& instance();

    // Reads and applies a skin file; false (and skins off) when it cannot be read.
    bool activate(const QString& file);
    void deactivate();
    bool active() const { return m_active; }
    QString file() const { return m_file; }
    // The grid's colour: the skin's while one is active, else the button face colour.
    QColor gridColor() const;

    // Applies the stored skin when skins are on and its file exists; a missing file
    // switches skins off. Returns whether a skin is active.
    bool applyStored(TAppInfoXML* store);
    // UnSkin: skins off, the folder back to ".\skins\", no file.
    void unskin(TAppInfoXML* store);
    // Remembers a chosen skin in the store (folder, file name, skins on).
    static void store(TAppInfoXML* store, const QString& file);
    // The stored skin file's full path ("" when none is named).
    static QString storedFile(TAppInfoXML* store);

private:
    bool m_active = false;
    QString m_file;
    QColor m_gridColor;
};

class TfrmSkinSettings : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* kDefaultFolder = ".\\skins\\";

    TfrmSkinSettings(TAppInfoXML* store, QWidget* parent = nullptr);

    // Fills the list from a folder (sorted by name) and selects `current` when listed.
    void loadFolder(const QString& folder, const QString& current = {});
    QString folder() const { return m_folder; }
    QStringList skinNames() const;
    void selectSkin(const QString& name);
    // The full path of the chosen skin ("" when the list is empty).
    QString selectedFile() const;
    QComboBox* skinList() const { return m_list; }
    QLabel* preview() const { return m_preview; }

    // After the dialog ends: OK applies and stores the chosen skin; Cancel puts the
    // stored skin back (or none when its file is gone).
    void finish(int result);

private:
    void showPreview();
    void otherSkins();

    TAppInfoXML* m_store;
    QString m_folder;
    QComboBox* m_list = nullptr;
    QLabel* m_name = nullptr;
    QLabel* m_preview = nullptr;
};
