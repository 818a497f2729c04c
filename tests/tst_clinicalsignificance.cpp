#include "calculation.h"
#include "clinicalsignificance.h"

#include <QTest>

#include <cmath>
#include <limits>

using namespace ClinicalSignificance;

// Cut-offs worked by hand from their definitions; the expected indices are
// d / sqrt(2 * SD^2 * (1 - rel)), with SD 10 and rel .9 d / sqrt(20), in Python.

namespace {

const double NaN = None;
const double Inf = std::numeric_limits<double>::infinity();

Input person(Richtung richtung, double grenzwert, double pre, double post, double rel = 0.9, double sd = 10,
             double niveau = 95, bool zweiseitig = true)
{
    Input in;
    in.richtung = richtung;
    in.grenzwert = grenzwert;
    in.wert1 = pre;
    in.wert2 = post;
    in.reliabilitaet = rel;
    in.sd = sd;
    in.niveau = niveau;
    in.zweiseitig = zweiseitig;
    return in;
}

// What the program's RCI analysis says about the same person, fed with the
// numbers as texts that read back to the same doubles.
Calculation::Result rciAnalysis(const Input &in)
{
    using namespace Calculation;
    Calculation::Input run;
    run.WType = RCI;
    run.scoreKind = ScoreKind::Rohwert;
    run.twoSided = in.zweiseitig;
    run.level = QString::number(in.niveau);
    run.captions = valuePageCaptions(RCI);
    for (QString &text : run.texts)
        text = QStringLiteral("0");
    auto text = [](double v) { return QString::number(v, 'g', 17); };
    run.texts[Beobachteterwert1] = text(in.wert1);
    run.texts[Beobachteterwert2] = text(in.wert2);
    run.texts[Reliabilitaet1] = text(in.reliabilitaet);
    run.texts[Standardabweichung] = text(in.sd);
    return Calculation::run(run, 1);
}

} // namespace

Q_DECLARE_METATYPE(ClinicalSignificance::Input)
Q_DECLARE_METATYPE(ClinicalSignificance::Kategorie)
Q_DECLARE_METATYPE(ClinicalSignificance::Kriterium)
Q_DECLARE_METATYPE(ClinicalSignificance::Richtung)
Q_DECLARE_METATYPE(ClinicalSignificance::Normen)

class tst_ClinicalSignificance : public QObject
{
    Q_OBJECT

private slots:
    void cutOff_data()
    {
        QTest::addColumn<Kriterium>("kriterium");
        QTest::addColumn<Richtung>("richtung");
        QTest::addColumn<Normen>("normen");
        QTest::addColumn<double>("expected");

        // functional M 8, SD 4; clinical M 30, SD 10; lower is better
        const Normen low{30, 10, 8, 4};
        QTest::newRow("a niedrig") << Kriterium::A << Richtung::Niedrig << low << 10.0;
        QTest::newRow("b niedrig") << Kriterium::B << Richtung::Niedrig << low << 16.0;
        // 200 / 14; weighting each mean by its own SD would give 23.71
        QTest::newRow("c niedrig") << Kriterium::C << Richtung::Niedrig << low << 14.285714285714286;
        // the same samples read the other way round
        QTest::newRow("a hoch") << Kriterium::A << Richtung::Hoch << low << 50.0;
        QTest::newRow("b hoch") << Kriterium::B << Richtung::Hoch << low << 0.0;
        QTest::newRow("c hoch") << Kriterium::C << Richtung::Hoch << low << 14.285714285714286;
        // functional M 50, SD 10; clinical M 30, SD 5; higher is better
        const Normen high{30, 5, 50, 10};
        QTest::newRow("a hoch 2") << Kriterium::A << Richtung::Hoch << high << 40.0;
        QTest::newRow("b hoch 2") << Kriterium::B << Richtung::Hoch << high << 30.0;
        // 550 / 15; the wrong weighting would give 43.33
        QTest::newRow("c hoch 2") << Kriterium::C << Richtung::Hoch << high << 36.666666666666664;

        // each criterion needs only its own samples
        QTest::newRow("a without the functional sample")
            << Kriterium::A << Richtung::Niedrig << Normen{30, 10, NaN, NaN} << 10.0;
        QTest::newRow("b without the clinical sample")
            << Kriterium::B << Richtung::Niedrig << Normen{NaN, NaN, 8, 4} << 16.0;
        QTest::newRow("c without the functional sample")
            << Kriterium::C << Richtung::Niedrig << Normen{30, 10, NaN, NaN} << NaN;
        QTest::newRow("b without the functional sample")
            << Kriterium::B << Richtung::Hoch << Normen{30, 10, NaN, NaN} << NaN;
        QTest::newRow("a with clinical SD 0") << Kriterium::A << Richtung::Hoch << Normen{30, 0, 8, 4} << NaN;
        QTest::newRow("c with functional SD -4") << Kriterium::C << Richtung::Hoch << Normen{30, 10, 8, -4} << NaN;
        QTest::newRow("b with functional mean inf") << Kriterium::B << Richtung::Hoch << Normen{30, 10, Inf, 4} << NaN;
    }

