// Existing Fixed notes inside a cash flow.
//
// A run of consecutive Existing Fixed inputs is an existing level-payment note: each
// input is one note payment (the unknown when its amount is Unknown), the series record
// holds the note balance and the note's annual rate (percent). The note is first
// amortized on its own terms (a loan of the note balance one period before the run, at
// the note rate), which solves an unknown note payment and turns every run input into a
// plain flow; the whole cash flow is then computed with the document's settings.
#pragma once

#include "cash_compute.h"
#include "cash_schedule.h"

class TExisting_Fixed {
public:
    explicit TExisting_Fixed(const TComputeSettings& settings);

    // Amortizes every note of `inputs` and computes the whole cash flow. `inputs` is
    // changed in place as by computeCashFlow; fewer than two inputs give empty results.
    TComputeResults compute(TCashInputsList& inputs);

private:
    void prepare(TCashInputsList& inputs);
    void amortizeNote(TCashInputsList& inputs, std::size_t first, std::size_t end);
    void refuseSecondUnknown(const TCashInputsList& inputs);

    TComputeSettings m_settings;
    TComputeResults m_results;
    bool m_hasNoteUnknown = false;
    long double m_notePaymentSolved = 0;
};

// True when any input carries the Existing Fixed series.
bool hasExistingFixed(const TCashInputsList& inputs);

// The compute entry's path for cash flows holding Existing Fixed inputs.
TComputeResults computeExistingFixed(TCashInputsList& inputs, const TComputeSettings& settings);
