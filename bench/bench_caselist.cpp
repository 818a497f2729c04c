// The case list with 10,000 persons: opening the file (read, every row run,
// the table's model and the plot's points; aim < 1 s), one edited cell run
// again (aim < 1 ms), and the plot drawn at the window's size (aim < 50 ms).

#include "caselistform.h"
#include "caselistmodel.h"
#include "changeplot.h"
#include "changeplotview.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>

#include <clocale>

namespace {

const int Persons = 10000;

// Pre and post scores of a questionnaire where lower is better: most
// improve, some a lot, a few get worse; a fixed seed.
QByteArray caseFile()
{
    QRandomGenerator random(14);
    QByteArray data = "id;analyse;skala;wert1;wert2;rel1;sd\n";
    for (int i = 0; i < Persons; ++i) {
        const int pre = 15 + int(random.bounded(30));
        const int post = std::max(0, pre - int(random.bounded(30)) + 6);
        data += "P" + QByteArray::number(i) + ";rci;rohwert;" + QByteArray::number(pre) + ";"
            + QByteArray::number(post) + ";0,90;10\n";
    }
    return data;
}

ClinicalSignificance::Grenze cutOff()
{
    return {14.29, ClinicalSignificance::Richtung::Niedrig};
}

void BM_OpenList(benchmark::State &state)
{
    QByteArray data = caseFile();
    CaseListModel model;
    model.setGrenze(cutOff());
    for (auto _ : state) {
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadOnly);
        CaseList list;
        list.read(&buffer);
        model.setList(list);
        benchmark::DoNotOptimize(model.plotData());
    }
}
BENCHMARK(BM_OpenList)->Unit(benchmark::kMillisecond);

// The generated list in a model with its cut-off, as the window holds it.
void loadList(CaseListModel *model)
{
    QByteArray data = caseFile();
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    CaseList list;
    list.read(&buffer);
    model->setList(list);
    model->setGrenze(cutOff());
}

// A keystroke in a cell: the row run again through the model, as the
// table's editor hands it over (without the plot).
void BM_EditCell(benchmark::State &state)
{
    CaseListModel model;
    loadList(&model);
    const QModelIndex cell = model.index(Persons / 2, 4);
    int i = 0;
    for (auto _ : state)
        model.setData(cell, QString::number(10 + (i++ % 20)));
}
BENCHMARK(BM_EditCell)->Unit(benchmark::kMicrosecond);

// The plot's points, counts and band gathered from the whole list, which
// follows every edit.
void BM_PlotData(benchmark::State &state)
{
    CaseListModel model;
    loadList(&model);
    for (auto _ : state)
        benchmark::DoNotOptimize(model.plotData());
}
BENCHMARK(BM_PlotData)->Unit(benchmark::kMicrosecond);

// Painting the plot of all persons at the window's size, as on screen.
void BM_PaintPlot(benchmark::State &state)
{
    CaseListModel model;
    loadList(&model);
    const ChangePlot plot(model.plotData());
    const QSizeF size(520, 400);
    QImage image(size.toSize(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&image);
        plot.paint(&painter, size);
    }
}
BENCHMARK(BM_PaintPlot)->Unit(benchmark::kMillisecond);

// The whole window opening the file: the table laid out, the plot drawn.
void BM_OpenInWindow(benchmark::State &state)
{
    const QByteArray data = caseFile();
    const QString path = QDir::temp().filePath(QStringLiteral("zentu-bench-caselist.csv"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(data);
    file.close();
    CaseListForm form({});
    form.show();
    for (auto _ : state) {
        form.openFile(path);
        form.plotView()->repaint();
        QCoreApplication::processEvents();
    }
    QFile::remove(path);
}
BENCHMARK(BM_OpenInWindow)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
