#include "calculation.h"

#include <QLocale>
#include <QTest>

#include <cmath>

using namespace Calculation;

namespace {

struct Case {
    int kind = KI;
    Method method = Method::Aequivalenz;
    ScoreKind scale = ScoreKind::IQ;
    bool twoSided = true;
    QString level = QStringLiteral("95");
    // wert1, wert2, rel1, rel2, mittelwert, sd, korrelation ("" = wizard default)
    FieldTexts texts;
};

Input makeInput(const Case &c)
{
    Input in;
    in.WType = c.kind;
    in.method = c.method;
    in.scoreKind = c.scale;
    in.twoSided = c.twoSided;
    in.level = c.level;
    in.captions = valuePageCaptions(c.kind);
    for (int f = 0; f < FieldCount; ++f)
        in.texts[f] = QStringLiteral("0");
    scorePreset(c.scale, &in.texts[Mittelwert], &in.texts[Standardabweichung]);
    for (int f = 0; f < FieldCount; ++f)
        if (!c.texts[f].isNull())
            in.texts[f] = c.texts[f];
    return in;
}

FieldTexts fields(std::initializer_list<std::pair<Field, const char *>> values)
{
    FieldTexts t;
    for (const auto &v : values)
        t[v.first] = QString::fromUtf8(v.second);
    return t;
}

QString lines(const QStringList &l) { return l.join(QStringLiteral("\r\n")); }

const QString Unjudgeable = QStringLiteral("nicht berechenbar");

} // namespace

Q_DECLARE_METATYPE(Case)

