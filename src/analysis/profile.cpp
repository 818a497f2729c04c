#include "profile.h"

#include "checkedformulas.h"
#include "normaldist.h"
#include "statistikmodule.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace Profile {

namespace {

QString quoted(const QString &name)
{
    return QStringLiteral("„") + name + QStringLiteral("“");
}

// The subtest as a message names it: by name, or by its row when it has none.
QString subtestName(const QList<Untertest> &list, int i)
{
    const QString name = list.at(i).name.trimmed();
    return name.isEmpty() ? QStringLiteral("in Zeile %1").arg(i + 1) : quoted(name);
}

bool number(const QString &text, double *value)
{
    QString copy = text;
    return StatistikModule::ToNumber(copy, value);
}

// Whether a symmetric matrix is positive semidefinite: Cholesky that lets a
// pivot of 0 (up to rounding) pass when the rest of its column is 0 too. A
// zero pivot beside a non-zero entry leaves a 2 x 2 minor with a negative
// determinant, so such a matrix is not semidefinite.
bool positiveSemidefinite(const QList<QList<double>> &a)
{
    const int n = int(a.size());
    const double tolerance = 1e-10;
    QList<QList<double>> l(n, QList<double>(n, 0.0));
    for (int j = 0; j < n; ++j) {
        double d = a[j][j];
        for (int k = 0; k < j; ++k)
            d -= l[j][k] * l[j][k];
        if (d < -tolerance)
            return false;
        const bool zeroPivot = d <= tolerance;
        const double root = zeroPivot ? 0.0 : std::sqrt(d);
        l[j][j] = root;
        for (int i = j + 1; i < n; ++i) {
            double s = a[i][j];
            for (int k = 0; k < j; ++k)
                s -= l[i][k] * l[j][k];
            if (zeroPivot) {
                if (std::fabs(s) > 1e-8)
                    return false;
                l[i][j] = 0;
            } else {
                l[i][j] = s / root;
            }
        }
    }
    return true;
}

// The correlations as numbers, or messages saying what is wrong with them.
QStringList readCorrelations(const Input &in, QList<QList<double>> *r)
{
    const auto &cells = in.korrelationen;
    const int k = int(in.untertests.size());
    const QList<Untertest> &list = in.untertests;
    bool shaped = cells.size() == k;
    for (const QStringList &row : cells)
        shaped = shaped && row.size() == k;
    if (!shaped)
        return {QStringLiteral("Die Korrelationsmatrix muss so viele Zeilen und Spalten haben wie das Profil "
                               "Untertests (%1).")
                    .arg(k)};

    QStringList messages;
    *r = QList<QList<double>>(k, QList<double>(k, 0.0));
    auto read = [&](const QString &cell, int i, int j, double *v) {
        if (number(cell, v))
            return true;
        messages << QStringLiteral("Die Korrelation von %1 und %2 fehlt oder ist keine Zahl.")
                        .arg(subtestName(list, i), subtestName(list, j));
        return false;
    };
    for (int i = 0; i < k; ++i) {
        for (int j = i; j < k; ++j) {
            QString upper = cells[i][j].trimmed(), lower = cells[j][i].trimmed();
            if (upper.isEmpty() && lower.isEmpty() && i == j)
                upper = QStringLiteral("1");
            if (upper.isEmpty())
                upper = lower;
            if (lower.isEmpty())
                lower = upper;
            if (read(upper, i, j, &(*r)[i][j]) && i != j)
                read(lower, j, i, &(*r)[j][i]);
        }
    }
    if (!messages.isEmpty())
        return messages;
    for (int i = 0; i < k; ++i) {
        if ((*r)[i][i] != 1)
            messages << QStringLiteral("Die Korrelation von %1 mit sich selbst muss 1 sein.").arg(subtestName(list, i));
        for (int j = i + 1; j < k; ++j) {
            const double a = (*r)[i][j], b = (*r)[j][i];
            if (a < -1 || a > 1 || b < -1 || b > 1)
                messages << QStringLiteral("Die Korrelation von %1 und %2 muss zwischen -1 und 1 liegen.")
                                .arg(subtestName(list, i), subtestName(list, j));
            else if (std::fabs(a - b) > 1e-12)
                messages << QStringLiteral("Die Korrelationsmatrix ist nicht symmetrisch: %1 mit %2 ergibt %3, "
                                           "%2 mit %1 aber %4.")
                                .arg(subtestName(list, i), subtestName(list, j), formatZahl(a, 3), formatZahl(b, 3));
        }
    }
    if (messages.isEmpty() && !positiveSemidefinite(*r))
        messages << QStringLiteral("Die Korrelationsmatrix ist nicht positiv semidefinit: So können die Untertests "
                                   "nicht miteinander korrelieren. Bitte prüfen Sie die Werte (etwa auf Tippfehler "
                                   "oder Korrelationen aus verschiedenen Stichproben).");
    return messages;
}

// The critical z of a family of m tests at level alpha, Bonferroni-corrected
// over `divisor` tests.
double criticalZ(double alpha, bool twoSided, double divisor)
{
    return NormalDist::quantile(1 - alpha / (divisor * (twoSided ? 2 : 1)));
}

struct Family {
    QList<double> criticalZ; // per test
    QList<double> pAdjusted;
};

// The correction of one family of tests (the deviations, or the pairs).
Family correct(const Input &in, double alpha, double zLevel, const QList<double> &p)
{
    const int m = int(p.size());
    Family f;
    switch (in.korrektur) {
    case Korrektur::Keine:
        f.criticalZ = QList<double>(m, zLevel);
        f.pAdjusted = p;
        break;
    case Korrektur::Bonferroni:
        f.criticalZ = QList<double>(m, criticalZ(alpha, in.zweiseitig, m));
        for (double v : p)
            f.pAdjusted << (std::isnan(v) ? NaN : std::min(1.0, m * v));
        break;
    case Korrektur::Holm: {
        QList<int> steps;
        f.pAdjusted = holm(p, &steps);
        for (int step : steps)
            f.criticalZ << (step > 0 ? criticalZ(alpha, in.zweiseitig, step) : NaN);
        break;
    }
    }
    return f;
}

Signifikanz verdict(double pAdjusted, double alpha)
{
    if (std::isnan(pAdjusted))
        return Signifikanz::Unbestimmt;
    return pAdjusted < alpha ? Signifikanz::Ja : Signifikanz::Nein;
}

double pValue(double z, bool twoSided)
{
    return std::isnan(z) ? NaN : NormalDist::pValue(z, twoSided);
}

} // namespace

