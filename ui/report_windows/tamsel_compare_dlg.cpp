/*
 * Builds the Compare dialog. A TScenarioComparison holds one scenario per column and m_names holds
 * their captions in the same order; every change to either ends in refresh, which rebuilds the
 * table and both charts from them. Scenarios come from this document (restart), from files, from
 * documents open in other windows or instances, and from editable copies. Each copy keeps a
 * TScenarioCopy whose figures the copy panel edits and whose recalculated document replaces its
 * scenario in place. installCompareCommand registers this window's document for the others and
 * opens the dialog, restarting it each time.
 */
#include "report_windows/tamsel_compare_dlg.h"

#include "shell/screen_fit.h"
#include "report_windows/open_documents.h"
#include "dialogs/number_locale.h"

#include "buf_tamsel.h"
#include "shell/serial_date.h"
#include "classic/calc_commands.h"
#include "classic/calc_controller.h"
#include "comparison_report.h"
#include "shell/dialog_factory.h"
#include "shell/gettext_translator.h"
#include "masks.h"
#include "shell/prompts.h"
#include "report_windows/report_preview_dlg.h"
#include "dialogs/tamsel_rate_change_dlg.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineSeries>
#include <QPushButton>
#include <QTableWidget>
#include <QValueAxis>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// A serial date becomes midnight of that day, which the chart then plots as milliseconds since the
// epoch.
QDateTime dateTimeOf(double serial) { return QDateTime(dateOfSerial(serial), QTime(0, 0)); }

// The colours of the schedule's charts, one per scenario.
QColor scenarioColour(int i) {
    static const QColor colours[] = {QColor(30, 80, 210), QColor(210, 30, 30),
                                     QColor(20, 150, 40), QColor(235, 190, 0),
                                     QColor(128, 128, 128)};
    // Five colours repeat in turn: the sixth scenario (i = 5) takes the first colour again.
    return colours[i % 5];
}

// Adapts translatedText to the std::string form that the comparison report and workbook functions
// take as their translate argument.
std::string translateText(const char* english) { return translatedText(english).toStdString(); }

QChart* newChart(const QString& title) {
    auto* chart = new QChart;
    chart->setTitle(title);
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->setAnimationOptions(QChart::NoAnimation);
    return chart;
}

void fill(QChart* chart, const TScenarioComparison& c, const QStringList& names, bool balance) {
    // Series and axes are removed first, because fill runs on the same chart at every refresh.
    chart->removeAllSeries();
    for (QAbstractAxis* axis : chart->axes())
        chart->removeAxis(axis);
    auto* x = new QDateTimeAxis;
    // The time axis is labelled by year only.
    x->setFormat(QStringLiteral("yyyy"));
    auto* y = new QValueAxis;
    y->setLabelFormat(QStringLiteral("%.0f"));
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    double high = 0;
    for (std::size_t i = 0; i < c.scenarios().size(); ++i) {
        const TScenario& s = c.scenarios()[i];
        auto* line = new QLineSeries;
        // QStringList::value gives an empty name when there are fewer names than scenarios.
        line->setName(names.value(static_cast<int>(i)));
        line->setPen(QPen(scenarioColour(static_cast<int>(i)), 2));
        // The balance chart draws each scenario's balance and the other chart its cumulative
        // interest, both as dated points.
        for (const TDatedValue& p : balance ? s.balance : s.cumulativeInterest) {
            line->append(static_cast<qreal>(dateTimeOf(p.date).toMSecsSinceEpoch()), p.value);
            high = std::max(high, p.value);
        }
        chart->addSeries(line);
        line->attachAxis(x);
        line->attachAxis(y);
    }
    // The y axis runs from 0 to 5% above the highest point, e.g. a top of 200000 gives 210000
    // before rounding; with no point above 0 it runs from 0 to 1.
    y->setRange(0, high > 0 ? high * 1.05 : 1);
    // applyNiceNumbers then widens the range to round tick values.
    y->applyNiceNumbers();
}

} // namespace