class tst_Calculation : public QObject
{
    Q_OBJECT

private slots:
    void init() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }

    // Complete blocks, byte for byte, under both kinds of decimal mark.
    void wholeBlocks_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<Case>("input");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("block");

        const QString kiTitle = QStringLiteral("Ergebnis der Berechnug des Konfidenzintervalles um einen beobachteten Wert");
        Case c;
        c.texts = fields({{Beobachteterwert1, "100"}, {Reliabilitaet1, "0.9"}});
        QTest::newRow("KI measurement de") << "de_DE" << c << 1 << kiTitle << lines({
            "1. Berechnung:",
            "Berechnungsart des Konfidenzintervalles: Äquivalenzhyptohese",
            "Art des Konfidenzintervalles: zweiseitig; Sicherheitswahrscheinlichkeit: 95",
            "Art des Messwertes: IQ-Wert",
            "beobachteter Wert: 100",
            "Konfidentintervall = 90,70 - 109,30",
            "Interpretation: durchschnittlich", "", ""});

        c.method = Method::Regression;
        c.texts = fields({{Beobachteterwert1, "100,0"}, {Reliabilitaet1, "0,9"}});
        QTest::newRow("KI estimation en, observed quoted as typed") << "en_US" << c << 3 << kiTitle << lines({
            "3. Berechnung:",
            "Berechnungsart des Konfidenzintervalles: Regressionshypothese",
            "Art des Konfidenzintervalles: zweiseitig; Sicherheitswahrscheinlichkeit: 95",
            "Art des Messwertes: IQ-Wert",
            "beobachteter Wert: 100,0",
            "wahrer Wert: 100.00",
            "Konfidentintervall = 91.18 - 108.82",
            "Interpretation: durchschnittlich", "", ""});

        const QString kd1pTitle = QStringLiteral("Ergebnis der Berechnug der kritischen Differenz für den Unterschied zwischen zwei Werten einer Person");
        c = Case();
        c.kind = KD1P;
        c.texts = fields({{Beobachteterwert1, "110"}, {Beobachteterwert2, "95"}, {Reliabilitaet1, "0.9"}, {Reliabilitaet2, "0.8"}});
        QTest::newRow("KD1P measurement de") << "de_DE" << c << 1 << kd1pTitle << lines({
            "1. Berechnung:",
            "Berechnungsart des Konfidenzintervalles: messfehlerkritisch (Äquivalenzhypothese)",
            "Art des Konfidenzintervalles: zweiseitig; Sicherheitswahrscheinlichkeit: 95",
            "Art des Messwertes: IQ-Wert",
            "Kritische Differenz (Standardmessfehler): 16,10",
            "beobachtete Differenz: 15,00", "", ""});

        c.method = Method::Regression;
        c.texts[Korrelation] = QStringLiteral("0.5");
        QTest::newRow("KD1P estimation en") << "en_US" << c << 1 << kd1pTitle << lines({
            "1. Berechnung:",
            "Berechnungsart des Konfidenzintervalles: valenzkritisch (\"wahre\" Werte geschätzt durch Regressionshypothese)",
            "Art des Konfidenzintervalles: zweiseitig; Sicherheitswahrscheinlichkeit: 95",
            "Art des Messwertes: IQ-Wert",
            "Kritische Differenz (Standardschätzfehler): 25.46",
            "beobachtete Differenz: 13.00", "", ""});

        c.method = Method::MSAnalyse;
        c.texts = fields({{Beobachteterwert1, "110"}, {Beobachteterwert2, "95"}, {Reliabilitaet1, "0,81"},
                          {Reliabilitaet2, "0,64"}, {Korrelation, "0,5"}});
        QTest::newRow("KD1P combined de") << "de_DE" << c << 1 << kd1pTitle << lines({
            "1. Berechnung:",
            "Berechnungsart des Konfidenzintervalles: Messfehler- und valenzkritische Analyse von Testwertdifferenzen",
            "Art des Konfidenzintervalles: zweiseitig; Sicherheitswahrscheinlichkeit: 95",
            "Art des Messwertes: IQ-Wert",
            "tau-normierter Messwert Test 1: 111,11",
            "tau-normierter Messwert Test 2: 93,75",
            "z-Wert verteilte Prüfgröße (Differenz auf Messungenauigkeit der Tests zurückzuführen): 1,30 (nicht signifikant)",
            "z-Wert verteilte Prüfgröße (Differenz auf Messungenauigkeit und unterschiedliche Korrelation der Tests zurückzuführen): 1,24 (nicht signifikant)",
            "", ""});

        // The other scales: their score lines, and their presets through the
        // interval (rel 0.5: true score half-way to the mean, se half the sd).
        c = Case();
        c.method = Method::Regression;
        c.scale = ScoreKind::Standardwert;
        c.texts = fields({{Beobachteterwert1, "120"}, {Reliabilitaet1, "0,5"}});
        QTest::newRow("KI SW de") << "de_DE" << c << 1 << kiTitle << lines({
            "1. Berechnung:",
            "Berechnungsart des Konfidenzintervalles: Regressionshypothese",
            "Art des Konfidenzintervalles: zweiseitig; Sicherheitswahrscheinlichkeit: 95",
            "Art des Messwertes: Standardwert-Wert (SW)",
            "beobachteter Wert: 120",
            "wahrer Wert: 110,00",
            "Konfidentintervall = 100,20 - 119,80",
            "Interpretation: durchschnittlich bis überdurchschnittlich", "", ""});
        c.scale = ScoreKind::Stanine;
        c.texts = fields({{Beobachteterwert1, "3"}, {Reliabilitaet1, "0.5"}});
        QTest::newRow("KI Stanine en") << "en_US" << c << 1 << kiTitle << lines({
            "1. Berechnung:",
            "Berechnungsart des Konfidenzintervalles: Regressionshypothese",
            "Art des Konfidenzintervalles: zweiseitig; Sicherheitswahrscheinlichkeit: 95",
            "Art des Messwertes: Stanine-Wert",
            "beobachteter Wert: 3",
            "wahrer Wert: 4.00",
            "Konfidentintervall = 2.04 - 5.96",
            "Interpretation: unterdurchschnittlich bis durchschnittlich", "", ""});
        c.method = Method::Aequivalenz;
        c.scale = ScoreKind::Centil;
        c.texts = fields({{Beobachteterwert1, "9"}, {Reliabilitaet1, "0,75"}});
        QTest::newRow("KI Centil de") << "de_DE" << c << 1 << kiTitle << lines({
            "1. Berechnung:",
            "Berechnungsart des Konfidenzintervalles: Äquivalenzhyptohese",
            "Art des Konfidenzintervalles: zweiseitig; Sicherheitswahrscheinlichkeit: 95",
            "Art des Messwertes: Centil-Wert",
            "beobachteter Wert: 9",
            "Konfidentintervall = 7,04 - 10,96",
            "Interpretation: überdurchschnittlich", "", ""});

        c = Case();
        c.kind = KD2P;
        c.scale = ScoreKind::None;
        c.texts = fields({{Beobachteterwert1, "110"}, {Beobachteterwert2, "95"}, {Reliabilitaet1, "0.9"},
                          {Mittelwert, "100"}, {Standardabweichung, "15"}});
        QTest::newRow("KD2P no method line, no score line") << "de_DE" << c << 2
            << QStringLiteral("Ergebnis der Berechnug der kritischen Differenz für den Unterschied zwischen zwei Testwerten zweier Personen im gleichen Test")
            << lines({"2. Berechnung:",
                      "Art des Konfidenzintervalles: zweiseitig; Sicherheitswahrscheinlichkeit: 95",
                      "Kritische Differenz: 13,15",
                      "beobachtete Differenz: 15,00", "", ""});

        c = Case();
        c.kind = RCI;
        c.scale = ScoreKind::TWert;
        c.twoSided = false;
        c.texts = fields({{Beobachteterwert1, "40"}, {Beobachteterwert2, "55.0"}, {Reliabilitaet1, "0,9"}});
        QTest::newRow("RCI one-sided with warning de") << "de_DE" << c << 1
            << QStringLiteral("Ergebnis der Berechnug der reliablen Veränderung einer Person in einem Test: Reliable Change Index (RCI)")
            << lines({"1. Berechnung:",
                      "Berechnungsart des Konfidenzintervalles: RCI",
                      "Art des Konfidenzintervalles: einseitig; Sicherheitswahrscheinlichkeit: 95",
                      "Art des Messwertes: T-Wert",
                      "Wert zu Zeitpunkt 1: 40",
                      "Wert zu Zeitpunkt 2: 55.0",
                      "Differenz Wert zu Zeitpunkt 2 und Zeitpunkt 1: 15,00",
                      "RCI: 3,35",
                      "kritischer z-Wert: 1,64",
                      "Interpretation: Klinische Signifikanz liegt vor",
                      "Warnung: Bei einseitiger Testung prüfen Sie bitte nach, ob die beobachtete Veränderung der Testwerte (Testzeitpunkt 2 minus ",
                      "Testzeitpunkt 1) wirklich, wie vor der Prüfung auf klinische Signifikanz festgelegt (Verbesserung oder Verschlechterung), ausfällt.",
                      "Nur wenn die erwartete Effektrichtung der beobachteten Effektrichtung entspricht, kann von klinischer Signifikanz gesprochen werden.",
                      "", ""});
    }
    void wholeBlocks()
    {
        QFETCH(QString, locale);
        QFETCH(Case, input);
        QFETCH(int, number);
        QFETCH(QString, title);
        QFETCH(QString, block);
        QLocale::setDefault(QLocale(locale));
        const Result r = run(makeInput(input), number);
        QVERIFY2(r.ok(), qPrintable(r.messages.join('\n')));
        QCOMPARE(r.title, title);
        QCOMPARE(r.block, block);
    }

    // Every branch of the interval classification (IQ scale, 95 % two-sided).
    void kiClassification_data()
    {
        QTest::addColumn<QString>("x");
        QTest::addColumn<QString>("rel");
        QTest::addColumn<QString>("interval");
        QTest::addColumn<QString>("interpretation");
        QTest::newRow("below") << "70" << "0.9" << "60,70 - 79,30" << "Interpretation: unterdurchschnittlich";
        QTest::newRow("below to average") << "80" << "0.9" << "70,70 - 89,30" << "Interpretation: unterdurchschnittlich bis durchschnittlich";
        QTest::newRow("average") << "100" << "0.9" << "90,70 - 109,30" << "Interpretation: durchschnittlich";
        QTest::newRow("average to above") << "120" << "0.9" << "110,70 - 129,30" << "Interpretation: durchschnittlich bis überdurchschnittlich";
        QTest::newRow("above") << "130" << "0.9" << "120,70 - 139,30" << "Interpretation: überdurchschnittlich";
        QTest::newRow("rel 1 on lower edge") << "85" << "1" << "85,00 - 85,00" << "Interpretation: durchschnittlich";
        QTest::newRow("rel 1 on upper edge") << "115" << "1" << "115,00 - 115,00" << "Interpretation: durchschnittlich";
        QTest::newRow("too wide") << "100" << "0" << "70,60 - 129,40"
            << lines({"Das Konfidenzintervall ist zu groß, um eine sinnvolle Aussage über den wahren Leistungsbereich des Probanden zu machen.",
                      "Reduzieren sie die Sicherheitswahrscheinlichkeit um das Problem zu beheben.",
                      "Reicht dann das Konfidenzintervall weiterhin von unterdurchschnittlich bis überdurchschnittlich,",
                      "ist der Test für Aussagen zur Einzelfalldiagnostik nicht geeignet."});
    }
    void kiClassification()
    {
        QFETCH(QString, x);
        QFETCH(QString, rel);
        QFETCH(QString, interval);
        QFETCH(QString, interpretation);
        Case c;
        c.texts = fields({});
        c.texts[Beobachteterwert1] = x;
        c.texts[Reliabilitaet1] = rel;
        const Result r = run(makeInput(c), 1);
        QVERIFY(r.ok());
        QVERIFY2(r.block.endsWith(QStringLiteral("Konfidentintervall = ") + interval + QStringLiteral("\r\n")
                                  + interpretation + QStringLiteral("\r\n\r\n")),
                 qPrintable(r.block));
    }

    // Combined method verdicts: two-sided compares |z|, one-sided the signed value.
    void combinedVerdicts_data()
    {
        QTest::addColumn<QString>("x1");
        QTest::addColumn<QString>("x2");
        QTest::addColumn<QString>("rel1");
        QTest::addColumn<QString>("rel2");
        QTest::addColumn<QString>("r");
        QTest::addColumn<bool>("twoSided");
        QTest::addColumn<QString>("z1Line");
        QTest::addColumn<QString>("z2Line");
        QTest::newRow("positive two-sided") << "130" << "95" << "0.81" << "0.64" << "0.5" << true
                                            << "2,96 (signifikant)" << "2,83 (signifikant)";
        QTest::newRow("negative two-sided") << "95" << "130" << "0.64" << "0.81" << "0.5" << true
                                            << "-2,96 (signifikant)" << "-2,83 (signifikant)";
        QTest::newRow("negative one-sided") << "95" << "130" << "0.64" << "0.81" << "0.5" << false
                                            << "-2,96 (nicht signifikant)" << "-2,83 (nicht signifikant)";
        QTest::newRow("positive one-sided") << "110" << "95" << "0.81" << "0.64" << "0.5" << false
                                            << "1,30 (nicht signifikant)" << "1,24 (nicht signifikant)";
        QTest::newRow("radicand of z2 is 0") << "110" << "95" << "0.5" << "0.5" << "0.5" << true
                                             << "1,00 (nicht signifikant)" << "nicht berechenbar (Signifikanz nicht beurteilbar)";
        // r = (rel1 + rel2) / 2: 0 in exact arithmetic, a tiny rest in doubles.
        QTest::newRow("radicand of z2 0 up to rounding, .1") << "110" << "95" << "0.1" << "0.1" << "0.1" << true
            << "0,75 (nicht signifikant)" << "nicht berechenbar (Signifikanz nicht beurteilbar)";
        QTest::newRow("radicand of z2 0 up to rounding, .6 .8") << "110" << "95" << "0.6" << "0.8" << "0.7" << true
            << "1,29 (nicht signifikant)" << "nicht berechenbar (Signifikanz nicht beurteilbar)";
        QTest::newRow("radicand of z1 0 up to rounding") << "110" << "95" << "1" << "0.9999999999999998" << "0" << true
            << "nicht berechenbar (Signifikanz nicht beurteilbar)" << "0,71 (nicht signifikant)";
        QTest::newRow("radicand of z2 below 0") << "110" << "95" << "0.5" << "0.5" << "0.9" << true
                                                << "1,00 (nicht signifikant)" << "nicht berechenbar (Signifikanz nicht beurteilbar)";
        QTest::newRow("both reliabilities 1") << "110" << "95" << "1" << "1" << "0" << true
                                              << "nicht berechenbar (Signifikanz nicht beurteilbar)" << "0,71 (nicht signifikant)";
        QTest::newRow("reliability 0") << "110" << "95" << "0" << "0.64" << "0.5" << true
                                       << "nicht berechenbar (Signifikanz nicht beurteilbar)"
                                       << "nicht berechenbar (Signifikanz nicht beurteilbar)";
    }
    void combinedVerdicts()
    {
        QFETCH(QString, x1);
        QFETCH(QString, x2);
        QFETCH(QString, rel1);
        QFETCH(QString, rel2);
        QFETCH(QString, r);
        QFETCH(bool, twoSided);
        QFETCH(QString, z1Line);
        QFETCH(QString, z2Line);
        Case c;
        c.kind = KD1P;
        c.method = Method::MSAnalyse;
        c.twoSided = twoSided;
        c.texts = fields({});
        c.texts[Beobachteterwert1] = x1;
        c.texts[Beobachteterwert2] = x2;
        c.texts[Reliabilitaet1] = rel1;
        c.texts[Reliabilitaet2] = rel2;
        c.texts[Korrelation] = r;
        const Result res = run(makeInput(c), 1);
        QVERIFY(res.ok());
        const QStringList l = res.block.split(QStringLiteral("\r\n"));
        QVERIFY(l.size() >= 8);
        QVERIFY2(l[6].endsWith(QStringLiteral("zurückzuführen): ") + z1Line), qPrintable(l[6]));
        QVERIFY2(l[7].endsWith(QStringLiteral("zurückzuführen): ") + z2Line), qPrintable(l[7]));
        if (rel1 == QLatin1String("0"))
            QCOMPARE(l[4], QStringLiteral("tau-normierter Messwert Test 1: nicht berechenbar"));
        QVERIFY(!res.block.contains(QStringLiteral("-1,00")));
    }

    // The whole family r = (rel1 + rel2) / 2 has a second radicand of 0, however
    // the doubles round; one step of the correlation's last decimal below it the
    // statistic is ordinary and matches the exact radicand 2 * 0.001 / (rel1 * rel2).
    void combinedRadicandZeroFamily()
    {
        Case c;
        c.kind = KD1P;
        c.method = Method::MSAnalyse;
        c.texts = fields({{Beobachteterwert1, "110"}, {Beobachteterwert2, "95"}});
        int checked = 0;
        for (int a = 1; a <= 100; ++a) {
            for (int b = 1; b <= 100; ++b) {
                c.texts[Reliabilitaet1] = QString::number(a / 100.0, 'f', 2);
                c.texts[Reliabilitaet2] = QString::number(b / 100.0, 'f', 2);
                const QString where = c.texts[Reliabilitaet1] + QLatin1Char(' ') + c.texts[Reliabilitaet2];

                c.texts[Korrelation] = QString::number((a + b) / 200.0, 'f', 3);
                const Result zero = run(makeInput(c), 1);
                QVERIFY(zero.ok());
                QVERIFY2(std::isnan(zero.figures.as<CombinedFigures>()->z2), qPrintable(where + QStringLiteral(" z2 ") + QString::number(zero.figures.as<CombinedFigures>()->z2)));
                QVERIFY2(zero.figures.as<CombinedFigures>()->z2Significant == Verdict::Undetermined, qPrintable(where));
                QVERIFY2(zero.block.contains(QStringLiteral("zurückzuführen): nicht berechenbar (Signifikanz nicht beurteilbar)\r\n\r\n")),
                         qPrintable(where));

                c.texts[Korrelation] = QString::number((5 * (a + b) - 1) / 1000.0, 'f', 3);
                const Result near = run(makeInput(c), 1);
                QVERIFY(near.ok());
                const double rel1 = a / 100.0, rel2 = b / 100.0;
                const double expected = (near.figures.as<CombinedFigures>()->tau1 - near.figures.as<CombinedFigures>()->tau2) / (15 * std::sqrt(0.002 / (rel1 * rel2)));
                QVERIFY2(std::fabs(near.figures.as<CombinedFigures>()->z2 - expected) <= 1e-9 * std::fabs(expected),
                         qPrintable(where + QStringLiteral(" z2 ") + QString::number(near.figures.as<CombinedFigures>()->z2)));
                QVERIFY2(near.figures.as<CombinedFigures>()->z2Significant != Verdict::Undetermined, qPrintable(where));
                ++checked;
            }
        }
        QCOMPARE(checked, 10000);
    }

    // A critical difference whose radicand is 0 up to rounding is 0, not the
    // root of the rest (visible with a large sd); just above, it computes.
    void criticalDifferenceAtZeroRadicand_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("method");
        QTest::addColumn<FieldTexts>("texts");
        QTest::addColumn<QString>("line");
        const char *nearOne = "0.9999999999999998"; // 1 - 2^-52, the second double below 1
        QTest::newRow("KD1P measurement, rel sum 2") << int(KD1P) << int(Method::Aequivalenz)
            << fields({{Reliabilitaet1, "1"}, {Reliabilitaet2, nearOne}, {Standardabweichung, "1e10"}})
            << "Kritische Differenz (Standardmessfehler): 0,00";
        QTest::newRow("KD1P estimation, r 1") << int(KD1P) << int(Method::Regression)
            << fields({{Reliabilitaet1, "0.5"}, {Reliabilitaet2, "0.5"}, {Korrelation, nearOne}, {Standardabweichung, "1e10"}})
            << "Kritische Differenz (Standardschätzfehler): 0,00";
        QTest::newRow("KD2P, rel 1") << int(KD2P) << 0 << fields({{Reliabilitaet1, nearOne}, {Standardabweichung, "1e10"}})
            << "Kritische Differenz: 0,00";
        QTest::newRow("KD2P, rel just below 1 computes") << int(KD2P) << 0
            << fields({{Reliabilitaet1, "0.999999"}, {Standardabweichung, "15"}}) << "Kritische Differenz: 0,04";
        QTest::newRow("KD1P estimation, r just below 1 computes") << int(KD1P) << int(Method::Regression)
            << fields({{Reliabilitaet1, "0.5"}, {Reliabilitaet2, "0.5"}, {Korrelation, "0.999999"}, {Standardabweichung, "1e4"}})
            << "Kritische Differenz (Standardschätzfehler): 27,72";
    }
    void criticalDifferenceAtZeroRadicand()
    {
        QFETCH(int, kind);
        QFETCH(int, method);
        QFETCH(FieldTexts, texts);
        QFETCH(QString, line);
        Case c;
        c.kind = kind;
        c.method = Method(method);
        c.scale = ScoreKind::Rohwert;
        c.texts = texts;
        const Result r = run(makeInput(c), 1);
        QVERIFY2(r.ok(), qPrintable(r.messages.join('\n')));
        QVERIFY2(r.block.split(QStringLiteral("\r\n")).contains(line), qPrintable(r.block));
    }

    // Blanks and line breaks around a value pass the number check; the block
    // quotes the value without them and holds only the line breaks it writes.
    void echoedValuesAreTrimmed_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("value1");
        QTest::addColumn<QString>("value2");
        QTest::addColumn<QStringList>("quoted");
        QTest::newRow("KI line feed after") << int(KI) << "5\n" << "0" << QStringList{"beobachteter Wert: 5"};
        QTest::newRow("KI CR LF before, tab after") << int(KI) << "\r\n5,5\t" << "0" << QStringList{"beobachteter Wert: 5,5"};
        QTest::newRow("KI lone CR after") << int(KI) << "-2\r" << "0" << QStringList{"beobachteter Wert: -2"};
        QTest::newRow("RCI blanks, no-break space, line separator") << int(RCI) << " 40 " << QString::fromUtf8("\u00A055\u2028")
            << QStringList{"Wert zu Zeitpunkt 1: 40", "Wert zu Zeitpunkt 2: 55"};
        QTest::newRow("RCI vertical tab and form feed") << int(RCI) << "\v40" << "55\f"
            << QStringList{"Wert zu Zeitpunkt 1: 40", "Wert zu Zeitpunkt 2: 55"};
    }
    void echoedValuesAreTrimmed()
    {
        QFETCH(int, kind);
        QFETCH(QString, value1);
        QFETCH(QString, value2);
        QFETCH(QStringList, quoted);
        Case c;
        c.kind = kind;
        c.texts = fields({{Beobachteterwert1, ""}, {Beobachteterwert2, ""}, {Reliabilitaet1, "0.9"}});
        c.texts[Beobachteterwert1] = value1;
        c.texts[Beobachteterwert2] = value2;
        const Result r = run(makeInput(c), 1);
        QVERIFY2(r.ok(), qPrintable(r.messages.join('\n')));
        const QStringList blockLines = r.block.split(QStringLiteral("\r\n"));
        for (const QString &line : quoted)
            QVERIFY2(blockLines.contains(line), qPrintable(r.block));
        for (const QString &line : blockLines) {
            for (QChar ch : line)
                QVERIFY2(!ch.isSpace() || ch == QLatin1Char(' '), qPrintable(QStringLiteral("U+%1 in: %2").arg(ch.unicode(), 4, 16, QLatin1Char('0')).arg(line)));
        }
    }

    // The standard error of the difference is never squared: it neither
    // overflows for a huge sd nor vanishes for a tiny one.
    void rciExtremeStandardDeviations_data()
    {
        QTest::addColumn<QString>("sd");
        QTest::addColumn<QString>("x2");
        QTest::addColumn<double>("index");
        QTest::newRow("sd 1e200") << "1e200" << "1e300" << 1e100;
        QTest::newRow("sd 1e-200") << "1e-200" << "1e-199" << 10.0;
    }
    void rciExtremeStandardDeviations()
    {
        QFETCH(QString, sd);
        QFETCH(QString, x2);
        QFETCH(double, index);
        Case c;
        c.kind = RCI;
        c.scale = ScoreKind::Rohwert;
        c.texts = fields({{Beobachteterwert2, ""}, {Reliabilitaet1, "0.5"}, {Standardabweichung, ""}});
        c.texts[Beobachteterwert2] = x2;
        c.texts[Standardabweichung] = sd;
        const Result r = run(makeInput(c), 1);
        QVERIFY(r.ok());
        QVERIFY2(std::fabs(r.figures.as<RciFigures>()->index - index) <= 1e-12 * index, qPrintable(QString::number(r.figures.as<RciFigures>()->index)));
        QVERIFY2(r.block.contains(QStringLiteral("Interpretation: Klinische Signifikanz liegt vor")), qPrintable(r.block));
    }

    void rciVerdicts_data()
    {
        QTest::addColumn<QString>("x1");
        QTest::addColumn<QString>("x2");
        QTest::addColumn<QString>("rel");
        QTest::addColumn<QString>("level");
        QTest::addColumn<bool>("twoSided");
        QTest::addColumn<QString>("tail");
        QTest::newRow("rise") << "40" << "55" << "0.9" << "95" << true
                              << "RCI: 3,35\r\nkritischer z-Wert: 1,96\r\nInterpretation: Klinische Signifikanz liegt vor";
        QTest::newRow("fall") << "55" << "40" << "0.9" << "95" << true
                              << "RCI: -3,35\r\nkritischer z-Wert: 1,96\r\nInterpretation: Klinische Signifikanz liegt vor";
        QTest::newRow("no change") << "50" << "50" << "0.9" << "95" << true
                                   << "RCI: 0,00\r\nkritischer z-Wert: 1,96\r\nInterpretation: Klinische Signifikanz liegt nicht vor";
        QTest::newRow("small change") << "50" << "55" << "0.9" << "99" << true
                                      << "RCI: 1,12\r\nkritischer z-Wert: 2,58\r\nInterpretation: Klinische Signifikanz liegt nicht vor";
        QTest::newRow("reliability 1, one-sided 80") << "40" << "55" << "1" << "80" << false
                                      << "RCI: nicht berechenbar\r\nkritischer z-Wert: 0,84\r\nInterpretation: Klinische Signifikanz nicht beurteilbar (RCI nicht berechenbar)";
    }
    void rciVerdicts()
    {
        QFETCH(QString, x1);
        QFETCH(QString, x2);
        QFETCH(QString, rel);
        QFETCH(QString, level);
        QFETCH(bool, twoSided);
        QFETCH(QString, tail);
        Case c;
        c.kind = RCI;
        c.scale = ScoreKind::TWert;
        c.level = level;
        c.twoSided = twoSided;
        c.texts = fields({});
        c.texts[Beobachteterwert1] = x1;
        c.texts[Beobachteterwert2] = x2;
        c.texts[Reliabilitaet1] = rel;
        const Result r = run(makeInput(c), 1);
        QVERIFY(r.ok());
        QVERIFY2(r.block.contains(tail), qPrintable(r.block));
        QCOMPARE(r.block.contains(QStringLiteral("Warnung: ")), !twoSided);
    }

    // Figures that overflow are not printed as inf, nan or -1.
    void overflowIsNotComputable()
    {
        Case c;
        c.scale = ScoreKind::Rohwert;
        c.texts = fields({{Beobachteterwert1, "1e308"}, {Reliabilitaet1, "0"}, {Mittelwert, "0"}, {Standardabweichung, "1e308"}});
        const Result r = run(makeInput(c), 1);
        QVERIFY(r.ok());
        QVERIFY2(r.block.contains(QStringLiteral("Konfidentintervall = nicht berechenbar - nicht berechenbar\r\n"
                                                 "Interpretation: nicht beurteilbar (Konfidenzintervall nicht berechenbar)")),
                 qPrintable(r.block));
        QVERIFY(!r.block.contains(QStringLiteral("inf")));

        c.kind = KD2P;
        c.texts = fields({{Beobachteterwert1, "1e308"}, {Beobachteterwert2, "-1e308"}, {Reliabilitaet1, "0.5"},
                          {Standardabweichung, "1"}});
        const Result d = run(makeInput(c), 1);
        QVERIFY(d.ok());
        QVERIFY2(d.block.contains(QStringLiteral("beobachtete Differenz: nicht berechenbar")), qPrintable(d.block));
    }

    void fieldChecks_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("method");
        QTest::addColumn<FieldTexts>("texts");
        QTest::addColumn<QStringList>("messages");

        const FieldTexts empty = fields({{Beobachteterwert1, ""}, {Beobachteterwert2, ""}, {Reliabilitaet1, ""},
                                         {Reliabilitaet2, ""}, {Mittelwert, ""}, {Standardabweichung, ""}, {Korrelation, ""}});
        auto number = [](const char *name) {
            return QStringLiteral("Bitte geben sie eine Zahl in dem Feld >>") + QString::fromUtf8(name) + QStringLiteral("<< ein.");
        };
        QTest::newRow("KI all empty") << int(KI) << 0 << empty << QStringList{
            number("beobachteter Wert"), number("beobachteter Wert 2"), number("Reliabilität"), number("Reliabilität 2"),
            number("Mittelwert"), number("Standardabweichung"), number("Korrelation")};
        QTest::newRow("RCI captions lose only the blank") << int(RCI) << 0
            << fields({{Beobachteterwert1, "x"}, {Standardabweichung, "1,2,3"}})
            << QStringList{number("Wert Zeitpunkt 1:"), number("Standardabweichung Norm:")};
        QTest::newRow("greyed field still checked") << int(KI) << 0 << fields({{Korrelation, "abc"}})
            << QStringList{number("Korrelation")};

        auto range = [](const char *name, const char *what) {
            return QStringLiteral("Bitte geben Sie in dem Feld >>") + QString::fromUtf8(name) + QStringLiteral("<< ")
                + QString::fromUtf8(what) + QStringLiteral(" ein.");
        };
        const char *unit = "einen Wert zwischen 0 und 1";
        QTest::newRow("KI reliability above 1") << int(KI) << 0 << fields({{Reliabilitaet1, "1.01"}})
            << QStringList{range("Reliabilität", unit)};
        QTest::newRow("KI ignores unused fields") << int(KI) << 0
            << fields({{Reliabilitaet1, "0.5"}, {Reliabilitaet2, "7"}, {Korrelation, "-9"}}) << QStringList{};
        QTest::newRow("KD1P both reliabilities, sd, correlation in field order") << int(KD1P) << int(Method::Regression)
            << fields({{Reliabilitaet1, "-0.1"}, {Reliabilitaet2, "2"}, {Standardabweichung, "0"}, {Korrelation, "1.5"}})
            << QStringList{range("Reliabilität 1", unit), range("Reliabilität 2", unit),
                           range("Standardabweichung", "einen Wert größer als 0"),
                           range("Korrelation", "einen Wert zwischen -1 und 1")};
        QTest::newRow("KD1P measurement ignores correlation") << int(KD1P) << 0
            << fields({{Reliabilitaet1, "0.5"}, {Reliabilitaet2, "0.5"}, {Korrelation, "3"}}) << QStringList{};
        QTest::newRow("KD1P combined checks correlation") << int(KD1P) << int(Method::MSAnalyse)
            << fields({{Reliabilitaet1, "0.5"}, {Reliabilitaet2, "0.5"}, {Korrelation, "-1.01"}})
            << QStringList{range("Korrelation", "einen Wert zwischen -1 und 1")};
        QTest::newRow("RCI negative sd") << int(RCI) << 0 << fields({{Reliabilitaet1, "0.5"}, {Standardabweichung, "-2"}})
            << QStringList{range("Standardabweichung Norm:", "einen Wert größer als 0")};
        QTest::newRow("KD1P correlation 1 passes") << int(KD1P) << int(Method::Regression)
            << fields({{Reliabilitaet1, "0.5"}, {Reliabilitaet2, "0.5"}, {Korrelation, "1"}}) << QStringList{};
        QTest::newRow("KD1P correlation -1 passes") << int(KD1P) << int(Method::MSAnalyse)
            << fields({{Reliabilitaet1, "0.5"}, {Reliabilitaet2, "0.5"}, {Korrelation, "-1"}}) << QStringList{};
        QTest::newRow("KD2P reliability above 1") << int(KD2P) << 0 << fields({{Reliabilitaet1, "1.5"}})
            << QStringList{range("Reliabilität", unit)};
        QTest::newRow("RCI reliability below 0") << int(RCI) << 0 << fields({{Reliabilitaet1, "-0,1"}})
            << QStringList{range("Reliabilität", unit)};
        QTest::newRow("KD2P boundaries pass") << int(KD2P) << 0 << fields({{Reliabilitaet1, "1"}}) << QStringList{};
        QTest::newRow("number check before range check") << int(KI) << 0
            << fields({{Reliabilitaet1, "5"}, {Mittelwert, "x"}}) << QStringList{number("Mittelwert")};
    }
    void fieldChecks()
    {
        QFETCH(int, kind);
        QFETCH(int, method);
        QFETCH(FieldTexts, texts);
        QFETCH(QStringList, messages);
        Case c;
        c.kind = kind;
        c.method = Method(method);
        c.texts = texts;
        c.scale = ScoreKind::TWert; // presets the sd; rows override it
        const Result r = run(makeInput(c), 4);
        QCOMPARE(r.messages, messages);
        QCOMPARE(r.block.isEmpty(), !messages.isEmpty());
    }

    // The Sten mean preset "5,5" reads as 5.5 under a point locale as well.
    void stenPresetUnderPointLocale()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        Case c;
        c.scale = ScoreKind::Sten;
        c.method = Method::Regression;
        c.texts = fields({{Beobachteterwert1, "7"}, {Reliabilitaet1, "0.5"}});
        const Result r = run(makeInput(c), 1);
        QVERIFY(r.ok());
        QCOMPARE(r.figures.mean, 5.5);
        QVERIFY(r.block.contains(QStringLiteral("wahrer Wert: 6.25\r\n")));
        QVERIFY(r.block.contains(QStringLiteral("Art des Messwertes: Sten-Wert\r\n")));
    }

    // The level text is printed as given; the looked-up level does not leak.
    void figuresKeepTheLevel()
    {
        Case c;
        c.level = QStringLiteral("90");
        c.texts = fields({{Beobachteterwert1, "100"}, {Reliabilitaet1, "0.9"}});
        const Result r = run(makeInput(c), 1);
        QCOMPARE(r.figures.level, 90.0);
        QCOMPARE(r.figures.z, 1.644853627);
        QVERIFY(r.block.contains(QStringLiteral("Sicherheitswahrscheinlichkeit: 90\r\n")));
    }
};

QTEST_GUILESS_MAIN(tst_Calculation)
#include "tst_calculation.moc"