    void cutOff()
    {
        QFETCH(Kriterium, kriterium);
        QFETCH(Richtung, richtung);
        QFETCH(Normen, normen);
        QFETCH(double, expected);
        const double c = ClinicalSignificance::cutOff(kriterium, richtung, normen);
        if (std::isnan(expected))
            QVERIFY2(std::isnan(c), qPrintable(QString::number(c)));
        else
            QVERIFY2(std::fabs(c - expected) <= 1e-12 * std::max(1.0, std::fabs(expected)),
                     qPrintable(QString::number(c, 'g', 17)));
    }

    void classify_data()
    {
        QTest::addColumn<Input>("input");
        QTest::addColumn<Kategorie>("kategorie");
        QTest::addColumn<bool>("bereitsFunktional");
        QTest::addColumn<double>("rci");

        // lower is better, cut-off 10; SD 10, rel .9: reliable beyond |d| = 8.77 (95 %, two-sided)
        const auto N = Richtung::Niedrig;
        QTest::newRow("niedrig genesen") << person(N, 10, 30, 5) << Kategorie::Genesen << false << -5.590169943749474;
        QTest::newRow("niedrig post at the cut-off")
            << person(N, 10, 30, 10) << Kategorie::Verbessert << false << -4.47213595499958;
        QTest::newRow("niedrig post just beyond the cut-off")
            << person(N, 10, 30, 9.99) << Kategorie::Genesen << false << -4.47437202297708;
        QTest::newRow("niedrig verbessert") << person(N, 10, 30, 15) << Kategorie::Verbessert << false << -3.3541019662496843;
        QTest::newRow("niedrig unveraendert") << person(N, 10, 30, 25) << Kategorie::Unveraendert << false << -1.118033988749895;
        QTest::newRow("niedrig verschlechtert")
            << person(N, 10, 30, 45) << Kategorie::Verschlechtert << false << 3.3541019662496843;
        QTest::newRow("niedrig bereits funktional")
            << person(N, 10, 5, 2) << Kategorie::Unveraendert << true << -0.6708203932499369;
        QTest::newRow("niedrig bereits funktional, verschlechtert")
            << person(N, 10, 5, 20) << Kategorie::Verschlechtert << true << 3.3541019662496843;
        QTest::newRow("niedrig pre at the cut-off is not functional")
            << person(N, 10, 10, 0) << Kategorie::Genesen << false << -2.23606797749979;
        // one-sided 95 %: z 1.64 instead of 1.96; still judged by |RCI|
        QTest::newRow("niedrig -8 two-sided") << person(N, 10, 30, 22) << Kategorie::Unveraendert << false << -1.7888543819998317;
        QTest::newRow("niedrig -8 one-sided")
            << person(N, 10, 30, 22, 0.9, 10, 95, false) << Kategorie::Verbessert << false << -1.7888543819998317;
        QTest::newRow("niedrig +8 one-sided")
            << person(N, 10, 30, 38, 0.9, 10, 95, false) << Kategorie::Verschlechtert << false << 1.7888543819998317;

        // higher is better, cut-off 40
        const auto H = Richtung::Hoch;
        QTest::newRow("hoch genesen") << person(H, 40, 30, 45) << Kategorie::Genesen << false << 3.3541019662496843;
        QTest::newRow("hoch post at the cut-off") << person(H, 40, 30, 40) << Kategorie::Verbessert << false << 2.23606797749979;
        QTest::newRow("hoch verschlechtert") << person(H, 40, 30, 20) << Kategorie::Verschlechtert << false << -2.23606797749979;
        QTest::newRow("hoch unveraendert") << person(H, 40, 30, 35) << Kategorie::Unveraendert << false << 1.118033988749895;
        QTest::newRow("hoch bereits funktional") << person(H, 40, 45, 50) << Kategorie::Unveraendert << true << 1.118033988749895;
        QTest::newRow("hoch bereits funktional, verschlechtert")
            << person(H, 40, 45, 30) << Kategorie::Verschlechtert << true << -3.3541019662496843;
        QTest::newRow("hoch pre at the cut-off is not functional")
            << person(H, 40, 40, 50) << Kategorie::Genesen << false << 2.23606797749979;
        QTest::newRow("hoch +6 at 80 % two-sided")
            << person(H, 40, 30, 36, 0.9, 10, 80, true) << Kategorie::Verbessert << false << 1.3416407864998738;
        QTest::newRow("hoch +6 at 95 % two-sided") << person(H, 40, 30, 36) << Kategorie::Unveraendert << false << 1.3416407864998738;
        QTest::newRow("hoch rel 0") << person(H, 40, 30, 60, 0) << Kategorie::Genesen << false << 2.1213203435596424;
        QTest::newRow("no change") << person(H, 40, 30, 30) << Kategorie::Unveraendert << false << 0.0;
    }

