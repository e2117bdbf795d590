// quelm-bench: the refresh chain as the program runs it (nothing geometric kept between repaints)
// over named configurations, and beside it the floor and two references: rasterising the dense
// display list alone, painting the same list with QPainter, the trigonometry of a million dots,
// filling a bitmap; and what the exports of the million dots add to the repaint beside writing as
// many bytes to the disk; and opening and closing the program with a settings file of 64 MiB beside
// writing as many bytes to the disk. Run by ./bench.sh;
// a summary of the medians and the ratios to the references is printed last.
#include "chain/controls.h"
#include "chain/export_csv.h"
#include "chain/settings_applier.h"
#include "chain/target_plane.h"
#include "desktop/bitmap_image.h"
#include "desktop/canvas_vector.h"
#include "desktop/qt_text.h"
#include "desktop/replace_file.h"
#include "format/settings_document.h"
#include "format/settings_file.h"
#include "render/canvas_raster.h"
#include "render/parallel.h"
#include "tools/bench/configurations.h"
#include "tools/frame_arrays.h"
#include "tools/frame_memory.h"
#include "tools/render_frame.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

using namespace quelm::format;
using namespace quelm::model;
using namespace quelm::render;
using namespace quelm::chain;
using namespace quelm::desktop;

namespace {

QStringList reports;

struct Config {
    const char *name;
    QSize display;
    std::function<void(ControlStore &)> set; // as a user would, through the store and its reactions
};

const std::vector<Config> &configs()
{
    static const std::vector<Config> list{
        {"chain-default", {600, 600}, [](ControlStore &) {}},
        {"chain-dense", {1920, 1080}, bench::setDense},
        {"plane-1M", {1920, 1080}, [](ControlStore &c) { bench::setBigPlane(c, 1000, false); }},
        // Default posture: every trace is horizontal in "HH".
        {"plane-1M-traces", {1920, 1080}, [](ControlStore &c) { bench::setBigPlane(c, 1000, true); }},
        {"plane-1M-sloped", {1920, 1080}, bench::setSlopedPlane},
        {"plane-4M", {1920, 1080}, [](ControlStore &c) { bench::setBigPlane(c, 2000, false); }},
        // The web page's benchmark draws the same plane (tools/bench/plane-100k.ini).
        {"plane-100k",
         {1920, 1080},
         [](ControlStore &c) {
             c.setText(Ctl::targetPlaneNumX, "400");
             c.setText(Ctl::targetPlaneNumY, "250");
             c.setTicked(Ctl::ShowPlane, true);
         }},
    };
    return list;
}

// Runs a step as the program does, its failure reported (and the figure then skipped).
template <class Step> void attempt(Step step)
{
    try {
        step();
    } catch (...) {
        reports << QString::fromStdString(describeFailure(std::current_exception()));
    }
}

// The program as it starts without a settings file, without windows, set to one configuration.
// Only one is alive at a time, so that a figure's memory is not another's.
struct Bench {
    std::string name;
    QTemporaryDir dir;
    FrameProgram program{"."};
    explicit Bench(const Config &config) : name(config.name)
    {
        attempt([&] { program.LoadSettings(SettingsDocument()); });
        attempt([&] { config.set(program.controls()); });
        program.display = config.display;
        attempt([&] { program.FullRefresh(); });
    }
    FrameProgram &main() { return program; }
    ControlStore &c() { return program.controls(); }
    void chain()
    {
        attempt([this] {
            program.computeHHAngles();
            program.paintLines();
            program.paintEyes();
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
    Bitmap bitmap;
    rasterize(list, bitmap);
    for (auto _ : state) {
        rasterize(list, bitmap);
        benchmark::DoNotOptimize(bitmap.bits());
    }
    failed(state);
}

// The same list painted with QPainter, aliased, into a bitmap of the same size.
void qpainterDense(benchmark::State &state)
{
    const DisplayList list = denseList();
    QImage bitmap(qSize(listSize(list).value_or(Size{})), QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&bitmap);
        paintVector(list, painter);
        painter.end();
        benchmark::DoNotOptimize(bitmap.constBits());
    }
    failed(state);
}

// The scalar trigonometry that a plane of a million dots cannot do without: both eyes' angles of
// every dot, atan(a) + atan(b) + cos(c) with the system's libm on one thread, 2,000,000 times on
// inputs that change every time, summed so that nothing is left out.
void trig(benchmark::State &state)
{
    constexpr int evaluations = 2000000;
    for (auto _ : state) {
        double sum = 0;
        for (int k = 0; k < evaluations; ++k) {
            const double x = k * (1.0 / evaluations);
            sum += std::atan(2 * x - 1) + std::atan(0.5 - x) + std::cos(1.5 * x);
        }
        benchmark::DoNotOptimize(sum);
    }
}

// One frame of default settings made from a settings document through the store, as quelm-render
// draws one: the program's core made, its first drawing, the settings applied and the frame's
// refresh, without the process's start or its files.
void frameDefault(benchmark::State &state)
{
    current.reset();
    for (auto _ : state) {
        const Frame frame = renderFrame(FrameRequest{});
        if (!frame.error.isEmpty()) reports << frame.error;
        benchmark::DoNotOptimize(frame.display.bitmap.bits());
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

// The export of plane-1M as the key "s" makes it, into the benchmark's folder: the ".pla" and
// ".epi" files, or (as quelm-render --csv) the comma-separated files alone. The export is part of
// the display's repaint (the rows stream into the files while the plane is drawn), so its figure
// is what it adds to that repaint: each time, the repaint alone and then the repaint with the
// export are timed, and the figure is the difference. The repaint's own work (plane-1M's dots
// and the picture) is thereby left out, and what is compared with the reference below is the
// export's work alone: the rows, their text, and writing it to the disk until it stands. The
// bytes it writes are kept for the reference that writes as many.
std::map<bool, qint64> exportBytes; // by csv

// Seconds of one repaint, with the export or without.
double repaint(Bench &b, bool exporting, bool csv)
{
    FrameProgram &main = b.main();
    const QString base = b.dir.filePath(csv ? QStringLiteral("csv") : QStringLiteral("export"));
    const ExportPrompt dialog = main.exportPrompt;
    ExportOutputs outputs;
    if (csv) addExportCsv(outputs, openReplacement, base.toStdString());
    main.exportPrompt = [&]() -> std::optional<ExportTarget> {
        return csv ? ExportTarget(outputs) : ExportTarget(base.toStdString(), openReplacement);
    };
    const auto start = std::chrono::steady_clock::now();
    attempt([&] {
        main.controls().setTicked(Ctl::WriteFile, exporting);
        main.paintLines();
        // quelm-render's files stand once it commits them.
        if (exporting && csv)
            if (const QStringList failures = qStrings(outputs.commit()); !failures.isEmpty())
                reports << failures;
    });
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    main.exportPrompt = dialog;
    return took.count();
}

qint64 exportPlane(Bench &b, bool csv)
{
    repaint(b, true, csv);
    qint64 bytes = 0;
    for (const QFileInfo &f : QDir(b.dir.path()).entryInfoList(QDir::Files))
        if (f.fileName().startsWith(csv ? QStringLiteral("csv") : QStringLiteral("export")))
            bytes += f.size();
    return bytes;
}

void exportFigure(benchmark::State &state, bool csv)
{
    Bench &b = bench("plane-1M");
    exportBytes[csv] = exportPlane(b, csv);
    for (auto _ : state) {
        const double alone = repaint(b, false, csv);
        state.SetIterationTime(std::max(0.0, repaint(b, true, csv) - alone));
    }
    if (!failed(state)) state.counters["bytes"] = double(exportBytes[csv]);
}

// plane-1M's refresh (as the chain figures) with an export whose plane rows GridRows puts into
// one array of records and whose epipolar rows go to records in memory: the work a frame of
// quelm.render asks of the core, without what the module adds (the core made, the settings
// applied, the pictures copied). The records are new memory every time, as a frame's first records
// are: fresh pages from the system, advised to be huge as numpy advises an array of megabytes.
void planeRows(benchmark::State &state)
{
    Bench &b = bench("plane-1M");
    FrameProgram &main = b.main();
    const auto dots = planeDotCounts(b.c()).value_or(std::pair{0, 0});
    const long long across = dots.first, down = dots.second;
    const std::size_t bytes = planeRecordBytes * static_cast<std::size_t>(across * down);
    const ExportPrompt dialog = main.exportPrompt;
    for (auto _ : state) {
        void *records = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (records == MAP_FAILED) {
            state.SkipWithError("no memory for the records");
            break;
        }
        madvise(records, bytes, MADV_HUGEPAGE);
        std::vector<ColumnTarget> columns;
        for (std::size_t c = 0; c < planeCsvTable.size(); ++c)
            columns.push_back({static_cast<char *>(records) + 8 * c,
                               static_cast<std::ptrdiff_t>(planeRecordBytes * static_cast<std::size_t>(down)),
                               static_cast<std::ptrdiff_t>(planeRecordBytes)});
        GridRows grid(GridRows::Table::Plane, across, down, 0, 0, std::move(columns));
        MappedBytes epipolar;
        ExportOutputs outputs;
        outputs.pla.addPlacer(grid);
        addEpipolarRecords(outputs, epipolar);
        main.exportPrompt = [&]() -> std::optional<ExportTarget> { return ExportTarget(outputs); };
        attempt([&] {
            main.controls().setTicked(Ctl::WriteFile, true);
            b.chain();
            if (const QStringList failures = qStrings(outputs.commit()); !failures.isEmpty())
                reports << failures;
        });
        if (grid.placed() != across * down || grid.misfit())
            reports << QStringLiteral("%1 of %2 plane rows placed").arg(grid.placed()).arg(across * down);
        benchmark::DoNotOptimize(records);
        munmap(records, bytes);
    }
    main.exportPrompt = dialog;
    if (!failed(state)) state.counters["rows"] = double(across * down);
}

// As many bytes as a figure writes (BYTES), written with fwrite into a file in a folder on the same
// disk; the synced reference also makes them stand on it with fdatasync, as the export makes its
// files stand before they replace the old ones. The plain one is the page cache's speed, the synced
// one the disk's: both are printed, since the export pays the sync and the plain one does not.
void writeBytes(benchmark::State &state, qint64 bytes, bool sync)
{
    current.reset();
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("bytes")));
    const std::vector<char> buffer(1 << 20, '7');
    for (auto _ : state) {
        std::FILE *f = std::fopen(path.constData(), "wb");
        if (!f) {
            state.SkipWithError("the reference's file cannot be written");
            break;
        }
        for (qint64 left = bytes; left > 0;) {
            const std::size_t n = static_cast<std::size_t>(std::min<qint64>(left, qint64(buffer.size())));
            std::fwrite(buffer.data(), 1, n, f);
            left -= static_cast<qint64>(n);
        }
        std::fflush(f);
        if (sync) fdatasync(fileno(f));
        std::fclose(f);
    }
    state.counters["bytes"] = double(bytes);
}

qint64 exportedBytes(bool csv)
{
    if (!exportBytes.count(csv)) exportBytes[csv] = exportPlane(bench("plane-1M"), csv);
    return exportBytes[csv];
}

void writeFigure(benchmark::State &state, bool csv)
{
    writeBytes(state, exportedBytes(csv), false);
}
void syncedWriteFigure(benchmark::State &state, bool csv)
{
    writeBytes(state, exportedBytes(csv), true);
}

// The program opened and closed with a settings file of 64 MiB, the bound of a settings file: of
// notes (";", the lines a file of 64 MiB once took seconds and gigabytes to close with) or of the
// shortest keys ("a=", the lines that cost the most to read). Opening is the program's start
// without its windows: the file read as the start reads it and the frame drawn from it on the
// chain's core (the core made, its first drawing, LoadSettings through the one settings applier
// and its refresh). Closing is what the program does when it ends: the file read again, the
// settings collected into it and the file replaced, made to stand on the disk. Each close starts
// from the file as it was, so that every one adds the program's keys to it.
constexpr qint64 settingsBytes = settingsFileLimit;

struct SettingsFile {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("quelm.ini"));
    QByteArray bytes;
    explicit SettingsFile(const QByteArray &line)
    {
        bytes = line.repeated(settingsBytes / line.size());
        rewrite();
    }
    // Made to stand on the disk, so that its writing does not go on during the figure.
    void rewrite() const
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.flush() ||
            fdatasync(f.handle()) != 0)
            reports << QStringLiteral("the settings file cannot be written");
    }
};

