// zentu-cli stapel run in-process on case files: every row's JSON is the
// JSON of a single run with the same options, the table's cells, and the
// exit codes.

#include "batchbytes.h"
#include "cli.h"

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString Data = QStringLiteral(ZENTU_TEST_DATA);

struct Output {
    int code;
    QByteArray out;
    QString err;
};

Output cli(const QStringList &args, const QByteArray &input = {})
{
    QBuffer in, out, err;
    in.setData(input);
    in.open(QIODevice::ReadOnly);
    out.open(QIODevice::WriteOnly);
    err.open(QIODevice::WriteOnly);
    const int code = Cli::run(args, {&in, &out, &err});
    return {code, out.data(), QString::fromUtf8(err.data())};
}

QByteArray fileData(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The file's lines, each split at the delimiters outside quotes, quotes
// removed: enough for the fixtures, whose line breaks inside quotes are in
// passed-through cells only, and independent of the reader under test.
QList<QStringList> plainRows(const QString &path, QChar delimiter)
{
    QString text = QString::fromUtf8(fileData(path));
    text.remove(QChar(0xFEFF));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QList<QStringList> rows;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        QStringList cells{QString()};
        bool quoted = false;
        for (QChar c : line) {
            if (c == QLatin1Char('"'))
                quoted = !quoted;
            else if (c == delimiter && !quoted)
                cells << QString();
            else
                cells.last() += c;
        }
        rows << cells;
    }
    return rows;
}

// The row as the options of one run: `analyse` the command, `seitigkeit` a
// flag, the rest --name=value; names as the command line spells them.
QStringList optionsOf(const QStringList &header, const QStringList &row)
{
    static const QStringList settings = {"methode", "niveau", "skala", "wert1", "wert2", "rel1", "rel2",
                                         "mittelwert", "sd", "korrelation"};
    QStringList args;
    for (int i = 0; i < header.size() && i < row.size(); ++i) {
        const QString name = header.at(i).toLower();
        QString value = row.at(i);
        if (value.trimmed().isEmpty())
            continue;
        if (name == "analyse")
            args.prepend(value.trimmed().toLower());
        else if (name == "seitigkeit")
            args << "--" + value.trimmed();
        else if (name == "methode" || name == "skala" || name == "niveau")
            args << "--" + name + "=" + value.trimmed().toLower();
        else if (settings.contains(name))
            args << "--" + name + "=" + value;
    }
    return args;
}