QList<double> holm(const QList<double> &p, QList<int> *steps)
{
    QList<int> order;
    for (int i = 0; i < p.size(); ++i) {
        if (!std::isnan(p[i]))
            order << i;
    }
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return p[a] < p[b]; });
    const int m = int(order.size());
    QList<double> adjusted(p.size(), NaN);
    if (steps)
        *steps = QList<int>(p.size(), 0);
    double running = 0;
    for (int r = 0; r < m; ++r) {
        const int i = order[r];
        running = std::max(running, std::min(1.0, (m - r) * p[i]));
        adjusted[i] = running;
        if (steps)
            (*steps)[i] = m - r;
    }
    return adjusted;
}

Result compute(const Input &in)
{
    Result res;
    const QList<Untertest> &list = in.untertests;
    const int k = int(list.size());
    if (k < MinUntertests)
        res.meldungen << QStringLiteral("Ein Testprofil braucht mindestens %1 Untertests.").arg(MinUntertests);
    if (k > MaxUntertests)
        res.meldungen << QStringLiteral("Ein Testprofil hat höchstens %1 Untertests; angegeben sind %2.")
                             .arg(MaxUntertests)
                             .arg(k);
    if (!res.ok())
        return res;

    QList<double> x(k), rel(k);
    for (int i = 0; i < k; ++i) {
        const Untertest &u = list[i];
        if (u.name.trimmed().isEmpty())
            res.meldungen << QStringLiteral("Bitte geben Sie dem Untertest in Zeile %1 einen Namen.").arg(i + 1);
        if (!number(u.wert, &x[i]))
            res.meldungen << QStringLiteral("Bitte geben Sie beim Untertest %1 als Wert eine Zahl ein.")
                                 .arg(subtestName(list, i));
        if (!number(u.rel, &rel[i]))
            res.meldungen << QStringLiteral("Bitte geben Sie beim Untertest %1 als Reliabilität eine Zahl ein.")
                                 .arg(subtestName(list, i));
        else if (rel[i] < 0 || rel[i] > 1)
            res.meldungen << QStringLiteral("Bitte geben Sie beim Untertest %1 als Reliabilität einen Wert "
                                            "zwischen 0 und 1 ein.")
                                 .arg(subtestName(list, i));
        for (int j = 0; j < i; ++j) {
            const QString name = u.name.trimmed();
            if (!name.isEmpty() && name.compare(list[j].name.trimmed(), Qt::CaseInsensitive) == 0) {
                res.meldungen << QStringLiteral("Der Name %1 kommt mehrfach vor (Zeilen %2 und %3); bitte geben "
                                                "Sie jedem Untertest einen eigenen Namen.")
                                     .arg(quoted(name))
                                     .arg(j + 1)
                                     .arg(i + 1);
                break;
            }
        }
    }

    double mean = scaleMean(in.skala), sd = scaleSd(in.skala);
    if (in.skala == Skala::Rohwert) {
        if (!number(in.mittelwert, &mean))
            res.meldungen << QStringLiteral("Bitte geben Sie als Mittelwert der Rohwertnorm eine Zahl ein.");
        if (!number(in.sd, &sd) || !(sd > 0))
            res.meldungen << QStringLiteral("Bitte geben Sie als Standardabweichung der Rohwertnorm eine Zahl "
                                            "größer als 0 ein.");
    }
    if (in.niveau != 99 && in.niveau != 95 && in.niveau != 90 && in.niveau != 80)
        res.meldungen << QStringLiteral("Für die Sicherheitswahrscheinlichkeit %1 % gibt es keinen kritischen "
                                        "z-Wert; möglich sind 99, 95, 90 und 80 %.")
                             .arg(in.niveau);
    QList<QList<double>> r;
    if (res.ok() && !in.korrelationen.isEmpty())
        res.meldungen << readCorrelations(in, &r);
    if (!res.ok())
        return res;

    res.mittelwert = mean;
    res.sd = sd;
    res.alpha = 1 - in.niveau / 100.0;
    double level = in.niveau;
    res.zNiveau = StatistikModule::CriticalZ(level, in.zweiseitig);
    res.mitKorrelationen = !r.isEmpty();
    res.profilmittelwert = Checked::finite(std::accumulate(x.cbegin(), x.cend(), 0.0) / k);

    QList<double> sem(k);
    double sumSem2 = 0;
    for (int i = 0; i < k; ++i) {
        sem[i] = Checked::seMeasurement(sd, rel[i]);
        sumSem2 += sem[i] * sem[i];
    }

    // Base rates: the deviation of subtest i from the mean of all has the
    // variance sd^2 * (1 + G - 2 h_i) in the population, G the mean of all
    // correlations (the diagonal's ones included), h_i that of row i.
    QList<double> sdD(k, NaN);
    if (res.mitKorrelationen) {
        double g = 0;
        QList<double> h(k, 0.0);
        for (int i = 0; i < k; ++i) {
            for (int j = 0; j < k; ++j)
                h[i] += r[i][j];
            g += h[i];
            h[i] /= k;
        }
        g /= double(k) * k;
        for (int i = 0; i < k; ++i) {
            const double q = Checked::difference(1 + g, 2 * h[i]);
            sdD[i] = q < 0 ? NaN : sd * std::sqrt(q);
        }
    }

    QList<double> p(k);
    for (int i = 0; i < k; ++i) {
        UntertestErgebnis u;
        u.name = list[i].name.trimmed();
        u.wert = x[i];
        u.rel = rel[i];
        u.seMessfehler = sem[i];
        u.untergrenze = Checked::finite(x[i] - res.zNiveau * sem[i]);
        u.obergrenze = Checked::finite(x[i] + res.zNiveau * sem[i]);
        u.prozentrang = NormalDist::percentileRank(x[i], mean, sd);
        u.abweichung = Checked::finite(x[i] - res.profilmittelwert);
        const double var = double(k - 2) / k * sem[i] * sem[i] + sumSem2 / (double(k) * k);
        u.seAbweichung = Checked::finite(std::sqrt(var));
        u.z = Checked::ratio(u.abweichung, u.seAbweichung);
        u.p = pValue(u.z, in.zweiseitig);
        if (res.mitKorrelationen) {
            const double ratio = Checked::ratio(std::fabs(u.abweichung), sdD[i]);
            u.basisrate = std::isnan(ratio) ? NaN : 200 * NormalDist::cdf(-ratio);
        }
        p[i] = u.p;
        res.untertests << u;
    }
    const Family deviations = correct(in, res.alpha, res.zNiveau, p);
    for (int i = 0; i < k; ++i) {
        UntertestErgebnis &u = res.untertests[i];
        u.pKorrigiert = deviations.pAdjusted[i];
        u.kritischeAbweichung = Checked::finite(deviations.criticalZ[i] * u.seAbweichung);
        u.signifikant = verdict(u.pKorrigiert, res.alpha);
        if (u.signifikant == Signifikanz::Ja)
            u.einordnung = u.abweichung > 0 ? Einordnung::Staerke : Einordnung::Schwaeche;
    }

    QList<double> pairP;
    for (int a = 0; a < k; ++a) {
        for (int b = a + 1; b < k; ++b) {
            Paar pair;
            pair.a = a;
            pair.b = b;
            pair.differenz = Checked::finite(x[a] - x[b]);
            pair.seDifferenz = Checked::finite(std::sqrt(sem[a] * sem[a] + sem[b] * sem[b]));
            pair.z = Checked::ratio(pair.differenz, pair.seDifferenz);
            pair.p = pValue(pair.z, in.zweiseitig);
            pairP << pair.p;
            res.paare << pair;
        }
    }
    const Family pairs = correct(in, res.alpha, res.zNiveau, pairP);
    for (int n = 0; n < res.paare.size(); ++n) {
        Paar &pair = res.paare[n];
        pair.pKorrigiert = pairs.pAdjusted[n];
        pair.kritischeDifferenz = Checked::finite(pairs.criticalZ[n] * pair.seDifferenz);
        pair.signifikant = verdict(pair.pKorrigiert, res.alpha);
    }
    return res;
}

