// Builders for document rows, shared by the row and compute-driver suites.
#pragma once

#include "cash_buffer.h"

#include <string>

namespace rows {

inline double d(int y, int m, int day) { return serialFromCivil(y, m, day); }

// A row as the grid leaves it: texts filled, compounding Monthly, no series.
inline TBufferInputClass make(EventType type, double date, double amount, int number = 1,
                              Frequency period = Frequency::Monthly) {
    TBufferInputClass r;
    r.eventType = type;
    r.eventIndex = type == EventType::Payment ? 1 : 0;
    r.date = date;
    r.amount = amount;
    r.amountText = std::to_string(amount);
    r.number = static_cast<std::int16_t>(number);
    r.numberText = std::to_string(number);
    r.period = period;
    r.compounding = Frequency::Monthly;
    r.enteredCompounding = Frequency::Monthly;
    r.rateChangeCompounding = -1;
    r.scheduledDate = date;
    return r;
}
inline TBufferInputClass loan(double date, double amount) {
    return make(EventType::Loan, date, amount);
}
inline TBufferInputClass payments(double date, double amount, int number,
                                  Frequency period = Frequency::Monthly) {
    return make(EventType::Payment, date, amount, number, period);
}
inline TBufferInputClass unknownAmount(TBufferInputClass r) {
    r.amount = 0;
    r.amountText = "Unknown";
    r.valueUnknown = -1;
    return r;
}
inline TBufferInputClass unknownNumber(TBufferInputClass r) {
    r.number = -1;
    r.numberText = "Unknown";
    r.valueUnknown = -1;
    return r;
}
inline TBufferInputClass rateChange(double date, double ratePercent, int rateCompounding = -1) {
    TBufferInputClass r = make(EventType::RateChange, date, ratePercent);
    r.eventIndex = 2;
    r.rateChangeCompounding = rateCompounding;
    return r;
}

// A buffer with a fixed today and the documents' usual defaults.
class Buffer : public TCash_Buffer {
public:
    Buffer() {
        setClock([] { return d(2024, 1, 15); });
        setCompounding(Frequency::Monthly);
        setEnteredCompounding(Frequency::Monthly);
    }
    // Results as a computation leaves them, for the write-back cases.
    void setComputed(long double solvedAmount, int totalPeriods) {
        m_solvedAmount = solvedAmount;
        m_totalPeriods = totalPeriods;
    }
};

} // namespace rows