// A case file that has a bit of everything the table path meets: every
// analysis and method, refused settings, numbers the quick reader leaves to
// the number check (exponent, blanks, leading zero, plus sign, comma and
// point), blank and empty lines, short and overlong rows, a cut-off on some
// rows, umlauts in passed-through cells, figures on a rounding tie, and
// seeded random values. No quotes: such files take the byte path.
// With `controlGroup`, a column n at the end, which gives the kontrolle rows
// their control group and every table the control columns.
QByteArray mixedCases(char delimiter, bool controlGroup)
{
    const QByteArray d(1, delimiter);
    QList<QByteArray> rows = {
        "id;Name;analyse;methode;seitigkeit;niveau;skala;wert1;wert2;rel1;rel2;mittelwert;sd;korrelation;grenzwert;richtung",
        "1;Müller;ki;;;;;100;;0,9;;;;;;",
        "2;Jörg;ki;regression;einseitig;90;t;70;;0,8;;;;;;",
        "3;;kd1p;ms;;99;iq;110;95;0,81;0,64;;;0,5;;",
        "4;;kd1p;regression;;;sw;113;107;0,86;0,95;;;0,3;;",
        "5;;kd2p;;;80;;110;95;0,9;;;;;;",
        "6;;rci;;;;t;40;55;0,9;;;;;;",
        "7;;rci;;;;rohwert;12;20;0,8;;;;;14,5;niedrig",
        "8;;ki;;;;rohwert;12;;0,8;;10;3;;;",
        "9;;ki;;;;;1e2;;0,9;;;;;;",
        "10;;ki;;;;; 100;;0,9;;;;;;",
        "11;;ki;;;;;0100;;0,9;;;;;;",
        "12;;ki;;;;;+100;;0.9;;;;;;",
        "13;;ki;;;;;-0,001;;0,9;;;;;;",
        "14;;ki;;;;;100,125;;0;;;;;;",
        "15;;ki;;;;;100;;1,5;;;;;;",
        "16;;ki;;;;;100;;0,1;;;;;;",
        "17;;ki;;;99;stanine;5;;0,2;;;;;;",
        "18;;xy;;;;;100;;0,9;;;;;;",
        "19;;KI ;ms;;;;100;;0,9;;;;;;",
        "20;;ki;;;97;;100;;0,9;;;;;;",
        "21;;ki;;;;;100;5;0,9;;;;;;",
        "22;;kd1p;;;;rohwert;10;12;0,8;0,7;;0;;;",
        "",
        ";;;;;;;;;;;;;;;",
        " ; ;;;;;;;;;;;;;;",
        "23;kurz;ki;;;;;100",
        "24;lang;ki;;;;;100;;0,9;;;;;;;x",
        "25;leer;;;;;;;;;;;;;;",
        "26;;rci;;zweiseitig;95;iq;85;115;0,75;;;;;;",
        "27;;kontrolle;;;;;30;;;;50;10;;;",
        "28;;Kontrolle;;zweiseitig;;;70;;;;50;10;;;",
        "29;;kontrolle;;;;;30;;;;50;0;;;",
        "30;;kontrolle;;;;;30;;0,9;;50;10;;;",
        "31;lang;kontrolle;;;;;30;;;;50;10;;;;;x",
    };
    QRandomGenerator random(2024);
    const char *const kinds[] = {"ki", "kd1p", "kd2p", "rci"};
    const char *const methods[] = {"", "aequivalenz", "regression", "ms"};
    const char *const scales[] = {"", "iq", "t", "sw", "stanine", "sten", "centil"};
    const char *const levels[] = {"", "80", "90", "95", "99"};
    for (int i = 0; i < 1500; ++i) { // over 64 KiB: both threads
        const int kind = int(random.bounded(4));
        auto number = [&](double low, double high, int decimals) {
            return QByteArray::number(low + random.generateDouble() * (high - low), 'f', decimals).replace('.', ',');
        };
        QList<QByteArray> cells = {QByteArray::number(100 + i), "Zufall", kinds[kind],
                                   kind == 1 ? methods[random.bounded(4)] : kind == 0 ? methods[random.bounded(3)] : "",
                                   random.bounded(2) ? "einseitig" : "", levels[random.bounded(5)],
                                   scales[random.bounded(7)], number(-5, 160, int(random.bounded(3))),
                                   kind == 0 ? QByteArray() : number(-5, 160, 1), number(-0.1, 1.05, 2),
                                   kind == 1 ? number(0, 1, 2) : QByteArray(), "", "",
                                   kind == 1 ? number(-1, 1, 2) : QByteArray(), "", ""};
        rows << cells.join(';');
        if (i % 100 == 50) // now and then a test of deficit, on both threads
            rows << QByteArray::number(100 + i) + ";Kontrolle;kontrolle;;;;;" + number(10, 60, 1) + ";;;;50;10;;;";
    }
    if (controlGroup) {
        // n after the 16 columns; rows of another length keep theirs.
        for (qsizetype i = 0; i < rows.size(); ++i) {
            if (rows[i].count(';') == 15)
                rows[i] += i == 0 ? ";n" : rows[i].contains("ontrolle") && i % 3 ? ";15" : ";";
        }
    }
    QByteArray file = rows.join('\n').replace(';', d);
    return file; // the last line without a line end
}

} // namespace

