// quelm-bench: the refresh chain as the program runs it (nothing geometric kept between repaints)
// over named configurations, and beside it the floor and two references: rasterising the dense
// display list alone, painting the same list with QPainter, and filling a bitmap. Run by ./bench.sh;
// a summary of the medians and the ratios to the references is printed last.
#include "app/display_form.h"
#include "app/eyes_form.h"
#include "app/main_form.h"
#include "app/start_up.h"
#include "chain/export_files.h"
#include "panel/guard.h"
#include "render/canvas.h"
#include "tools/bench/configurations.h"
#include "tools/export_csv.h"

#include <QApplication>
#include <QFileInfo>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>
#include <map>
#include <unistd.h>
#include <vector>

namespace {

QStringList reports;

struct Config {
    const char *name;
    QSize display;
    std::function<void(Controls &)> set; // as a user would, through the controls and their handlers
};

const std::vector<Config> &configs()
{
    static const std::vector<Config> list{
        {"chain-default", {600, 600}, [](Controls &) {}},
        {"chain-dense", {1920, 1080}, bench::setDense},
        {"plane-1M", {1920, 1080}, [](Controls &c) { bench::setBigPlane(c, 1000, false); }},
        // Default posture: every trace is horizontal in "HH".
        {"plane-1M-traces", {1920, 1080}, [](Controls &c) { bench::setBigPlane(c, 1000, true); }},
        {"plane-1M-sloped", {1920, 1080}, bench::setSlopedPlane},
        {"plane-4M", {1920, 1080}, [](Controls &c) { bench::setBigPlane(c, 2000, false); }},
    };
    return list;
}

// The program as it starts without a settings file, its windows never shown, set to one
// configuration. Only one is alive at a time, so that a figure's memory is not another's.
struct Bench {
    std::string name;
    QTemporaryDir dir;
    std::unique_ptr<Windows> windows;
    explicit Bench(const Config &config) : name(config.name)
    {
        windows = startUp(StartOptions{false, dir.filePath(QStringLiteral("none.ini"))});
        guard::run([&] { config.set(c()); });
        windows->display->resize(config.display);
        guard::run([&] { main().FullRefresh(); });
    }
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

std::unique_ptr<Bench> current;

Bench &bench(const std::string &name)
{
    if (current && current->name == name) return *current;
    current.reset();
    for (const Config &config : configs())
        if (config.name == name) current = std::make_unique<Bench>(config);
    return *current;
}

bool failed(benchmark::State &state)
{
    if (reports.isEmpty()) return false;
    state.SkipWithError(reports.join(QStringLiteral("; ")).toStdString().c_str());
    return true;
}

void chain(benchmark::State &state, const std::string &name)
{
    Bench &b = bench(name);
    for (auto _ : state) b.chain();
    if (!failed(state)) {
        state.counters["primitives"] = double(b.main().displayList.size() + b.main().eyesList.size());
    }
}

DisplayList denseList()
{
    Bench &b = bench("chain-dense");
    b.chain();
    return b.main().displayList;
}

void floorDense(benchmark::State &state)
{
    const DisplayList list = denseList();
    QImage bitmap;
    rasterize(list, bitmap);
    for (auto _ : state) {
        rasterize(list, bitmap);
        benchmark::DoNotOptimize(bitmap.constBits());
    }
    failed(state);
}

// The same list painted with QPainter, aliased, into a bitmap of the same size.
void qpainterDense(benchmark::State &state)
{
    const DisplayList list = denseList();
    QImage bitmap(listSize(list), QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&bitmap);
        paintVector(list, painter);
        painter.end();
        benchmark::DoNotOptimize(bitmap.constBits());
    }
    failed(state);
}

void clear(benchmark::State &state)
{
    QImage bitmap(1920, 1080, QImage::Format_RGB32);
    for (auto _ : state) {
        bitmap.fill(0xff000000u);
        benchmark::DoNotOptimize(bitmap.constBits());
    }
}

// The export of plane-1M: its rows, as one export repaint collects them, written as the program
// writes them (".pla" and ".epi", or the two CSV files) into a temporary folder, against fwrite of
// the same number of bytes into the same folder. The rows come from one repaint before the
// timing, so that the figure is what an export adds to a repaint.
struct ExportBench {
    QTemporaryDir dir;
    ExportRows pla, epi;
    ExportBench()
    {
        Bench &b = bench("plane-1M");
        const ExportPrompt dialog = b.main().exportPrompt;
        b.main().exportPrompt = [this]() -> std::optional<ExportTarget> {
            ExportTarget target;
            target.alsoWrite = [this](const ExportRows &p, const ExportRows &e) {
                pla = p;
                epi = e;
            };
            return target;
        };
        guard::run([&] {
            b.c().setTicked(Ctl::WriteFile, true);
            b.main().paintLines();
        });
        b.main().exportPrompt = dialog;
    }
    QString base() const { return dir.filePath(QStringLiteral("export")); }
};

ExportBench &exportBench()
{
    static ExportBench e;
    return e;
}

qint64 bytesOf(const QStringList &files)
{
    qint64 n = 0;
    for (const QString &f : files) n += QFileInfo(f).size();
    return n;
}

QStringList exportFilesOf(bool csv)
{
    const QString base = exportBench().base();
    return csv ? QStringList{base + "-plane.csv", base + "-epipolar.csv"}
               : QStringList{base + ".pla", base + ".epi"};
}

void writeExport(bool csv)
{
    ExportBench &e = exportBench();
    if (csv)
        writeExportCsv(e.base(), e.pla, e.epi);
    else {
        saveRows(e.base() + ".pla", e.pla);
        saveRows(e.base() + ".epi", e.epi);
    }
}

void exportFigure(benchmark::State &state, bool csv)
{
    try {
        for (auto _ : state) writeExport(csv);
    } catch (const std::exception &e) {
        state.SkipWithError(e.what());
        return;
    }
    state.counters["bytes"] = double(bytesOf(exportFilesOf(csv)));
    failed(state);
}

// fwrite of the export's number of bytes, in one file, into the same folder.
void writeReference(benchmark::State &state, bool csv)
{
    writeExport(csv);
    const qint64 size = bytesOf(exportFilesOf(csv));
    const std::vector<char> bytes(static_cast<std::size_t>(size), 'x');
    const QByteArray path = QFile::encodeName(exportBench().dir.filePath(QStringLiteral("reference")));
    for (auto _ : state) {
        std::FILE *f = std::fopen(path.constData(), "wb");
        if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fclose(f) != 0) {
            state.SkipWithError("cannot write the reference file");
            return;
        }
    }
    state.counters["bytes"] = double(size);
}