// The document, prompts and dialog factory are all the controller's, held by reference for the
// dialog's life.
TfrmCompareDlg::TfrmCompareDlg(TcalcController& c, QWidget* parent)
    : QDialog(parent), m_c(c), m_doc(c.document()), m_prompts(c.prompts()),
      m_dialogs(c.dialogs()) {
    setObjectName("frmCompareDlg");
    setWindowTitle(tr("Tamsel! Compare"));
    // As large as the table and both charts want, within the screen.
    resize(sizeOnScreen(this, QSize(900, 760)));
    auto* layout = new QVBoxLayout(this);
    table = new QTableWidget(this);
    table->setObjectName("tblComparison");
    // The table only shows figures and is never edited in place.
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // One line per figure; a long label is shortened, and whole in its tool tip.
    table->setWordWrap(false);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // As tall as its lines; the charts take the rest.
    table->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    // Without a horizontal scroll bar, the stretched columns share the width however many
    // scenarios there are.
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setMinimumHeight(160);
    layout->addWidget(table);
    // The copy panel sits between the table and the charts and stays hidden until a copy is added.
    layout->addWidget(makeCopyPanel());
    auto* charts = new QHBoxLayout;
    balanceChart = newChart(tr("Balance"));
    interestChart = newChart(tr("Cumulative interest"));
    for (QChart* chart : {balanceChart, interestChart}) {
        auto* view = new QChartView(chart, this);
        view->setRenderHint(QPainter::Antialiasing);
        view->setMinimumHeight(150);
        charts->addWidget(view);
    }
    // Stretch 1 gives the charts all the height that the table and panel leave.
    layout->addLayout(charts, 1);
    auto* buttons = new QHBoxLayout;
    btnAdd = new QPushButton(tr("&Add"), this);
    btnAdd->setObjectName("btnAdd");
    // The menu is rebuilt on each aboutToShow, so the other windows and instances are asked afresh
    // every time it opens.
    m_addMenu = new QMenu(btnAdd);
    m_addMenu->setObjectName("mnuAdd");
    btnAdd->setMenu(m_addMenu);
    connect(m_addMenu, &QMenu::aboutToShow, this, &TfrmCompareDlg::fillAddMenu);
    btnExport = new QPushButton(tr("Save as &Spreadsheet..."), this);
    btnExport->setObjectName("btnExport");
    btnPrint = new QPushButton(tr("&Print..."), this);
    btnPrint->setObjectName("btnPrint");
    auto* close = new QPushButton(tr("&Close"), this);
    buttons->addWidget(btnAdd);
    buttons->addWidget(btnExport);
    buttons->addWidget(btnPrint);
    buttons->addStretch(1);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(btnExport, &QPushButton::clicked, this, &TfrmCompareDlg::chooseWorkbook);
    connect(btnPrint, &QPushButton::clicked, this, &TfrmCompareDlg::print);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

TfrmCompareDlg::~TfrmCompareDlg() = default;

QWidget* TfrmCompareDlg::makeCopyPanel() {
    grpCopy = new QGroupBox(tr("Change the copy"), this);
    grpCopy->setObjectName("grpCopy");
    auto* grid = new QGridLayout(grpCopy);
    // A field under its caption, in a column of its own.
    const auto place = [this, grid](QWidget* field, const QString& caption, int column) {
        auto* label = new QLabel(caption, grpCopy);
        label->setBuddy(field);
        grid->addWidget(label, 0, column);
        grid->addWidget(field, 1, column);
    };
    cboCopy = new QComboBox(grpCopy);
    cboCopy->setObjectName("cboCopy");
    place(cboCopy, tr("C&opy:"), 0);
    // The spin boxes use the document's number locale, with group separators.
    const QLocale locale = numberLocale(m_doc);
    // One spin box per figure is made, stored under the figure's value and placed in column k + 1,
    // because column 0 holds the copy chooser.
    for (const TScenarioFigureInfo& info : kScenarioFigures) {
        const int k = static_cast<int>(info.figure);
        auto* spin = new QDoubleSpinBox(grpCopy);
        spin->setObjectName(QStringLiteral("spnFigure%1").arg(k));
        spin->setLocale(locale);
        spin->setGroupSeparatorShown(true);
        // Rate takes three decimals in steps of 0.125, Payments takes whole numbers from 1 to 999,
        // and every other figure is money with two decimals in steps of 100.
        switch (info.figure) {
        case ScenarioFigure::Rate:
            spin->setDecimals(3);
            spin->setRange(0, 999.999);
            spin->setSingleStep(0.125);
            break;
        case ScenarioFigure::Payments:
            spin->setDecimals(0);
            spin->setRange(1, 999);
            break;
        default:
            spin->setDecimals(2);
            spin->setRange(0, 999999999.99);
            spin->setSingleStep(100);
            break;
        }
        spnFigure[k] = spin;
        place(spin, translatedText(info.caption), k + 1);
        // The lambda captures the figure, so changeFigure knows which one changed.
        connect(spin, &QDoubleSpinBox::valueChanged, this,
                [this, f = info.figure](double v) { changeFigure(f, v); });
    }
    cboSolveFor = new QComboBox(grpCopy);
    cboSolveFor->setObjectName("cboSolveFor");
    // Solve for sits in column 5, and the problem line below spans columns 0 to 5 of row 2.
    place(cboSolveFor, tr("Sol&ve for:"), 5);
    lblCopyProblem = new QLabel(grpCopy);
    lblCopyProblem->setObjectName("lblCopyProblem");
    lblCopyProblem->setStyleSheet(QStringLiteral("color: #c00000"));
    lblCopyProblem->setWordWrap(true);
    grid->addWidget(lblCopyProblem, 2, 0, 1, 6);
    lblCopyProblem->hide();
    // The combos are connected only after they are built, so setting them up fires nothing.
    connect(cboCopy, &QComboBox::currentIndexChanged, this, &TfrmCompareDlg::showCopy);
    connect(cboSolveFor, &QComboBox::currentIndexChanged, this, &TfrmCompareDlg::changeSolveFor);
    grpCopy->hide();
    return grpCopy;
}

void TfrmCompareDlg::restart(const QString& name) {
    // Everything goes back to empty, and this document is then added again as the first scenario.
    m_comparison = TScenarioComparison();
    m_names.clear();
    m_copies.clear();
    {
        // Blocked so that emptying the list does not fire showCopy.
        const QSignalBlocker block(cboCopy);
        cboCopy->clear();
    }
    grpCopy->hide();
    lblCopyProblem->clear();
    lblCopyProblem->hide();
    // An empty name, such as for a document never saved, is shown as "This cash flow".
    addScenario(m_doc, firstLabelLine(m_doc), name.isEmpty() ? tr("This cash flow") : name);
}

bool TfrmCompareDlg::addScenario(const TCash_Buffer& doc, const std::string& label,
                                 const QString& name) {
    // The cursor is restored on both paths, and before the error message on failure.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        m_comparison.add(doc, label);
        // The name is appended only after add succeeds, which keeps m_names and the scenarios in
        // step.
        m_names << name;
    } catch (const std::exception& e) {
        QApplication::restoreOverrideCursor();
        m_prompts.error(name + QStringLiteral(": ") + translatedText(e.what()));
        // The table and charts are refreshed even after a failure, and the caller gets false.
        refresh();
        return false;
    }
    QApplication::restoreOverrideCursor();
    refresh();
    return true;
}

