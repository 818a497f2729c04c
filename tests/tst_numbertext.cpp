#include "statistikmodule.h"

#include <QLocale>
#include <QTest>

#include <limits>

using namespace StatistikModule;

// Number text under both kinds of decimal mark: every row runs under a comma
// locale (de_DE) and a point locale (en_US).
class tst_NumberText : public QObject
{
    Q_OBJECT

private:
    static void addLocaleRows(const char *name, const QString &text, bool number, double value,
                              const QString &afterComma, const QString &afterPoint)
    {
        QTest::newRow(QByteArray("de_DE ").append(name)) << "de_DE" << text << number << value << afterComma;
        QTest::newRow(QByteArray("en_US ").append(name)) << "en_US" << text << number << value << afterPoint;
    }

private slots:
    void cleanup() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }

    void decimalCommaInUse_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("comma");
        QTest::newRow("de_DE") << "de_DE" << true;
        QTest::newRow("de_CH") << "de_CH" << false; // Swiss German writes a point
        QTest::newRow("en_US") << "en_US" << false;
        QTest::newRow("fr_FR") << "fr_FR" << true;
        QTest::newRow("C") << "C" << false;
    }
    void decimalCommaInUse()
    {
        QFETCH(QString, locale);
        QFETCH(bool, comma);
        QLocale::setDefault(QLocale(locale));
        QCOMPARE(DecimalCommaInUse(), comma);
    }

    void parse_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("number");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("after"); // the caller's string after the call

        addLocaleRows("point", "0.9", true, 0.9, "0,9", "0.9");
        addLocaleRows("comma", "0,9", true, 0.9, "0,9", "0.9");
        addLocaleRows("negative", "-2,5", true, -2.5, "-2,5", "-2.5");
        addLocaleRows("grouping point", "1.000", true, 1.0, "1,000", "1.000");
        addLocaleRows("grouping comma", "1,000", true, 1.0, "1,000", "1.000");
        addLocaleRows("two marks", "1.234,5", false, 0.0, "1,234,5", "1.234.5");
        addLocaleRows("empty", "", false, 0.0, "", "");
        addLocaleRows("letters", "abc", false, 0.0, "abc", "abc");
        addLocaleRows("trailing letters", "12a", false, 0.0, "12a", "12a");
        addLocaleRows("integer", "110", true, 110.0, "110", "110");
        addLocaleRows("sten preset", "5,5", true, 5.5, "5,5", "5.5");
        addLocaleRows("leading mark", ",5", true, 0.5, ",5", ".5");
        addLocaleRows("blanks", " 7 ", true, 7.0, " 7 ", " 7 ");
        addLocaleRows("infinity", "inf", false, 0.0, "inf", "inf");
        addLocaleRows("not a number", "nan", false, 0.0, "nan", "nan");
        addLocaleRows("overflow", "1e999", false, 0.0, "1e999", "1e999");
        addLocaleRows("exponent", "1e3", true, 1000.0, "1e3", "1e3");
        addLocaleRows("only sign", "-", false, 0.0, "-", "-");
    }
    void parse()
    {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QFETCH(bool, number);
        QFETCH(double, value);
        QFETCH(QString, after);
        QLocale::setDefault(QLocale(locale));

        QString forIsNumber = text;
        QCOMPARE(IsNumber(forIsNumber), number);
        QCOMPARE(forIsNumber, after);

        QString forParse = text;
        QCOMPARE(ParseNumber(forParse), value);
        QCOMPARE(forParse, after);
    }

    // Group separators other than "." and "," are not exchanged and must not
    // be read as grouping either.
    void otherGroupSeparatorsRefused()
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Switzerland));
        QString text = QStringLiteral("1’000");
        QVERIFY(!IsNumber(text));
        QCOMPARE(ParseNumber(text), 0.0);
    }

    void format_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        const struct { double v; const char *de; const char *en; } rows[] = {
            {0.0, "0,00", "0.00"},
            {0.5, "0,50", "0.50"},
            {-1.0, "-1,00", "-1.00"},
            {1234567.891, "1234567,89", "1234567.89"},
            {9.3, "9,30", "9.30"},
            {0.004, "0,00", "0.00"},
            {-0.004, "0,00", "0.00"}, // no "-0,00"
            {-0.006, "-0,01", "-0.01"},
            {109.29, "109,29", "109.29"},
            {1e15, "1000000000000000,00", "1000000000000000.00"},
        };
        for (const auto &r : rows) {
            QTest::newRow(qPrintable(QStringLiteral("de_DE %1").arg(r.v))) << "de_DE" << r.v << r.de;
            QTest::newRow(qPrintable(QStringLiteral("en_US %1").arg(r.v))) << "en_US" << r.v << r.en;
        }
    }
    void format()
    {
        QFETCH(QString, locale);
        QFETCH(double, value);
        QFETCH(QString, text);
        QLocale::setDefault(QLocale(locale));
        QCOMPARE(FormatValue(value), text);
    }

    // The locale is asked on every call, never cached.
    void localeChangeTakesEffect()
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(FormatValue(2.5), QStringLiteral("2,50"));
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(FormatValue(2.5), QStringLiteral("2.50"));
        QString t = QStringLiteral("2,5");
        QCOMPARE(ParseNumber(t), 2.5);
        QCOMPARE(t, QStringLiteral("2.5"));
    }
};

QTEST_GUILESS_MAIN(tst_NumberText)
#include "tst_numbertext.moc"
