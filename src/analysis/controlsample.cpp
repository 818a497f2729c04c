#include "controlsample.h"

#include "normaldist.h"
#include "statistikmodule.h"

#include <QJsonArray>

// Boost's root finders include <iostream> for their tracing, which is off;
// with GCC's library every unit that includes it constructs the standard
// streams and their locales when the program starts (300 KiB of the desktop
// program's start-up memory). The streams' declarations are all they need.
#include <istream>
#include <ostream>
#if defined(__GLIBCXX__) && !defined(_GLIBCXX_IOSTREAM)
#define _GLIBCXX_IOSTREAM 1
#endif
#include <boost/math/distributions/non_central_t.hpp>
#include <boost/math/distributions/students_t.hpp>
#include <boost/math/tools/roots.hpp>

#include <cmath>
#include <cstdint>

namespace ControlSample {

namespace {

// Larger control groups add nothing a case study could use, and the
// non-central t slows down far out.
constexpr double MaxN = 1000000;

// A field as the messages name it.
struct Field {
    QString text;
    QString caption;
};

// Reads one field; a message when it is empty or not a number.
bool read(const Field &field, double *value, QStringList *messages)
{
    QString text = field.text.trimmed();
    if (text.isEmpty()) {
        *messages << QStringLiteral("Bitte geben Sie bei „%1“ einen Wert ein.").arg(field.caption);
        return false;
    }
    if (!StatistikModule::ToNumber(text, value)) {
        *messages << QStringLiteral("Bei „%1“ steht keine Zahl: %2").arg(field.caption, field.text.trimmed());
        return false;
    }
    return true;
}

bool readSd(const Field &field, double *value, QStringList *messages)
{
    if (!read(field, value, messages))
        return false;
    if (!(*value > 0)) {
        *messages << QStringLiteral("„%1“ muss größer als 0 sein.").arg(field.caption);
        return false;
    }
    return true;
}

bool readN(const QString &text, int minimum, int *n, QStringList *messages)
{
    double value = 0;
    if (!read({text, QStringLiteral("Anzahl der Kontrollpersonen (n)")}, &value, messages))
        return false;
    if (value != std::floor(value)) {
        *messages << QStringLiteral("Die Anzahl der Kontrollpersonen (n) muss eine ganze Zahl sein.");
        return false;
    }
    if (value < minimum) {
        *messages << (minimum == 2
                          ? QStringLiteral("Die Kontrollgruppe muss mindestens 2 Personen umfassen.")
                          : QStringLiteral("Für den Vergleich zweier Aufgaben muss die Kontrollgruppe mindestens "
                                           "3 Personen umfassen."));
        return false;
    }
    if (value > MaxN) {
        *messages << QStringLiteral("Die Kontrollgruppe darf höchstens 1000000 Personen umfassen.");
        return false;
    }
    *n = int(value);
    return true;
}

bool checkLevel(double niveau, QStringList *messages)
{
    if (isLevel(niveau))
        return true;
    *messages << QStringLiteral("Das Niveau muss 99, 95, 90 oder 80 % sein.");
    return false;
}

// A result that says only why it was refused, keeping the settings asked for.
template <typename Result>
Result refused(const QStringList &messages, double niveau, bool zweiseitig)
{
    Result r;
    r.meldungen = messages;
    r.niveau = niveau;
    r.zweiseitig = zweiseitig;
    return r;
}

double alpha(double niveau)
{
    return (100 - niveau) / 100;
}

// P(T <= t) and P(T > t) for Student's t with df degrees of freedom; the
// upper tail from the complement, so that it keeps its precision far out.
double tLower(double t, double df)
{
    return boost::math::cdf(boost::math::students_t(df), t);
}

double tUpper(double t, double df)
{
    return boost::math::cdf(boost::math::complement(boost::math::students_t(df), t));
}

// The non-centrality delta at which the observed t is the q quantile of a
// non-central t with df degrees of freedom. The cdf at t falls as delta
// rises, so the root is bracketed by stepping out from t, then found to
// full double precision.
double nonCentrality(double t, double df, double q)
{
    auto f = [&](double delta) {
        return boost::math::cdf(boost::math::non_central_t(df, delta), t) - q;
    };
    double lo = t - 1, hi = t + 1;
    double flo = f(lo), fhi = f(hi);
    for (double step = 1; flo < 0; step *= 2) {
        hi = lo;
        fhi = flo;
        lo -= step;
        flo = f(lo);
        if (!std::isfinite(lo))
            return None;
    }
    for (double step = 1; fhi > 0; step *= 2) {
        lo = hi;
        flo = fhi;
        hi += step;
        fhi = f(hi);
        if (!std::isfinite(hi))
            return None;
    }
    if (flo == 0)
        return lo;
    if (fhi == 0)
        return hi;
    std::uintmax_t iterations = 200;
    const auto root = boost::math::tools::toms748_solve(f, lo, hi, flo, fhi,
                                                        boost::math::tools::eps_tolerance<double>(), iterations);
    return (root.first + root.second) / 2;
}

QString sided(bool zweiseitig)
{
    return zweiseitig ? QStringLiteral("zweiseitig") : QStringLiteral("einseitig");
}

QString levelText(double niveau)
{
    return number(niveau, 0) + QStringLiteral("-%-Konfidenzintervall");
}

QString alphaText(double niveau)
{
    return QStringLiteral("α = ") + number(100 - niveau, 0) + QStringLiteral(" %");
}

} // namespace

bool isLevel(double niveau)
{
    return niveau == 99 || niveau == 95 || niveau == 90 || niveau == 80;
}

bool DeficitResult::signifikant() const
{
    return ok() && p < alpha(niveau);
}

bool DeficitResult::intervallOk() const
{
    return std::isfinite(zccUnten) && std::isfinite(zccOben);
}

void zccInterval(double zcc, int n, double niveau, double *unten, double *oben)
{
    *unten = *oben = None;
    if (!std::isfinite(zcc) || n < 2)
        return;
    const double rootN = std::sqrt(double(n));
    const double a = alpha(niveau);
    try {
        *unten = nonCentrality(zcc * rootN, n - 1, 1 - a / 2) / rootN;
        *oben = nonCentrality(zcc * rootN, n - 1, a / 2) / rootN;
    } catch (const std::exception &) {
        *unten = *oben = None;
    }
}

double tDensity(double t, double df)
{
    if (!std::isfinite(t) || !(df > 0))
        return None;
    return boost::math::pdf(boost::math::students_t(df), t);
}

double deficitBoundary(int n, double niveau)
{
    if (n < 2 || !isLevel(niveau))
        return None;
    const double t = boost::math::quantile(boost::math::students_t(n - 1), alpha(niveau));
    return t * std::sqrt((n + 1.0) / n);
}

DeficitResult deficit(const DeficitInput &in)
{
    DeficitResult r;
    r.niveau = in.niveau;
    r.zweiseitig = in.zweiseitig;
    QStringList &m = r.meldungen;
    read({in.wert, QStringLiteral("Wert der Person")}, &r.wert, &m);
    read({in.mittelwert, QStringLiteral("Mittelwert der Kontrollgruppe")}, &r.mittelwert, &m);
    readSd({in.sd, QStringLiteral("Standardabweichung der Kontrollgruppe")}, &r.sd, &m);
    readN(in.n, 2, &r.n, &m);
    checkLevel(in.niveau, &m);
    if (!m.isEmpty())
        return refused<DeficitResult>(m, in.niveau, in.zweiseitig);

    const double n = r.n;
    r.df = n - 1;
    r.zcc = (r.wert - r.mittelwert) / r.sd;
    r.t = r.zcc / std::sqrt((n + 1) / n);
    if (!std::isfinite(r.t)) {
        r.meldungen << QStringLiteral("Mit diesen Werten ist der Test nicht berechenbar.");
        return r;
    }
    r.unter = r.t <= 0;
    r.pEinseitig = r.unter ? tLower(r.t, r.df) : tUpper(r.t, r.df);
    r.p = in.zweiseitig ? std::min(1.0, 2 * r.pEinseitig) : r.pEinseitig;
    r.anteil = 100 * r.pEinseitig;

    zccInterval(r.zcc, r.n, r.niveau, &r.zccUnten, &r.zccOben);
    if (r.intervallOk()) {
        if (r.unter) {
            r.anteilUnten = 100 * NormalDist::cdf(r.zccUnten);
            r.anteilOben = 100 * NormalDist::cdf(r.zccOben);
        } else {
            r.anteilUnten = 100 * NormalDist::upperTail(r.zccOben);
            r.anteilOben = 100 * NormalDist::upperTail(r.zccUnten);
        }
    }
    return r;
}

DissociationResult dissociation(const DissociationInput &in)
{
    DissociationResult r;
    r.niveau = in.niveau;
    r.zweiseitig = in.zweiseitig;
    QStringList &m = r.meldungen;
    read({in.wertA, QStringLiteral("Wert der Person (Aufgabe A)")}, &r.wertA, &m);
    read({in.mittelwertA, QStringLiteral("Mittelwert der Kontrollgruppe (Aufgabe A)")}, &r.mittelwertA, &m);
    readSd({in.sdA, QStringLiteral("Standardabweichung der Kontrollgruppe (Aufgabe A)")}, &r.sdA, &m);
    read({in.wertB, QStringLiteral("Wert der Person (Aufgabe B)")}, &r.wertB, &m);
    read({in.mittelwertB, QStringLiteral("Mittelwert der Kontrollgruppe (Aufgabe B)")}, &r.mittelwertB, &m);
    readSd({in.sdB, QStringLiteral("Standardabweichung der Kontrollgruppe (Aufgabe B)")}, &r.sdB, &m);
    if (read({in.korrelation, QStringLiteral("Korrelation von A und B")}, &r.r, &m) && !(std::fabs(r.r) < 1))
        m << QStringLiteral("Die Korrelation von A und B muss zwischen -1 und 1 liegen (ohne -1 und 1).");
    readN(in.n, 3, &r.n, &m);
    checkLevel(in.niveau, &m);
    if (!m.isEmpty())
        return refused<DissociationResult>(m, in.niveau, in.zweiseitig);

    const double n = r.n;
    const double rr = r.r;
    r.df = n - 1;
    r.zA = (r.wertA - r.mittelwertA) / r.sdA;
    r.zB = (r.wertB - r.mittelwertB) / r.sdB;
    const double diff = r.zA - r.zB;
    r.zdcc = diff / std::sqrt(2 - 2 * rr);

    // t² is the positive root of a·t⁴ + b·t² + d = 0. Written as
    // -2d / (b + √(b² - 4ad)) it avoids the cancellation of -b + √(...)
    // for small differences; b > 0 and d <= 0 for |r| < 1.
    const double a = (1 + rr) * (1 - rr * rr);
    const double b = (1 - rr) * (4 * (n - 1) * (n - 1) + 4 * (1 + rr) * (n - 1) + (1 + rr) * (5 + rr));
    const double d = -2 * diff * diff * n * (n - 1) * (n - 1) / (n + 1);
    const double t2 = -2 * d / (b + std::sqrt(b * b - 4 * a * d));
    r.t = std::copysign(std::sqrt(t2), diff);
    const double root = std::sqrt((n + 1) / n);
    const DeficitOnTask defA{r.zA / root, None, false};
    const DeficitOnTask defB{r.zB / root, None, false};
    if (!std::isfinite(r.t) || !std::isfinite(defA.t) || !std::isfinite(defB.t) || !std::isfinite(r.zdcc)) {
        r.meldungen << QStringLiteral("Mit diesen Werten ist der Test nicht berechenbar.");
        return r;
    }
    const double a0 = alpha(r.niveau);
    const double pOne = tLower(-std::fabs(r.t), r.df);
    r.p = in.zweiseitig ? std::min(1.0, 2 * pOne) : pOne;
    r.anteil = 100 * pOne;
    r.signifikant = r.p < a0;
    r.defizitA = defA;
    r.defizitB = defB;
    for (DeficitOnTask *task : {&r.defizitA, &r.defizitB}) {
        task->p = tLower(task->t, r.df);
        task->signifikant = task->p < a0;
    }
    if (!r.signifikant)
        r.einordnung = Einordnung::Keine;
    else if (r.defizitA.signifikant && r.defizitB.signifikant)
        r.einordnung = Einordnung::Stark;
    else if (r.defizitA.signifikant || r.defizitB.signifikant)
        r.einordnung = Einordnung::Klassisch;
    else
        r.einordnung = Einordnung::Keine;
    return r;
}

QString einordnungText(Einordnung einordnung)
{
    switch (einordnung) {
    case Einordnung::NichtBerechenbar: break;
    case Einordnung::Keine: return QStringLiteral("keine Dissoziation");
    case Einordnung::Klassisch: return QStringLiteral("klassische Dissoziation");
    case Einordnung::Stark: return QStringLiteral("starke Dissoziation");
    }
    return QStringLiteral("nicht berechenbar");
}

QString number(double value, int decimals)
{
    if (!std::isfinite(value))
        return QStringLiteral("nicht berechenbar");
    return StatistikModule::FormatDecimals(value, decimals);
}

namespace {

QJsonValue json(double value)
{
    return std::isfinite(value) ? QJsonValue(value) : QJsonValue(QJsonValue::Null);
}

QJsonObject common(const QString &analyse, const QStringList &meldungen, double niveau, bool zweiseitig)
{
    QJsonObject o;
    o.insert(QStringLiteral("analyse"), analyse);
    o.insert(QStringLiteral("ok"), meldungen.isEmpty());
    o.insert(QStringLiteral("meldungen"), QJsonArray::fromStringList(meldungen));
    QJsonObject settings;
    settings.insert(QStringLiteral("niveau"), niveau);
    settings.insert(QStringLiteral("seitigkeit"), sided(zweiseitig));
    o.insert(QStringLiteral("einstellungen"), settings);
    return o;
}

} // namespace

QJsonObject toJson(const DeficitResult &r)
{
    QJsonObject o = common(QStringLiteral("kontrolle"), r.meldungen, r.niveau, r.zweiseitig);
    const bool ok = r.ok();
    auto figure = [&](double v) { return json(ok ? v : None); };
    o.insert(QStringLiteral("t"), figure(r.t));
    o.insert(QStringLiteral("df"), figure(r.df));
    o.insert(QStringLiteral("p"), figure(r.p));
    o.insert(QStringLiteral("z_cc"), figure(r.zcc));
    o.insert(QStringLiteral("z_cc_untergrenze"), figure(r.zccUnten));
    o.insert(QStringLiteral("z_cc_obergrenze"), figure(r.zccOben));
    o.insert(QStringLiteral("anteil"), figure(r.anteil));
    o.insert(QStringLiteral("anteil_untergrenze"), figure(r.anteilUnten));
    o.insert(QStringLiteral("anteil_obergrenze"), figure(r.anteilOben));
    o.insert(QStringLiteral("richtung"), ok ? QJsonValue(r.unter ? QStringLiteral("unter") : QStringLiteral("über"))
                                            : QJsonValue(QJsonValue::Null));
    return o;
}

QJsonObject toJson(const DissociationResult &r)
{
    QJsonObject o = common(QStringLiteral("dissoziation"), r.meldungen, r.niveau, r.zweiseitig);
    const bool ok = r.ok();
    auto figure = [&](double v) { return json(ok ? v : None); };
    auto flag = [&](bool v) { return ok ? QJsonValue(v) : QJsonValue(QJsonValue::Null); };
    o.insert(QStringLiteral("z_a"), figure(r.zA));
    o.insert(QStringLiteral("z_b"), figure(r.zB));
    o.insert(QStringLiteral("z_dcc"), figure(r.zdcc));
    o.insert(QStringLiteral("t"), figure(r.t));
    o.insert(QStringLiteral("df"), figure(r.df));
    o.insert(QStringLiteral("p"), figure(r.p));
    o.insert(QStringLiteral("anteil"), figure(r.anteil));
    auto task = [&](const DeficitOnTask &d) {
        if (!ok)
            return QJsonValue(QJsonValue::Null);
        QJsonObject t;
        t.insert(QStringLiteral("t"), json(d.t));
        t.insert(QStringLiteral("p"), json(d.p));
        t.insert(QStringLiteral("signifikant"), d.signifikant);
        return QJsonValue(t);
    };
    o.insert(QStringLiteral("defizit_a"), task(r.defizitA));
    o.insert(QStringLiteral("defizit_b"), task(r.defizitB));
    o.insert(QStringLiteral("signifikant"), flag(r.signifikant));
    o.insert(QStringLiteral("einordnung"), ok ? QJsonValue(einordnungText(r.einordnung)) : QJsonValue(QJsonValue::Null));
    return o;
}

QString deficitTitle()
{
    return QStringLiteral("Vergleich mit einer Kontrollgruppe: Test auf Defizit");
}

QString dissociationTitle()
{
    return QStringLiteral("Vergleich mit einer Kontrollgruppe: Dissoziation zweier Aufgaben");
}

QString settingsText(double niveau, bool zweiseitig)
{
    return QStringLiteral("Niveau %1 % (%2), %3").arg(number(niveau, 0), alphaText(niveau), sided(zweiseitig));
}

QString percentText(double value)
{
    // A share too small for two decimals, down to one that underflows to 0.
    if (std::isfinite(value) && value >= 0 && value < 0.005)
        return QStringLiteral("< ") + number(0.01, 2) + QStringLiteral(" %");
    return number(value, 2) + QStringLiteral(" %");
}

QString pText(double p)
{
    if (std::isfinite(p) && p < 0.00005)
        return QStringLiteral("p < ") + number(0.0001, 4);
    return QStringLiteral("p = ") + number(p, 4);
}

QString deficitText(const DeficitResult &r)
{
    if (!r.ok())
        return r.meldungen.join(QLatin1Char('\n'));
    QStringList lines;
    lines << QStringLiteral("Wert der Person: %1; Kontrollgruppe: M = %2, SD = %3, n = %4")
                 .arg(number(r.wert, 2), number(r.mittelwert, 2), number(r.sd, 2), QString::number(r.n));
    lines << QStringLiteral("Test auf Defizit: t = %1, df = %2, %3 (%4)")
                 .arg(number(r.t, 3), QString::number(r.n - 1), pText(r.p), sided(r.zweiseitig));
    const QString side = r.unter ? QStringLiteral("unter") : QStringLiteral("über");
    const QString test = QStringLiteral("(%1, %2)").arg(alphaText(r.niveau), sided(r.zweiseitig));
    lines << (r.signifikant()
                  ? QStringLiteral("Der Wert liegt signifikant %1 dem Mittelwert der Kontrollgruppe %2.").arg(side, test)
                  : QStringLiteral("Der Wert weicht nicht signifikant vom Mittelwert der Kontrollgruppe ab %1.").arg(test));
    const QString interval = r.intervallOk()
        ? QStringLiteral("%1 von %2 bis %3").arg(levelText(r.niveau), number(r.zccUnten, 3), number(r.zccOben, 3))
        : levelText(r.niveau) + QStringLiteral(" nicht berechenbar");
    lines << QStringLiteral("Effektstärke Z_CC = %1 (%2)").arg(number(r.zcc, 3), interval);
    const QString share = r.unter ? QStringLiteral("niedrigeren") : QStringLiteral("höheren");
    const QString shareInterval = r.intervallOk()
        ? QStringLiteral("%1 von %2 bis %3").arg(levelText(r.niveau), percentText(r.anteilUnten), percentText(r.anteilOben))
        : levelText(r.niveau) + QStringLiteral(" nicht berechenbar");
    lines << QStringLiteral("Geschätzter Anteil der Kontrollpopulation mit einem %1 Wert: %2 (%3)")
                 .arg(share, percentText(r.anteil), shareInterval);
    return lines.join(QLatin1Char('\n'));
}

QString dissociationText(const DissociationResult &r)
{
    if (!r.ok())
        return r.meldungen.join(QLatin1Char('\n'));
    QStringList lines;
    lines << QStringLiteral("Aufgabe A: Wert %1; Kontrollgruppe M = %2, SD = %3; z = %4")
                 .arg(number(r.wertA, 2), number(r.mittelwertA, 2), number(r.sdA, 2), number(r.zA, 3));
    lines << QStringLiteral("Aufgabe B: Wert %1; Kontrollgruppe M = %2, SD = %3; z = %4")
                 .arg(number(r.wertB, 2), number(r.mittelwertB, 2), number(r.sdB, 2), number(r.zB, 3));
    lines << QStringLiteral("Korrelation von A und B in der Kontrollgruppe: r = %1; n = %2")
                 .arg(number(r.r, 2), QString::number(r.n));
    auto deficitLine = [&](const QString &task, const DeficitOnTask &d) {
        return QStringLiteral("Test auf Defizit in Aufgabe %1: t = %2, %3 (einseitig), %4")
            .arg(task, number(d.t, 3), pText(d.p),
                 d.signifikant ? QStringLiteral("Defizit") : QStringLiteral("kein Defizit"));
    };
    lines << deficitLine(QStringLiteral("A"), r.defizitA);
    lines << deficitLine(QStringLiteral("B"), r.defizitB);
    lines << QStringLiteral("Standardisierte Differenz Z_DCC = %1").arg(number(r.zdcc, 3));
    lines << QStringLiteral("Differenztest (RSDT): t = %1, df = %2, %3 (%4), %5")
                 .arg(number(r.t, 3), QString::number(r.n - 1), pText(r.p), sided(r.zweiseitig),
                      r.signifikant ? QStringLiteral("signifikant") : QStringLiteral("nicht signifikant"));
    lines << QStringLiteral("Geschätzter Anteil der Kontrollpopulation mit einer größeren Differenz: %1")
                 .arg(percentText(r.anteil));
    lines << QStringLiteral("Einordnung (%1): %2").arg(alphaText(r.niveau), einordnungText(r.einordnung));
    return lines.join(QLatin1Char('\n'));
}

QString deficitMethod()
{
    return QStringLiteral(
        "Test auf Defizit nach Crawford und Howell (1998): Mittelwert und SD der Kontrollgruppe sind Schätzungen "
        "aus n Personen, nicht bekannte Normen. Der Wert x der Person wird mit t = (x − M) / (SD · √((n + 1) / n)) "
        "bei n − 1 Freiheitsgraden geprüft. Die Effektstärke Z_CC = (x − M) / SD und ihr Konfidenzintervall sowie "
        "das Intervall des Anteils der Kontrollpopulation mit einem extremeren Wert folgen Crawford und Garthwaite "
        "(2002) über die nichtzentrale t-Verteilung.");
}

QString dissociationMethod()
{
    return QStringLiteral(
        "Dissoziation zweier Aufgaben nach Crawford und Garthwaite (2005): Der Revised Standardized Difference "
        "Test prüft die Differenz der z-Werte der Person in Aufgabe A und B unter Berücksichtigung der Korrelation "
        "der Aufgaben und der Größe der Kontrollgruppe (n − 1 Freiheitsgrade). Eine klassische Dissoziation liegt "
        "vor, wenn die Person in einer Aufgabe ein Defizit zeigt (einseitiger Test auf Defizit nach Crawford und "
        "Howell, 1998), in der anderen im Normbereich liegt und die Differenz signifikant ist; eine starke "
        "Dissoziation, wenn sie in beiden Aufgaben ein Defizit zeigt und die Differenz signifikant ist.");
}

QStringList references(bool dissociation)
{
    QStringList refs;
    refs << QStringLiteral("Crawford, J. R., & Garthwaite, P. H. (2002). Investigation of the single case in "
                           "neuropsychology: Confidence limits on the abnormality of test scores and test score "
                           "differences. Neuropsychologia, 40(8), 1196–1208. https://doi.org/10.1016/S0028-3932(01)00224-X");
    if (dissociation)
        refs << QStringLiteral("Crawford, J. R., & Garthwaite, P. H. (2005). Testing for suspected impairments and "
                               "dissociations in single-case studies in neuropsychology: Evaluation of alternatives "
                               "using Monte Carlo simulations and revised tests for dissociations. "
                               "Neuropsychology, 19(3), 318–331. https://doi.org/10.1037/0894-4105.19.3.318");
    refs << QStringLiteral("Crawford, J. R., & Howell, D. C. (1998). Comparing an individual's test score against "
                           "norms derived from small samples. The Clinical Neuropsychologist, 12(4), 482–486.");
    return refs;
}

} // namespace ControlSample
