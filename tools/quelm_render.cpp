// quelm-render: the program's two pictures and its export files without a display. The settings
// file is loaded by the program's own core, through the same controls and reactions, so every
// derived value is the one the program would show.
#include "chain/export_csv.h"
#include "chain/export_files.h"
#include "chain/settings_applier.h"
#include "desktop/bitmap_image.h"
#include "desktop/picture_file.h"
#include "desktop/qt_text.h"
#include "desktop/replace_file.h"
#include "format/file_error.h"
#include "format/settings_document.h"
#include "format/settings_file.h"
#include "tools/frame_memory.h"
#include "tools/render_frame.h"
#include "tools/render_options.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <optional>
#include <unistd.h>

using namespace quelm::format;
using namespace quelm::model;
using namespace quelm::render;
using namespace quelm::chain;
using namespace quelm::desktop;

namespace {

// A failure of the run, as one line, and the exit status it ends with: 2 where the arguments asked
// for what cannot be done, 1 otherwise.
class RenderFailure : public std::runtime_error {
  public:
    explicit RenderFailure(const QString &message, int status = 1)
        : std::runtime_error(message.toStdString()), status(status)
    {
    }
    int status;
};

void endProgress();

void printError(const QString &message)
{
    endProgress();
    QString line = message;
    line.replace(QLatin1String("\r\n"), QLatin1String("; ")).replace('\n', QLatin1String("; "));
    std::fprintf(stderr, "quelm-render: %s\n", line.toLocal8Bit().constData());
}

// The numbers the frames write carry the decimal separator of the user's locale, as the program's
// do.
std::string separator;

// Read as the program reads its file at start, with the same bounds; one it cannot open would read
// as empty, which is not what the user asked for.
Bytes readSettings(const QString &path)
{
    SettingsFileRead read = readSettingsFile(path.toStdString());
    if (read.outcome != SettingsFileRead::Outcome::Read)
        throw RenderFailure(QStringLiteral("cannot read the settings file '%1': %2")
                                .arg(path, QString::fromStdString(read.reason)));
    return std::move(read.bytes);
}

// Before anything is drawn, so that a run that cannot write all it was asked for writes nothing.
// Where the folder takes no new file, an existing one is written in place. The message names the
// files that cannot be written, as many as one run writes, and counts the other frames' ones.
void checkWritable(const QStringList &files)
{
    constexpr qsizetype named = 6;
    QStringList reasons;
    QHash<QString, QStringList> refused;
    for (const QString &path : files) {
        const QFileInfo file(path);
        const QString folder = file.absolutePath();
        const QFileInfo info(folder);
        QString reason;
        if (!info.exists())
            reason = QStringLiteral("the folder '%1' does not exist").arg(folder);
        else if (!info.isDir())
            reason = QStringLiteral("'%1' is not a folder").arg(folder);
        else if (!info.isWritable() && !(file.isFile() && file.isWritable()))
            reason = QStringLiteral("the folder '%1' cannot be written").arg(folder);
        if (reason.isEmpty()) continue;
        if (!refused.contains(reason)) reasons << reason;
        refused[reason] << path;
    }
    QStringList lines;
    for (const QString &reason : reasons) {
        const QStringList &paths = refused[reason];
        QStringList quoted;
        for (const QString &p : paths.mid(0, named)) quoted << QLatin1Char('\'') + p + QLatin1Char('\'');
        QString list = quoted.join(QLatin1String(", "));
        if (paths.size() > named) list += QStringLiteral(" and %1 more").arg(paths.size() - named);
        lines << QStringLiteral("cannot write %1: %2").arg(list, reason);
    }
    if (!lines.isEmpty()) throw RenderFailure(lines.join('\n'));
}

// A sweep writes its frames under numbered names; frames of another sweep under the same names,
// numbered past this one's or with another number of digits, would be taken for this one's by
// whatever reads them all (a video made of conv-%04d.png). Refused before anything is drawn.
void checkNoOtherFrames(const RenderOptions &o)
{
    if (!o.swept()) return;
    const qint64 count = o.frames();
    const int digits = static_cast<int>(frameSuffix(1, count).size()) - 1;
    // Each output as the text before the frame's number and the text after it.
    std::vector<std::pair<QString, QString>> patterns;
    for (const QString &picture : {o.display, o.eyes})
        if (!picture.isEmpty())
            patterns.emplace_back(withoutExtension(picture), picture.mid(withoutExtension(picture).size()));
    if (!o.exportBase.isEmpty())
        for (const char *ext : {".pla", ".epi"}) patterns.emplace_back(o.exportBase, QLatin1String(ext));
    if (!o.csvBase.isEmpty())
        for (const char *ext : {"-plane.csv", "-epipolar.csv"})
            patterns.emplace_back(o.csvBase, QLatin1String(ext));

    // Compared by number, the digits without their leading zeros; then by name.
    struct Left {
        QString digits, path;
        bool operator<(const Left &other) const
        {
            if (digits.size() != other.digits.size()) return digits.size() < other.digits.size();
            if (digits != other.digits) return digits < other.digits;
            return path < other.path;
        }
    };
    std::vector<Left> left;
    for (const auto &[before, after] : patterns) {
        const QFileInfo base(before);
        const QRegularExpression frame(QLatin1Char('^') + QRegularExpression::escape(base.fileName()) +
                                       QStringLiteral("-([0-9]{4,})") + QRegularExpression::escape(after) +
                                       QLatin1Char('$'));
        const QStringList names =
            base.dir().entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
        for (const QString &name : names) {
            const QRegularExpressionMatch m = frame.match(name);
            if (!m.hasMatch()) continue;
            const QString number = m.captured(1);
            if (number.size() == digits) {
                const qint64 k = number.toLongLong();
                if (k >= 1 && k <= count) continue;
            }
            qsizetype zeros = 0;
            while (zeros < number.size() - 1 && number[zeros] == '0') ++zeros;
            left.push_back({number.mid(zeros), before.left(before.size() - base.fileName().size()) + name});
        }
    }
    if (left.empty()) return;
    const Left &first = *std::min_element(left.begin(), left.end());
    const QString others = left.size() == 1   ? QString()
                           : left.size() == 2 ? QStringLiteral(" and 1 more frame")
                                              : QStringLiteral(" and %1 more frames").arg(left.size() - 1);
    throw RenderFailure(
        QStringLiteral("'%1'%2 of another sweep would be mixed with the %3 frames of this one "
                       "(numbered %4 to %5): remove the other sweep's frames, or give this "
                       "sweep's outputs other names, and run it again")
            .arg(first.path, others)
            .arg(count)
            .arg(frameSuffix(1, count).mid(1), frameSuffix(count, count).mid(1)));
}

// One run: the frame drawn by the program's start-up from its settings, its pictures saved and its
// export written. Every failure the program would show in its error box ends the run, before
// anything is written.
void renderFrame(const RenderOptions &o, const SettingsDocument &settings)
{
    const bool exporting = !o.exportBase.isEmpty() || !o.csvBase.isEmpty();
    // The export's files are written as the refresh makes the rows, and replace the old ones only
    // once the pictures are saved.
    ExportOutputs outputs;
    if (!o.exportBase.isEmpty())
        outputs.addExportFiles(openReplacement, o.exportBase.toStdString(), separator);
    if (!o.csvBase.isEmpty()) addExportCsv(outputs, openReplacement, o.csvBase.toStdString());
    Frame frame =
        ::renderFrame(FrameRequest{{}, separator, o.displaySize, o.eyesSize, exporting, &outputs, &settings});
    if (!frame.error.isEmpty()) throw RenderFailure(frame.error);

    QStringList failures;
    auto attempt = [&](const std::function<void()> &write) {
        try {
            write();
        } catch (const FileError &e) {
            failures << QString::fromStdString(e.what());
        }
    };
    if (!o.display.isEmpty())
        attempt(
            [&] { savePicture(o.display, frame.display.list, frame.display.bitmap, frame.display.title); });
    if (!o.eyes.isEmpty())
        attempt([&] { savePicture(o.eyes, frame.eyes.list, frame.eyes.bitmap, frame.eyes.title); });
    if (!failures.isEmpty()) throw RenderFailure(failures.join('\n'));
    // Every export file is attempted even when one fails.
    failures = qStrings(outputs.commit());
    if (!failures.isEmpty()) throw RenderFailure(failures.join('\n'));
}

// A run stopped by the user ends between frames, so that every file it leaves is whole; it then
// ends as the signal would have ended it.
volatile std::sig_atomic_t interruption = 0;

extern "C" void noteInterruption(int signal)
{
    interruption = signal;
}

class InterruptionWatch {
  public:
    InterruptionWatch()
    {
        for (std::size_t i = 0; i < std::size(signals_); ++i) {
            struct sigaction action = {};
            action.sa_handler = noteInterruption;
            sigemptyset(&action.sa_mask);
            action.sa_flags = SA_RESTART;
            sigaction(signals_[i], nullptr, &previous_[i]);
            // A signal the caller ignores stays ignored.
            if (previous_[i].sa_handler != SIG_IGN) sigaction(signals_[i], &action, nullptr);
        }
    }
    ~InterruptionWatch()
    {
        for (std::size_t i = 0; i < std::size(signals_); ++i) sigaction(signals_[i], &previous_[i], nullptr);
    }
    InterruptionWatch(const InterruptionWatch &) = delete;
    InterruptionWatch &operator=(const InterruptionWatch &) = delete;

