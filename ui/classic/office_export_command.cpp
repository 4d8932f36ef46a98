/*
 * Exports the calculated schedule as a spreadsheet workbook or a word-processor document. First,
 * run clears any Unknown values by asking the user and then calculating. It then writes the file
 * into a per-user cache folder, under a name built from the document label, and hands that file to
 * the desktop opener. When the opener fails, offerSave copies the written bytes to a place the
 * user picks. Failures to create the folder, export or copy are reported through the controller's
 * prompts, and in the first two cases run returns an empty string.
 */
#include "classic/office_export_command.h"

#include "shell/wait_cursor.h"
#include "buf_tamsel.h"
#include "classic/calc_controller.h"
#include "shell/dialog_factory.h"
#include "office_report.h"
#include "shell/prompts.h"
#include "report_from_document.h"
#include "tamsel_file_codec.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRegularExpression>

namespace {

// Only Workbook maps to .xlsx; every other Kind maps to .docx.
QString suffixOf(TOfficeExportCommand::Kind kind) {
    return kind == TOfficeExportCommand::Kind::Workbook ? QStringLiteral(".xlsx")
                                                        : QStringLiteral(".docx");
}

} // namespace

QString TOfficeExportCommand::cacheFolder() {
    // When the variable is unset or empty, the base falls back to ~/.cache under the home folder.
    QString base = qEnvironmentVariable("XDG_CACHE_HOME");
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.cache");
    return base + QStringLiteral("/Mirrowan Software/Tamsel!/exports");
}

QString TOfficeExportCommand::fileNameFor(const QString& label, Kind kind) {
    // Only the text before the first CR or LF counts, and split always yields at least one
    // element. Example: a label of "Car loan" followed by a line break and "second line" gives
    // "Car loan".
    const QString first = label.split(QRegularExpression(QStringLiteral("[\r\n]"))).value(0);
    QString name;
    for (const QChar c : first)
        if (c.isLetterOrNumber() || c == QLatin1Char(' ') || c == QLatin1Char('-') ||
            c == QLatin1Char('_') || c == QLatin1Char('.'))
            name += c;
    // simplified() collapses runs of whitespace into single blanks and trims both ends, and
    // left(60) caps the length. The final trimmed() drops a blank the cut may leave at the end.
    // Example: "  My  loan/2024 " filters to "  My  loan2024 " and ends as "My loan2024".
    name = name.simplified().left(60).trimmed();
    // No hidden files and no bare dots.
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    // A label with nothing usable left, such as "***" or "...", gives Schedule.xlsx or
    // Schedule.docx. The dots of "..." are stripped by the loop above.
    if (name.isEmpty())
        name = QStringLiteral("Schedule");
    return name + suffixOf(kind);
}

// The rate counts as unknown when the document flags it, or when the controller's rate text
// contains kUnknownText in any letter case. After that, each row's amount and number are checked.
bool TOfficeExportCommand::unknownsLeft() const {
    const TbufTamsel& doc = m_controller.document();
    if (doc.rateUnknown() ||
        m_controller.rateText().contains(QLatin1String(kUnknownText), Qt::CaseInsensitive))
        return true;
    for (const TBufferInputClass& r : doc.rows().items)
        if (r.amountIsUnknown() || r.numberIsUnknown())
            return true;
    return false;
}

QString TOfficeExportCommand::run(Kind kind) {
    // With unknowns present the user must agree to calculate, and a failed or still-incomplete
    // calculation writes nothing. Without unknowns the document is still recalculated before
    // export.
    if (unknownsLeft()) {
        if (m_controller.prompts().show(PromptKind::Question,
                                        QCoreApplication::translate("Tamsel", kUnknownsQuestion),
                                        PromptButtons::YesNo) != PromptAnswer::Yes)
            return {};
        if (!m_controller.calculate() || unknownsLeft())
            return {};
    } else if (!m_controller.calculate()) {
        // The schedule written is the one the rows give now.
        return {};
    }
    TbufTamsel& doc = m_controller.document();
    // A calculation that yields no transactions leaves nothing to export, so run returns an empty
    // path.
    if (doc.transactions().empty())
        return {};

    QString path;
    {
        // The wait cursor lives only for this block, so it is gone before the opener or the save
        // dialog runs.
        TWaitCursor wait;
        const QString folder = cacheFolder();
        // mkpath also succeeds when the folder already exists, so repeated exports reuse it.
        if (!QDir().mkpath(folder)) {
            m_controller.prompts().error(
                QCoreApplication::translate("Tamsel", "Cannot create the folder %1.").arg(folder));
            return {};
        }
        path = folder + QLatin1Char('/') +
               fileNameFor(QString::fromStdString(doc.labelText()), kind);
        // Exporter failures arrive as std::exception; the message goes to the user and run returns
        // an empty path.
        try {
            if (kind == Kind::Workbook)
                exportWorkbook(doc, path.toStdString());
            else
                exportWordDocument(doc, path.toStdString());
        } catch (const std::exception& e) {
            m_controller.prompts().error(QString::fromStdString(e.what()));
            return {};
        }
    }
    // Tests set openUrl to replace the desktop opener; when it is empty, QDesktopServices is used.
    const auto open = openUrl ? openUrl : [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    // A false result means no application took the file. The cached path is still returned because
    // the file was written.
    if (!open(QUrl::fromLocalFile(path)))
        offerSave(path, kind);
    return path;
}

void TOfficeExportCommand::offerSave(const QString& written, Kind kind) {
    const bool workbook = kind == Kind::Workbook;
    // The factory is given a creator keyed by the object name. Title, filter, suffix and suggested
    // file are set on every call, outside the creator.
    QFileDialog& dialog = m_controller.dialogs().dialog<QFileDialog>(
        QStringLiteral("dlgSaveOfficeExport"), [this] {
            auto* d = new QFileDialog(m_parent);
            d->setObjectName(QStringLiteral("dlgSaveOfficeExport"));
            d->setAcceptMode(QFileDialog::AcceptSave);
            return d;
        });
    dialog.setWindowTitle(
        QCoreApplication::translate("Tamsel", "No program opens this file. Save it as"));
    dialog.setNameFilter(workbook
                             ? QCoreApplication::translate("Tamsel", "Spreadsheet (*.xlsx)")
                             : QCoreApplication::translate("Tamsel", "Text document (*.docx)"));
    dialog.setDefaultSuffix(workbook ? QStringLiteral("xlsx") : QStringLiteral("docx"));
    // Only the file name is suggested, not the cache folder it was written to.
    dialog.selectFile(QFileInfo(written).fileName());
    if (m_controller.dialogs().exec(dialog) != QDialog::Accepted)
        return;
    const QString target = dialog.selectedFiles().value(0);
    // selectedFiles may be empty even after Accept; value(0) then yields "" and nothing is copied.
    if (target.isEmpty())
        return;
    TWaitCursor wait;
    try {
        // The cached file is read whole and written to the target through writeFileAtomically. A
        // read or write failure is reported, and the cached copy stays where it was.
        tamsel_file::writeFileAtomically(target.toStdString(),
                                         tamsel_file::readFileBytes(written.toStdString()));
    } catch (const std::exception& e) {
        m_controller.prompts().error(QString::fromStdString(e.what()));
    }
}
