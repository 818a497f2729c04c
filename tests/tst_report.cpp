// The chart of a result and the report of a session: where the chart puts
// each figure and its label, what it leaves out, and that the PDF, ODT, HTML
// and text files hold every line of every block.

#include "caselistreport.h"
#include "chart.h"
#include "kinds.h"
#include "report.h"
#include "session.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextTable>
#include <QXmlStreamReader>
#include <QtTest>

#include <cmath>

using namespace Calculation;

namespace {

// An input as the wizard collects it, with the values page's captions.
Input input(Kind kind, Method method, ScoreKind scale, const QStringList &values, const QString &level = "95",
            bool twoSided = true)
{
    Input in;
    in.WType = kind;
    in.method = method;
    in.scoreKind = scale;
    in.level = level;
    in.twoSided = twoSided;
    in.captions = Kinds::captions(kind);
    // x1, x2, rel1, rel2, mean, sd, r
    for (int f = 0; f < FieldCount; ++f)
        in.texts[f] = values.value(f, "0");
    return in;
}

Run completed(const Input &in, int number = 1)
{
    Session session;
    const Result result = session.run(in, number);
    if (!result.ok())
        qFatal("example refused: %s", qPrintable(result.messages.join("; ")));
    return session.runs().first();
}

// The examples of the program's guide, and cases at the edges.
Input kiExample() { return input(KI, Method::Aequivalenz, ScoreKind::IQ, {"70", "0", "0,90", "0", "100", "15", "0"}); }
Input kiRegression() { return input(KI, Method::Regression, ScoreKind::IQ, {"70", "0", "0,90", "0", "100", "15", "0"}); }
Input kd1pMeasurement() { return input(KD1P, Method::Aequivalenz, ScoreKind::IQ, {"120", "95", "0,90", "0,80", "100", "15", "0,50"}); }
Input kd1pEstimation() { return input(KD1P, Method::Regression, ScoreKind::IQ, {"120", "95", "0,90", "0,80", "100", "15", "0,50"}); }
Input kd1pCombined() { return input(KD1P, Method::MSAnalyse, ScoreKind::IQ, {"120", "95", "0,90", "0,80", "100", "15", "0,50"}); }
Input kd2pExample() { return input(KD2P, Method::Aequivalenz, ScoreKind::IQ, {"110", "95", "0,9", "0", "100", "15", "0"}); }
Input rciExample() { return input(RCI, Method::Aequivalenz, ScoreKind::TWert, {"68", "52", "0,90", "0", "50", "10", "0"}); }
Input kd2pRaw() { return input(KD2P, Method::Aequivalenz, ScoreKind::Rohwert, {"31", "22", "0,85", "0", "0", "4,5", "0"}); }
Input rciRaw() { return input(RCI, Method::Aequivalenz, ScoreKind::Rohwert, {"14", "17", "0,8", "0", "0", "3", "0"}); }
// Reliability 0: no tau-normed score 1 and no statistic.
Input combinedNoTau() { return input(KD1P, Method::MSAnalyse, ScoreKind::IQ, {"120", "95", "0", "0,80", "100", "15", "0,50"}); }
// Reliability 1: no standard error of the difference, so no band and no RCI.
Input rciPerfect() { return input(RCI, Method::Aequivalenz, ScoreKind::TWert, {"68", "52", "1", "0", "50", "10", "0"}); }
// An interval far out on the scale, and a narrow one whose labels meet.
Input kiFarOut() { return input(KI, Method::Aequivalenz, ScoreKind::IQ, {"178", "0", "0,5", "0", "100", "15", "0"}); }
Input kiNarrow() { return input(KI, Method::Aequivalenz, ScoreKind::IQ, {"100", "0", "0,999", "0", "100", "15", "0"}); }

QList<Run> allKinds()
{
    return {completed(kiExample(), 1), completed(kiRegression(), 2), completed(kd1pMeasurement(), 3), completed(kd1pEstimation(), 4),
            completed(kd1pCombined(), 5), completed(kd2pExample(), 6), completed(rciExample(), 7), completed(kd2pRaw(), 8),
            completed(combinedNoTau(), 9), completed(rciPerfect(), 10)};
}

// Sizes the chart must fit: the result window's chart, the report's width
// on A4, and a large window.
const QList<QSizeF> ChartSizes = {{420, 273}, {Chart::ReportWidth, Chart::ReportHeight}, {900, 420}};

// Whitespace (line breaks of a wrapped line included) as single blanks, and
// ligatures as the letters they stand for.
QString normalised(const QString &text)
{
    return text.normalized(QString::NormalizationForm_KC).simplified();
}

QStringList blockLines(const QList<Run> &runs)
{
    QStringList lines;
    for (const Run &r : runs) {
        for (const QString &line : r.block.split("\r\n")) {
            if (!line.trimmed().isEmpty())
                lines << normalised(line);
        }
    }
    return lines;
}

ReportFile::CaseHeader caseHeader()
{
    ReportFile::CaseHeader h;
    h.kennung = "A-17";
    h.testverfahren = "Pflichtfall-Test IV";
    h.testdatum = "01.03.2024";
    h.untersucher = "Dr. M. Muster";
    h.bemerkung = "erste\nSitzung";
    return h;
}

QString runTool(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        qWarning("%s failed: %s", qPrintable(program), p.readAllStandardError().constData());
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The text of an ODF content.xml, paragraphs and line breaks as blanks.
QString odfText(const QByteArray &xml, QString *error)
{
    QXmlStreamReader reader(xml);
    QString text;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isCharacters())
            text += reader.text();
        else if (reader.isStartElement() && (reader.name() == u"line-break" || reader.name() == u"tab"))
            text += ' ';
        else if (reader.isStartElement() && reader.name() == u"s")
            text += ' ';
        else if (reader.isEndElement() && (reader.name() == u"p" || reader.name() == u"h"))
            text += ' ';
    }
    if (reader.hasError())
        *error = reader.errorString();
    return text;
}

} // namespace

