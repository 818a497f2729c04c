// Opening help at a topic, the way the three windows do it: HauptForm::ShowHelp
// with a topic file name (the Hilfe buttons) or ShowHelpContext with a context
// id (F1), on the program's own Zentu.qch. One request counts from the call
// until the help window is shown, exposed and painted with that page.
//
// - FirstInProcess: the very first request of a process, which sets up the
//   help engine (collection file in a temporary folder, registering the help
//   file), loads Qt's help and SQL plug-ins and builds the help window.
// - FirstPerMainWindow: the first request of a fresh main window in a process
//   that has opened help before (plug-ins loaded, files in the page cache).
// - Later / LaterByContextId: further requests to the open help window.

#include "formsupport.h"
#include "frmoptions.h"
#include "ergebnisform.h"
#include "hauptform.h"
#include "helpsystem.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>
#include <QWindow>

#include <clocale>
#include <cstdio>
#include <memory>

namespace {

bool g_failed = false;

QStringList allTopics()
{
    QStringList topics{QStringLiteral("Allgemein.htm")};
    for (int page = 0; page < 4; ++page) {
        for (int kind = 0; kind < 4; ++kind) {
            const QString topic = frmOptions::helpTopic(page, kind);
            if (!topic.isEmpty())
                topics << topic;
        }
    }
    for (int kind = 0; kind < 4; ++kind)
        topics << ErgebnisForm::helpTopic(kind);
    return topics;
}

const QList<int> kContextIds = {10000, 20010, 20020, 20030, 20040, 20050, 30010, 30020, 30030, 30040,
                                30050, 40010, 40020, 40030, 40040, 50010, 50020, 50030, 50040};

// Processes events until the help window is exposed and has painted what the
// request put into it; false (and the benchmark marked failed) otherwise.
bool waitUntilShown(benchmark::State &state, HauptForm *main, const QString &topic)
{
    QElapsedTimer limit;
    limit.start();
    for (;;) {
        QCoreApplication::processEvents();
        QWidget *window = main->helpSystem() ? main->helpSystem()->window() : nullptr;
        if (window && window->isVisible() && window->windowHandle() && window->windowHandle()->isExposed())
            break;
        if (limit.elapsed() > 10000) {
            state.SkipWithError("the help window did not show");
            g_failed = true;
            return false;
        }
    }
    // The page change schedules a repaint; let it happen.
    QCoreApplication::processEvents();
    if (!topic.isEmpty()
        && main->helpSystem()->currentUrl().fileName().compare(topic, Qt::CaseInsensitive) != 0) {
        state.SkipWithError("the help window shows another page");
        g_failed = true;
        return false;
    }
    return true;
}

std::unique_ptr<HauptForm> newMainWindow()
{
    auto main = std::make_unique<HauptForm>(QStringLiteral(ZENTU_QCH_FOLDER));
    if (!main->blnHelpAvailable) {
        std::fprintf(stderr, "no help file in %s\n", ZENTU_QCH_FOLDER);
        std::exit(1);
    }
    return main;
}

void BM_ShowHelp_FirstInProcess(benchmark::State &state)
{
    for (auto _ : state) {
        auto main = newMainWindow();
        QElapsedTimer timer;
        timer.start();
        main->ShowHelp(QStringLiteral("KI_4_Messwerte.htm"));
        if (!waitUntilShown(state, main.get(), QStringLiteral("KI_4_Messwerte.htm")))
            return;
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
    }
}
// Once, first of all: only the first request of the process is cold.
BENCHMARK(BM_ShowHelp_FirstInProcess)->UseManualTime()->Iterations(1)->Repetitions(1)->Unit(benchmark::kMillisecond);

void BM_ShowHelp_FirstPerMainWindow(benchmark::State &state)
{
    for (auto _ : state) {
        auto main = newMainWindow();
        QElapsedTimer timer;
        timer.start();
        main->ShowHelp(QStringLiteral("RCI_3_Messwerte.htm"));
        if (!waitUntilShown(state, main.get(), QStringLiteral("RCI_3_Messwerte.htm")))
            return;
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
        main.reset(); // with its help engine, window and temporary folder
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_ShowHelp_FirstPerMainWindow)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ShowHelp_Later(benchmark::State &state)
{
    auto main = newMainWindow();
    const QStringList topics = allTopics();
    main->ShowHelp(topics.first());
    if (!waitUntilShown(state, main.get(), topics.first()))
        return;
    int i = 0;
    for (auto _ : state) {
        const QString &topic = topics[++i % topics.size()];
        QElapsedTimer timer;
        timer.start();
        main->ShowHelp(topic);
        if (!waitUntilShown(state, main.get(), topic))
            return;
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
    }
}
BENCHMARK(BM_ShowHelp_Later)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ShowHelp_LaterByContextId(benchmark::State &state)
{
    auto main = newMainWindow();
    main->ShowHelp(QString());
    if (!waitUntilShown(state, main.get(), QString()))
        return;
    int i = 0;
    for (auto _ : state) {
        const int id = kContextIds[++i % kContextIds.size()];
        QElapsedTimer timer;
        timer.start();
        main->ShowHelpContext(id);
        if (!waitUntilShown(state, main.get(), QString()))
            return;
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
    }
}
BENCHMARK(BM_ShowHelp_LaterByContextId)->UseManualTime()->Unit(benchmark::kMillisecond);

// The offscreen platform says for every help window that it cannot raise it
// or pass on size hints; that would bury the figures.
void quietMessages(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type == QtDebugMsg || text.startsWith(QLatin1String("This plugin does not support")))
        return;
    std::fprintf(stderr, "%s\n", qPrintable(text));
}

} // namespace

int main(int argc, char **argv)
{
    qInstallMessageHandler(quietMessages);
    QApplication app(argc, argv);
    // QApplication has set the C library's locale from LANG; under de_DE the
    // benchmark library would read --benchmark_min_time=0.01 with a decimal
    // comma and refuse it, and write its figures with one. Its flags and
    // reports are C text, while Qt goes by QLocale and is not affected.
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationName(QStringLiteral("Zentu"));
    FormSupport::installProgramFont();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return g_failed ? 1 : 0;
}
