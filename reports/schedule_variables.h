// What the printed schedule shows besides the model's rows: the document's figures
// (rates, APR, totals, rounding message), the cash-flow rows with their printed texts,
// and the report variables, the named texts the page asks for ("Nominal Annual Rate
// Value", "APR", "DateAndTime", ...), with their formats.
//
// Conventions: rates are percent (8.5 is 8.5 %); dates are day serials, `now` with the
// time of day as its fraction (0: no clock, the date-and-time text stays empty).
// "%2.4n" and "%2.3n" are numbers with thousands separators and four or three decimals;
// "%m" is the user's money format (currency symbol and two decimals).
#pragma once

#include "cash_buffer.h"
#include "masks.h"
#include "schedule_report.h"

#include <string>
#include <string_view>
#include <vector>

struct TScheduleReportData {
    // A built model; it also holds the report options and compute settings.
    const TAmortScheduleReportClass* model = nullptr;
    TMasks masks{RegionalSettings::unitedStates()};
    // The document's report rows (printed cash-flow data).
    std::vector<TReportRowClass> cashFlowRows;
    std::string roundingMessage;
    double nominalRate = 0, effectiveRate = 0, periodicRate = 0, dailyRate = 0;
    // The APR box: the document's disclosure figures.
    TDisclosureFigures disclosure;
    Frequency compounding = Frequency::Monthly;
    double now = 0;
    // The application setting "ShowAlternateColor".
    bool alternateShading = false;

    const TReportOptions& options() const { return model->input().options; }
};

class TScheduleVariables {
public:
    explicit TScheduleVariables(const TScheduleReportData& data) : m_data(data) {}

    // The value of a report variable; names compare case-insensitively; "" for an
    // unknown name.
    std::string value(std::string_view name) const;

    // The date in the regional date order with two-digit day and month, then the time
    // ("hh:mm:ss AM" or "HH:mm:ss" by the regional clock), by "DisplayDate" and
    // "DisplayTime"; "" without the date.
    static std::string dateAndTime(double now, bool date, bool time, const TMasks& masks);
    // The event name a cash-flow row prints.
    std::string eventName(const TReportRowClass& row) const;

private:
    std::string rateValue(double percent) const; // "%2.4n" + "%"
    std::string money(double amount) const;      // "%m"

    const TScheduleReportData& m_data;
};
