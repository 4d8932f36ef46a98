// Generated cash flows for the golden-output test: a fixed, seeded set covering every
// compute method, compounding, odd-days option, series kind, rounding option and unknown,
// with dates on month ends. The set must never change once recorded; add new cases
// after the existing ones with a new seed range instead.
#pragma once

#include "cash_compute.h"

#include <string>
#include <vector>

struct GoldenCase {
    std::string name;
    TCashInputsList inputs;
    TComputeSettings settings;
};

std::vector<GoldenCase> generatedGoldenCases();

// The outcome of one case as text: settings summary, every result, the inputs after the
// computation and every line, long doubles in hexadecimal so a changed bit shows. Long
// blocks of inputs and lines are summarized by a digest unless `full`.
std::string goldenRecord(const GoldenCase& c, bool full = false);
