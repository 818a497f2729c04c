#include <QProcess>
#include <QTest>

// Runs the real zentu-cli binary.
class tst_Cli : public QObject
{
    Q_OBJECT

    struct Output {
        int exitCode;
        QString out;
        QString err;
    };

    static Output runCli(const QStringList &args, const QString &lang = QStringLiteral("de_DE.UTF-8"))
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LANG"), lang);
        env.remove(QStringLiteral("LC_ALL"));
        env.remove(QStringLiteral("LC_NUMERIC"));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(ZENTU_CLI), args);
        if (!p.waitForFinished(10000))
            return {-1, {}, {}};
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
    }

private slots:
    // The worked examples, complete output.
    void results_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("expected");

        QTest::newRow("ki regression, separate values, en") << QStringList{"ki", "--methode", "regression", "--wert1", "100", "--rel1", "0,9"}
            << "en_US.UTF-8"
            << "Ergebnis der Berechnug des Konfidenzintervalles um einen beobachteten Wert\n"
               "1. Berechnung:\n"
               "Berechnungsart des Konfidenzintervalles: Regressionshypothese\n"
               "Art des Konfidenzintervalles: zweiseitig; Sicherheitswahrscheinlichkeit: 95\n"
               "Art des Messwertes: IQ-Wert\n"
               "beobachteter Wert: 100\n"
               "wahrer Wert: 100.00\n"
               "Konfidentintervall = 91.18 - 108.82\n"
               "Interpretation: durchschnittlich\n\n";
        QTest::newRow("rci t one-sided reversed, de") << QStringList{"rci", "--skala=t", "--wert1=55", "--wert2=40", "--rel1=0.9", "--einseitig"}
            << "de_DE.UTF-8"
            << "Ergebnis der Berechnug der reliablen Veränderung einer Person in einem Test: Reliable Change Index (RCI)\n"
               "1. Berechnung:\n"
               "Berechnungsart des Konfidenzintervalles: RCI\n"
               "Art des Konfidenzintervalles: einseitig; Sicherheitswahrscheinlichkeit: 95\n"
               "Art des Messwertes: T-Wert\n"
               "Wert zu Zeitpunkt 1: 55\n"
               "Wert zu Zeitpunkt 2: 40\n"
               "Differenz Wert zu Zeitpunkt 2 und Zeitpunkt 1: -15,00\n"
               "RCI: -3,35\n"
               "kritischer z-Wert: 1,64\n"
               "Interpretation: Klinische Signifikanz liegt vor\n"
               "Warnung: Bei einseitiger Testung prüfen Sie bitte nach, ob die beobachtete Veränderung der Testwerte (Testzeitpunkt 2 minus \n"
               "Testzeitpunkt 1) wirklich, wie vor der Prüfung auf klinische Signifikanz festgelegt (Verbesserung oder Verschlechterung), ausfällt.\n"
               "Nur wenn die erwartete Effektrichtung der beobachteten Effektrichtung entspricht, kann von klinischer Signifikanz gesprochen werden.\n\n";
        QTest::newRow("kd2p raw scores, negative value") << QStringList{"kd2p", "--skala", "rohwert", "--sd", "4", "--wert1", "-3", "--wert2=5", "--rel1=0.75", "--niveau=99", "--zweiseitig"}
            << "de_DE.UTF-8"
            << "Ergebnis der Berechnug der kritischen Differenz für den Unterschied zwischen zwei Testwerten zweier Personen im gleichen Test\n"
               "1. Berechnung:\n"
               "Art des Konfidenzintervalles: zweiseitig; Sicherheitswahrscheinlichkeit: 99\n"
               "Art des Messwertes: Rohwert\n"
               "Kritische Differenz: 7,29\n"
               "beobachtete Differenz: 8,00\n\n";
    }
    void results()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, lang);
        QFETCH(QString, expected);
        const Output o = runCli(args, lang);
        QCOMPARE(o.err, QString());
        QCOMPARE(o.exitCode, 0);
        QCOMPARE(o.out, expected);
    }

    // Lines of the worked examples whose figures the calculation gives.
    void workedFigures_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("line");
        QTest::newRow("ki measurement") << QStringList{"ki", "--wert1=100", "--rel1=0.9"} << "Konfidentintervall = 90,70 - 109,30";
        QTest::newRow("ki rel 0") << QStringList{"ki", "--wert1=100", "--rel1=0"} << "Konfidentintervall = 70,60 - 129,40";
        QTest::newRow("ki rel 1") << QStringList{"ki", "--wert1=100", "--rel1=1"} << "Konfidentintervall = 100,00 - 100,00";
        QTest::newRow("ki 70") << QStringList{"ki", "--wert1=70", "--rel1=0.9"} << "Interpretation: unterdurchschnittlich";
        QTest::newRow("kd1p measurement") << QStringList{"kd1p", "--wert1=110", "--wert2=95", "--rel1=0.9", "--rel2=0.8"} << "Kritische Differenz (Standardmessfehler): 16,10";
        QTest::newRow("kd1p estimation") << QStringList{"kd1p", "--methode=regression", "--wert1=110", "--wert2=95", "--rel1=0.9", "--rel2=0.8", "--korrelation=0.5"} << "beobachtete Differenz: 13,00";
        QTest::newRow("kd1p combined rel .5") << QStringList{"kd1p", "--methode=ms", "--wert1=110", "--wert2=95", "--rel1=0.5", "--rel2=0.5", "--korrelation=0.5"}
            << "z-Wert verteilte Prüfgröße (Differenz auf Messungenauigkeit und unterschiedliche Korrelation der Tests zurückzuführen): nicht berechenbar (Signifikanz nicht beurteilbar)";
        QTest::newRow("kd2p") << QStringList{"kd2p", "--wert1=110", "--wert2=95", "--rel1=0.9"} << "Kritische Differenz: 13,15";
        QTest::newRow("rci") << QStringList{"rci", "--skala=t", "--wert1=40", "--wert2=55", "--rel1=0.9"} << "RCI: 3,35";
        QTest::newRow("rci equal") << QStringList{"rci", "--skala=t", "--wert1=40", "--wert2=40", "--rel1=0.9"} << "Interpretation: Klinische Signifikanz liegt nicht vor";
    }
    void workedFigures()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, line);
        const Output o = runCli(args);
        QCOMPARE(o.exitCode, 0);
        QVERIFY2(o.out.split('\n').contains(line), qPrintable(o.out));
    }

    void usageErrors_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("no analysis") << QStringList{"--wert1=3"};
        QTest::newRow("unknown analysis") << QStringList{"kd3p"};
        QTest::newRow("two analyses") << QStringList{"ki", "rci"};
        QTest::newRow("unknown option") << QStringList{"ki", "--farbe=rot"};
        QTest::newRow("unknown method") << QStringList{"ki", "--methode=bayes"};
        QTest::newRow("unknown level") << QStringList{"ki", "--niveau=97"};
        QTest::newRow("unknown scale") << QStringList{"ki", "--skala=z"};
        QTest::newRow("missing value") << QStringList{"ki", "--wert1"};
        QTest::newRow("ki wert2") << QStringList{"ki", "--wert2=3"};
        QTest::newRow("ki ms") << QStringList{"ki", "--methode=ms"};
        QTest::newRow("ki correlation") << QStringList{"ki", "--korrelation=0.5"};
        QTest::newRow("ki mean with iq") << QStringList{"ki", "--mittelwert=100"};
        QTest::newRow("ki sd with t") << QStringList{"ki", "--skala=t", "--sd=10"};
        QTest::newRow("kd1p correlation with measurement") << QStringList{"kd1p", "--korrelation=0.5"};
        QTest::newRow("kd1p raw with ms") << QStringList{"kd1p", "--methode=ms", "--skala=rohwert"};
        QTest::newRow("kd2p method") << QStringList{"kd2p", "--methode=aequivalenz"};
        QTest::newRow("kd2p rel2") << QStringList{"kd2p", "--rel2=0.5"};
        QTest::newRow("kd2p mean with raw") << QStringList{"kd2p", "--skala=rohwert", "--mittelwert=3"};
        QTest::newRow("rci mean with raw") << QStringList{"rci", "--skala=rohwert", "--mittelwert=3"};
        QTest::newRow("both sides") << QStringList{"rci", "--einseitig", "--zweiseitig"};
    }
    void usageErrors()
    {
        QFETCH(QStringList, args);
        const Output o = runCli(args);
        QCOMPARE(o.exitCode, 2);
        QCOMPARE(o.out, QString());
        QVERIFY(o.err.startsWith(QStringLiteral("zentu-cli: ")));
        QVERIFY(o.err.contains(QStringLiteral("Aufruf:")));
    }

    void inputErrors_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("err");
        QTest::newRow("ki numbers") << QStringList{"ki", "--wert1=abc", "--rel1", "1,2,3"} << "de_DE.UTF-8"
            << "Bitte geben sie eine Zahl in dem Feld >>beobachteter Wert<< ein.\n"
               "Bitte geben sie eine Zahl in dem Feld >>Reliabilität<< ein.\n";
        QTest::newRow("rci raw: sd 0, caption with blank") << QStringList{"rci", "--skala=rohwert", "--rel1=0.9"} << "en_US.UTF-8"
            << "Bitte geben sie in dem Feld >>Standardabweichung Norm:<< einen Wert größer als 0 ein.\n";
        QTest::newRow("kd1p ranges") << QStringList{"kd1p", "--methode=ms", "--rel1=1.5", "--rel2=-0.5", "--korrelation=-2"} << "de_DE.UTF-8"
            << "Bitte geben sie in dem Feld >>Reliabilität 1<< einen Wert zwischen 0 und 1 ein.\n"
               "Bitte geben sie in dem Feld >>Reliabilität 2<< einen Wert zwischen 0 und 1 ein.\n"
               "Bitte geben sie in dem Feld >>Korrelation<< einen Wert zwischen -1 und 1 ein.\n";
    }
    void inputErrors()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, lang);
        QFETCH(QString, err);
        const Output o = runCli(args, lang);
        QCOMPARE(o.exitCode, 1);
        QCOMPARE(o.out, QString());
        QCOMPARE(o.err, err);
    }

    void helpAndVersion()
    {
        const Output h = runCli({QStringLiteral("--help")});
        QCOMPARE(h.exitCode, 0);
        for (const char *example : {"zentu-cli ki ", "zentu-cli kd1p ", "zentu-cli kd2p ", "zentu-cli rci "})
            QVERIFY2(h.out.contains(QLatin1String(example)), example);
        const Output v = runCli({QStringLiteral("--version")});
        QCOMPARE(v.exitCode, 0);
        QCOMPARE(v.out, QStringLiteral("zentu-cli 2.4\n"));
    }
};

QTEST_GUILESS_MAIN(tst_Cli)
#include "tst_cli.moc"
