#include "derivedfigures.h"

#include "caseinput.h"
#include "normaldist.h"

#include <cmath>

namespace Calculation {

namespace {

double finiteOrNaN(double v)
{
    return std::isfinite(v) ? v : std::numeric_limits<double>::quiet_NaN();
}

// A percentile rank far out in a tail rounds to 0 or 100, which is what it
// is; only a score that could not be computed has none.
double rank(double x, const Figures &f)
{
    return std::isfinite(x) ? NormalDist::percentileRank(x, f.mean, f.sd) : std::numeric_limits<double>::quiet_NaN();
}

double p(double statistic, bool twoSided)
{
    return std::isfinite(statistic) ? NormalDist::pValue(statistic, twoSided) : std::numeric_limits<double>::quiet_NaN();
}

} // namespace

Derived derive(const Input &in, const Figures &f)
{
    Derived d;
    const bool norm = CaseInput::meanKnown(in) && f.sd > 0;
    const bool twoScores = in.WType != KI;
    if (norm) {
        d.rank1 = rank(f.observed1, f);
        if (twoScores)
            d.rank2 = rank(f.observed2, f);
    }
    if (const auto *ki = f.as<KiFigures>()) {
        if (norm) {
            d.rankLower = rank(ki->interval.Lower, f);
            d.rankUpper = rank(ki->interval.Upper, f);
        }
    } else if (const auto *cd = f.as<CritDiffFigures>()) {
        // A standard error of 0 (reliabilities of 1) leaves no statistic.
        const double se = cd->critDiff / f.z;
        if (std::isfinite(se) && se > 0)
            d.statistic = finiteOrNaN(cd->observedDiff / se);
        d.p = p(d.statistic, in.twoSided);
    } else if (const auto *ms = f.as<CombinedFigures>()) {
        d.p1 = p(ms->z1, in.twoSided);
        d.p2 = p(ms->z2, in.twoSided);
    } else if (const auto *rci = f.as<RciFigures>()) {
        d.p = p(rci->index, in.twoSided);
    }
    return d;
}

} // namespace Calculation
