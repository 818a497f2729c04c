#include "normconvert.h"

#include "normaldist.h"
#include "statistikmodule.h"

#include <algorithm>

namespace NormConvert {

namespace {

// Conversions such as (0.15 - 0.1) / 0.2 land a hair below a band limit that
// the exact numbers reach. A band value this close to a whole number is taken
// as that number; no score typed with a sensible number of digits comes this
// close to a limit without lying on it.
constexpr double BandTolerance = 1e-9;

int band(double z, double offset, int lowest, int highest)
{
    if (std::isnan(z))
        return 0;
    double v = 2 * z + offset;
    const double whole = std::round(v);
    if (std::fabs(v - whole) <= BandTolerance)
        v = whole;
    return static_cast<int>(std::clamp(std::floor(v), double(lowest), double(highest)));
}

bool isBand(Skala s) { return s == Skala::Stanine || s == Skala::Sten || s == Skala::Centil; }

bool validBandValue(Skala s, double x)
{
    if (x != std::floor(x))
        return false;
    switch (s) {
    case Skala::Stanine: return x >= 1 && x <= 9;
    case Skala::Sten: return x >= 1 && x <= 10;
    case Skala::Centil: return x >= 0 && x <= 10;
    default: return false;
    }
}

bool given(double v) { return !std::isnan(v); }

Fehler check(const Input &in)
{
    const bool raw = in.skala == Skala::Rohwert;
    if (!std::isfinite(in.wert))
        return Fehler::KeineZahl;
    if (raw && !(std::isfinite(in.mittelwert) && std::isfinite(in.sd)))
        return Fehler::KeineZahl;
    if ((given(in.mittelwert) && !std::isfinite(in.mittelwert)) || (given(in.sd) && !std::isfinite(in.sd)))
        return Fehler::KeineZahl;
    if (given(in.sd) && !(in.sd > 0))
        return Fehler::SdNichtPositiv;
    if (in.skala == Skala::Prozentrang && !(in.wert > 0 && in.wert < 100))
        return Fehler::ProzentrangAusserhalb;
    if (isBand(in.skala) && !validBandValue(in.skala, in.wert))
        return Fehler::BandwertUngueltig;
    if (given(in.reliabilitaet) && !(in.reliabilitaet >= 0 && in.reliabilitaet <= 1))
        return Fehler::ReliabilitaetAusserhalb;
    return Fehler::Keiner;
}

double zOf(const Input &in)
{
    switch (in.skala) {
    case Skala::Z:
    case Skala::IQ:
    case Skala::T:
    case Skala::SW: {
        const ScaleNorm n = normOf(in.skala);
        return (in.wert - n.mean) / n.sd;
    }
    case Skala::Rohwert: return (in.wert - in.mittelwert) / in.sd;
    case Skala::Prozentrang: return NormalDist::quantile(in.wert / 100);
    case Skala::Stanine: return zFromStanine(in.wert);
    case Skala::Sten: return zFromSten(in.wert);
    case Skala::Centil: return zFromCentil(in.wert);
    }
    return None;
}

} // namespace

ScaleNorm normOf(Skala skala)
{
    switch (skala) {
    case Skala::Z: return {0, 1};
    case Skala::IQ: return {100, 15};
    case Skala::T: return {50, 10};
    case Skala::SW: return {100, 10};
    default: return {None, None};
    }
}

int stanineFromZ(double z) { return band(z, 5.5, 1, 9); }
int stenFromZ(double z) { return band(z, 6, 1, 10); }
int centilFromZ(double z) { return band(z, 5.5, 0, 10); }

double zFromStanine(double stanine) { return (stanine - 5) / 2; }
double zFromSten(double sten) { return (sten - 5.5) / 2; }
double zFromCentil(double centil) { return (centil - 5) / 2; }

Result convert(const Input &in)
{
    Result r;
    r.fehler = check(in);
    if (!r.ok())
        return r;

    double zc = None;
    if (given(in.reliabilitaet)) {
        double level = in.niveau; // CriticalZ rewrites its argument
        zc = StatistikModule::CriticalZ(level, in.zweiseitig);
        // Levels below 50 would turn the interval inside out.
        if (!(zc >= 0 && zc != StatistikModule::NoTableRow)) {
            r.fehler = Fehler::NiveauUngueltig;
            return r;
        }
    }

    const double z = zOf(in);
    const bool rawKnown = std::isfinite(in.mittelwert) && std::isfinite(in.sd);

    // The scale the value came in keeps it as typed; the others go through z.
    auto on = [&](Skala s, double mean, double sd) {
        return s == in.skala ? in.wert : mean + sd * z;
    };
    auto onNorm = [&](Skala s) {
        const ScaleNorm n = normOf(s);
        return on(s, n.mean, n.sd);
    };
    r.z = onNorm(Skala::Z);
    r.iq = onNorm(Skala::IQ);
    r.t = onNorm(Skala::T);
    r.sw = onNorm(Skala::SW);
    if (rawKnown)
        r.rohwert = on(Skala::Rohwert, in.mittelwert, in.sd);
    r.prozentrang = in.skala == Skala::Prozentrang ? in.wert : 100 * NormalDist::cdf(z);
    r.stanine = stanineFromZ(z);
    r.sten = stenFromZ(z);
    r.centil = centilFromZ(z);

    if (std::isnan(zc))
        return r;
    r.zKritisch = zc;
    // x +- z * SD * sqrt(1 - rel) on each scale, as the confidence interval
    // analysis computes it for a score of that scale.
    auto around = [&](double x, double sd) {
        const auto i = StatistikModule::IntervalAround(x, zc, StatistikModule::SEMeasurement(sd, in.reliabilitaet));
        return Bounds{i.Lower, i.Upper};
    };
    r.zBereich = around(r.z, normOf(Skala::Z).sd);
    r.iqBereich = around(r.iq, normOf(Skala::IQ).sd);
    r.tBereich = around(r.t, normOf(Skala::T).sd);
    r.swBereich = around(r.sw, normOf(Skala::SW).sd);
    if (rawKnown)
        r.rohwertBereich = around(r.rohwert, in.sd);
    r.prozentrangBereich = {100 * NormalDist::cdf(r.zBereich.lower), 100 * NormalDist::cdf(r.zBereich.upper)};
    return r;
}

} // namespace NormConvert
