// The document file commands of a calculator window, hooked onto its controller: Open
// (the open dialog), Save, Save As (the save dialog with its name check and the replace
// question), the recent-file items. New, opening a path, the question to save changes
// and the automatic save of the last document are the controller's; the rules that are
// not about widgets are TDocumentFiles'.
//
// The open and save dialogs are QFileDialogs run through the window's dialog factory
// (object names "dlgOpenFile" and "dlgSaveFile"), every question through its prompts.
#pragma once

#include "tamsel_file_data.h"

#include <QObject>
#include <QString>
#include <QStringList>

class QFileDialog;
class QWidget;
class TcalcController;

class TFileCommands : public QObject {
    Q_OBJECT
public:
    // Installs the handlers of Open, Save, Save As and the recent files on `controller`
    // (which owns the object); `parent` (may be null) is the window the dialogs belong to.
    TFileCommands(TcalcController& controller, QWidget* parent);

    // The dialogs' filters in Qt's syntax, in the order of their remembered indexes
    // ("FileOpenFilter", "FileSaveFilter", counted from 1).
    static QStringList openFilters();
    static QStringList saveFilters();

    // Open: asks to save changes, then the open dialog. Returns whether a file was read.
    bool open();
    // Save: writes the document when it has changes (asking to calculate first when its
    // results are out of date), under its name or, without one, through Save As.
    // Returns whether the document was written.
    bool save();
    // Save As: the save dialog, then the file in the flavour of the name or filter.
    bool saveAs();
    // Writes the document to `path` in flavour `kind` with the wait cursor; a failure
    // is shown and leaves the name, caption and flags as they were.
    bool writeTo(const QString& path, FileKind kind);

    // The four recent-file items: "&1. path" ..., hidden while empty.
    void refreshRecentItems();

private:
    bool saveNow();
    bool saveToCurrentFile();
    QString startFolder() const;
    QFileDialog& fileDialog(const char* key, bool forSaving);

    TcalcController& m_c;
    QWidget* m_parent;
};