void addExportFigures(
    const std::function<void(const std::string &, const std::function<void(benchmark::State &)> &)> &add)
{
    add("export-1M-pla", [](benchmark::State &s) { exportFigure(s, false); });
    add("write-pla-1M", [](benchmark::State &s) { writeReference(s, false); });
    add("export-1M-csv", [](benchmark::State &s) { exportFigure(s, true); });
    add("write-csv-1M", [](benchmark::State &s) { writeReference(s, true); });
}

constexpr std::pair<const char *, const char *> exportRatios[] = {{"export-1M-pla", "write-pla-1M"},
                                                                  {"export-1M-csv", "write-csv-1M"}};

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

    std::vector<std::string> names;
    auto add = [&](const std::string &name, const std::function<void(benchmark::State &)> &fn) {
        benchmark::RegisterBenchmark(name.c_str(), fn)->Unit(benchmark::kMillisecond)->UseRealTime();
        names.push_back(name);
    };
    for (const Config &config : configs()) {
        const std::string name = config.name;
        add(name, [name](benchmark::State &state) { chain(state, name); });
        if (name == "chain-dense") {
            add("floor-dense", floorDense);
            add("qpainter-dense", qpainterDense);
        }
    }
    add("clear", clear);
    addExportFigures(add);

    std::printf("cores usable: %d\n", usableCores());
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    current.reset();

    std::map<std::string, double> &m = reporter.medians;
    std::printf("\nsummary, %d cores usable\n", usableCores());
    for (const std::string &name : names)
        if (m.count(name)) std::printf("%-16s median %10.3f ms\n", name.c_str(), m[name]);
    for (auto [above, below] : {std::pair{"qpainter-dense", "chain-dense"},
                                {"qpainter-dense", "floor-dense"},
                                {"chain-dense", "floor-dense"},
                                {"chain-dense", "clear"},
                                {"plane-1M", "qpainter-dense"},
                                {"plane-1M", "clear"},
                                exportRatios[0],
                                exportRatios[1]}) {
        if (m.count(above) && m.count(below))
            std::printf("ratio %s / %s: %.2f\n", above, below, m[above] / m[below]);
        else
            std::printf("ratio %s / %s: not measured\n", above, below);
    }
    return reports.isEmpty() ? 0 : 1;
}