  private:
    static constexpr int signals_[] = {SIGINT, SIGTERM, SIGHUP};
    struct sigaction previous_[std::size(signals_)];
};

// Which frame a sweep is at, on one line of standard error that each frame overwrites; only for
// a terminal, where a person watches it.
bool progressShown = false;

void showProgress(qint64 frame, qint64 frames)
{
    std::fprintf(stderr, "\rquelm-render: frame %lld of %lld", frame, frames);
    std::fflush(stderr);
    progressShown = true;
}

void endProgress()
{
    if (progressShown) std::fputc('\n', stderr);
    progressShown = false;
}

bool isDisplaySize(const SettingKey *key)
{
    return key->target == SettingTarget::DisplayWidth || key->target == SettingTarget::DisplayHeight;
}

// A frame's settings as the program loads them, the size given with --display-size aside: the
// file's document, read once for every frame, with the frame's values given.
SettingsDocument frameSettings(const SettingsDocument &file, const RenderOptions &frame)
{
    SettingsDocument document = file;
    applySettingChanges(document, frame.changes);
    return document;
}

// Before anything is drawn: the start-up draws the display at its stored size, and a size beyond
// what a picture may have would take gigabytes. A size given on the command line is an argument
// that cannot be used.
void checkDisplaySizes(const SettingsDocument &file, const RenderOptions &o)
{
    if (o.displaySize) return; // refused with the argument
    bool swept = false, set = false;
    for (const SettingSweep *sw : o.axes.keys()) swept = swept || isDisplaySize(sw->key);
    for (const SettingChange &c : o.changes) set = set || isDisplaySize(c.key);
    const qint64 first = swept ? o.firstFrame() : 1, last = swept ? o.lastFrame() : 1;
    for (qint64 k = first; k <= last; ++k) {
        // A frame's picture has no window frame, and its desktop is as large as a window may be.
        const QSize size = qSize(storedDisplaySize(frameSettings(file, frameOptions(o, k)),
                                                   Size{largestWindowExtent, largestWindowExtent}));
        QString problem = pictureSizeProblem(size);
        if (problem.isEmpty()) problem = pngSizeProblem(o.display, size);
        if (problem.isEmpty()) continue;
        if (swept)
            throw RenderFailure(QStringLiteral("the display's size in frame %1 of %2: %3")
                                    .arg(k)
                                    .arg(o.frames())
                                    .arg(problem),
                                2);
        if (set)
            throw RenderFailure(QStringLiteral("the display's size given with --set: %1").arg(problem), 2);
        throw RenderFailure(QStringLiteral("the display's size in the settings file: %1").arg(problem));
    }
}

// BASE-sweep-K-of-N.csv for K from 1 to N, N found from the shards' tables in BASE's folder,
// checked and joined into BASE-sweep.csv.
void mergeTables(const QString &base)
{
    QByteArray merged;
    try {
        const std::vector<std::pair<QString, QByteArray>> tables = readShardTables(base);
        if (tables.empty()) {
            const QFileInfo info(base);
            throw UsageError(QStringLiteral("there is no shard's table '%1-sweep-K-of-N.csv' in '%2'")
                                 .arg(info.fileName(), info.absolutePath()));
        }
        merged = joinSweepTables(tables).table;
    } catch (const UsageError &e) {
        throw RenderFailure(QStringLiteral("--merge-tables: %1").arg(QString::fromStdString(e.what())), 2);
    }
    replaceFile((base + QLatin1String("-sweep.csv")).toStdString(), viewOf(merged));
}

// Every frame is a run of its own: the settings file with the frame's values in it, loaded by a
// fresh start-up. Gives the signal that stopped the run, or 0.
int render(const RenderOptions &o)
{
    if (!o.mergeBase.isEmpty()) {
        mergeTables(o.mergeBase);
        return 0;
    }
    const SettingsDocument file(o.settings.isEmpty() ? Bytes() : readSettings(o.settings));
    checkDisplaySizes(file, o);
    checkWritable(outputFiles(o));
    checkNoOtherFrames(o);
    const bool sweep = o.swept();
    // Only a sweep writes a table that names its run.
    const SweepRun run = sweep ? sweepRun(o, file.bytes()) : SweepRun{};
    const qint64 frames = o.frames(), first = o.firstFrame(), last = o.lastFrame();
    const bool progress = sweep && isatty(STDERR_FILENO);
    const InterruptionWatch watch;
    for (qint64 k = first; k <= last; ++k) {
        if (interruption) {
            if (first == 1 && last == frames)
                printError(QStringLiteral("stopped after frame %1 of %2").arg(k - 1).arg(frames));
            else
                printError(QStringLiteral("stopped before frame %1 of %2 (this run draws frames %3 to %4)")
                               .arg(k)
                               .arg(frames)
                               .arg(first)
                               .arg(last));
            return interruption;
        }
        if (progress) showProgress(k, frames);
        const RenderOptions frame = frameOptions(o, k);
        try {
            renderFrame(frame, frameSettings(file, frame));
            if (sweep) replaceFile(sweepTablePath(o).toStdString(), viewOf(sweepCsv(run, first, k)));
        } catch (const std::exception &e) {
            if (!sweep) throw;
            throw RenderFailure(QStringLiteral("frame %1 of %2: %3").arg(k).arg(frames).arg(e.what()));
        }
    }
    endProgress();
    return interruption;
}

} // namespace