bool TfrmCompareDlg::addFile(const QString& path) {
    TbufTamsel other(nullptr);
    try {
        // An unreadable file is reported under its file name without the folder, and nothing is
        // added.
        other.openFromFile(path.toStdString());
    } catch (const std::exception& e) {
        m_prompts.error(QFileInfo(path).fileName() + QStringLiteral(": ") +
                        translatedText(e.what()));
        return false;
    }
    return addScenario(other, firstLabelLine(other), QFileInfo(path).fileName());
}

QStringList TfrmCompareDlg::openDocuments() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // m_open is replaced on each call, and the menu's actions index into it, so an index is good
    // only until the menu is filled again.
    m_open = otherOpenDocuments(&m_c);
    QApplication::restoreOverrideCursor();
    QStringList names;
    for (const TOpenDocument& d : m_open) {
        const QString name = d.fileName.isEmpty() ? tr("Untitled") : d.fileName;
        // A modified document is listed with a mark, e.g. "loan.tm1 (not saved)".
        names << (d.modified ? tr("%1 (not saved)").arg(name) : name);
    }
    return names;
}

bool TfrmCompareDlg::addOpenDocument(int i) {
    // An index outside m_open returns false and adds nothing.
    if (i < 0 || i >= static_cast<int>(m_open.size()))
        return false;
    const TOpenDocument& d = m_open[static_cast<std::size_t>(i)];
    // The document copied from the other window is used together with the label it carried.
    return addScenario(*d.doc, d.label, d.fileName.isEmpty() ? tr("Untitled") : d.fileName);
}

