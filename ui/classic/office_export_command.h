// "To &Excel" and "To &Word" of the calculator windows: calculate what is still Unknown
// (after asking), write the workbook or the document into the per-user cache folder under
// a name made from the label, and open it with the desktop's application for it; when no
// application opens it, offer to save it elsewhere. The wait cursor shows throughout.
#pragma once

#include <QString>
#include <QUrl>

#include <functional>

class QWidget;
class TcalcController;

class TOfficeExportCommand {
public:
    enum class Kind { Workbook, WordDocument };

    static constexpr const char* kUnknownsQuestion = QT_TRANSLATE_NOOP(
        "Tamsel", "You must calculate for unknown values before exporting.  Would you like to "
                  "calculate for unknowns now?");

    TOfficeExportCommand(TcalcController& controller, QWidget* parent)
        : m_controller(controller), m_parent(parent) {}

    // Runs the command; returns the file written ("" when nothing was written).
    QString run(Kind kind);

    // Opens a written file; the desktop's default application unless replaced (tests).
    std::function<bool(const QUrl&)> openUrl;

    // "$XDG_CACHE_HOME/Mirrowan Software/Tamsel!/exports" (~/.cache when unset).
    static QString cacheFolder();
    // A file name from the first line of the label: letters, digits, blanks, "-", "_"
    // and "." kept, at most 60 characters; "Schedule" when nothing is left.
    static QString fileNameFor(const QString& label, Kind kind);

private:
    bool unknownsLeft() const;
    // Offers a save dialog for a file no application opened; copies it there.
    void offerSave(const QString& written, Kind kind);

    TcalcController& m_controller;
    QWidget* m_parent;
};
