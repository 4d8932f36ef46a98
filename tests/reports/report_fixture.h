// Small cash flows with document event types for the report tests: each row becomes one
// engine input carrying its row number, so computed lines map back to their rows.
#pragma once

#include "column_layout.h"
#include "engine_fixture.h"
#include "schedule_report.h"

#include <string>
#include <vector>

namespace rfix {

using fixture::d;

struct Row {
    EventType type;
    double date;
    double amount; // a rate change: the new rate in percent
    int number = 1;
};

struct Flow {
    std::vector<EventType> types;
    TComputeResults results;
};

// Computes the rows at `ratePercent` with monthly compounding under `method`.
inline Flow compute(const std::vector<Row>& rows, double ratePercent,
                    ComputeMethod method = ComputeMethod::Normal) {
    TCashInputsList inputs;
    Flow flow;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& r = rows[i];
        const FlowKind kind = flowKindOfEvent(code(r.type));
        TCashInputClass x = fixture::flow(
            kind, r.date, kind == FlowKind::RateChange ? r.amount / 100.0 : r.amount, r.number);
        x.compounding = Frequency::Monthly;
        x.rowNumber = static_cast<std::int32_t>(i + 1);
        inputs.add(x);
        flow.types.push_back(r.type);
    }
    TComputeSettings s = fixture::settings(ratePercent);
    s.computeMethod = method;
    flow.results = computeCashFlow(inputs, s);
    return flow;
}

inline TScheduleReportInput reportInput(const Flow& flow, const TReportOptions& options,
                                        ComputeMethod method = ComputeMethod::Normal) {
    TScheduleReportInput in;
    in.transactions = flow.results.lines;
    in.rowEventTypes = flow.types;
    in.options = options;
    in.compute.computeMethod = method;
    TColumnLayoutInput li;
    li.rowEventTypes = flow.types;
    li.transactions = &in.transactions;
    li.computeMethod = method;
    li.eventNames = in.eventNames;
    li.combineColumns = options.combineColumns;
    in.layout = computeColumnLayout(li);
    return in;
}

inline std::vector<TScheduleClass> buildRows(const Flow& flow, const TReportOptions& options,
                                             ComputeMethod method = ComputeMethod::Normal) {
    TAmortScheduleReportClass model(TMasks(RegionalSettings::unitedStates()));
    model.prepare(reportInput(flow, options, method));
    model.build();
    return model.rows();
}

// The loan used by most cases: 1,000 on 15 Jan 2024 at 12 % (1 % a month), three
// monthly payments of 340.02 from 15 Feb 2024. By hand:
//   Feb 15: interest 10.00, principal 330.02, balance 669.98
//   Mar 15: interest 6.6998 -> 6.70, principal 333.32, balance 336.66
//   Apr 15: interest 3.3666 -> 3.37, 0.01 left, so the last payment becomes 340.03
//           (principal 336.66, balance 0)
//   totals: payments 1,020.07, interest 20.07, principal 1,000.00.
inline Flow oneLoan() {
    return compute(
        {{EventType::Loan, d(2024, 1, 15), 1000}, {EventType::Payment, d(2024, 2, 15), 340.02, 3}},
        12);
}

} // namespace rfix
