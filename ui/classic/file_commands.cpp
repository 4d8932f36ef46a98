/*
 * Implements the Open, Save and Save As handlers of a calculator window and keeps the four
 * recent-file items in step with the controller. Open and Save As run QFileDialogs obtained from
 * the controller's dialog factory by key, starting in the document's default folder and selecting
 * the filter index remembered in the document (counted from 1). Save asks TDocumentFiles which
 * step applies, may calculate first, and then writes under the current name or falls back to Save
 * As. Every write goes through writeTo, which puts the file kind back when the save throws and
 * tells the controller only on success.
 */
#include "classic/file_commands.h"

#include "buf_tamsel.h"
#include "classic/calc_controller.h"
#include "shell/dialog_factory.h"
#include "document_files.h"
#include "shell/prompts.h"
#include "shell/wait_cursor.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>

#include <algorithm>

namespace {

using C = CalcCommand;

QString shown(const char* text) { return QCoreApplication::translate("Tamsel", text); }

// A filter's position in `filters` counted from 1; 1 for one not among them.
int filterIndexOf(const QStringList& filters, const QString& filter) {
    // indexOf gives -1 for a filter not in the list, so -1 + 1 = 0 is raised to 1; the third
    // filter gives 2 + 1 = 3.
    return std::max(1, static_cast<int>(filters.indexOf(filter)) + 1);
}

QString filterAt(const QStringList& filters, int index) {
    // The stored index is clamped to 1..size before the zero-based lookup: with the two save
    // filters, a stored 0 selects the first and a stored 5 the second.
    return filters.value(std::clamp(index, 1, static_cast<int>(filters.size())) - 1);
}

// The flavour a name chosen in the save dialog is written in: its own extension when it
// names one of the two, else the filter's (a ".tm1" name never holds the other flavour).
FileKind flavourOf(const QString& path, int filterIndex) {
    // The suffix is compared upper-cased, so "a.tm1" and "a.TM1" both give Tm1; "loan.txt" saved
    // with filter 2 gives Rv5.
    const QString ext = QFileInfo(path).suffix().toUpper();
    if (ext == QLatin1String("TM1"))
        return FileKind::Tm1;
    if (ext == QLatin1String("RV5"))
        return FileKind::Rv5;
    return filterIndex == 1 ? FileKind::Tm1 : FileKind::Rv5;
}

} // namespace

TFileCommands::TFileCommands(TcalcController& controller, QWidget* parent)
    : QObject(&controller), m_c(controller), m_parent(parent) {
    // Each lambda captures this; the recent items are filled once now and again whenever the
    // controller reports the list changed.
    m_c.setHandler(C::FileOpen, [this] { open(); });
    m_c.setHandler(C::FileSave, [this] { save(); });
    m_c.setHandler(C::FileSaveAs, [this] { saveAs(); });
    connect(&m_c, &TcalcController::recentFilesChanged, this, &TFileCommands::refreshRecentItems);
    refreshRecentItems();
}

QStringList TFileCommands::openFilters() {
    return {shown("Tamsel! File") + QStringLiteral(" (*.TM1 *.tm1)"),
            shown("Ravlen File") + QStringLiteral(" (*.RV5 *.rv5)"),
            shown("Tamsel! File&Ravlen File") + QStringLiteral(" (*.TM1 *.RV5 *.tm1 *.rv5)"),
            shown("All Files") + QStringLiteral(" (*)")};
}

QStringList TFileCommands::saveFilters() {
    return {shown("Tamsel! Schedule") + QStringLiteral(" (*.tm1 *.TM1)"),
            shown("Ravlen Schedule") + QStringLiteral(" (*.rv5 *.RV5)")};
}