double scaleMean(Skala skala)
{
    switch (skala) {
    case Skala::IQ: return 100;
    case Skala::T: return 50;
    case Skala::SW: return 100;
    case Skala::WP: return 10;
    case Skala::Stanine: return 5;
    case Skala::Sten: return 5.5;
    case Skala::Centil: return 5;
    case Skala::Rohwert: break;
    }
    return NaN;
}

double scaleSd(Skala skala)
{
    switch (skala) {
    case Skala::IQ: return 15;
    case Skala::T: return 10;
    case Skala::SW: return 10;
    case Skala::WP: return 3;
    case Skala::Stanine: return 2;
    case Skala::Sten: return 2;
    case Skala::Centil: return 2;
    case Skala::Rohwert: break;
    }
    return NaN;
}

QString skalaKurz(Skala skala)
{
    switch (skala) {
    case Skala::IQ: return QStringLiteral("IQ");
    case Skala::T: return QStringLiteral("T");
    case Skala::SW: return QStringLiteral("SW");
    case Skala::WP: return QStringLiteral("WP");
    case Skala::Stanine: return QStringLiteral("Stanine");
    case Skala::Sten: return QStringLiteral("Sten");
    case Skala::Centil: return QStringLiteral("C");
    case Skala::Rohwert: break;
    }
    return QStringLiteral("Rohwert");
}