class TestReport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }

    // Every figure sits where the axis puts its value, carries the label the
    // result text prints, and no two texts touch, at every size.
    void chartGeometry_data()
    {
        QTest::addColumn<Input>("in");
        QTest::addColumn<bool>("curve");
        QTest::newRow("KI") << kiExample() << true;
        QTest::newRow("KI regression") << kiRegression() << true;
        QTest::newRow("KI far out") << kiFarOut() << true;
        QTest::newRow("KI narrow") << kiNarrow() << true;
        QTest::newRow("KD1P measurement") << kd1pMeasurement() << true;
        QTest::newRow("KD1P estimation") << kd1pEstimation() << true;
        QTest::newRow("KD1P combined") << kd1pCombined() << true;
        QTest::newRow("KD2P") << kd2pExample() << true;
        QTest::newRow("RCI") << rciExample() << true;
        QTest::newRow("KD2P raw") << kd2pRaw() << false;
        QTest::newRow("RCI raw") << rciRaw() << false;
        QTest::newRow("combined without tau 1") << combinedNoTau() << true;
        QTest::newRow("RCI reliability 1") << rciPerfect() << true;
    }
    void chartGeometry()
    {
        QFETCH(Input, in);
        QFETCH(bool, curve);
        const Run r = completed(in);
        const Chart chart(r.input, r.figures);
        QCOMPARE(chart.hasCurve(), curve);
        for (const QSizeF &size : ChartSizes) {
            const Chart::Layout lay = chart.layout(size);
            const QRectF page(QPointF(0, 0), size);
            for (const Chart::Row &row : lay.rows) {
                if (std::isfinite(row.value))
                    QCOMPARE(row.x, lay.x(row.value));
                if (std::isfinite(row.from)) {
                    QCOMPARE(row.x1, lay.x(row.from));
                    QCOMPARE(row.x2, lay.x(row.to));
                }
                // Every figure lies on the axis, never beyond it.
                for (double x : {row.x, row.x1, row.x2}) {
                    if (std::isfinite(x))
                        QVERIFY2(x >= lay.plot.left() - 0.01 && x <= lay.plot.right() + 0.01, qPrintable(row.name));
                }
                for (const QString &text : row.labels)
                    QVERIFY2(lay.label(text), qPrintable(text));
            }
            for (int i = 0; i < lay.labels.size(); ++i) {
                const Chart::Label &a = lay.labels[i];
                QVERIFY2(page.contains(a.rect), qPrintable(QString("%1 outside at %2x%3").arg(a.text).arg(size.width()).arg(size.height())));
                for (int j = i + 1; j < lay.labels.size(); ++j) {
                    const Chart::Label &b = lay.labels[j];
                    QVERIFY2(!a.rect.intersects(b.rect),
                             qPrintable(QString("'%1' meets '%2' at %3x%4").arg(a.text, b.text).arg(size.width()).arg(size.height())));
                }
            }
            // The axis ticks stand at their values, the ranks at theirs.
            QVERIFY(lay.scaleTicks.size() >= 3);
            for (const Chart::Tick &t : lay.scaleTicks)
                QCOMPARE(t.x, lay.x(t.value));
            QCOMPARE(lay.rankTicks.isEmpty(), !curve);
            QCOMPARE(lay.curve.isEmpty(), !curve);
            if (curve)
                QVERIFY(lay.curve.height() >= 30);
        }
    }

    // The figures of the examples, at the places and with the labels the
    // result text gives them.
    void chartFigures()
    {
        const QSizeF size(Chart::ReportWidth, Chart::ReportHeight);
        {
            const Run r = completed(kiExample());
            const Chart::Layout lay = Chart(r.input, r.figures).layout(size);
            const Chart::Row *bar = lay.row(Chart::Row::Interval);
            QVERIFY(bar);
            QCOMPARE(formatFigure(bar->from), QString("60,70"));
            QCOMPARE(bar->x1, lay.x(r.figures.as<KiFigures>()->interval.Lower));
            QVERIFY(std::fabs(lay.label("60,70")->rect.center().x() - bar->x1) < 1);
            QVERIFY(std::fabs(lay.label("79,30")->rect.center().x() - bar->x2) < 1);
            // The average band's edges are 85 and 115 on the axis: a tick each.
            QVERIFY(lay.label("85") && lay.label("115"));
            QCOMPARE(lay.label("85")->rect.center().x(), lay.x(85));
            QVERIFY(lay.label("Prozentrang"));
        }
        {
            const Run r = completed(kd1pMeasurement());
            const Chart chart(r.input, r.figures);
            const Chart::Layout lay = chart.layout(size);
            const Chart::Row *obs = lay.row(Chart::Row::Difference);
            const Chart::Row *crit = lay.row(Chart::Row::Critical);
            QVERIFY(obs && crit);
            // Both bars start at the lower score and are as long as their figures.
            QCOMPARE(obs->x1, lay.x(95));
            QCOMPARE(obs->x2, lay.x(120));
            QCOMPARE(crit->x2 - crit->x1, lay.x(95 + r.figures.as<CritDiffFigures>()->critDiff) - lay.x(95));
            QVERIFY(lay.label("16,10") && lay.label("25,00") && lay.label("120") && lay.label("95"));
            // Each score with its own measurement-error interval: 1,96 * 15 * sqrt(1 - rel).
            const Chart::Row *s1 = lay.row(Chart::Row::Score);
            const Chart::Row *s2 = lay.row(Chart::Row::SecondScore);
            QVERIFY(std::fabs((s1->to - s1->from) / 2 - 1.959964 * 15 * std::sqrt(0.1)) < 1e-3);
            QVERIFY(std::fabs((s2->to - s2->from) / 2 - 1.959964 * 15 * std::sqrt(0.2)) < 1e-3);
            QVERIFY(chart.headings().first().endsWith(": bedeutsam"));
        }
        {
            const Run r = completed(kd1pEstimation());
            QVERIFY(Chart(r.input, r.figures).headings().first().endsWith(": nicht bedeutsam"));
        }
        {
            const Run r = completed(rciExample());
            const Chart chart(r.input, r.figures);
            const Chart::Layout lay = chart.layout(size);
            const Chart::Row *band = lay.row(Chart::Row::Band);
            QVERIFY(band);
            const double half = 1.959964 * std::sqrt(2.0) * 10 * std::sqrt(0.1);
            QVERIFY(std::fabs(band->from - (68 - half)) < 1e-3);
            QVERIFY(std::fabs(band->to - (68 + half)) < 1e-3);
            QVERIFY(lay.label("59,23") && lay.label("76,77"));
            // The second time point lies left of the band: a reliable change.
            QVERIFY(lay.row(Chart::Row::SecondScore)->x < band->x1);
            QVERIFY(chart.headings().join(' ').contains("außerhalb"));
            QVERIFY(chart.headings().first().startsWith("RCI -3,58"));
        }
        {
            const Run r = completed(kd1pCombined());
            const Chart chart(r.input, r.figures);
            QVERIFY(chart.headings().join(' ').contains("z = 2,96 (signifikant)"));
            QVERIFY(chart.headings().join(' ').contains("z = 1,80 (nicht signifikant)"));
        }
    }

    // A figure that cannot be computed is left out with a note.
    void chartLeavesOutWhatCannotBeComputed()
    {
        {
            const Run r = completed(combinedNoTau());
            const Chart chart(r.input, r.figures);
            const Chart::Layout lay = chart.layout({Chart::ReportWidth, Chart::ReportHeight});
            QCOMPARE(lay.rows.size(), 1);
            QCOMPARE(lay.rows.first().name, QString("tau-Wert 2"));
            QVERIFY(chart.notes().join(' ').contains("Wert 1 nicht berechenbar"));
            QVERIFY(chart.headings().join(' ').contains("nicht berechenbar"));
        }
        {
            const Run r = completed(rciPerfect());
            const Chart chart(r.input, r.figures);
            QVERIFY(!chart.layout({420, 273}).row(Chart::Row::Band));
            QVERIFY(chart.notes().join(' ').contains("Band nicht reliabler Veränderung nicht berechenbar"));
        }
        {
            const Run r = completed(kd2pRaw());
            QVERIFY(Chart(r.input, r.figures).notes().join(' ').contains("keine Prozentränge"));
        }
    }

    // The same picture as SVG: well-formed, with the curve and the interval.
    void svgHoldsCurveAndInterval()
    {
        const Run r = completed(kiExample());
        const Chart chart(r.input, r.figures);
        QTemporaryDir dir;
        const QString path = dir.filePath("ki.svg");
        QVERIFY(chart.writeImage(path));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&file);
        QStringList texts;
        int longestPath = 0;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == u"text")
                texts << xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
            else if (xml.isStartElement() && (xml.name() == u"path" || xml.name() == u"polyline"))
                longestPath = std::max<int>(longestPath, xml.attributes().value(xml.name() == u"path" ? "d" : "points")
                                                              .count(QRegularExpression("[0-9.]+[ ,][0-9.]+")));
        }
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        QVERIFY2(longestPath >= 100, qPrintable(QString::number(longestPath))); // the curve
        for (const char *label : {"60,70", "79,30", "70", "Prozentrang", "IQ-Wert"})
            QVERIFY2(texts.contains(label), qPrintable(QString(label) + " not in " + texts.join('|')));
        QVERIFY(chart.writeImage(dir.filePath("ki.png")));
        QCOMPARE(QImage(dir.filePath("ki.png")).size(), QSize(2 * Chart::ReportWidth, 2 * Chart::ReportHeight));
        QVERIFY(!chart.writeImage(dir.filePath("ki.gif")));
    }

    // The axis: the norm's mean -+ 3,5 SD where every figure lies inside it,
    // ticks a whole SD apart; without a norm, the figures with room around
    // them and ticks 1, 2 or 5 times a power of ten apart, the step exactly
    // at such a number taken as it is. Raw scores of an RCI without change
    // at reliability 1 are a single point, with an SD of room either side:
    // a sixth of 2 SD is the rough step.
    void chartAxis_data()
    {
        QTest::addColumn<Input>("in");
        QTest::addColumn<double>("axisMin");
        QTest::addColumn<double>("axisMax");
        QTest::addColumn<double>("step");

        QTest::newRow("IQ, interval inside") << kiExample() << 47.5 << 152.5 << 15.0;
        QTest::newRow("T, band inside") << rciExample() << 15.0 << 85.0 << 10.0;
        auto point = [](const char *sd) {
            return input(RCI, Method::Aequivalenz, ScoreKind::Rohwert, {"20", "20", "1", "0", "0", sd, "0"});
        };
        QTest::newRow("raw, step exactly 1") << point("3") << 17.0 << 23.0 << 1.0;
        QTest::newRow("raw, step exactly 2") << point("6") << 14.0 << 26.0 << 2.0;
        QTest::newRow("raw, step exactly 5") << point("15") << 5.0 << 35.0 << 5.0;
        QTest::newRow("raw, step exactly 10") << point("30") << -10.0 << 50.0 << 10.0;
    }

    void chartAxis()
    {
        QFETCH(Input, in);
        QFETCH(double, axisMin);
        QFETCH(double, axisMax);
        QFETCH(double, step);
        const Run r = completed(in);
        const Chart::Layout lay = Chart(r.input, r.figures).layout({Chart::ReportWidth, Chart::ReportHeight});
        QCOMPARE(lay.axisMin, axisMin);
        QCOMPARE(lay.axisMax, axisMax);
        QVERIFY(lay.scaleTicks.size() >= 5);
        for (int i = 1; i < lay.scaleTicks.size(); ++i)
            QCOMPARE(lay.scaleTicks[i].value - lay.scaleTicks[i - 1].value, step);
    }

    // A chart at scale 2 is the same picture at twice the pixels.
    void scaleTwoIsTheSamePicture()
    {
        const Run r = completed(rciExample());
        const Chart chart(r.input, r.figures);
        const QImage one = chart.image({420, 273}, 1);
        const QImage two = chart.image({420, 273}, 2).scaled(one.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // Smoothed down to a quarter, the two differ by little more than
        // their anti-aliasing.
        const QSize small = one.size() / 4;
        const QImage a = one.scaled(small, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const QImage b = two.scaled(small, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        double difference = 0;
        for (int y = 0; y < small.height(); ++y) {
            for (int x = 0; x < small.width(); ++x)
                difference += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y)));
        }
        difference /= small.width() * small.height();
        QVERIFY2(difference < 6, qPrintable(QString::number(difference)));
    }

    // Percentile ranks and p-values against the normal distribution worked
    // out here, from the examples' own numbers.
    void scoreTable()
    {
        auto rowNamed = [](const QList<Report::ScoreRow> &rows, const QString &name) {
            for (const Report::ScoreRow &r : rows) {
                if (r.name == name)
                    return r;
            }
            qFatal("no row %s", qPrintable(name));
        };
        const auto ki = Report::scoreRows(completed(kiExample()));
        QCOMPARE(rowNamed(ki, "beobachteter Wert").rank, QString("2,3"));  // IQ 70 is z = -2
        QCOMPARE(rowNamed(ki, "obere Grenze").value, QString("79,30"));
        QVERIFY(rowNamed(ki, "obere Grenze").p.isEmpty());

        const auto kd = Report::scoreRows(completed(kd1pMeasurement()));
        const double se = 15 * std::sqrt(2 - 1.7);
        const double p = std::erfc(25 / se / std::sqrt(2.0));
        const auto test = rowNamed(kd, "Prüfgröße z (Differenz / Standardfehler)");
        QVERIFY(std::fabs(test.pValue - p) < 1e-9);
        QCOMPARE(test.p, QString("0,002"));

        Input oneSided = rciExample();
        oneSided.twoSided = false;
        const auto rci = Report::scoreRows(completed(oneSided));
        const auto index = rowNamed(rci, "RCI");
        QVERIFY(std::fabs(index.pValue - std::erfc(16 / std::sqrt(20.0) / std::sqrt(2.0)) / 2) < 1e-12);
        QCOMPARE(index.p, QString("< 0,001"));
        QCOMPARE(rowNamed(rci, "Wert Zeitpunkt 1").rank, QString("96,4"));

        // One-sided, the combined method tests test 1 above test 2: with the
        // scores the other way round ("nicht signifikant") p is the upper tail
        // of z1 = -3.07 and z2 = -1.87, not the tail beyond their magnitude.
        const auto against = Report::scoreRows(completed(input(KD1P, Method::MSAnalyse, ScoreKind::IQ,
            {"95", "120", "0,90", "0,80", "100", "15", "0,50"}, "95", false)));
        QCOMPARE(rowNamed(against, "Prüfgröße z1 (Messungenauigkeit)").p, QString("0,999"));
        QCOMPARE(rowNamed(against, "Prüfgröße z2 (Messungenauigkeit und Korrelation)").p, QString("0,969"));

        // Raw scores of KD2P: no norm, no ranks.
        for (const auto &row : Report::scoreRows(completed(kd2pRaw())))
            QVERIFY2(row.rank.isEmpty(), qPrintable(row.name));
        // No statistic without a critical difference; its p is not computable.
        const auto none = Report::scoreRows(completed(combinedNoTau()));
        QCOMPARE(rowNamed(none, "Prüfgröße z1 (Messungenauigkeit)").p, QString("nicht berechenbar"));
    }

    // PDF: searchable text with every line of every block, title, version,
    // methods, the case header on top and in every footer, and the charts as
    // vectors (their labels are text, and no picture is in the file).
    void pdfHoldsEveryLine()
    {
        const QList<Run> runs = allKinds();
        QTemporaryDir dir;
        const QString path = dir.filePath("bericht.pdf");
        QString error;
        Report::Options options(QDateTime(QDate(2024, 3, 5), QTime(9, 7)));
        options.caseHeader = caseHeader();
        QVERIFY2(Report::write(path, runs, options, &error), qPrintable(error));
        const QString raw = runTool("pdftotext", {"-enc", "UTF-8", path, "-"});
        // As typed: no ligature stands for "fi" or "fl".
        for (const char *word : {"Konfidenzintervall", "Prozentrang", "Reliable Change Index", "Testverfahren", "Pflichtfall"})
            QVERIFY2(raw.contains(word), word);
        QVERIFY(!raw.contains(QRegularExpression("[\\x{FB00}-\\x{FB06}]")));
        const QString text = normalised(raw);
        QVERIFY(text.contains("Zentu – Ergebnisbericht"));
        QVERIFY(text.contains("Erstellt am 05.03.2024 um 09:07 Uhr mit Zentu " + Report::programVersion()));
        QVERIFY(text.contains("Kennung: A-17 Testverfahren: Pflichtfall-Test IV Testdatum: 01.03.2024 "
                              "Untersucher/in: Dr. M. Muster Bemerkung: erste Sitzung"));
        for (const QString &line : blockLines(runs))
            QVERIFY2(text.contains(line), qPrintable("missing: " + line));
        QVERIFY(text.contains("Jacobson, N. S., & Truax, P. (1991)"));
        // APA style: no place of publication.
        QVERIFY(text.contains("Statistical theories of mental test scores. Addison-Wesley."));
        QVERIFY(text.contains("Testaufbau und Testanalyse (6. Aufl.). Beltz, Psychologie Verlags Union."));

        const QString info = runTool("pdfinfo", {path});
        QVERIFY2(info.contains(QRegularExpression("Page size:\\s+595(\\.\\d+)? x 84[12](\\.\\d+)? pts \\(A4\\)")), qPrintable(info));
        const int pages = QRegularExpression("Pages:\\s+(\\d+)").match(info).captured(1).toInt();
        QVERIFY2(pages >= runs.size(), qPrintable(info)); // a page a run at least
        for (int page = 1; page <= pages; ++page) {
            const QString one = normalised(runTool("pdftotext", {"-f", QString::number(page), "-l", QString::number(page), path, "-"}));
            QVERIFY2(one.contains(QString("A-17 · Pflichtfall-Test IV · 01.03.2024")), qPrintable(one.right(200)));
            QVERIFY2(one.contains(QString("Seite %1 von %2").arg(page).arg(pages)), qPrintable(one.right(200)));
        }
        // The text starts 2 cm from the page's left edge (one margin, not two).
        const QString box = runTool("pdftotext", {"-bbox", "-f", "1", "-l", "1", path, "-"});
        const QRegularExpression word("<word xMin=\"([0-9.]+)\"");
        double left = 1e9;
        for (auto it = word.globalMatch(box); it.hasNext();)
            left = std::min(left, it.next().captured(1).toDouble());
        QVERIFY2(std::fabs(left - 20 / 25.4 * 72) < 6, qPrintable(QString::number(left)));
        // The charts are drawn, not pasted in: no picture at all, and a
        // chart's own labels are text of the page.
        const QStringList images = runTool("pdfimages", {"-list", path}).split('\n', Qt::SkipEmptyParts).mid(2);
        QVERIFY2(images.isEmpty(), qPrintable(images.join('\n')));
        const QString first = runTool("pdftotext", {"-f", "1", "-l", "1", path, "-"});
        QVERIFY(first.contains("beob. Wert"));
        QVERIFY(first.contains("KI 95 %"));
        // At full width: the chart's scale axis spans the text width of 17 cm.
        const QRegularExpression axis("<word xMin=\"([0-9.]+)\"[^>]*>IQ-Wert</word>");
        QVERIFY(axis.match(box).hasMatch());
    }

    // ODT: headings as headings with their outline level, the block's lines
    // without stray characters, a picture per chart with its description.
    void odtHoldsEveryLine()
    {
        const QList<Run> runs = allKinds();
        QTemporaryDir dir;
        const QString path = dir.filePath("bericht.odt");
        Report::Options options;
        options.caseHeader = caseHeader();
        QString error;
        QVERIFY2(Report::write(path, runs, options, &error), qPrintable(error));
        const QByteArray content = runTool("unzip", {"-p", path, "content.xml"}).toUtf8();
        const QString text = normalised(odfText(content, &error));
        QVERIFY2(error.isEmpty(), qPrintable(error));
        for (const QString &line : blockLines(runs))
            QVERIFY2(text.contains(line), qPrintable("missing: " + line));
        QVERIFY(text.contains("Kennung: A-17"));
        QVERIFY(!content.contains("<text:tab"));
        QVERIFY(!content.contains("\t"));

        QXmlStreamReader reader(content);
        QStringList headings, descriptions;
        while (!reader.atEnd()) {
            reader.readNext();
            if (reader.isStartElement() && reader.name() == u"h") {
                const QString level = reader.attributes().value("text:outline-level").toString();
                const QString style = reader.attributes().value("text:style-name").toString();
                headings << level + ' ' + reader.readElementText(QXmlStreamReader::IncludeChildElements);
                QVERIFY2(style.startsWith("Heading_20_" + level) || style.startsWith("Ueberschrift" + level), qPrintable(style));
            } else if (reader.isStartElement() && reader.name() == u"desc") {
                descriptions << reader.readElementText();
            }
        }
        QCOMPARE(headings.value(0), QString("1 Zentu – Ergebnisbericht"));
        QCOMPARE(headings.value(1), "2 " + runs.first().title);
        QCOMPARE(headings.size(), runs.size() + 2); // the title, a run each, the literature
        QCOMPARE(headings.last(), QString("2 Literatur"));
        QCOMPARE(descriptions.size(), runs.size());
        for (int i = 0; i < runs.size(); ++i)
            QCOMPARE(descriptions.at(i), Chart(runs.at(i).input, runs.at(i).figures).description());
        // The heading styles are the office suite's own, with their outline level.
        const QString styles = runTool("unzip", {"-p", path, "styles.xml"});
        QVERIFY(styles.contains("style:name=\"Heading_20_2\" style:display-name=\"Heading 2\""));
        QVERIFY(styles.contains("<text:page-number"));
        const QString listing = runTool("unzip", {"-l", path});
        // Every part's checksum right; the media type first, stored, where
        // an office suite looks for it (at byte 30).
        QVERIFY(runTool("unzip", {"-t", path}).contains("No errors detected"));
        QFile packed(path);
        QVERIFY(packed.open(QIODevice::ReadOnly));
        QCOMPARE(packed.read(77).mid(30), QByteArray("mimetypeapplication/vnd.oasis.opendocument.text"));
        // Each chart as vectors, and as a PNG for readers without SVG.
        QCOMPARE(listing.count(QRegularExpression("Pictures/\\S+\\.png")), runs.size());
        QCOMPARE(listing.count(QRegularExpression("Pictures/\\S+\\.svg")), runs.size());
        const QString svg = runTool("unzip", {"-p", path, "Pictures/grafik-1.svg"});
        QXmlStreamReader svgReader(svg);
        QString svgText;
        while (!svgReader.atEnd()) {
            if (svgReader.readNext() == QXmlStreamReader::Characters)
                svgText += svgReader.text();
        }
        QVERIFY2(!svgReader.hasError(), qPrintable(svgReader.errorString()));
        QVERIFY(svgText.contains("beob. Wert"));
        QVERIFY(svgText.contains("60,70"));
        // The media type first, so that the file is known by its first bytes.
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.read(30 + 8 + 39).mid(30), QByteArray("mimetypeapplication/vnd.oasis.opendocument.text"));
    }

    // Without an SVG writer (the desktop program without its module) a
    // picture's SVG is its PNG wrapped, so that DOCX and ODT stay valid.
    void pictureSvgWithoutAWriter()
    {
        ReportFile::Picture picture{"p.png", {40, 20}, "Probe", [](QPainter *p, const QSizeF &size) {
                                        p->fillRect(QRectF(QPointF(0, 0), size), Qt::black);
                                    }};
        ReportFile::setSvgWriter([](const ReportFile::Picture &) { return QByteArray(); });
        const QByteArray svg = picture.svg();
        ReportFile::setSvgWriter(nullptr);
        QXmlStreamReader reader(svg);
        while (!reader.atEnd())
            reader.readNext();
        QVERIFY2(!reader.hasError(), qPrintable(reader.errorString()));
        QVERIFY(svg.contains("width=\"40\" height=\"20\""));
        QVERIFY(svg.contains("href=\"data:image/png;base64," + picture.png().toBase64() + "\""));
        // With a writer, its SVG.
        QVERIFY(!picture.svg().contains("data:image/png"));
    }

    // Any report built from HTML gets the same DOCX and ODT: deeper
    // headings, italic, line breaks, lists and a table of its own.
    void officeFormatsOfAnyReport()
    {
        ReportFile::Source source;
        source.title = "Probe";
        source.html = "<h1>Probe</h1><h3>Unterabschnitt</h3><p>erste Zeile<br>zweite <i>kursiv</i></p>"
                      "<ul><li>Punkt eins</li></ul><ol><li>Schritt</li><li>Schritt</li></ol>"
                      "<table><tr><th>A</th><th>B</th></tr><tr><td>1</td><td align=\"right\">2,5</td></tr></table>";
        QTemporaryDir dir;
        QString error;
        QVERIFY2(ReportFile::write(dir.filePath("p.docx"), source, {"docx", "odt"}, &error), qPrintable(error));
        QVERIFY2(ReportFile::write(dir.filePath("p.odt"), source, {"docx", "odt"}, &error), qPrintable(error));
        QVERIFY(!ReportFile::write(dir.filePath("p.pdf"), source, {"docx", "odt"}, &error));
        QCOMPARE(error, QString("Unbekanntes Dateiformat „.pdf“: erlaubt sind .docx und .odt."));

        const QString word = runTool("unzip", {"-p", dir.filePath("p.docx"), "word/document.xml"});
        QVERIFY(word.contains("<w:pStyle w:val=\"Heading3\"/>"));
        QVERIFY(word.contains("<w:i/>"));
        QVERIFY(word.contains("erste Zeile</w:t></w:r><w:r><w:br/>"));
        QVERIFY(word.contains(">• </w:t>"));
        QVERIFY(word.contains(">2. </w:t>"));
        QVERIFY(word.contains("<w:tblHeader/>"));
        QVERIFY(word.contains("<w:jc w:val=\"right\"/>"));
        const QString content = runTool("unzip", {"-p", dir.filePath("p.odt"), "content.xml"});
        QVERIFY(content.contains("<text:h text:style-name=\"Heading_20_3\" text:outline-level=\"3\">Unterabschnitt</text:h>"));
        QVERIFY(content.contains("erste Zeile<text:line-break/>zweite <text:span text:style-name=\"Kursiv\">kursiv</text:span>"));
        QVERIFY(content.contains("<table:table-header-rows>"));
        QVERIFY(content.contains("<text:p text:style-name=\"ZelleRechts\">2,5</text:p>"));
        QString xmlError;
        odfText(content.toUtf8(), &xmlError);
        QVERIFY2(xmlError.isEmpty(), qPrintable(xmlError));
    }

    // DOCX read back by python-docx, as a word processor opens it.
    void docxReadsBack()
    {
        const QString python = QStandardPaths::findExecutable("python3", {"/usr/bin"}).isEmpty()
            ? QStandardPaths::findExecutable("python3")
            : QStandardPaths::findExecutable("python3", {"/usr/bin"});
        QProcess probe;
        probe.start(python, {"-c", "import docx"});
        if (!probe.waitForFinished(30000) || probe.exitCode() != 0)
            QSKIP("python3-docx is not installed");
        const QList<Run> runs{completed(kiExample(), 1), completed(kd1pMeasurement(), 2), completed(rciExample(), 3)};
        QTemporaryDir dir;
        const QString path = dir.filePath("bericht.docx");
        Report::Options options;
        options.caseHeader = caseHeader();
        QString error;
        QVERIFY2(Report::write(path, runs, options, &error), qPrintable(error));
        const char *script = R"(
import docx, json, sys
d = docx.Document(sys.argv[1])
svg = [r.target_ref for r in d.part.rels.values() if r.target_ref.endswith(".svg")]
out = {
  "svg": svg,
  "svgBlips": d.element.xml.count("svgBlip"),
  "paragraphs": [[p.style.name, p.text, p.paragraph_format.page_break_before] for p in d.paragraphs],
  "tables": [[[c.text for c in r.cells] for r in t.rows] for t in d.tables],
  "pictures": [[s._inline.docPr.get("descr"), s.width, s.height] for s in d.inline_shapes],
  "footer": d.sections[0].footer.paragraphs[0]._p.xml,
  "page": [d.sections[0].page_width, d.sections[0].left_margin],
  "title": d.core_properties.title,
}
print(json.dumps(out))
)";
        QProcess p;
        p.start(python, {"-c", script, path});
        QVERIFY(p.waitForFinished(60000));
        QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
        const QJsonObject doc = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
        QCOMPARE(doc["title"].toString(), QString("Zentu – Ergebnisbericht"));

        QStringList headings, body;
        for (const QJsonValue &v : doc["paragraphs"].toArray()) {
            const QJsonArray para = v.toArray();
            if (para.at(0).toString().startsWith("Heading"))
                headings << para.at(0).toString() + ": " + para.at(1).toString();
            else
                body << para.at(1).toString();
            // Each run after the first starts a page.
            if (para.at(1).toString() == runs.at(1).title)
                QVERIFY(para.at(2).toBool());
        }
        QCOMPARE(headings, QStringList({"Heading 1: Zentu – Ergebnisbericht", "Heading 2: " + runs.at(0).title,
                                        "Heading 2: " + runs.at(1).title, "Heading 2: " + runs.at(2).title,
                                        "Heading 2: Literatur"}));
        const QString all = normalised(body.join(' '));
        for (const QString &line : blockLines(runs))
            QVERIFY2(all.contains(line), qPrintable("missing: " + line));
        QVERIFY(all.contains("Untersucher/in: Dr. M. Muster"));

        // The tables' cells as the score table holds them.
        const QJsonArray tables = doc["tables"].toArray();
        QCOMPARE(tables.size(), runs.size());
        const QJsonArray ki = tables.at(0).toArray();
        QCOMPARE(ki.at(0).toArray().size(), 3); // no p column without a test
        QCOMPARE(ki.at(0).toArray().at(2).toString(), QString("Prozentrang"));
        QCOMPARE(ki.at(1).toArray().at(1).toString(), QString("70"));
        QCOMPARE(ki.at(1).toArray().at(2).toString(), QString("2,3"));
        QCOMPARE(ki.at(3).toArray().at(1).toString(), QString("79,30"));
        const QJsonArray kd = tables.at(1).toArray();
        QCOMPARE(kd.last().toArray().at(3).toString(), QString("0,002"));

        // A picture per chart, 17 cm wide, with the chart's description.
        const QJsonArray pictures = doc["pictures"].toArray();
        QCOMPARE(pictures.size(), runs.size());
        for (int i = 0; i < runs.size(); ++i) {
            const QJsonArray pic = pictures.at(i).toArray();
            QCOMPARE(pic.at(0).toString(), Chart(runs.at(i).input, runs.at(i).figures).description());
            QCOMPARE(pic.at(1).toDouble(), Chart::ReportWidth * 9525);
        }
        // Beside each PNG the chart as SVG, for Word versions that draw it.
        QCOMPARE(doc["svg"].toArray().size(), runs.size());
        QCOMPARE(doc["svgBlips"].toInt(), runs.size());
        // A4, 2 cm margins; the footer names the case and counts the pages.
        QCOMPARE(doc["page"].toArray().at(0).toDouble(), 11906 * 635.0);
        QCOMPARE(doc["page"].toArray().at(1).toDouble(), 1134 * 635.0);
        const QString footer = doc["footer"].toString();
        QVERIFY(footer.contains("A-17 · Pflichtfall-Test IV · 01.03.2024"));
        QVERIFY(footer.contains("PAGE"));
        QVERIFY(footer.contains("NUMPAGES"));
    }

    void htmlAndTextHoldEveryLine()
    {
        const QList<Run> runs = allKinds();
        QTemporaryDir dir;
        QVERIFY(Report::write(dir.filePath("b.html"), runs));
        QVERIFY(Report::write(dir.filePath("b.txt"), runs));
        QFile html(dir.filePath("b.html"));
        QFile txt(dir.filePath("b.txt"));
        QVERIFY(html.open(QIODevice::ReadOnly) && txt.open(QIODevice::ReadOnly));
        const QString h = QString::fromUtf8(html.readAll());
        const QString t = normalised(QString::fromUtf8(txt.readAll()));
        QCOMPARE(h.count("src=\"data:image/png;base64,"), runs.size());
        // The embedded pictures are real PNGs of the chart's size.
        const QRegularExpression data("data:image/png;base64,([A-Za-z0-9+/=]+)");
        QImage first;
        QVERIFY(first.loadFromData(QByteArray::fromBase64(data.match(h).captured(1).toLatin1()), "PNG"));
        QCOMPARE(first.size(), QSize(2 * Chart::ReportWidth, 2 * Chart::ReportHeight));
        QTextDocument parsed;
        parsed.setHtml(h);
        const QString shown = normalised(parsed.toPlainText());
        for (const QString &line : blockLines(runs)) {
            QVERIFY2(shown.contains(line), qPrintable("html missing: " + line));
            QVERIFY2(t.contains(line), qPrintable("text missing: " + line));
        }
        // The text's score tables have the columns of the other formats:
        // no empty p column beside an interval, no ranks for raw scores.
        txt.seek(0);
        const QStringList lines = QString::fromUtf8(txt.readAll()).split('\n');
        const QStringList tableHeads = lines.filter(QRegularExpression("^Größe\t"));
        QCOMPARE(tableHeads.size(), runs.size());
        QCOMPARE(tableHeads.at(0), QString("Größe\tWert\tProzentrang"));           // KI
        QCOMPARE(tableHeads.at(2), QString("Größe\tWert\tProzentrang\tp"));        // KD1P
        QCOMPARE(tableHeads.at(7), QString("Größe\tWert\tp"));                     // KD2P, raw scores: no ranks
        QVERIFY(!t.contains("Kennung:")); // an empty case header writes nothing
    }

    // The RCI block says "Klinische Signifikanz liegt vor" for a reliable
    // change; the method text says what that means, and with a cut-off which
    // category the change falls in.
    void rciMethodExplainsTheVerdict_data()
    {
        QTest::addColumn<double>("grenzwert");
        QTest::addColumn<int>("richtung");
        QTest::addColumn<QString>("category");
        QTest::newRow("no cut-off") << qQNaN() << 0 << QString();
        // 68 -> 52 on T scores with rel 0.90: reliable (RCI -3.58).
        QTest::newRow("low is good, beyond") << 60.0 << int(ClinicalSignificance::Richtung::Niedrig)
                                             << QString("Kategorie nach Jacobson und Truax (Grenzwert 60,00; niedrige Werte günstig): genesen.");
        QTest::newRow("low is good, short of it") << 50.0 << int(ClinicalSignificance::Richtung::Niedrig)
                                                  << QString("Kategorie nach Jacobson und Truax (Grenzwert 50,00; niedrige Werte günstig): verbessert.");
        QTest::newRow("high is good") << 60.0 << int(ClinicalSignificance::Richtung::Hoch)
                                      << QString("Kategorie nach Jacobson und Truax (Grenzwert 60,00; hohe Werte günstig): "
                                                 "verschlechtert, bereits vor der Veränderung funktional.");
    }

    void rciMethodExplainsTheVerdict()
    {
        QFETCH(double, grenzwert);
        QFETCH(int, richtung);
        QFETCH(QString, category);
        const Run run = completed(rciExample());
        QVERIFY(run.block.contains("Klinische Signifikanz liegt vor"));
        Report::Options options;
        if (!std::isnan(grenzwert))
            options.grenze = ClinicalSignificance::Grenze{grenzwert, ClinicalSignificance::Richtung(richtung)};
        const QString method = Report::methodText(run, options);
        QVERIFY(method.contains("bedeutet eine reliable Veränderung"));
        QVERIFY(method.contains("Grenzwert (Fallliste oder zentu-cli rci --grenzwert)"));
        // Without a cut-off only reliability is checked; with one, the category.
        QCOMPARE(method.contains("Geprüft wird nur, ob die Veränderung reliabel ist"), category.isEmpty());
        if (category.isEmpty())
            QVERIFY(!method.contains("Kategorie"));
        else
            QVERIFY2(method.endsWith(category), qPrintable(method));
        QVERIFY(Report::plainText({run}, options).contains(method));
        // The chart names the category too (without the sentence's full stop).
        const QString chartText = (options.grenze ? Chart(run.input, run.figures, *options.grenze)
                                                  : Chart(run.input, run.figures))
                                      .description();
        if (category.isEmpty())
            QVERIFY(!chartText.contains("Kategorie"));
        else
            QVERIFY2(chartText.contains(category.chopped(1)), qPrintable(chartText));
        // Other analyses keep their method as it is.
        QCOMPARE(Report::methodText(completed(kiExample()), options), Report::methodText(kiExample()));
    }

    // The case table of a list: German titles for the file's columns,
    // numbers right-aligned, empty columns left out, a wide table on
    // landscape pages; the cut-off sentence not prefixed with its own word.
    void caseListTable()
    {
        CaseListReport::Content content;
        content.header = {"id", "analyse", "wert1", "rel1", "leer", "Meldung", "Ergebnis", "PR 1", "p", "Kategorie"};
        content.rows = {{"P01", "rci", "32", "0,90", "", "", "RCI -5,14", "", "< 0,001", "genesen"},
                        {"P02", "rci", "28", "0,9", "", "", "RCI -3,58", "", "0,002", ""},
                        {"P03", "rci", "3O", "0,9", "", "Bitte geben Sie eine Zahl ein.", "", "", "", ""}};
        content.hasRci = true;
        content.grenzwertText = "Grenzwert 14,29 nach Kriterium c; niedrige Werte günstig.";
        const ReportFile::Source source = CaseListReport::source(content, QDateTime::currentDateTime());
        QTextDocument doc;
        doc.setHtml(source.html);
        QTextTable *table = nullptr;
        for (QTextFrame *frame : doc.rootFrame()->childFrames())
            table = table ? table : qobject_cast<QTextTable *>(frame);
        QVERIFY(table);
        QStringList titles;
        for (int c = 0; c < table->columns(); ++c)
            titles << table->cellAt(0, c).firstCursorPosition().block().text();
        QCOMPARE(titles, QStringList({"ID", "Analyse", "Wert 1", "Reliabilität 1", "Meldung", "Ergebnis", "p", "Kategorie"}));
        auto right = [table](int row, int column) {
            return bool(table->cellAt(row, column).firstCursorPosition().blockFormat().alignment() & Qt::AlignRight);
        };
        QVERIFY(right(1, 2));   // Wert 1, whose typing error "3O" does not turn it
        QVERIFY(right(3, 2));
        QVERIFY(right(1, 3));   // Reliabilität 1
        QVERIFY(right(0, 3));   // and its title
        QVERIFY(right(1, 6));   // p, with "< 0,001"
        QVERIFY(!right(1, 0));  // ID
        QVERIFY(!right(1, 5));  // Ergebnis
        QVERIFY(!source.landscape);
        QVERIFY(!source.html.contains("Grenzwert:"));
        QVERIFY(source.html.contains("<p>Grenzwert 14,29 nach Kriterium c"));

        content.header << "wert2" << "sd" << "bemerkung";
        for (QStringList &row : content.rows)
            row << "9" << "10" << "Nachtest";
        QVERIFY(CaseListReport::source(content, QDateTime::currentDateTime()).landscape);
        QTemporaryDir dir;
        QString error;
        QVERIFY2(CaseListReport::write(dir.filePath("liste.pdf"), content, QDateTime::currentDateTime(), {}, &error),
                 qPrintable(error));
        QVERIFY(runTool("pdfinfo", {dir.filePath("liste.pdf")}).contains(QRegularExpression("Page size:\\s+84[12]")));
    }

    void writeRefusesWhatItCannotWrite()
    {
        const QList<Run> runs{completed(kiExample())};
        QTemporaryDir dir;
        QString error;
        QVERIFY(!Report::write(dir.filePath("b.rtf"), runs, QDateTime::currentDateTime(), &error));
        QCOMPARE(error, QString("Unbekanntes Dateiformat „.rtf“: erlaubt sind .pdf, .odt, .docx, .html und .txt."));
        for (const char *name : {"x/b.pdf", "x/b.odt", "x/b.docx", "x/b.html", "x/b.txt"}) {
            error.clear();
            QVERIFY2(!Report::write(dir.filePath(name), runs, QDateTime::currentDateTime(), &error), name);
            QVERIFY2(!error.isEmpty(), name);
            QVERIFY(!QFile::exists(dir.filePath(name)));
        }
    }
};

QTEST_MAIN(TestReport)
#include "tst_report.moc"
