// quelm-bench: the refresh chain as the program runs it (nothing geometric kept between repaints),
// and under it the floor: clearing the bitmap and rasterising a display list prepared beforehand.
// Run by ./bench.sh; the medians and the ratio chain-dense / floor-dense are printed last.
#include "app/display_form.h"
#include "app/eyes_form.h"
#include "app/main_form.h"
#include "app/start_up.h"
#include "panel/guard.h"
#include "render/canvas.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <unistd.h>
#include <vector>

namespace {

QStringList reports;

// The program as it starts without a settings file, its windows never shown.
struct Bench {
    QTemporaryDir dir;
    std::unique_ptr<Windows> windows;
    Bench() { windows = startUp(StartOptions{false, dir.filePath(QStringLiteral("none.ini"))}); }
    TFormMain &main() { return *windows->main; }
    Controls &c() { return windows->main->controls(); }
    void chain()
    {
        guard::run([this] {
            main().computeHHAngles();
            main().paintLines();
            main().paintEyes();
        });
    }
};

std::unique_ptr<Bench> defaultBench, denseBench;

Bench &defaults()
{
    if (defaultBench) return *defaultBench;
    defaultBench = std::make_unique<Bench>();
    Bench &b = *defaultBench;
    b.windows->display->resize(600, 600);
    guard::run([&] { b.main().FullRefresh(); });
    return b;
}

// Set as a user would, through the controls and their handlers: 181 epipolar planes with dots
// and traces, a 60 × 60 plane with its traces, "HH", the reference in use, the magnification on.
Bench &dense()
{
    if (denseBench) return *denseBench;
    denseBench = std::make_unique<Bench>();
    Bench &b = *denseBench;
    guard::run([&] {
        Controls &c = b.c();
        c.setText(Ctl::dEpipolar, QStringLiteral("1"));
        c.setTicked(Ctl::DrDots, true);
        c.setTicked(Ctl::DrDisp, true);
        c.setText(Ctl::targetPlaneNumX, QStringLiteral("60"));
        c.setText(Ctl::targetPlaneNumY, QStringLiteral("60"));
        c.setTicked(Ctl::ShowPlane, true);
        c.setTicked(Ctl::ShowPlaneDisp, true);
        c.setTicked(Ctl::UseHH, true);
        c.setTicked(Ctl::UseCS, true);
        c.setTicked(Ctl::ActivateMag, true);
        for (Ctl m : {Ctl::MagLEX, Ctl::MagLEY, Ctl::MagREX, Ctl::MagREY})
            c.setText(m, QStringLiteral("1.1"));
    });
    b.windows->display->resize(1920, 1080);
    guard::run([&] { b.main().FullRefresh(); });
    return b;
}

bool failed(benchmark::State &state)
{
    if (reports.isEmpty()) return false;
    state.SkipWithError(reports.join(QStringLiteral("; ")).toStdString().c_str());
    return true;
}

void chainDefault(benchmark::State &state)
{
    Bench &b = defaults();
    for (auto _ : state) b.chain();
    failed(state);
}

void chainDense(benchmark::State &state)
{
    Bench &b = dense();
    for (auto _ : state) b.chain();
    if (!failed(state)) state.counters["primitives"] = double(b.main().displayList.prims().size());
}

void floorDense(benchmark::State &state)
{
    Bench &b = dense();
    b.chain();
    const DisplayList list = b.main().displayList;
    QImage bitmap;
    rasterize(list, bitmap);
    for (auto _ : state) {
        rasterize(list, bitmap);
        benchmark::DoNotOptimize(bitmap.constBits());
    }
    failed(state);
}

// The console table as usual, and the medians kept for the summary.
class Reporter : public benchmark::ConsoleReporter {
  public:
    std::map<std::string, double> medians; // milliseconds, wall clock
    // Colours only on a terminal, so that a log stays plain text.
    Reporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_Defaults : OO_Tabular) {}
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &r : runs)
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median" && !r.error_occurred)
                medians[r.run_name.function_name] = r.GetAdjustedRealTime();
    }
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    char *qtArgv[] = {argv[0], nullptr};
    QApplication app(qtArgc, qtArgv);
    guard::setReporter([](const QString &m) { reports << m; });

    // Medians of 15 repetitions unless the command line says otherwise (later arguments win).
    std::vector<char *> args{argv[0]};
    char repetitions[] = "--benchmark_repetitions=15",
         aggregates[] = "--benchmark_report_aggregates_only=true", minTime[] = "--benchmark_min_time=0.2";
    args.insert(args.end(), {repetitions, aggregates, minTime});
    args.insert(args.end(), argv + 1, argv + argc);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 2;
    using Fn = void (*)(benchmark::State &);
    for (auto [name, fn] : {std::pair<const char *, Fn>{"chain-default", chainDefault},
                            std::pair<const char *, Fn>{"chain-dense", chainDense},
                            std::pair<const char *, Fn>{"floor-dense", floorDense}})
        benchmark::RegisterBenchmark(name, fn)->Unit(benchmark::kMillisecond)->UseRealTime();

    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    denseBench.reset();
    defaultBench.reset();

    std::printf("\n");
    for (const char *name : {"chain-default", "chain-dense", "floor-dense"})
        if (reporter.medians.count(name))
            std::printf("%-14s median %8.3f ms\n", name, reporter.medians[name]);
    const bool both = reporter.medians.count("chain-dense") && reporter.medians.count("floor-dense");
    if (!both) {
        std::printf("ratio chain-dense / floor-dense: not measured\n");
        return 1;
    }
    std::printf("ratio chain-dense / floor-dense: %.2f\n",
                reporter.medians["chain-dense"] / reporter.medians["floor-dense"]);
    return reports.isEmpty() ? 0 : 1;
}
