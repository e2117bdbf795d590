#pragma once

// One frame drawn by the whole program with its windows, hidden: the start-up of the control
// window, the eye view and the display, the pages' widgets bound to the store, and the settings
// loaded through the control window. It takes the request renderFrame takes and gives back the
// same Frame, the controls' texts as the widgets show them, so that a test can hold the frame
// drawn without windows against the one the program shows.
//
// Needs a QApplication on this thread whose screen is as large as a window may be (otherwise a
// stored display size larger than the screen is cut to it), and the separator of the request as
// the default QLocale's, since the control window takes its separator from there.

#include "app/display_form.h"
#include "app/eyes_form.h"
#include "app/main_form.h"
#include "app/start_up.h"
#include "chain/controls.h"
#include "desktop/bitmap_image.h"
#include "desktop/qt_text.h"
#include "panel/guard.h"
#include "tools/render_frame.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QResizeEvent>
#include <QScopeGuard>
#include <QStringList>
#include <memory>
#include <optional>
#include <utility>

namespace widget_frame_detail {

inline QString sizeString(QSize size)
{
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

// The windows' minimum sizes are outer sizes, frame included, so a picture may be smaller than
// they are: every size from 1 × 1 up to the largest a window may have is drawn. A shown window
// redraws at its new size; these are hidden, which would take the size without a repaint, so they
// are given the resize a shown window gets.
inline QString resizeWindow(QWidget &window, QSize size)
{
    const QSize max = window.maximumSize();
    if (size.width() > max.width() || size.height() > max.height())
        return QStringLiteral("%1 is above the window's maximum size %2")
            .arg(sizeString(size), sizeString(max));
    window.setMinimumSize(1, 1);
    const QSize old = window.size();
    window.resize(size);
    if (old != size) {
        QResizeEvent resized(size, old);
        QCoreApplication::sendEvent(&window, &resized);
    }
    return {};
}

// What a control's widget shows as its text: an edit's or a label's, and nothing for the others.
inline std::string shownText(const QWidget *widget)
{
    if (const auto *edit = qobject_cast<const QLineEdit *>(widget)) return edit->text().toStdString();
    if (const auto *label = qobject_cast<const QLabel *>(widget)) return label->text().toStdString();
    return {};
}

} // namespace widget_frame_detail

inline Frame widgetFrame(const FrameRequest &request)
{
    using namespace quelm::chain;
    using namespace quelm::panel;
    using namespace quelm::app;
    using namespace widget_frame_detail;

    Frame frame;
    QStringList reports;
    const guard::Reporter previous = guard::setReporter([&](const QString &m) { reports << m; });
    auto restore = qScopeGuard([&] { guard::setReporter(previous); });

    // The sizes and the export's request are in place before the settings are applied, so that
    // their one refresh is the frame. A size given for the display is held while the settings are
    // applied, in place of the stored one.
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
        // As the key "s" does: the request flag, and the repaint asks for the name. One export a
        // frame: its rows are the outputs' whole text.
        w.main->exportPrompt = [&, asked = false]() mutable -> std::optional<ExportTarget> {
            if (std::exchange(asked, true)) return std::nullopt;
            return ExportTarget(*outputs);
        };
        w.main->controls().setTicked(Ctl::WriteFile, true);
    };
    std::unique_ptr<Windows> w;
    guard::run([&] { w = startUpHeadless(quelm::desktop::qBytes(request.settings), prepare); });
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
    if (reports.isEmpty() && quelm::desktop::qSize(main.displayBitmap.size()) != displaySize)
        reports << QStringLiteral("cannot make a picture of %1 pixels").arg(sizeString(displaySize));
    if (reports.isEmpty() && quelm::desktop::qSize(main.eyesBitmap.size()) != request.eyesSize)
        reports << QStringLiteral("cannot make a picture of %1 pixels").arg(sizeString(request.eyesSize));

    frame.display = {main.displayBitmap, main.displayList, w->display->windowTitle()};
    frame.eyes = {main.eyesBitmap, main.eyesList, w->eyes->windowTitle()};
    frame.error = reports.join('\n');
    if (frame.error.isEmpty() && !request.outputs) {
        frame.pla = kept.pla.rows();
        frame.epi = kept.epi.rows();
    }
    for (std::size_t i = 0; i < controlCount; ++i)
        frame.texts.push_back(shownText(main.widgetControls().widget(Ctl(i))));
    frame.displayRefreshes = main.state().displayRepaints;
    frame.eyesRefreshes = main.state().eyesRepaints;
    return frame;
}