void TfrmCompareDlg::fillAddMenu() {
    // The menu is rebuilt from scratch each time it is about to show.
    m_addMenu->clear();
    QAction* file = m_addMenu->addAction(tr("&File..."), this, &TfrmCompareDlg::chooseFiles);
    file->setObjectName("actAddFile");
    m_addMenu->addSection(tr("Open in other windows"));
    const QStringList open = openDocuments();
    for (int i = 0; i < open.size(); ++i)
        m_addMenu->addAction(open[i], this, [this, i] { addOpenDocument(i); });
    if (open.isEmpty())
        m_addMenu->addAction(tr("No other document is open"))->setEnabled(false);
    m_addMenu->addSeparator();
    QAction* copy = m_addMenu->addAction(tr("A &Copy of This One"), this, &TfrmCompareDlg::addCopy);
    copy->setObjectName("actAddCopy");
}

bool TfrmCompareDlg::addCopy() {
    // The copy's figures start from this document.
    auto figures = std::make_unique<TScenarioCopy>(m_doc);
    // Copies are numbered by their count, so the third copy added is "Copy 3".
    const QString name = tr("Copy %1").arg(m_copies.size() + 1);
    // The scenario count before adding is the index the new scenario takes, and recalculateCopy
    // later replaces that column by it.
    const std::size_t scenario = m_comparison.scenarios().size();
    // If the copy cannot be added as a scenario, its figures are dropped and no copy is kept.
    if (!addScenario(figures->document(), firstLabelLine(m_doc), name))
        return false;
    try {
        figures->calculate();
    } catch (const std::exception&) {
        // It calculated as a scenario a moment ago.
    }
    m_copies.push_back({scenario, name, std::move(figures)});
    {
        // Blocked so that showCopy runs once, explicitly, below.
        const QSignalBlocker block(cboCopy);
        cboCopy->addItem(name);
        cboCopy->setCurrentIndex(cboCopy->count() - 1);
    }
    // The chooser is enabled only with two or more copies to choose between.
    cboCopy->setEnabled(m_copies.size() > 1);
    grpCopy->show();
    showCopy();
    return true;
}

TfrmCompareDlg::Copy* TfrmCompareDlg::currentCopy() {
    // The chooser's items and m_copies are added and cleared together, so a combo index is an
    // index into m_copies; -1 or beyond gives null.
    const int i = cboCopy->currentIndex();
    return i >= 0 && i < static_cast<int>(m_copies.size()) ? &m_copies[static_cast<std::size_t>(i)]
                                                          : nullptr;
}

// The fields of the copy chosen: its figures, the one solved read-only and without arrows.
void TfrmCompareDlg::showCopy() {
    const Copy* copy = currentCopy();
    if (copy == nullptr)
        return;
    const TScenarioCopy& figures = *copy->figures;
    for (const TScenarioFigureInfo& info : kScenarioFigures) {
        QDoubleSpinBox* spin = spnFigure[static_cast<int>(info.figure)];
        const bool solved = figures.solved() == info.figure;
        // Blocked so that showing a value does not run changeFigure and recalculate.
        const QSignalBlocker block(spin);
        spin->setEnabled(figures.has(info.figure));
        spin->setValue(figures.value(info.figure));
        spin->setReadOnly(solved);
        spin->setButtonSymbols(solved ? QAbstractSpinBox::NoButtons
                                      : QAbstractSpinBox::UpDownArrows);
        spin->setToolTip(solved ? tr("Solved") : QString());
    }
    const QSignalBlocker block(cboSolveFor);
    cboSolveFor->clear();
    // When the copy's unknown lies elsewhere, only a disabled "As in the cash flow" entry is
    // shown, and changeSolveFor ignores the combo while it is disabled.
    if (figures.unknownElsewhere()) {
        cboSolveFor->addItem(tr("As in the cash flow"));
        cboSolveFor->setEnabled(false);
        return;
    }
    cboSolveFor->setEnabled(true);
    // "Nothing" carries -1; every other entry carries its figure's value.
    cboSolveFor->addItem(tr("Nothing"), -1);
    for (const TScenarioFigureInfo& info : kScenarioFigures)
        if (figures.has(info.figure))
            cboSolveFor->addItem(translatedText(info.caption), static_cast<int>(info.figure));
    // The solved figure is selected, or "Nothing" (index 0) when none is solved.
    cboSolveFor->setCurrentIndex(
        figures.solved() ? cboSolveFor->findData(static_cast<int>(*figures.solved())) : 0);
}