QString skalaName(Skala skala)
{
    switch (skala) {
    case Skala::IQ: return QStringLiteral("IQ");
    case Skala::T: return QStringLiteral("T-Wert");
    case Skala::SW: return QStringLiteral("Standardwert (SW)");
    case Skala::WP: return QStringLiteral("Wertpunkte (WP)");
    case Skala::Stanine: return QStringLiteral("Stanine");
    case Skala::Sten: return QStringLiteral("Sten");
    case Skala::Centil: return QStringLiteral("C-Wert");
    case Skala::Rohwert: break;
    }
    return QStringLiteral("Rohwert");
}

namespace {
const QList<QPair<Skala, QString>> &cliNames()
{
    static const QList<QPair<Skala, QString>> names = {
        {Skala::IQ, QStringLiteral("iq")},           {Skala::T, QStringLiteral("t")},
        {Skala::SW, QStringLiteral("sw")},           {Skala::WP, QStringLiteral("wp")},
        {Skala::Stanine, QStringLiteral("stanine")}, {Skala::Sten, QStringLiteral("sten")},
        {Skala::Centil, QStringLiteral("centil")},   {Skala::Rohwert, QStringLiteral("rohwert")},
    };
    return names;
}
} // namespace

QString skalaCliName(Skala skala)
{
    for (const auto &entry : cliNames()) {
        if (entry.first == skala)
            return entry.second;
    }
    return {};
}

