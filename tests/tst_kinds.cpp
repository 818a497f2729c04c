// The table of the four analysis kinds: which fields each asks the user for
// (by method and scale), its pages, methods, command-line name and help ids.

#include "kinds.h"

#include <QtTest>

using namespace Calculation;

class TestKinds : public QObject
{
    Q_OBJECT

private slots:
    // The fields typed, as letters in field order: o observed 1, p observed
    // 2, r reliability 1, s reliability 2, m mean, d SD, k correlation.
    void typedFields_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<Method>("method");
        QTest::addColumn<ScoreKind>("scale");
        QTest::addColumn<QString>("typed");
        QTest::newRow("KI IQ") << int(KI) << Method::Aequivalenz << ScoreKind::IQ << "or";
        QTest::newRow("KI raw") << int(KI) << Method::Regression << ScoreKind::Rohwert << "ormd";
        QTest::newRow("KD1P measurement T") << int(KD1P) << Method::Aequivalenz << ScoreKind::TWert << "oprs";
        QTest::newRow("KD1P estimation raw") << int(KD1P) << Method::Regression << ScoreKind::Rohwert << "oprsmdk";
        QTest::newRow("KD1P combined IQ") << int(KD1P) << Method::MSAnalyse << ScoreKind::IQ << "oprsk";
        QTest::newRow("KD2P raw: no mean") << int(KD2P) << Method::Aequivalenz << ScoreKind::Rohwert << "oprd";
        QTest::newRow("RCI Stanine") << int(RCI) << Method::Aequivalenz << ScoreKind::Stanine << "opr";
        QTest::newRow("RCI raw: no mean") << int(RCI) << Method::Aequivalenz << ScoreKind::Rohwert << "oprd";
    }

    void typedFields()
    {
        QFETCH(int, kind);
        QFETCH(Method, method);
        QFETCH(ScoreKind, scale);
        QFETCH(QString, typed);
        const QString letters = QStringLiteral("oprsmdk");
        QString actual;
        for (int f = 0; f < FieldCount; ++f) {
            if (Kinds::editsField(Kind(kind), method, scale, Field(f)))
                actual += letters.at(f);
        }
        QCOMPARE(actual, typed);
        // What is typed is also used; the norm figures are used whatever the
        // scale, as presets.
        for (int f = 0; f < FieldCount; ++f) {
            if (Kinds::editsField(Kind(kind), method, scale, Field(f)))
                QVERIFY(Kinds::usesField(Kind(kind), method, Field(f)));
        }
        QVERIFY(Kinds::usesField(Kind(kind), method, Standardabweichung));
    }

    void kinds_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("cliName");
        QTest::addColumn<int>("firstPage");
        QTest::addColumn<QStringList>("methods"); // offered: a aequivalenz, r regression, m combined
        QTest::addColumn<int>("resultContextId");
        QTest::addColumn<QString>("firstTopic");
        QTest::newRow("KI") << int(KI) << "ki" << 0 << QStringList{"a", "r"} << 20050 << "KI_1_Berechnungsart.htm";
        QTest::newRow("KD1P") << int(KD1P) << "kd1p" << 0 << QStringList{"a", "r", "m"} << 30050
                              << "KD1P_1_Berechnungsart.htm";
        QTest::newRow("KD2P") << int(KD2P) << "kd2p" << 1 << QStringList{"a"} << 40040
                              << "KD2P_1_Konfidenzintervallsart.htm";
        QTest::newRow("RCI") << int(RCI) << "rci" << 1 << QStringList{"a"} << 50040
                             << "RCI_1_Konfidenzintervallsart.htm";
    }

    void kinds()
    {
        QFETCH(int, kind);
        QFETCH(QString, cliName);
        QFETCH(int, firstPage);
        QFETCH(QStringList, methods);
        QFETCH(int, resultContextId);
        QFETCH(QString, firstTopic);
        const Kind k = Kind(kind);
        Kind named = KI;
        QVERIFY(Kinds::fromCliName(cliName, &named));
        QCOMPARE(int(named), kind);
        QCOMPARE(Kinds::info(k).firstPage, firstPage);
        QCOMPARE(Kinds::pageTopic(k, firstPage), firstTopic);
        QVERIFY(Kinds::pageTopic(k, firstPage - 1).isEmpty());
        // The result window's id is the last page's plus 10.
        QCOMPARE(Kinds::contextId(k, 3) + 10, resultContextId);
        QCOMPARE(Kinds::contextId(k, firstPage), Kinds::info(k).helpIdBase);
        QStringList offered;
        if (Kinds::info(k).offersMethod || k == KD2P || k == RCI)
            offered << "a";
        if (Kinds::info(k).offersMethod && Kinds::offersMethod(k, Method::Regression))
            offered << "r";
        if (Kinds::info(k).offersMethod && Kinds::offersMethod(k, Method::MSAnalyse))
            offered << "m";
        QCOMPARE(offered, methods);
    }

    void unknownName()
    {
        Kind k = RCI;
        QVERIFY(!Kinds::fromCliName(QStringLiteral("kd3p"), &k));
        QCOMPARE(k, RCI);
    }
};

QTEST_GUILESS_MAIN(TestKinds)
#include "tst_kinds.moc"