void TfrmCompareDlg::changeFigure(ScenarioFigure f, double value) {
    Copy* copy = currentCopy();
    if (copy == nullptr)
        return;
    // The figure is stored, then the copy is recalculated with it.
    copy->figures->set(f, value);
    recalculateCopy();
    // Only the figure solved follows: the field being typed in keeps its text.
    if (const std::optional<ScenarioFigure> solved = copy->figures->solved()) {
        QDoubleSpinBox* spin = spnFigure[static_cast<int>(*solved)];
        // Blocked so that the solved field's update does not loop back into changeFigure.
        const QSignalBlocker block(spin);
        spin->setValue(copy->figures->value(*solved));
    }
}

void TfrmCompareDlg::changeSolveFor() {
    Copy* copy = currentCopy();
    // A disabled combo means "As in the cash flow", which leaves nothing to choose.
    if (copy == nullptr || !cboSolveFor->isEnabled())
        return;
    const int f = cboSolveFor->currentData().toInt();
    // -1 becomes no figure to solve for.
    copy->figures->solveFor(f < 0 ? std::nullopt
                                  : std::optional<ScenarioFigure>(static_cast<ScenarioFigure>(f)));
    recalculateCopy();
    // showCopy follows so the newly solved field becomes read-only and loses its arrows.
    showCopy();
}

// The copy's column and the charts follow its figures; a copy that cannot be calculated
// as set keeps its last column and says why beside the fields.
void TfrmCompareDlg::recalculateCopy() {
    Copy* copy = currentCopy();
    if (copy == nullptr)
        return;
    QString problem;
    try {
        copy->figures->calculate();
        // The scenario's column is replaced in place and keeps its existing label.
        m_comparison.replace(copy->scenario, copy->figures->document(),
                             m_comparison.scenarios()[copy->scenario].label);
    } catch (const std::exception& e) {
        // On as few lines as the width allows: the charts keep their room.
        problem = translatedText(e.what()).simplified();
    }
    // An empty problem hides the line again.
    lblCopyProblem->setText(problem);
    lblCopyProblem->setVisible(!problem.isEmpty());
    refresh();
}

namespace {
std::vector<std::string> stdNames(const QStringList& names) {
    std::vector<std::string> out;
    for (const QString& n : names)
        out.push_back(n.toStdString());
    return out;
}
} // namespace

TReportDocument TfrmCompareDlg::report() const {
    // The printed report is built from the same comparison, names and masks as the table, with
    // texts translated.
    return comparisonPages(comparisonOfficeReport(m_comparison, stdNames(m_names),
                                                  m_doc.textFormat().masks(), translateText));
}

void TfrmCompareDlg::print() {
    // Asked of the dialog factory by the key "ComparePreview", with a lambda that builds the
    // preview as a child of this dialog when the factory needs one.
    auto& preview = m_dialogs.dialog<TfrmReportPreview>(
        "ComparePreview", [this] { return new TfrmReportPreview(m_prompts, this); });
    QApplication::setOverrideCursor(Qt::WaitCursor);
    preview.setReport(report());
    QApplication::restoreOverrideCursor();
    m_dialogs.exec(preview);
}

bool TfrmCompareDlg::exportWorkbook(const QString& path) {
    const std::vector<std::string> names = stdNames(m_names);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        // An export error is shown through the prompts after the cursor is restored, and the
        // caller gets false.
        exportComparisonWorkbook(m_comparison, names, m_doc.textFormat().masks(),
                                 path.toStdString(), translateText);
    } catch (const std::exception& e) {
        QApplication::restoreOverrideCursor();
        m_prompts.error(translatedText(e.what()));
        return false;
    }
    QApplication::restoreOverrideCursor();
    return true;
}

