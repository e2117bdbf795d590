#include "tools/render_frame.h"

#include "chain/control_values.h"
#include "chain/controls.h"
#include "chain/program_core.h"
#include "chain/settings_applier.h"
#include "format/settings_document.h"
#include "render/grid.h"

#include <QStringList>
#include <utility>

using namespace quelm::format;
using namespace quelm::model;
using namespace quelm::render;
using namespace quelm::chain;

namespace {

QString sizeString(QSize size)
{
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

// Every size from 1 × 1 up to the largest a window may have is drawn: the windows' minimum sizes
// are outer sizes, frame included, so a picture may be smaller than they are.
QString sizeProblem(QSize size)
{
    const QSize max(largestWindowExtent, largestWindowExtent);
    if (size.width() > max.width() || size.height() > max.height())
        return QStringLiteral("%1 is above the window's maximum size %2")
            .arg(sizeString(size), sizeString(max));
    return {};
}

// The memory of a frame's largest parts, the pictures' lists and the plane's grids, kept on the
// thread for its next frame: a plane of a million dots takes a hundred megabytes there, and taking
// them from the system afresh for each frame costs a page fault for every page, more time than
// the drawing. A frame starts with them cleared, as new ones are.
struct KeptMemory {
    DisplayList display, eyes;
    Grid<Vector3> dots;
    Grid<PixelPos> pixels;
    bool ended = false; // the thread is ending: nothing more is kept
    ~KeptMemory() { ended = true; }
};

KeptMemory &keptMemory()
{
    thread_local KeptMemory kept;
    return kept;
}

template <class T> void keep(T &into, T &&from)
{
    if (!keptMemory().ended && from.capacity() > into.capacity()) into = std::move(from);
}

template <class T> void takeKept(T &into, T &kept)
{
    into = std::move(kept);
    into.clear();
    kept = T();
}

} // namespace

Frame::~Frame()
{
    KeptMemory &kept = keptMemory();
    keep(kept.display, std::move(display.list));
    keep(kept.eyes, std::move(eyes.list));
}

QSize FrameProgram::displayStartSize()
{
    return {placementEntry(Placement::DisplayWidth).startNumber,
            placementEntry(Placement::DisplayHeight).startNumber};
}

FrameProgram::FrameProgram(std::string separator)
    : ProgramCore(std::move(separator)), display(displayStartSize())
{
}

void FrameProgram::placeWindows(const SettingsDocument &document)
{
    if (!displayHeld) {
        const Size stored = storedDisplaySize(document, Size{largestWindowExtent, largestWindowExtent});
        display = QSize(stored.width, stored.height);
    }
}

namespace {

Frame drawFrame(const FrameRequest &request, bool redrawResized)
{
    Frame frame;
    QStringList reports;
    // The program reports each failure once, naming the field; so does the frame, in order.
    auto attempt = [&](auto &&step) {
        try {
            step();
        } catch (...) {
            reports << QString::fromStdString(describeFailure(std::current_exception()));
        }
    };
    ExportOutputs kept;
    ExportOutputs *outputs = request.outputs;
    if (!outputs) {
        kept.pla.keepRows();
        kept.epi.keepRows();
        outputs = &kept;
    }
    FrameProgram program(request.separator);
    KeptMemory &memory = keptMemory();
    takeKept(program.displayList, memory.display);
    takeKept(program.eyesList, memory.eyes);
    takeKept(program.state().planeDots, memory.dots);
    takeKept(program.state().planeDotPixels, memory.pixels);
    // The start-up's first drawing of each picture from the form's own values, in the order its
    // windows are made: it leaves the pictures (a frame that fails early shows them) and the plane.
    attempt([&] { program.paintEyes(); });
    attempt([&] { program.paintLines(); });

    // The sizes and the export's request are in place before the settings are applied, so that
    // their one refresh is the frame. A size given for the display is held while the settings are
    // applied, in place of the stored one, which is then not drawn at all.
    // A window given another size redraws at it, as a resized window does.
    QString problem;
    if (request.displaySize) {
        if (const QString p = sizeProblem(*request.displaySize); !p.isEmpty())
            problem = QStringLiteral("the display's size: ") + p;
        else {
            program.display = *request.displaySize;
            program.displayHeld = true;
            if (redrawResized && program.display != FrameProgram::displayStartSize())
                attempt([&] { program.paintLines(); });
        }
    }
    if (problem.isEmpty()) {
        if (const QString p = sizeProblem(request.eyesSize); !p.isEmpty())
            problem = QStringLiteral("the eye view's size: ") + p;
        else {
            program.eyes = request.eyesSize;
            if (redrawResized && program.eyes != QSize(eyesStartSize.width, eyesStartSize.height))
                attempt([&] { program.paintEyes(); });
        }
    }
    if (problem.isEmpty() && request.exportRows) {
        // As the key "s" does: the request flag, and the repaint asks for the name; the rows of
        // that repaint are the frame's. One export a frame: its rows are the outputs' whole text.
        program.exportPrompt = [&, asked = false]() mutable -> std::optional<ExportTarget> {
            if (std::exchange(asked, true)) return std::nullopt;
            return ExportTarget(*outputs);
        };
        attempt([&] { program.controls().setTicked(Ctl::WriteFile, true); });
    }
    attempt([&] {
        if (request.document)
            program.LoadSettings(*request.document);
        else
            program.LoadSettings(SettingsDocument(request.settings));
    });
    program.exportPrompt = {};

    if (!problem.isEmpty()) reports << problem;
    const auto sized = [](const Bitmap &bitmap, QSize size) {
        return bitmap.width() == size.width() && bitmap.height() == size.height();
    };
    if (reports.isEmpty() && !sized(program.displayBitmap, program.display))
        reports << QStringLiteral("cannot make a picture of %1 pixels").arg(sizeString(program.display));
    if (reports.isEmpty() && !sized(program.eyesBitmap, request.eyesSize))
        reports << QStringLiteral("cannot make a picture of %1 pixels").arg(sizeString(request.eyesSize));
    frame.display = {std::move(program.displayBitmap), std::move(program.displayList),
                     QString::fromUtf8(displayTitle)};
    frame.eyes = {std::move(program.eyesBitmap), std::move(program.eyesList), QString::fromUtf8(eyesTitle)};
    frame.error = reports.join('\n');
    if (frame.error.isEmpty() && !request.outputs) {
        frame.pla = kept.pla.rows();
        frame.epi = kept.epi.rows();
    }
    for (std::size_t i = 0; i < controlCount; ++i) frame.texts.push_back(program.controls().text(Ctl(i)));
    keep(memory.dots, std::move(program.state().planeDots));
    keep(memory.pixels, std::move(program.state().planeDotPixels));
    frame.displayRefreshes = program.state().displayRepaints;
    frame.eyesRefreshes = program.state().eyesRepaints;
    return frame;
}

} // namespace

Frame renderFrame(const FrameRequest &request)
{
    // A resized window's redraw is covered whole by the frame's refresh, which is left out; a frame
    // whose settings stop that refresh shows what the windows then show, the redraw at the sizes
    // asked for under what the refresh drew before it stopped, and is drawn again with it.
    Frame frame = drawFrame(request, false);
    const bool resized = (request.displaySize && *request.displaySize != FrameProgram::displayStartSize()) ||
                         request.eyesSize != QSize(eyesStartSize.width, eyesStartSize.height);
    if (frame.error.isEmpty() || !resized) return frame;
    FrameRequest again = request;
    again.outputs = nullptr; // the rows of a frame that stops are nobody's
    return drawFrame(again, true);
}
