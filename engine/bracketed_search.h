// A root inside a bracket: Brent's method (inverse quadratic interpolation and secant
// steps, each checked against bisection), for a function whose values at the two ends of
// the bracket differ in sign. Every step stays inside the bracket, so a root that exists
// there is found however the function bends between the ends.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

struct TBracket {
    long double a = 0, fa = 0; // one end and the function's value there
    long double b = 0, fb = 0; // the other end, of the other sign (or zero)
    // A point met earlier on a's side, if any: with it the first step interpolates
    // through three points instead of two.
    bool hasEarlier = false;
    long double earlier = 0, fEarlier = 0;
};

struct TBracketedRoot {
    long double root = 0;  // the end of the final bracket with the smaller value
    long double value = 0; // the function's value at the root
    int evaluations = 0;
    bool converged = false; // the bracket closed within the tolerance, or a zero was hit
};

// `tolerance` is the width below which the bracket counts as closed; `isZero(x, fx)` says
// whether a value counts as zero; `cap` is the most evaluations the search may make.
template <class F, class IsZero>
TBracketedRoot brentRoot(F&& f, TBracket br, long double tolerance, IsZero&& isZero, int cap) {
    constexpr long double kEpsilon = std::numeric_limits<long double>::epsilon();
    long double a = br.a, fa = br.fa, b = br.b, fb = br.fb;
    long double c = a, fc = fa;
    long double d = b - a, e = d;
    if (br.hasEarlier && br.earlier != a && br.earlier != b) {
        // b the end nearer zero, c the other end, a the earlier point: the first step
        // interpolates through all three.
        if (std::fabs(fc) < std::fabs(fb)) {
            std::swap(b, c);
            std::swap(fb, fc);
        }
        a = br.earlier;
        fa = br.fEarlier;
    }
    TBracketedRoot out;
    for (;;) {
        if ((fb > 0 && fc > 0) || (fb < 0 && fc < 0)) {
            c = a;
            fc = fa;
            d = e = b - a;
        }
        if (std::fabs(fc) < std::fabs(fb)) {
            a = b;
            b = c;
            c = a;
            fa = fb;
            fb = fc;
            fc = fa;
        }
        const long double tol = 2 * kEpsilon * std::fabs(b) + tolerance / 2;
        const long double half = (c - b) / 2;
        if (std::fabs(half) <= tol || fb == 0 || isZero(b, fb)) {
            out.converged = true;
            break;
        }
        if (out.evaluations >= cap)
            break;
        if (std::fabs(e) >= tol && std::fabs(fa) > std::fabs(fb)) {
            // Interpolate: a secant step with two points, inverse quadratic with three.
            const long double s = fb / fa;
            long double p, q;
            if (a == c) {
                p = 2 * half * s;
                q = 1 - s;
            } else {
                const long double qa = fa / fc, r = fb / fc;
                p = s * (2 * half * qa * (qa - r) - (b - a) * (r - 1));
                q = (qa - 1) * (r - 1) * (s - 1);
            }
            if (p > 0)
                q = -q;
            p = std::fabs(p);
            const long double bound = std::min(3 * half * q - std::fabs(tol * q), std::fabs(e * q));
            if (2 * p < bound) {
                e = d;
                d = p / q;
            } else {
                d = half; // the interpolation would leave the bracket or crawl: bisect
                e = d;
            }
        } else {
            d = half;
            e = d;
        }
        a = b;
        fa = fb;
        b += std::fabs(d) > tol ? d : (half > 0 ? tol : -tol);
        fb = f(b);
        ++out.evaluations;
    }
    out.root = b;
    out.value = fb;
    return out;
}

// Widens an interval from (x, fx) by `step`, 2 `step`, 4 `step`, ... (the sign of `step`
// is the direction) until the function changes sign over the last widening. `admit(next,
// from)` gives the point to try for `next`: itself, a point nearer `from` where the
// function has no meaning beyond, or `from` when nothing is left that way. A value that
// is not finite ends the widening too.
template <class F, class Admit>
std::optional<TBracket> widenBracket(F&& f, long double x, long double fx, long double step,
                                     int widenings, Admit&& admit) {
    for (int k = 0; k < widenings; ++k, step *= 2) {
        const long double next = admit(x + step, x);
        if (next == x)
            break;
        const long double fn = f(next);
        if (!std::isfinite(fn))
            break;
        if (fn == 0 || (fn > 0) != (fx > 0))
            return TBracket{x, fx, next, fn};
        x = next;
        fx = fn;
    }
    return std::nullopt;
}
