#include "tools/render_frame.h"

#include "app/display_form.h"
#include "app/eyes_form.h"
#include "app/main_form.h"
#include "app/start_up.h"
#include "panel/guard.h"

#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <algorithm>
#include <utility>

using namespace quelm::format;
using namespace quelm::model;
using namespace quelm::render;
using namespace quelm::chain;
using namespace quelm::panel;
using namespace quelm::app;

namespace {

QString sizeString(QSize size)
{
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

// The windows' minimum sizes are outer sizes, frame included, so a picture may be smaller than
// they are: every size from 1 × 1 up to the largest a window may have is drawn. Hidden windows
// take their size without a repaint.
QString resizeWindow(QWidget &window, QSize size)
{
    const QSize max = window.maximumSize();
    if (size.width() > max.width() || size.height() > max.height())
        return QStringLiteral("%1 is above the window's maximum size %2")
            .arg(sizeString(size), sizeString(max));
    window.setMinimumSize(1, 1);
    window.resize(size);
    return {};
}

} // namespace

Frame renderFrame(const FrameRequest &request)
{
    Frame frame;
    QStringList reports;
    const guard::Reporter previous = guard::setReporter([&](const QString &m) { reports << m; });
    auto restore = qScopeGuard([&] { guard::setReporter(previous); });

    // The sizes and the export's request are in place before the settings are applied, so that
    // their one refresh is the frame. A size given for the display is held while the settings are
    // applied, in place of the stored one, which is then not drawn at all.
    ExportOutputs kept;
    ExportOutputs *outputs = request.outputs;
    if (!outputs) {
        kept.pla.keepRows();
        kept.epi.keepRows();
        outputs = &kept;
    }
    QString sizeProblem;
    QSize maximum;
    auto prepare = [&](Windows &w) {
        maximum = w.display->maximumSize();
        if (request.displaySize) {
            if (const QString problem = resizeWindow(*w.display, *request.displaySize); !problem.isEmpty()) {
                sizeProblem = QStringLiteral("the display's size: ") + problem;
                return;
            }
            w.display->setMinimumSize(*request.displaySize);
            w.display->setMaximumSize(*request.displaySize);
        }
        if (const QString problem = resizeWindow(*w.eyes, request.eyesSize); !problem.isEmpty()) {
            sizeProblem = QStringLiteral("the eye view's size: ") + problem;
            return;
        }
        if (!request.exportRows) return;
        // As the key "s" does: the request flag, and the repaint asks for the name; the rows of
        // that repaint are the frame's.
        // One export a frame: its rows are the outputs' whole text.
        w.main->exportPrompt = [&, asked = false]() mutable -> std::optional<ExportTarget> {
            if (std::exchange(asked, true)) return std::nullopt;
            return ExportTarget(*outputs);
        };
        w.main->controls().setTicked(Ctl::WriteFile, true);
    };
    std::unique_ptr<Windows> w;
    guard::run([&] { w = startUpHeadless(request.settings, prepare); });
    if (!w) {
        frame.error = reports.join('\n');
        return frame;
    }
    TFormMain &main = *w->main;
    main.exportPrompt = {};
    if (request.displaySize) {
        w->display->setMinimumSize(1, 1);
        w->display->setMaximumSize(maximum);
    }
    if (!sizeProblem.isEmpty()) reports << sizeProblem;

    const QSize displaySize = w->display->size();
    if (reports.isEmpty() && main.displayBitmap.size() != displaySize)
        reports << QStringLiteral("cannot make a picture of %1 pixels").arg(sizeString(displaySize));
    if (reports.isEmpty() && main.eyesBitmap.size() != request.eyesSize)
        reports << QStringLiteral("cannot make a picture of %1 pixels").arg(sizeString(request.eyesSize));

    frame.display = {main.displayBitmap, main.displayList, w->display->windowTitle()};
    frame.eyes = {main.eyesBitmap, main.eyesList, w->eyes->windowTitle()};
    frame.error = reports.join('\n');
    if (frame.error.isEmpty() && !request.outputs) {
        frame.pla = kept.pla.rows();
        frame.epi = kept.epi.rows();
    }
    frame.displayRefreshes = main.state().displayRepaints;
    frame.eyesRefreshes = main.state().eyesRepaints;
    return frame;
}

void selectOffscreen(const QTemporaryDir &dir)
{
    QByteArray platform = "offscreen";
    const QString config = dir.filePath(QStringLiteral("offscreen.json"));
    QFile file(config);
    // The platform's options are separated by colons, so a path with one cannot be passed.
    if (dir.isValid() && !config.contains(':') && file.open(QIODevice::WriteOnly)) {
        const QByteArray size = QByteArray::number(QWIDGETSIZE_MAX);
        const QByteArray json = R"({"screens": [{"name": "quelm-render", "x": 0, "y": 0, "width": )" + size +
                                R"(, "height": )" + size +
                                R"(, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
        // The platform ends the process on a file it cannot read; without one it takes its own screen.
        const bool written = file.write(json) == json.size() && file.flush();
        file.close();
        if (written) platform += ":configfile=" + QFile::encodeName(config);
    }
    qputenv("QT_QPA_PLATFORM", platform);
}