    // The category, and the RCI analysis agreeing on the index and on whether
    // the change is reliable.
    void classify()
    {
        QFETCH(Input, input);
        QFETCH(Kategorie, kategorie);
        QFETCH(bool, bereitsFunktional);
        QFETCH(double, rci);

        const Result r = ClinicalSignificance::classify(input);
        QCOMPARE(r.kategorie, kategorie);
        QCOMPARE(r.bereitsFunktional, bereitsFunktional);
        QVERIFY2(std::fabs(r.rci - rci) <= 1e-12 * std::max(1.0, std::fabs(rci)), qPrintable(QString::number(r.rci, 'g', 17)));

        const Calculation::Result analysis = rciAnalysis(input);
        QVERIFY(analysis.ok());
        QVERIFY(r.rci == analysis.figures.as<Calculation::RciFigures>()->index);
        QCOMPARE(r.zKritisch, analysis.figures.z);
        QCOMPARE(analysis.figures.as<Calculation::RciFigures>()->clinicallySignificant == Calculation::Verdict::Yes,
                 kategorie != Kategorie::Unveraendert);
    }

    // An index exactly equal to z is not reliable, the next double above is,
    // in both directions, both sidednesses, and as the RCI analysis decides.
    void rciAtTheCriticalValue_data()
    {
        QTest::addColumn<Richtung>("richtung");
        QTest::addColumn<double>("sign");      // of the change
        QTest::addColumn<double>("niveau");
        QTest::addColumn<bool>("zweiseitig");
        QTest::addColumn<Kategorie>("beyond");

        QTest::newRow("hoch up, 95 two-sided") << Richtung::Hoch << 1.0 << 95.0 << true << Kategorie::Verbessert;
        QTest::newRow("hoch down, 95 two-sided") << Richtung::Hoch << -1.0 << 95.0 << true << Kategorie::Verschlechtert;
        QTest::newRow("niedrig down, 90 one-sided") << Richtung::Niedrig << -1.0 << 90.0 << false << Kategorie::Verbessert;
        QTest::newRow("niedrig up, 90 one-sided") << Richtung::Niedrig << 1.0 << 90.0 << false << Kategorie::Verschlechtert;
        QTest::newRow("hoch up, 80 two-sided") << Richtung::Hoch << 1.0 << 80.0 << true << Kategorie::Verbessert;
    }