int main(int argc, char **argv)
{
    keepFreedMemory();
    QStringList arguments;
    for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    RenderOptions options;
    // Without arguments there is nothing to draw: a person trying the tool gets the usage.
    if (arguments.isEmpty()) {
        std::fputs(renderUsage, stderr);
        return 2;
    }
    try {
        options = parseRenderOptions(arguments);
    } catch (const UsageError &e) {
        printError(QString::fromStdString(e.what()) + QStringLiteral(" (see --help)"));
        return 2;
    }
    if (options.help) {
        std::fputs(renderUsage, stdout);
        return 0;
    }
    if (options.version) {
        std::fputs(renderVersion, stdout);
        return 0;
    }

    int stoppedBy = 0;
    {
        QCoreApplication::setApplicationName(QStringLiteral("Quelm"));
        const QString point = QLocale::system().decimalPoint();
        separator = point.isEmpty() ? std::string(".") : point.left(1).toStdString();
        try {
            stoppedBy = render(options);
        } catch (const RenderFailure &e) {
            printError(QString::fromStdString(e.what()));
            return e.status;
        } catch (const std::exception &e) {
            printError(QString::fromStdString(e.what()));
            return 1;
        }
    }
    if (stoppedBy) {
        // The temporary files are gone; end as the signal would have ended the program, so that
        // the shell or script that sent it sees it.
        std::signal(stoppedBy, SIG_DFL);
        std::raise(stoppedBy);
        return 128 + stoppedBy;
    }
    return 0;
}