void openSettings(benchmark::State &state, const QByteArray &line)
{
    current.reset();
    const SettingsFile file(line);
    for (auto _ : state) {
        const SettingsFileRead read = readSettingsFile(file.path.toStdString());
        FrameRequest request;
        request.settings = read.bytes;
        const Frame frame = renderFrame(request);
        if (!frame.error.isEmpty()) reports << frame.error;
        benchmark::DoNotOptimize(frame.display.bitmap.bits());
    }
    if (!failed(state)) state.counters["bytes"] = double(file.bytes.size());
}

void closeSettings(benchmark::State &state, const QByteArray &line)
{
    current.reset();
    const SettingsFile file(line);
    FrameProgram program{"."};
    attempt([&] { program.LoadSettings(SettingsDocument(bytesOf(file.bytes))); });
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        attempt([&] {
            const std::string path = file.path.toStdString();
            if (const std::optional<SettingsDocument> d =
                    settingsToWrite(readSettingsFile(path), path, program.controls(), {}))
                replaceFile(path, [&](const TextWriter &write) { d->write(write); });
        });
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count());
        file.rewrite();
    }
    if (!failed(state)) state.counters["bytes"] = double(file.bytes.size());
}

void syncedSettingsFigure(benchmark::State &state)
{
    writeBytes(state, settingsBytes, true);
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
    keepFreedMemory();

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
    // An export and its reference take long: a few repetitions of a few runs tell their median.
    auto addExport = [&](const std::string &name, bool csv, void (*fn)(benchmark::State &, bool)) {
        benchmark::internal::Benchmark *b =
            benchmark::RegisterBenchmark(name.c_str(), [csv, fn](benchmark::State &s) { fn(s, csv); })
                ->Unit(benchmark::kMillisecond)
                ->Iterations(3)
                ->Repetitions(5);
        if (fn == exportFigure)
            b->UseManualTime();
        else
            b->UseRealTime();
        names.push_back(name);
    };
    addExport("export-1M-pla", false, exportFigure);
    addExport("write-pla-1M", false, writeFigure);
    addExport("synced-pla-1M", false, syncedWriteFigure);
    addExport("export-1M-csv", true, exportFigure);
    addExport("write-csv-1M", true, writeFigure);
    addExport("synced-csv-1M", true, syncedWriteFigure);
    add("plane-1M-rows", planeRows);
    // Each run reads and writes 64 MiB.
    auto addSettings = [&](const std::string &name, const std::function<void(benchmark::State &)> &fn,
                           bool manual) {
        benchmark::internal::Benchmark *b = benchmark::RegisterBenchmark(name.c_str(), fn)
                                                ->Unit(benchmark::kMillisecond)
                                                ->Iterations(3)
                                                ->Repetitions(5);
        if (manual)
            b->UseManualTime();
        else
            b->UseRealTime();
        names.push_back(name);
    };
    for (const auto &[kind, line] :
         {std::pair{"notes", QByteArray(";\n")}, std::pair{"keys", QByteArray("a=\n")}}) {
        addSettings(
            std::string("open-64M-") + kind, [line](benchmark::State &s) { openSettings(s, line); }, false);
        addSettings(
            std::string("close-64M-") + kind, [line](benchmark::State &s) { closeSettings(s, line); }, true);
    }
    addSettings("synced-64M", syncedSettingsFigure, false);
    add("frame-default", frameDefault);
    add("trig-2M", trig);
    add("clear", clear);

    std::printf("cores usable: %d\n", parallel::usableCores());
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    current.reset();

    std::map<std::string, double> &m = reporter.medians;
    std::printf("\nsummary, %d cores usable\n", parallel::usableCores());
    for (const std::string &name : names)
        if (m.count(name)) std::printf("%-16s median %10.3f ms\n", name.c_str(), m[name]);
    // What a frame adds to the chain's own work: the core made, the settings applied, the
    // reactions; at most three clears of a large bitmap.
    if (m.count("frame-default") && m.count("chain-default") && m.count("clear"))
        std::printf("ratio (frame-default - chain-default) / clear: %.2f\n",
                    (m["frame-default"] - m["chain-default"]) / m["clear"]);
    else
        std::printf("ratio (frame-default - chain-default) / clear: not measured\n");
    for (auto [above, below] : {std::pair{"qpainter-dense", "chain-dense"},
                                {"qpainter-dense", "floor-dense"},
                                {"chain-dense", "floor-dense"},
                                {"chain-dense", "clear"},
                                {"plane-1M", "qpainter-dense"},
                                {"plane-1M", "trig-2M"},
                                {"plane-1M-rows", "plane-1M"},
                                {"export-1M-pla", "write-pla-1M"},
                                {"export-1M-pla", "synced-pla-1M"},
                                {"export-1M-csv", "write-csv-1M"},
                                {"export-1M-csv", "synced-csv-1M"},
                                {"open-64M-notes", "synced-64M"},
                                {"close-64M-notes", "synced-64M"},
                                {"open-64M-keys", "synced-64M"},
                                {"close-64M-keys", "synced-64M"},
                                {"plane-1M", "clear"}}) {
        if (m.count(above) && m.count(below))
            std::printf("ratio %s / %s: %.2f\n", above, below, m[above] / m[below]);
        else
            std::printf("ratio %s / %s: not measured\n", above, below);
    }
    return reports.isEmpty() ? 0 : 1;
}