    void rciAtTheCriticalValue()
    {
        QFETCH(Richtung, richtung);
        QFETCH(double, sign);
        QFETCH(double, niveau);
        QFETCH(bool, zweiseitig);
        QFETCH(Kategorie, beyond);

        // a cut-off far out of reach, so a reliable improvement stays Verbessert
        const double cut = richtung == Richtung::Hoch ? 1e6 : -1e6;
        Input in = person(richtung, cut, 0, 0, 0.9, 10, niveau, zweiseitig);
        const double z = ClinicalSignificance::classify(in).zKritisch;
        auto index = [&](double change) {
            Input moved = in;
            moved.wert2 = change;
            return std::fabs(ClinicalSignificance::classify(moved).rci);
        };

        // the change whose index is exactly +-z: start at z * sqrt(20) and
        // step by single doubles
        double d = sign * z * std::sqrt(20.0);
        while (index(d) < z)
            d = std::nextafter(d, sign * Inf);
        while (index(d) > z)
            d = std::nextafter(d, 0.0);
        QVERIFY2(index(d) == z, "no change gives an index of exactly z");

        in.wert2 = d;
        Result r = ClinicalSignificance::classify(in);
        QCOMPARE(r.kategorie, Kategorie::Unveraendert);
        const Calculation::Result atZ = rciAnalysis(in);
        QVERIFY(atZ.figures.as<Calculation::RciFigures>()->index == r.rci);
        QCOMPARE(atZ.figures.as<Calculation::RciFigures>()->clinicallySignificant, Calculation::Verdict::No);

        while (index(d) == z)
            d = std::nextafter(d, sign * Inf);
        in.wert2 = d;
        r = ClinicalSignificance::classify(in);
        QCOMPARE(r.kategorie, beyond);
        QCOMPARE(rciAnalysis(in).figures.as<Calculation::RciFigures>()->clinicallySignificant, Calculation::Verdict::Yes);
    }

    void invalid_data()
    {
        QTest::addColumn<Input>("input");

        const auto H = Richtung::Hoch;
        QTest::newRow("SD 0") << person(H, 40, 30, 50, 0.9, 0);
        QTest::newRow("SD -10") << person(H, 40, 30, 50, 0.9, -10);
        QTest::newRow("SD so small the index overflows") << person(H, 40, 30, 50, 0.9, 1e-320);
        QTest::newRow("rel 1: no index") << person(H, 40, 30, 50, 1);
        QTest::newRow("rel 1.2") << person(H, 40, 30, 50, 1.2);
        QTest::newRow("rel -0.1") << person(H, 40, 30, 50, -0.1);
        QTest::newRow("rel nan") << person(H, 40, 30, 50, NaN);
        QTest::newRow("pre nan") << person(H, 40, NaN, 50);
        QTest::newRow("post inf") << person(H, 40, 30, Inf);
        QTest::newRow("change overflows") << person(H, 40, -1e308, 1e308);
        QTest::newRow("no cut-off") << person(H, NaN, 30, 50);
        QTest::newRow("level 100") << person(H, 40, 30, 50, 0.9, 10, 100, true);
        QTest::newRow("level 0") << person(H, 40, 30, 50, 0.9, 10, 0, false);
    }

    // Nothing is made up for an input that allows no judgement.
    void invalid()
    {
        QFETCH(Input, input);
        const Result r = ClinicalSignificance::classify(input);
        QCOMPARE(r.kategorie, Kategorie::Ungueltig);
        QVERIFY(!r.ok());
        QVERIFY(!r.bereitsFunktional);
        QVERIFY(std::isnan(r.rci));
    }
};

QTEST_GUILESS_MAIN(tst_ClinicalSignificance)
#include "tst_clinicalsignificance.moc"
