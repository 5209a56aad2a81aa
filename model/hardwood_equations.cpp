/*
 * Evaluates the hardwood model's single-tree and stand equations as pure functions of species
 * coefficients and inputs. SiteCurve is built once per species and site index: its constructor
 * scales the published curve to pass the site index at the index age, then, except for the aspens,
 * caps it under the young trees' line and rescales, so its members must be set in that order. The
 * self-thinning bend is tabulated into kBendTable when the program starts, and every reading
 * outside the table falls back to ExactBend.
 */
#include "hardwood_equations.h"

#include <algorithm>
#include <cmath>

namespace kvr {

double PublishedSiteHeight(const HardwoodSpecies& s, double siteIndex, double age) {
    // Both checks come before pow, so a zero or negative site index or age yields 0 rather than a
    // NaN.
    if (siteIndex <= 0 || age <= 0) return 0;
    const double shape = s.siteB4 * std::pow(siteIndex, s.siteB5);
    return s.siteB1 * std::pow(siteIndex, s.siteB2) *
           std::pow(1 - std::exp(s.siteB3 * age), shape);
}

SiteCurve::SiteCurve(const HardwoodSpecies& s, double siteIndex)
    : siteIndex_(siteIndex), indexAge_(50 + YearsToBreastHeight(s, siteIndex)), b3_(s.siteB3),
      shape_(siteIndex > 0 ? s.siteB4 * std::pow(siteIndex, s.siteB5) : 0) {
    const double atIndexAge = PublishedSiteHeight(s, siteIndex, indexAge_);
    // factor_ replaces b1 SI^b2 so that factor_ times the shape term equals SI exactly at the
    // index age.
    if (atIndexAge > 0) factor_ = siteIndex / atIndexAge * s.siteB1 * std::pow(siteIndex, s.siteB2);
    if (SiteGroupOf(s) != HardwoodSiteGroup::Aspen && factor_ > 0) {
        // youngSlope_ must be set before Curve is called below, since Curve applies the line only
        // when youngSlope_ is positive.
        youngSlope_ = kYoungHeightGrowthRatio * siteIndex / indexAge_;
        // The young trees' line takes a little off the curve at the index age as well: the
        // curve is scaled once more so that it passes the site index there exactly.
        const double atIndex = Curve(indexAge_);
        if (atIndex > 0) factor_ *= siteIndex / atIndex;
    }
}

double SiteCurve::Curve(double age) const {
    const double height = factor_ * std::pow(1 - std::exp(b3_ * age), shape_);
    if (youngSlope_ <= 0) return height;
    // The smaller of the curve and the young trees' line, without a bend between them.
    const double overLine = height / (youngSlope_ * age);
    // This equals (height^-10 + line^-10)^(-1/10). Example: with the curve at twice the line,
    // 1025^-0.1 is about 0.5, so the result is about the line's height. Where the two are equal,
    // the result is 2^-0.1, about 0.93 of either.
    return height * std::pow(1 + std::pow(overLine, kYoungHeightBlend), -1 / kYoungHeightBlend);
}

double SiteCurve::TopHeight(double age) const {
    // Age 0 would divide by zero in Curve, so it is answered here.
    if (age <= 0 || factor_ == 0) return 0;
    // The index age returns the site index itself, free of rounding in the two scalings.
    if (age == indexAge_) return siteIndex_;
    return Curve(age);
}

double TopHeight(const HardwoodSpecies& s, double siteIndex, double age) {
    return SiteCurve(s, siteIndex).TopHeight(age);
}

double YearsToBreastHeight(const HardwoodSpecies& s, double siteIndex) {
    if (SiteGroupOf(s) == HardwoodSiteGroup::Aspen) return kAspenYearsToBreastHeight;
    if (siteIndex <= 0) return 15;
    // Example: 3 years at 60 ft gives 6 years at 30 ft; 18 years at 10 ft is clamped to 15.
    return std::clamp(s.yearsToBreastHeightAt60 * 60 / siteIndex, 1.0, 15.0);
}

double NetOfCullShare(const HardwoodSpecies& s, double age) {
    if (SiteGroupOf(s) != HardwoodSiteGroup::Aspen || !(age > kAspenCullStartAge)) return 1;
    // Example: age 70 leaves 1 - 0.005 × 20 = 0.9; the share reaches 0 at age 250.
    return std::max(0.0, 1 - kAspenCullPerYear * (age - kAspenCullStartAge));
}

double BreakupMortality(const HardwoodSpecies& s, double age) {
    if (SiteGroupOf(s) != HardwoodSiteGroup::Aspen || !(age > kAspenBreakupStartAge)) return 0;
    return kAspenBreakupPerYear *
           std::min(1.0, (age - kAspenBreakupStartAge) / (kAspenBreakupFullAge - kAspenBreakupStartAge));
}

double RegionalDbhForHeight(const HardwoodSpecies& s, double height) {
    constexpr double kLargest = 40;
    if (height <= kBreastHeightFt) return 0;
    // This solves ln(H - 4.5) = ht1 + ht2 / (D + 1) for D. A non-negative denominator means the
    // height is at or beyond the curve's asymptote.
    const double denominator = std::log(height - kBreastHeightFt) - s.ht1;
    if (denominator >= 0) return kLargest;
    return std::clamp(s.ht2 / denominator - 1, 0.0, kLargest);
}

DensityLine ReinekeLine(const HardwoodSpecies& s) {
    constexpr double kLn10 = 2.302585092994046;
    // Reineke's N = SDI (D / 10)^b gives ln A = ln SDI - b ln 10.
    return {std::log(kSelfThinningShare * s.sdiMax) - kReinekeSlope * kLn10, kReinekeSlope};
}

CubicPoint ExactBend(double t) {
    const double below = std::exp(-t);
    // log1p keeps the value's precision where e^-t is tiny, at large t.
    return {std::log1p(below), -below / (1 + below), below / ((1 + below) * (1 + below))};
}

const CubicSteps<kBendSteps> kBendTable = [] {
    CubicSteps<kBendSteps> table;
    // Steps of 1/256 from -8 span kBendSteps = 4096 steps up to 8. Only values and slopes are
    // fitted; the curvature comes from each step's cubic.
    table.Fit(-kBendTableLimit, 1.0 / kBendStepsPerUnit, [](double t) {
        const CubicPoint bend = ExactBend(t);
        return ValueAndSlope{bend.value, bend.slope};
    });
    return table;
}();

double SelfThinningStems(const DensityLine& reineke, double dbh) {
    // The negated test also sends a NaN DBH to 0. ln D^2 is 2 ln D.
    if (!(dbh > 0)) return 0;
    return std::exp(SelfThinningLineAt(reineke, 2 * std::log(dbh)).logStems);
}

double SelfThinningStems(const HardwoodSpecies& s, double dbh) {
    if (!(dbh > 0)) return 0;
    return SelfThinningStems(ReinekeLine(s), dbh);
}

double AnnualBasalAreaGrowth(const HardwoodSpecies& s, double siteIndex, double dbh,
                             double basalAreaLarger) {
    return CompetedBasalAreaGrowth(s, PotentialBasalAreaGrowth(s, siteIndex, dbh), basalAreaLarger);
}

double PotentialBasalAreaGrowth(const HardwoodSpecies& s, double siteIndex, double dbh) {
    if (dbh <= 0 || siteIndex <= 0) return 0;
    return s.g1 * siteIndex * (1 - std::exp(-s.g2 * dbh));
}

double TreeVolumeCubicFeet(const HardwoodSpecies& s, double dbhIn, double heightFt) {
    if (dbhIn <= 0 || heightFt <= 0) return 0;
    const double divisor = s.honerC1 + s.honerC2 / heightFt;
    return divisor > 0 ? dbhIn * dbhIn / divisor : 0;
}

double HonerBarkFactor(const HardwoodSpecies& s) { return 1 - 0.04365 * s.barkB2; }

double TreeVolumeCubicMetres(const HardwoodSpecies& s, double dbhCm, double heightM) {
    if (dbhCm <= 0 || heightM <= 0) return 0;
    const double k = HonerBarkFactor(s);
    const double divisor = s.honerC1 + 0.3048 * s.honerC2 / heightM;
    // A height in metres turns c2 / H_ft into 0.3048 c2 / H_m.
    return divisor > 0 ? 0.0043891 * dbhCm * dbhCm * k * k / divisor : 0;
}


namespace {

// Series of the regularized lower incomplete gamma P(a, x), for x < a + 1.
double LowerGammaSeries(double a, double x) {
    double term = 1 / a;
    double sum = term;
    for (int n = 1; n < 500; ++n) {
        term *= x / (a + n);
        sum += term;
        if (std::fabs(term) < std::fabs(sum) * 1e-15) break;
    }
    // The prefactor e^-x x^a / Γ(a) is formed in logarithms, so large a or x do not overflow.
    return sum * std::exp(-x + a * std::log(x) - std::lgamma(a));
}

// Continued fraction of Q(a, x) (modified Lentz), for x >= a + 1.
double UpperGammaFraction(double a, double x) {
    constexpr double kTiny = 1e-300;
    double b = x + 1 - a;
    double c = 1 / kTiny;
    double d = 1 / b;
    double h = d;
    for (int i = 1; i < 500; ++i) {
        const double an = -i * (i - a);
        b += 2;
        d = an * d + b;
        // kTiny stands in for a zero denominator, keeping the Lentz recurrence finite.
        if (std::fabs(d) < kTiny) d = kTiny;
        c = b + an / c;
        if (std::fabs(c) < kTiny) c = kTiny;
        d = 1 / d;
        const double delta = d * c;
        h *= delta;
        if (std::fabs(delta - 1) < 1e-15) break;
    }
    return std::exp(-x + a * std::log(x) - std::lgamma(a)) * h;
}

}  // namespace

double UpperIncompleteGammaQ(double a, double x) {
    if (x <= 0) return 1;
    // The series converges quickly below a + 1 and the continued fraction above it. The clamp
    // keeps rounding inside [0, 1].
    if (x < a + 1) return std::clamp(1 - LowerGammaSeries(a, x), 0.0, 1.0);
    return std::clamp(UpperGammaFraction(a, x), 0.0, 1.0);
}

}  // namespace kvr
