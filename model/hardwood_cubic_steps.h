#pragma once

// Functions of one variable that the hardwood model's inner loops would otherwise compute from
// exponentials and logarithms, tabulated once when the program starts.

#include <array>
#include <cstddef>

namespace kvr {

struct ValueAndSlope {
    double value;
    double slope;
};

// A value with its first and second derivatives.
struct CubicPoint {
    double value;
    double slope;
    double curvature;
};

// A function tabulated in N equal steps of width h from `first`: each step holds the cubic
// Hermite polynomial through the exact values and slopes at its ends, c0 + t (c1 + t (c2 + t
// c3)) at t (0 to 1) of the way through it (error about h^4 / 384 times the function's fourth
// derivative). Slopes and second derivatives are the cubics' own, so that Newton's and
// Halley's steps on the tabulated function converge as on the exact one. The table knows its
// range: outside it (and for a NaN) each reading returns what the caller's exact function
// gives there.
template <std::size_t N>
class CubicSteps {
public:
    // From exact(x), the value and slope at x, at x = first + i h for i = 0 to N.
    template <class Exact>
    void Fit(double first, double h, Exact exact) {
        first_ = first;
        perUnit_ = 1 / h;
        ValueAndSlope at = exact(first);
        for (std::size_t i = 0; i < N; ++i) {
            const ValueAndSlope next = exact(first + h * static_cast<double>(i + 1));
            steps_[i] = {at.value, h * at.slope, 3 * (next.value - at.value) - h * (2 * at.slope + next.slope),
                         2 * (at.value - next.value) + h * (at.slope + next.slope)};
            at = next;
        }
    }
    // The value at x, or exact(x) (a double) outside the table.
    template <class Exact>
    double Value(double x, Exact exact) const {
        const double position = (x - first_) * perUnit_;
        if (!(position >= 0 && position < static_cast<double>(N))) return exact(x);
        const Step& c = StepAt(position);
        const double t = position - static_cast<int>(position);
        return c.c0 + t * (c.c1 + t * (c.c2 + t * c.c3));
    }
    // The value with its first and second derivatives at x, or exact(x) (a CubicPoint)
    // outside the table.
    template <class Exact>
    CubicPoint At(double x, Exact exact) const {
        const double position = (x - first_) * perUnit_;
        if (!(position >= 0 && position < static_cast<double>(N))) return exact(x);
        const Step& c = StepAt(position);
        const double t = position - static_cast<int>(position);
        return {c.c0 + t * (c.c1 + t * (c.c2 + t * c.c3)), (c.c1 + t * (2 * c.c2 + t * (3 * c.c3))) * perUnit_,
                (2 * c.c2 + t * (6 * c.c3)) * perUnit_ * perUnit_};
    }

private:
    struct Step {
        double c0, c1, c2, c3;
    };
    const Step& StepAt(double position) const { return steps_[static_cast<std::size_t>(static_cast<int>(position))]; }
    std::array<Step, N> steps_{};
    double first_ = 0;
    double perUnit_ = 0;
};

}  // namespace kvr
