// Cost of one calculation run per analysis and of the number text functions.
// The inputs are the everyday ones of the program (IQ scale, 95 %, two-sided,
// German decimal comma).
#include "calculation.h"

#include <benchmark/benchmark.h>

#include <QLocale>

using namespace Calculation;

namespace {

Input makeInput(int kind, Method method, std::initializer_list<const char *> texts)
{
    Input in;
    in.WType = kind;
    in.method = method;
    in.captions = valuePageCaptions(kind);
    int f = 0;
    for (const char *t : texts)
        in.texts[f++] = QString::fromUtf8(t);
    return in;
}

// beobachteter Wert 1, 2, Reliabilität 1, 2, Mittelwert, Standardabweichung, Korrelation
const char *const Observed1 = "110";
const char *const Observed2 = "95";

void runCalculation(benchmark::State &state, const Input &in)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // A run stopped by a field check would measure the wrong path.
    if (!run(in, 1).ok()) {
        state.SkipWithError("the input did not pass the field checks");
        return;
    }
    int number = 1;
    for (auto _ : state) {
        Result r = run(in, number++);
        benchmark::DoNotOptimize(r.block.data());
    }
}

void BM_ParseNumber(benchmark::State &state)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QString typed = QStringLiteral("0.85");
    for (auto _ : state) {
        QString text = typed;
        benchmark::DoNotOptimize(StatistikModule::ParseNumber(text));
    }
}

void BM_FormatValue(benchmark::State &state)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    double v = 109.2994;
    for (auto _ : state) {
        QString text = StatistikModule::FormatValue(v);
        benchmark::DoNotOptimize(text.data());
    }
}

} // namespace

BENCHMARK_CAPTURE(runCalculation, KI_Aequivalenz,
                  makeInput(KI, Method::Aequivalenz, {Observed1, "0", "0,9", "0", "100", "15", "0"}));
BENCHMARK_CAPTURE(runCalculation, KI_Regression,
                  makeInput(KI, Method::Regression, {Observed1, "0", "0,9", "0", "100", "15", "0"}));
BENCHMARK_CAPTURE(runCalculation, KD1P_Aequivalenz,
                  makeInput(KD1P, Method::Aequivalenz, {Observed1, Observed2, "0,9", "0,8", "100", "15", "0"}));
BENCHMARK_CAPTURE(runCalculation, KD1P_Regression,
                  makeInput(KD1P, Method::Regression, {Observed1, Observed2, "0,9", "0,8", "100", "15", "0,5"}));
BENCHMARK_CAPTURE(runCalculation, KD1P_MSAnalyse,
                  makeInput(KD1P, Method::MSAnalyse, {Observed1, Observed2, "0,81", "0,64", "100", "15", "0,5"}));
BENCHMARK_CAPTURE(runCalculation, KD2P,
                  makeInput(KD2P, Method::Aequivalenz, {Observed1, Observed2, "0,9", "0", "100", "15", "0"}));
BENCHMARK_CAPTURE(runCalculation, RCI,
                  makeInput(RCI, Method::Aequivalenz, {"40", "55", "0,9", "0", "50", "10", "0"}));
BENCHMARK(BM_ParseNumber);
BENCHMARK(BM_FormatValue);

BENCHMARK_MAIN();
