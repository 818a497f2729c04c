// The command line run in-process through its library: what a command
// writes to each stream and the exit code, without starting a program.

#include "cli.h"
#include "zentu_version.h"

#include <QBuffer>
#include <QtTest>

class TestCliLib : public QObject
{
    Q_OBJECT

private slots:
    void run_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("outStart"); // stdout begins with this
        QTest::addColumn<QString>("err");      // the first line of stderr

        QTest::newRow("KI worked example")
            << QStringList{"ki", "--wert1=100", "--rel1=0,9"} << 0
            << "Ergebnis der Berechnug des Konfidenzintervalles um einen beobachteten Wert\n1. Berechnung:\n"
            << "";
        QTest::newRow("value after its option with a minus sign")
            << QStringList{"rci", "--wert1", "-1", "--wert2", "2", "--rel1", "0.5", "--skala", "z"} << 2
            << "" << "zentu-cli: Unbekannte Skala: z";
        QTest::newRow("refused input")
            << QStringList{"kd2p", "--rel1=1,5"} << 1 << ""
            << "Bitte geben Sie in dem Feld >>Reliabilität<< einen Wert zwischen 0 und 1 ein.";
        QTest::newRow("unknown option as written")
            << QStringList{"ki", "-x"} << 2 << "" << "zentu-cli: Unbekannte Option: -x";
        QTest::newRow("norm json") << QStringList{"norm", "--skala=t", "--wert=52,5", "--format=json"} << 0
                                   << "{\"centil\":6," << "";
        QTest::newRow("version") << QStringList{"--version"} << 0 << "zentu-cli " ZENTU_VERSION "\n" << "";
    }

    void run()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, outStart);
        QFETCH(QString, err);

        QBuffer in, out, errors;
        in.open(QIODevice::ReadOnly);
        out.open(QIODevice::WriteOnly);
        errors.open(QIODevice::WriteOnly);
        QCOMPARE(Cli::run(args, {&in, &out, &errors}), exitCode);
        const QString written = QString::fromUtf8(out.data());
        QVERIFY2(outStart.isEmpty() || written.startsWith(outStart), qPrintable(written));
        QCOMPARE(QString::fromUtf8(errors.data()).section(QLatin1Char('\n'), 0, 0), err);
        QCOMPARE(written.isEmpty(), exitCode != 0);
    }
};

QTEST_GUILESS_MAIN(TestCliLib)
#include "tst_clilib.moc"