class tst_Batch : public QObject
{
    Q_OBJECT

private slots:
    void rowsAreSingleRuns_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QChar>("delimiter");
        QTest::addColumn<QList<int>>("lines");     // where each case begins
        QTest::addColumn<QList<bool>>("ok");
        QTest::newRow("semicolon, BOM, CR LF") << "faelle_semikolon.csv" << QChar(';')
                                               << QList<int>{2, 3, 5, 6, 7, 8, 10, 11, 12, 13, 15, 16}
                                               << QList<bool>{true, true, true, true, true, false, false, false, true,
                                                              false, true, true};
        QTest::newRow("comma, LF") << "faelle_komma.csv" << QChar(',') << QList<int>{2, 3, 4, 5, 6, 7}
                                   << QList<bool>{true, true, true, false, true, true};
    }

    void rowsAreSingleRuns()
    {
        QFETCH(QString, file);
        QFETCH(QChar, delimiter);
        QFETCH(QList<int>, lines);
        QFETCH(QList<bool>, ok);

        const Output batch = cli({"stapel", Data + "/" + file, "--format=json"});
        QCOMPARE(batch.code, 1); // some rows are refused
        QJsonParseError error;
        const QJsonArray rows = QJsonDocument::fromJson(batch.out, &error).array();
        QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));
        QCOMPARE(rows.size(), lines.size());

        const QList<QStringList> plain = plainRows(Data + "/" + file, delimiter);
        const QStringList header = plain.first();
        for (int i = 0; i < rows.size(); ++i) {
            QJsonObject row = rows.at(i).toObject();
            QCOMPARE(row.value("zeile").toInt(), lines.at(i));
            QCOMPARE(row.value("ok").toBool(), ok.at(i));
            const QStringList cells = plain.at(lines.at(i) - 1);
            // The first column of each fixture is its id, passed through.
            QCOMPARE(row.value("spalten").toObject().value(header.first()).toString(), cells.first());
            row.remove("zeile");
            row.remove("spalten");

            if (cells.size() > header.size()) {
                // No single run has a cell beyond the header.
                QCOMPARE(row.value("meldungen").toArray(),
                         QJsonArray{QStringLiteral("Die Zeile hat mehr Zellen als die Kopfzeile.")});
                continue;
            }
            const QStringList args = optionsOf(header, cells);
            const Output single = cli(args + QStringList{"--format=json"});
            if (single.code == 2) {
                // A choice the command line refuses as a usage error is a
                // refused row, with the same reason.
                QVERIFY2(!row.value("ok").toBool(), qPrintable(args.join(' ')));
                const QString reason = single.err.section('\n', 0, 0).remove("zentu-cli: ");
                const QString message = row.value("meldungen").toArray().first().toString();
                QVERIFY2(message == reason || message == QString(reason).replace("Die Option --", "Die Spalte "),
                         qPrintable(message + " / " + reason));
                continue;
            }
            QCOMPARE(single.code, ok.at(i) ? 0 : 1);
            const QJsonObject expected = QJsonDocument::fromJson(single.out).object();
            QVERIFY2(row == expected, qPrintable(args.join(' ') + "\n" + QJsonDocument(row).toJson() + "\n"
                                                 + single.out));
        }
    }

    // The table: pass-through columns first, the input's delimiter and byte
    // order mark, the decimal comma with ';' and the point with ','.
    void table()
    {
        const Output semi = cli({"stapel", Data + "/faelle_semikolon.csv"});
        QCOMPARE(semi.code, 1);
        QVERIFY(semi.out.startsWith("\xEF\xBB\xBF" "Nr;Name;analyse;methode;"));
        const QString text = QString::fromUtf8(semi.out);
        QVERIFY2(text.contains("\n1;\"Meier; Anna\";ki;;;;;100;;0,9;;;;;ja;;1,96;90,70;109,30;;durchschnittlich;"),
                 qPrintable(text));
        QVERIFY(text.contains("\n2;\"Zeile mit\r\nUmbruch\";ki;regression;einseitig;90;t;70;;0,8;;;;;ja;;1,28;60,87;71,13;66,00;"));
        QVERIFY(text.contains("\n7;Unbekannte Analyse;kd3p;;;;;1;2;0,9;;;;;nein;Unbekannte Analyse: kd3p;;"));

        const Output comma = cli({"stapel", Data + "/faelle_komma.csv"});
        const QStringList lines = QString::fromUtf8(comma.out).split('\n');
        QVERIFY(!comma.out.startsWith("\xEF\xBB\xBF"));
        const QStringList head = lines.first().split(',');
        QCOMPARE(head.mid(0, 2), (QStringList{"id", "analyse"}));
        const QStringList a = lines.at(1).split(',');
        QCOMPARE(a.at(head.indexOf("kritische_differenz")), "16.10");
        QCOMPARE(a.at(head.indexOf("signifikant")), "nein");
        QCOMPARE(a.at(head.indexOf("p")), "0.06789");
        // RCI at reliability 1: the index prints "nicht berechenbar", its
        // cells are empty, and the row still ran.
        const QStringList f = lines.at(6).split(',');
        QCOMPARE(f.first(), "f");
        QCOMPARE(f.at(head.indexOf("ok")), "ja");
        QCOMPARE(f.at(head.indexOf("rci")), "");
        QCOMPARE(f.at(head.indexOf("p")), "");
        QCOMPARE(f.at(head.indexOf("signifikant")), "");
        QCOMPARE(f.at(head.indexOf("differenz")), "15.00");
    }

    // Single cells of the table: the decimal mark by the delimiter, a
    // negative figure that rounds to zero, the p-values' digits, and a
    // column named twice.
    void tableCells_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("column"); // the first of that name
        QTest::addColumn<QString>("cell");   // of the first case

        QTest::newRow("tab: decimal point") << QByteArray("analyse\twert1\trel1\nki\t100\t0,9\n") << "untergrenze"
                                            << "90.70";
        const QByteArray small = "analyse;skala;sd;wert1;wert2;rel1\nrci;rohwert;10;0,004;0;0,9\n";
        QTest::newRow("-0,004 is 0,00") << small << "differenz" << "0,00";
        QTest::newRow("-0.004 is 0.00") << QByteArray(small).replace(',', '.').replace(';', ',') << "differenz" << "0.00";
        QTest::newRow("index -0,0009 is 0,00") << small << "rci" << "0,00";
        // z1 2,959 and z2 1,803: 2 * (1 - pnorm(z)) in R
        const QByteArray combined = "analyse;methode;wert1;wert2;rel1;rel2;korrelation\nkd1p;ms;120;95;0,9;0,8;0,5\n";
        QTest::newRow("p1, four significant digits") << combined << "p1" << "0,003086";
        QTest::newRow("p2, four significant digits") << combined << "p2" << "0,07133";
        // The first wert1 is the input; the second is passed through, first
        // in the row like every passed-through column.
        const QByteArray twice = "analyse;wert1;rel1;wert1\nki;100;0,9;70\n";
        QTest::newRow("column twice: the first is used") << twice << "untergrenze" << "90,70";
        QTest::newRow("column twice: the second passed through") << twice << "wert1" << "70";
    }

    void tableCells()
    {
        QFETCH(QByteArray, input);
        QFETCH(QString, column);
        QFETCH(QString, cell);
        const char delimiter = input.contains('\t') ? '\t' : input.contains(';') ? ';' : ',';
        const Output o = cli({"stapel", "-"}, input);
        QCOMPARE(o.err, QString());
        QCOMPARE(o.code, 0);
        const QStringList lines = QString::fromUtf8(o.out).split('\n');
        QCOMPARE(lines.size(), 3); // the header, one case, the end
        const QStringList header = lines.at(0).split(QLatin1Char(delimiter));
        const QStringList row = lines.at(1).split(QLatin1Char(delimiter));
        QCOMPARE(row.size(), header.size());
        QVERIFY2(header.contains(column), qPrintable(lines.at(0)));
        QCOMPARE(row.at(header.indexOf(column)), cell);
    }

    void exitCodesAndFiles()
    {
        // Good rows only, from standard input, into a file.
        QTemporaryDir dir;
        const QString target = dir.filePath("ergebnis.csv");
        const QByteArray good = "analyse,wert1,rel1\nki,100,0.9\nki,70,0.8\n";
        const Output ran = cli({"stapel", "-", "--ausgabe=" + target}, good);
        QCOMPARE(ran.code, 0);
        QVERIFY(ran.out.isEmpty());
        QCOMPARE(fileData(target).count('\n'), 3);

        const Output empty = cli({"stapel", "-", "--format=json"}, "analyse;wert1\n");
        QCOMPARE(empty.code, 0);
        QCOMPARE(empty.out, QByteArray("[]\n"));

        const Output missing = cli({"stapel", dir.filePath("fehlt.csv")});
        QCOMPARE(missing.code, 2);
        QCOMPARE(missing.err, "zentu-cli: Die Datei " + dir.filePath("fehlt.csv") + " kann nicht gelesen werden.\n");
        const Output noColumn = cli({"stapel", "-"}, "wert1;rel1\n100;0,9\n");
        QCOMPARE(noColumn.code, 2);
        QCOMPARE(noColumn.err, QString("zentu-cli: Die Standardeingabe hat keine Spalte analyse.\n"));
        QCOMPARE(cli({"stapel", "-"}, "").code, 2);
        QCOMPARE(cli({"stapel", "-", "--format=xml"}).err.section('\n', 0, 0),
                 QString("zentu-cli: Unbekanntes Format: xml"));
        QCOMPARE(cli({"stapel", "-", "--wert1=3"}).err.section('\n', 0, 0),
                 QString("zentu-cli: Die Option --wert1 wird bei stapel nicht verwendet."));
        QCOMPARE(cli({"stapel"}).code, 2);
        QCOMPARE(cli({"stapel", "-", "--ausgabe=" + dir.filePath("kein/ordner.csv")}, good).code, 2);
    }

    // An unterminated quote takes the rest of the file into one cell: that
    // row is refused, the rows before it ran.
    // The byte path writes the table the row-by-row path writes, byte for
    // byte and with the same exit code, in each delimiter, encoding and line
    // end.
    void bytePathTable_data()
    {
        QTest::addColumn<char>("delimiter");
        QTest::addColumn<bool>("windows1252");
        QTest::addColumn<bool>("crlf");
        QTest::addColumn<bool>("bom");
        QTest::addColumn<bool>("controlGroup");
        QTest::addColumn<qint64>("pieceSize"); // 0: the usual
        QTest::newRow("semicolon, UTF-8, LF") << ';' << false << false << false << false << qint64(0);
        QTest::newRow("semicolon, Windows-1252, CRLF") << ';' << true << true << false << false << qint64(0);
        QTest::newRow("comma, UTF-8 with BOM, CRLF") << ',' << false << true << true << false << qint64(0);
        QTest::newRow("tab, UTF-8, LF") << '\t' << false << false << false << false << qint64(0);
        QTest::newRow("semicolon, column n, LF") << ';' << false << false << false << true << qint64(0);
        QTest::newRow("comma, column n, CRLF") << ',' << false << true << false << true << qint64(0);
        // Pieces shorter than a line (the header over many of them), about
        // one line and many lines: every row once, in the file's order.
        QTest::newRow("pieces of 1 byte, CRLF") << ';' << false << true << true << false << qint64(1);
        QTest::newRow("pieces of 61 bytes") << ';' << false << false << false << true << qint64(61);
        QTest::newRow("pieces of 4 KiB, CRLF") << ';' << true << true << false << false << qint64(4096);
    }

    void bytePathTable()
    {
        QFETCH(char, delimiter);
        QFETCH(bool, windows1252);
        QFETCH(bool, crlf);
        QFETCH(bool, bom);
        QFETCH(bool, controlGroup);
        QFETCH(qint64, pieceSize);
        QByteArray data = mixedCases(delimiter, controlGroup);
        if (windows1252)
            data = QString::fromUtf8(data).toLatin1();
        if (crlf)
            data.replace("\n", "\r\n");
        if (bom)
            data.prepend("\xEF\xBB\xBF");
        QTemporaryDir dir;
        const QString input = dir.filePath("faelle.csv");
        QFile file(input);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(data);
        file.close();
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(Cli::BatchBytes::suitable(&file));

        Cli::BatchBytes::setPieceSize(pieceSize);
        const Output bytes = cli({"stapel", input});
        Cli::BatchBytes::setPieceSize(0);
        Cli::BatchBytes::setEnabled(false);
        const Output rows = cli({"stapel", input});
        Cli::BatchBytes::setEnabled(true);
        QCOMPARE(bytes.code, 1); // some rows are refused
        QCOMPARE(bytes.code, rows.code);
        QCOMPARE(bytes.err, rows.err);
        QVERIFY(rows.out.count(crlf ? "\r\n" : "\n") > 1500);
        // The kontrolle rows ran as tests of deficit, with their columns
        // where the file has n.
        const QByteArray head = rows.out.left(rows.out.indexOf('\n'));
        QCOMPARE(head.contains("z_cc_untergrenze"), controlGroup);
        const QByteArray d(1, delimiter);
        const qsizetype at = rows.out.indexOf("\n28" + d);
        QVERIFY(at > 0);
        const QByteArray row28 = rows.out.mid(at + 1, rows.out.indexOf('\n', at + 1) - at - 1);
        QCOMPARE(row28.contains(d + "ja" + d), controlGroup); // without n refused
        if (bytes.out != rows.out) {
            const QList<QByteArray> a = bytes.out.split('\n'), b = rows.out.split('\n');
            for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i)
                QCOMPARE(a.at(i), b.at(i));
            QCOMPARE(a.size(), b.size());
        }
    }

    // A quote or a carriage return of its own keeps a file on the row-by-row
    // path, which alone reads quoted cells.
    void bytePathOnlyWithoutQuotes_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<bool>("suitable");
        QTest::newRow("plain") << QByteArray("analyse;wert1\r\nki;1\n") << true;
        QTest::newRow("quote") << QByteArray("analyse;wert1\nki;\"1\"\n") << false;
        QTest::newRow("lone CR") << QByteArray("analyse;wert1\nki;1\r2\n") << false;
        QTest::newRow("CR at the end") << QByteArray("analyse;wert1\nki;1\r") << false;
    }

    void bytePathOnlyWithoutQuotes()
    {
        QFETCH(QByteArray, data);
        QFETCH(bool, suitable);
        QTemporaryDir dir;
        QFile file(dir.filePath("f.csv"));
        QVERIFY(file.open(QIODevice::ReadWrite));
        file.write(data);
        file.seek(5);
        QCOMPARE(Cli::BatchBytes::suitable(&file), suitable);
        QCOMPARE(file.pos(), 5); // put back where it was
    }

    void unterminatedQuote()
    {
        const Output o = cli({"stapel", "-", "--format=json"}, "analyse;wert1;rel1;name\nki;100;0,9;a\nki;100;0,9;\"b\nki;1;0,9;c\n");
        QCOMPARE(o.code, 1);
        const QJsonArray rows = QJsonDocument::fromJson(o.out).array();
        QCOMPARE(rows.size(), 2);
        QVERIFY(rows.at(0).toObject().value("ok").toBool());
        QCOMPARE(rows.at(1).toObject().value("meldungen").toArray().last().toString(),
                 QString("Ein Anführungszeichen wird bis zum Ende der Datei nicht geschlossen."));
    }

    // Rows with analyse kontrolle among the others: each as `kontrolle` with
    // the same values would give it (the worked example twice, one- and
    // two-sided), refused with the engine's messages or for a cell of
    // another analysis, and the rows of other analyses untouched.
    void controlRows()
    {
        const QByteArray file = "id;analyse;seitigkeit;wert1;mittelwert;sd;n;rel1\n"
                                "P1;kontrolle;;30;50;10;15;\n"
                                "P2;Kontrolle;zweiseitig;70;50;10;15;\n"
                                "P3;ki;;100;;;;0,9\n"
                                "P4;kontrolle;;30;50;0;15;\n"
                                "P5;kontrolle;;30;50;10;15;0,9\n";
        const Output table = cli({"stapel", "-"}, file);
        QCOMPARE(table.code, 1);
        const QList<QByteArray> lines = table.out.trimmed().split('\n');
        QCOMPARE(lines.size(), 6);
        const QList<QByteArray> header = lines.first().split(';');
        auto cell = [&](int row, const char *name) {
            return QString::fromUtf8(lines.at(row).split(';').value(header.indexOf(name)));
        };
        for (const QByteArray &line : lines)
            QCOMPARE(line.count(';'), header.size() - 1);
        QCOMPARE(cell(1, "ok"), QString("ja"));
        QCOMPARE(cell(1, "t"), QString("-1,94"));
        QCOMPARE(cell(1, "df"), QString("14"));
        QCOMPARE(cell(1, "p"), QString("0,03663"));
        QCOMPARE(cell(1, "signifikant"), QString("ja"));
        QCOMPARE(cell(1, "anteil_untergrenze"), QString("0,20"));
        QCOMPARE(cell(1, "anteil_obergrenze"), QString("13,61"));
        QCOMPARE(cell(1, "richtung"), QString("unter"));
        QCOMPARE(cell(2, "p"), QString("0,07326"));
        QCOMPARE(cell(2, "signifikant"), QString("nein"));
        QCOMPARE(cell(2, "richtung"), QString("über"));
        QCOMPARE(cell(3, "untergrenze"), QString("90,70"));
        QCOMPARE(cell(3, "t"), QString());
        QCOMPARE(cell(4, "ok"), QString("nein"));
        QCOMPARE(cell(4, "meldungen"), QString("„Standardabweichung der Kontrollgruppe“ muss größer als 0 sein."));
        QCOMPARE(cell(4, "t"), QString());
        QCOMPARE(cell(5, "meldungen"), QString("Die Spalte rel1 gilt nicht für kontrolle."));

        const Output json = cli({"stapel", "-", "--format=json"}, file);
        const QJsonArray rows = QJsonDocument::fromJson(json.out).array();
        QCOMPARE(rows.size(), 5);
        const Output single = cli({"kontrolle", "--wert=70", "--mittelwert=50", "--sd=10", "--n=15", "--zweiseitig",
                                   "--format=json"});
        QJsonObject row = rows.at(1).toObject();
        QCOMPARE(row.take("zeile").toInt(), 3);
        QCOMPARE(row.take("spalten").toObject().value("n").toString(), QString("15"));
        QCOMPARE(row, QJsonDocument::fromJson(single.out).object());
        QCOMPARE(rows.at(3).toObject().value("ok").toBool(), false);
    }
};

QTEST_GUILESS_MAIN(tst_Batch)
#include "tst_batch.moc"
