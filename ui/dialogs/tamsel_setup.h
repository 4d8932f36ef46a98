// The settings dialog: input, compute, report and event-name pages over a copy of the
// document's settings (TSetupSettings). The caller copies them in, shows the dialog on a
// page, and on OK takes settings() back (applyTo, saving them as defaults when
// saveAsDefault()). Reset acts on the document at once.
#pragma once

#include "setup_settings.h"
#include "dialogs/tamsel_dialog.h"

#include <array>
#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QTabWidget;

class TfrmSetup : public TTamselDialog {
    Q_OBJECT
public:
    enum Page { InputPage = 0, ComputePage = 1, ReportPage = 2, EventPage = 3 };
    enum class ReportDialog { HeaderFooter, Fonts, Margins, Range };
    // Opens one of the report setup dialogs on the report settings; true when it ended
    // with OK (the settings then hold its changes).
    using ReportDialogOpener = std::function<bool(ReportDialog, TReportSettings&)>;

    explicit TfrmSetup(QWidget* parent = nullptr);

    // The document the method checks read and Reset reloads; may be null.
    // Its regional settings give the numbers of the lender conventions' examples.
    void setDocument(TbufTamsel* doc);
    void setReportDialogOpener(ReportDialogOpener opener) { m_reportOpener = std::move(opener); }
    // The names the first row may take, for the default event.
    void setEventNames(const QStringList& names);
    void setSettings(const TSetupSettings& settings);
    void setPage(int page);

    const TSetupSettings& settings() const { return m_settings; }
    bool saveAsDefault() const;

    QTabWidget* pages() const { return m_tabs; }
    template <class W> W* control(const char* name) const {
        return findChild<W*>(QString::fromLatin1(name));
    }

    void accept() override;

private:
    QWidget* buildInputPage();
    QWidget* buildComputePage();
    QWidget* buildReportPage();
    QHBoxLayout* reportDialogButtons(QWidget* page);
    QWidget* buildEventPage();
    QWidget* buildNameGroup(int group, const char* includeText,
                            const std::array<const char*, 6>& labels);
    void showSettings();
    TSetupSettings gather() const;
    void methodChosen(int index);
    void oddDaysChosen(int index);
    void applyCanadianEnabling();
    QGroupBox* buildConventionGroup(QWidget* page);
    void fillConventionChoices(const RegionalSettings& regional);
    void applyConventionEnabling();
    void applyNameEnabling(int group);
    void resetClicked();
    void browseClicked();
    void openReportDialog(ReportDialog which);

    TbufTamsel* m_doc = nullptr;
    ReportDialogOpener m_reportOpener;
    TSetupSettings m_settings;
    TReportSettings m_report; // edited by the report setup dialogs
    int m_heldMethod = 0;
    int m_heldOddDays = 1;

    QTabWidget* m_tabs = nullptr;
    QComboBox* m_compounding = nullptr;
    QComboBox* m_event = nullptr;
    QButtonGroup* m_secondDate = nullptr;
    QCheckBox* m_wholeDollar = nullptr;
    QCheckBox* m_multipleLoans = nullptr;
    QLineEdit* m_directory = nullptr;
    QComboBox* m_method = nullptr;
    QComboBox* m_yearLength = nullptr;
    QComboBox* m_oddDaysPaid = nullptr;
    QComboBox* m_shortPeriod = nullptr;
    QGroupBox* m_canadian = nullptr;
    QComboBox* m_basis = nullptr;
    QComboBox* m_canadianOddDays = nullptr;
    QComboBox* m_interestRounding = nullptr;
    QComboBox* m_paymentRounding = nullptr;
    QComboBox* m_balanceTracking = nullptr;
    QComboBox* m_currencyUnit = nullptr;
    std::array<QCheckBox*, 10> m_include{};
    QCheckBox* m_combine = nullptr;
    std::array<QCheckBox*, 5> m_rates{};
    QComboBox* m_fiscal = nullptr;
    QButtonGroup* m_roundingMessage = nullptr;
    QButtonGroup* m_cashFlow = nullptr;
    std::array<QCheckBox*, 3> m_groups{};               // standard, user loan, user deposit
    std::array<std::array<QLineEdit*, 6>, 2> m_names{}; // user loan, user deposit groups
    QCheckBox* m_saveDefault = nullptr;
};