bool skalaFromCliName(const QString &name, Skala *skala)
{
    for (const auto &entry : cliNames()) {
        if (entry.second == name) {
            *skala = entry.first;
            return true;
        }
    }
    return false;
}

QString korrekturName(Korrektur korrektur)
{
    switch (korrektur) {
    case Korrektur::Keine: return QStringLiteral("keine");
    case Korrektur::Bonferroni: return QStringLiteral("Bonferroni");
    case Korrektur::Holm: return QStringLiteral("Holm");
    }
    return {};
}

QString korrekturCliName(Korrektur korrektur)
{
    return korrekturName(korrektur).toLower();
}

bool korrekturFromCliName(const QString &name, Korrektur *korrektur)
{
    for (Korrektur k : {Korrektur::Keine, Korrektur::Bonferroni, Korrektur::Holm}) {
        if (korrekturCliName(k) == name) {
            *korrektur = k;
            return true;
        }
    }
    return false;
}

QString einordnungName(Einordnung einordnung)
{
    switch (einordnung) {
    case Einordnung::Staerke: return QStringLiteral("Stärke");
    case Einordnung::Schwaeche: return QStringLiteral("Schwäche");
    case Einordnung::Keine: break;
    }
    return {};
}

QString formatZahl(double value, int decimals)
{
    if (!std::isfinite(value))
        return QStringLiteral("nicht berechenbar");
    return StatistikModule::FormatDecimals(value, decimals);
}

QString formatP(double p)
{
    if (std::isfinite(p) && p < 0.0001)
        return QStringLiteral("< ") + formatZahl(0.0001, 4);
    return formatZahl(p, 4);
}

namespace {
QString verdictText(Signifikanz s)
{
    switch (s) {
    case Signifikanz::Ja: return QStringLiteral("ja");
    case Signifikanz::Nein: return QStringLiteral("nein");
    case Signifikanz::Unbestimmt: break;
    }
    return QStringLiteral("nicht beurteilbar");
}
} // namespace

Tabelle untertestTabelle(const Input &, const Result &res)
{
    Tabelle t;
    t.kopf = QStringList{QStringLiteral("Untertest"), QStringLiteral("Wert"), QStringLiteral("Rel."),
                         QStringLiteral("Konfidenzintervall"), QStringLiteral("PR"), QStringLiteral("Abweichung"),
                         QStringLiteral("krit. Abweichung"), QStringLiteral("p"), QStringLiteral("p korr."),
                         QStringLiteral("Einordnung")};
    if (res.mitKorrelationen)
        t.kopf << QStringLiteral("Basisrate");
    for (const UntertestErgebnis &u : res.untertests) {
        QLocale locale;
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
        const QString einordnung = u.signifikant == Signifikanz::Unbestimmt ? QStringLiteral("nicht beurteilbar")
                                                                            : einordnungName(u.einordnung);
        QStringList row{u.name,
                        locale.toString(u.wert, 'g', 15),
                        locale.toString(u.rel, 'g', 15),
                        formatZahl(u.untergrenze) + QStringLiteral(" – ") + formatZahl(u.obergrenze),
                        formatZahl(u.prozentrang, 1),
                        formatZahl(u.abweichung),
                        formatZahl(u.kritischeAbweichung),
                        formatP(u.p),
                        formatP(u.pKorrigiert),
                        einordnung};
        if (res.mitKorrelationen)
            row << formatZahl(u.basisrate, 1) + (std::isfinite(u.basisrate) ? QStringLiteral(" %") : QString());
        t.zeilen << row;
    }
    return t;
}

