// The secant search the APR's nominal rate is solved with (a cash flow's unknown rate is
// searched inside a bracket, bracketed_search.h). Each step evaluates the function at x
// and at x + step and moves to where the line through the two values crosses zero.
#pragma once

#include <cmath>
#include <limits>

struct TSecantOptions {
    long double start = 0;
    long double step = 0;      // the difference step
    long double tolerance = 0; // a move smaller than this ends the search
    int cap = 0;               // steps beyond the cap end the search unconverged
    // A rate at or below `lowest` is evaluated at `clampTo` instead (the APR keeps 1 + x
    // above zero); the default never clamps.
    long double lowest = -std::numeric_limits<long double>::infinity();
    long double clampTo = 0;
    // What ends the search as failed: a function value that is not finite (the APR), or
    // an iterate that is not finite (the rate solve).
    bool valuesMustBeFinite = false;
    bool iterateMustBeFinite = false;
};

struct TSecantResult {
    long double root = 0;       // the last iterate; NaN after a value that is not finite
    int iterations = 0;
    bool converged = false;     // the last move was below the tolerance
    bool finite = true;         // false when a value or an iterate was not finite
    long double lastDifference = 0; // f(x + step) - f(x) at the last step
};

// A flat difference stops the search at once, where it stands (counted as the cap).
template <class F> TSecantResult secantSearch(F&& f, const TSecantOptions& o) {
    TSecantResult r;
    long double x = o.start;
    while (true) {
        const long double at = x <= o.lowest ? o.clampTo : x;
        const long double f0 = f(at);
        const long double f1 = f(at + o.step);
        if (o.valuesMustBeFinite && (!std::isfinite(f0) || !std::isfinite(f1))) {
            r.root = std::numeric_limits<long double>::quiet_NaN();
            r.finite = false;
            return r;
        }
        r.lastDifference = f1 - f0;
        long double next = x; // a flat step keeps the iterate, unclamped
        if (r.lastDifference != 0)
            next = at - f0 * o.step / r.lastDifference;
        else
            r.iterations = o.cap;
        ++r.iterations;
        if (o.iterateMustBeFinite && !std::isfinite(next)) {
            r.root = next;
            r.finite = false;
            return r;
        }
        r.converged = std::fabs(next - at) < o.tolerance;
        x = next;
        if (r.converged || r.iterations > o.cap)
            break;
    }
    r.root = x;
    return r;
}