void TfrmCompareDlg::refresh() {
    const TMasks& masks = m_doc.textFormat().masks();
    const int lines = static_cast<int>(std::size(kComparisonLines));
    // The whole table is cleared and rebuilt on every refresh, headers included.
    table->clear();
    table->setRowCount(lines);
    table->setColumnCount(static_cast<int>(m_comparison.scenarios().size()));
    // The column headers are m_names, in the order of the scenarios.
    table->setHorizontalHeaderLabels(m_names);
    for (int r = 0; r < lines; ++r) {
        table->setVerticalHeaderItem(r, new QTableWidgetItem(tr(kComparisonLines[r].caption)));
        for (int col = 0; col < table->columnCount(); ++col) {
            const TScenario& s = m_comparison.scenarios()[static_cast<std::size_t>(col)];
            const ComparisonLine line = kComparisonLines[r].line;
            // The value is computed for every line, but a Text line shows the scenario's label
            // instead.
            const double v = comparisonValue(s, line);
            QString text;
            switch (comparisonValueKind(line)) {
            case ComparisonValueKind::Text:
                text = QString::fromStdString(s.label);
                break;
            case ComparisonValueKind::Amount:
                text = QString::fromStdString(masks.formatNumber(v, 2));
                break;
            case ComparisonValueKind::Count:
                // A count is shown as a whole number with no masks, e.g. 360.
                text = QString::number(static_cast<long long>(v));
                break;
            case ComparisonValueKind::Date:
                text = QString::fromStdString(masks.formatDate(v));
                break;
            case ComparisonValueKind::Percent:
                // A percentage takes three decimals followed by " %".
                text = QString::fromStdString(masks.formatNumber(v, 3)) + QStringLiteral(" %");
                break;
            }
            auto* item = new QTableWidgetItem(text);
            // The first line is left-aligned with its full text as a tool tip; the figures are
            // right-aligned.
            item->setTextAlignment(r == 0 ? Qt::AlignLeft | Qt::AlignVCenter
                                          : Qt::AlignRight | Qt::AlignVCenter);
            if (r == 0)
                item->setToolTip(text);
            table->setItem(r, col, item);
        }
    }
    fill(balanceChart, m_comparison, m_names, true);
    fill(interestChart, m_comparison, m_names, false);
    // Export and print stay disabled while the comparison is empty.
    btnExport->setEnabled(!m_comparison.empty());
    btnPrint->setEnabled(!m_comparison.empty());
}

void TfrmCompareDlg::chooseFiles() {
    const QStringList files = QFileDialog::getOpenFileNames(
        this, tr("Add File"), QString(), tr("Cash flows (*.tm1 *.rv5)"));
    // Each file is added in turn, so a failing one shows its error and the rest are still added.
    for (const QString& f : files)
        addFile(f);
}

void TfrmCompareDlg::chooseWorkbook() {
    const QString path = QFileDialog::getSaveFileName(this, tr("Save as Spreadsheet"), QString(),
                                                      tr("Spreadsheet (*.xlsx)"));
    if (!path.isEmpty())
        exportWorkbook(path.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive)
                           ? path
                           : path + QStringLiteral(".xlsx"));
}

void installCompareCommand(TcalcController& c, QWidget* window) {
    // This window's controller is registered so that the other windows and instances can list its
    // document.
    registerOpenDocument(c);
    c.setHandler(CalcCommand::FileCompare, [&c, window] {
        // Asked of the dialog factory by the key "Compare", with a lambda that builds the dialog
        // on this controller when the factory needs one.
        auto& dlg = c.dialogs().dialog<TfrmCompareDlg>("Compare", [&c, window] {
            return new TfrmCompareDlg(c, window);
        });
        // Each File > Compare starts over from the current document, named after its file; with no
        // file, the empty name makes it "This cash flow".
        dlg.restart(QFileInfo(c.filePath()).fileName());
        c.dialogs().exec(dlg);
    });
}