Tabelle paarTabelle(const Input &, const Result &res)
{
    Tabelle t;
    t.kopf = QStringList{QStringLiteral("Untertest A"), QStringLiteral("Untertest B"), QStringLiteral("Differenz"),
                         QStringLiteral("krit. Differenz"), QStringLiteral("p"), QStringLiteral("p korr."),
                         QStringLiteral("bedeutsam")};
    for (const Paar &p : res.paare) {
        t.zeilen << QStringList{res.untertests[p.a].name, res.untertests[p.b].name, formatZahl(p.differenz),
                                formatZahl(p.kritischeDifferenz), formatP(p.p), formatP(p.pKorrigiert),
                                verdictText(p.signifikant)};
    }
    return t;
}

QString resultText(const Input &in, const Result &res)
{
    if (!res.ok())
        return res.meldungen.join(QLatin1Char('\n'));
    const QString unit = skalaKurz(in.skala);
    auto signedFigure = [&](double v) {
        const QString text = formatZahl(v);
        return (v > 0 && text != formatZahl(0) ? QStringLiteral("+") : QString()) + text + QLatin1Char(' ') + unit;
    };
    const QString sides = in.zweiseitig ? QStringLiteral("zweiseitig") : QStringLiteral("einseitig");
    QString how;
    switch (in.korrektur) {
    case Korrektur::Keine: how = QStringLiteral("ohne Korrektur"); break;
    case Korrektur::Bonferroni: how = QStringLiteral("Bonferroni-korrigiert"); break;
    case Korrektur::Holm: how = QStringLiteral("Holm-korrigiert"); break;
    }
    const QString tag = QStringLiteral(" (%1, %2 %, %3)").arg(how).arg(in.niveau).arg(sides);
    const int k = int(res.untertests.size());

    QStringList lines;
    lines << QStringLiteral("Testprofil mit %1 Untertests, Skala: %2 (Mittelwert %3, Standardabweichung %4)")
                 .arg(k)
                 .arg(skalaName(in.skala), formatZahl(res.mittelwert), formatZahl(res.sd));
    lines << QStringLiteral("Profilmittelwert: ") + formatZahl(res.profilmittelwert) + QLatin1Char(' ') + unit;

    QStringList strengths, weaknesses, open;
    for (const UntertestErgebnis &u : res.untertests) {
        const QString item = QStringLiteral("%1 (%2, p korrigiert %3)")
                                 .arg(u.name, signedFigure(u.abweichung), formatP(u.pKorrigiert));
        if (u.einordnung == Einordnung::Staerke)
            strengths << item;
        else if (u.einordnung == Einordnung::Schwaeche)
            weaknesses << item;
        else if (u.signifikant == Signifikanz::Unbestimmt)
            open << u.name;
    }
    const QString none = QStringLiteral("keine");
    lines << QStringLiteral("Stärken") + tag + QStringLiteral(": ")
            + (strengths.isEmpty() ? none : strengths.join(QStringLiteral("; ")));
    lines << QStringLiteral("Schwächen") + tag + QStringLiteral(": ")
            + (weaknesses.isEmpty() ? none : weaknesses.join(QStringLiteral("; ")));
    if (!open.isEmpty())
        lines << QStringLiteral("Nicht beurteilbar (Standardfehler 0, kein Messfehler): ")
                + open.join(QStringLiteral(", "));

    QStringList differing;
    for (const Paar &pair : res.paare) {
        if (pair.signifikant != Signifikanz::Ja)
            continue;
        const bool aHigher = pair.differenz > 0;
        const UntertestErgebnis &hi = res.untertests[aHigher ? pair.a : pair.b];
        const UntertestErgebnis &lo = res.untertests[aHigher ? pair.b : pair.a];
        differing << QStringLiteral("%1 > %2 (Differenz %3)")
                         .arg(hi.name, lo.name, formatZahl(std::fabs(pair.differenz)) + QLatin1Char(' ') + unit);
    }
    lines << QStringLiteral("Bedeutsame Unterschiede zwischen zwei Untertests") + tag + QStringLiteral(": ")
            + (differing.isEmpty() ? none : differing.join(QStringLiteral("; ")));

    if (res.mitKorrelationen) {
        QStringList rates;
        for (const UntertestErgebnis &u : res.untertests)
            rates << u.name + QStringLiteral(" ") + formatZahl(u.basisrate, 1) + QStringLiteral(" %");
        lines << QStringLiteral("Basisraten (so große Abweichungen vom eigenen Mittelwert in der Bevölkerung): ")
                + rates.join(QStringLiteral("; "));
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace Profile