QFileDialog& TFileCommands::fileDialog(const char* key, bool forSaving) {
    return m_c.dialogs().dialog<QFileDialog>(QString::fromLatin1(key), [this, key, forSaving] {
        auto* d = new QFileDialog(m_parent);
        d->setObjectName(QString::fromLatin1(key));
        d->setWindowTitle(forSaving ? shown("Save As") : shown("Open"));
        d->setAcceptMode(forSaving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        // Opening needs an existing file; saving accepts a new name.
        d->setFileMode(forSaving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        // The name check and its replace question are ours.
        d->setOption(QFileDialog::DontConfirmOverwrite, forSaving);
        d->setNameFilters(forSaving ? saveFilters() : openFilters());
        return d;
    });
}

QString TFileCommands::startFolder() const {
    const QString folder = QString::fromStdString(m_c.document().defaultDirectory());
    // The document's default directory is used only when it is non-empty and names an existing
    // folder; otherwise the controller's data folder.
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        return folder;
    return QString::fromStdString(m_c.dataFolder().string());
}

// ---------------------------------------------------------------------------------
// Open

bool TFileCommands::open() {
    // Declining the save-changes question ends Open before any dialog shows.
    if (!m_c.askToSaveChanges(PromptKindForSave::Warning))
        return false;
    QString path;
    // Exceptions here are swallowed: a throw after the file is chosen still opens it, while a
    // throw before leaves path empty and Open returns false.
    try {
        QFileDialog& dlg = fileDialog("dlgOpenFile", false);
        const QStringList filters = openFilters();
        dlg.setDirectory(startFolder());
        dlg.selectNameFilter(filterAt(filters, m_c.document().fileOpenFilter()));
        if (m_c.dialogs().exec(dlg) != QDialog::Accepted)
            return false;
        // value(0) yields an empty path when nothing was selected.
        path = dlg.selectedFiles().value(0);
        m_c.document().setFileOpenFilter(filterIndexOf(filters, dlg.selectedNameFilter()));
    } catch (const std::exception&) {
        // Remembering the filter failed; the file chosen is opened all the same.
    }
    // Whatever the dialog gives is opened: a FIFO or a device gets the reader's message
    // ("not a regular file") instead of nothing at all.
    if (path.isEmpty() || !QFileInfo::exists(path))
        return false;
    const bool read = m_c.openPath(path);
    // Enabling is refreshed whether or not the read succeeded.
    m_c.refreshEnabling();
    return read;
}

// ---------------------------------------------------------------------------------
// Save

bool TFileCommands::save() {
    const bool unknowns =
        TDocumentFiles::hasUnknowns(m_c.document(), m_c.rateText().toStdString());
    // saveStep picks the step from unknowns, changes, current results and whether a file path
    // exists; the return after the switch runs only for a value outside the three cases.
    switch (TDocumentFiles::saveStep(unknowns, m_c.isModified(), m_c.resultsCurrent(),
                                     m_c.filePath().isEmpty())) {
    case TDocumentFiles::SaveStep::Nothing:
        return false;
    case TDocumentFiles::SaveStep::AskCalculate:
        if (m_c.prompts().show(PromptKind::None,
                               shown("Calculated results need to be updated.\r\n\r\nCalculate? "),
                               PromptButtons::YesNo) != PromptAnswer::Yes) {
            m_c.prompts().warning(shown(
                "You must calculate the results before saving.\r\n\r\nYour inputs are not saved."));
            return false;
        }
        // Once calculated, the save goes ahead without asking again.
        m_c.calculate();
        return saveNow();
    case TDocumentFiles::SaveStep::SaveNow:
        return saveNow();
    }
    return false;
}

bool TFileCommands::saveNow() {
    const QString path = m_c.filePath();
    // An empty path, or one equal to lastDocumentPath(), is not written in place: Save As asks for
    // a name instead.
    if (!path.isEmpty() && path != m_c.lastDocumentPath())
        return saveToCurrentFile();
    return saveAs();
}

bool TFileCommands::saveToCurrentFile() {
    // Checked again because a non-empty path alone does not mean hasFileName() is true.
    if (!m_c.hasFileName())
        return saveAs();
    const QString path = m_c.filePath();
    // The flavour follows the existing file: Tm1 when isOwnFlavour says so, Rv5 otherwise.
    return writeTo(path, TDocumentFiles::isOwnFlavour(path.toStdString()) ? FileKind::Tm1
                                                                           : FileKind::Rv5);
}

bool TFileCommands::saveAs() {
    QFileDialog& dlg = fileDialog("dlgSaveFile", true);
    const QStringList filters = saveFilters();
    TbufTamsel& doc = m_c.document();
    dlg.setDirectory(startFolder());
    dlg.selectNameFilter(filterAt(filters, doc.fileSaveFilter()));
    dlg.selectFile(QString::fromStdString(
        TDocumentFiles::proposedFileName(m_c.labelText().toStdString())));
    QString path;
    int index = 1;
    for (;;) {
        if (m_c.dialogs().exec(dlg) != QDialog::Accepted)
            return false;
        index = filterIndexOf(filters, dlg.selectedNameFilter());
        // completedFileName turns the chosen name and filter index into the final path; an empty
        // result cancels Save As.
        path = QString::fromStdString(TDocumentFiles::completedFileName(
            dlg.selectedFiles().value(0).toStdString(), index));
        if (path.isEmpty())
            return false;
        if (!QFileInfo::exists(path))
            break;
        // The dialog comes back until the user agrees or picks another name.
        if (m_c.prompts().show(PromptKind::Question,
                               QCoreApplication::translate("Tamsel", "%1 already exists.")
                                       .arg(path) +
                                   QLatin1Char('\r') +
                                   shown(QT_TRANSLATE_NOOP("Tamsel", "Do you want to replace it?")),
                               PromptButtons::YesNo) == PromptAnswer::Yes)
            break;
        // The refused name is preselected so the dialog reopens on it.
        dlg.selectFile(path);
    }
    try {
        // A failure to remember the filter is shown, but the file is still written.
        doc.setFileSaveFilter(index);
    } catch (const std::exception& e) {
        m_c.prompts().error(QString::fromStdString(e.what()));
    }
    return writeTo(path, flavourOf(path, index));
}

bool TFileCommands::writeTo(const QString& path, FileKind kind) {
    TbufTamsel& doc = m_c.document();
    QString failure;
    {
        // The wait cursor lives only in this block, so it is gone before any error box appears.
        TWaitCursor wait;
        // The input boxes are stored first so the file holds the latest entries.
        m_c.storeBoxesInDocument();
        const FileKind before = doc.fileKind();
        doc.setFileKind(kind);
        try {
            doc.saveToFile(path.toStdString());
        } catch (const std::exception& e) {
            // The earlier kind is put back so a failed save leaves the document unchanged.
            doc.setFileKind(before);
            failure = QCoreApplication::translate("Tamsel", e.what());
        }
    }
    if (!failure.isEmpty()) {
        // Nothing was written: the name, the caption and the flags stay as they were.
        m_c.prompts().error(failure);
        return false;
    }
    // Only a successful write reaches the controller's saved-document handling.
    m_c.documentSaved(path);
    return true;
}

// ---------------------------------------------------------------------------------
// Recent files

void TFileCommands::refreshRecentItems() {
    const C items[] = {C::FileRecent1, C::FileRecent2, C::FileRecent3, C::FileRecent4};
    // n counts from 1 to match recentFileName's numbering; items[n - 1] maps it to its command.
    for (int n = 1; n <= TDocumentFiles::kRecentCount; ++n) {
        const QString path = QString::fromStdString(m_c.document().recentFileName(n));
        QAction* a = m_c.action(items[n - 1]);
        // A "&" in the path is text, not an accelerator.
        a->setText(QStringLiteral("&%1. %2").arg(n).arg(QString(path).replace(
                                                        QLatin1Char('&'), QStringLiteral("&&"))));
        a->setVisible(!path.isEmpty());
    }
}
