#include "app/start_up.h"

#include "app/display_form.h"
#include "app/eyes_form.h"
#include "app/main_form.h"
#include "panel/guard.h"

#include <QApplication>
#include <QElapsedTimer>

Windows::Windows() = default;
Windows::~Windows()
{
    display.reset();
    eyes.reset();
    main.reset();
}

namespace {

// A window manager frames a window some time after it is mapped; the outer rectangles are only
// known then. Without one the frames stay empty and there is nothing to wait for.
void waitForFrames(const Windows &w)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 1500) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        const bool framed = w.main->frameGeometry() != w.main->geometry() &&
                            w.eyes->frameGeometry() != w.eyes->geometry() &&
                            w.display->frameGeometry() != w.display->geometry();
        if (framed || QGuiApplication::platformName() != QLatin1String("xcb")) break;
    }
}

// The windows' minimum sizes are outer sizes, as all sizes the program speaks of are; Qt holds a
// minimum for the client area, so the frame comes off once it is known.
void applyOuterMinimum(QWidget *window, QSize outer)
{
    const QSize frame = window->frameGeometry().size() - window->size();
    window->setMinimumSize(outer - frame);
}

} // namespace

std::unique_ptr<Windows> startUp(const StartOptions &options)
{
    const bool show = options.show;
    auto w = std::make_unique<Windows>();
    w->main = std::make_unique<TFormMain>();
    w->eyes = std::make_unique<TFormEyes>(*w->main);
    w->display = std::make_unique<TFormDisplay>(*w->main);
    if (!options.settingsPath.isEmpty()) w->main->settingsPath = options.settingsPath;
    if (show) {
        w->main->show();
        w->eyes->show();
        w->display->show();
        waitForFrames(*w);
        applyOuterMinimum(w->eyes.get(), TFormEyes::minimumOuterSize);
        applyOuterMinimum(w->display.get(), TFormDisplay::minimumOuterSize);
    }
    guard::run([&] { w->main->LoadIniFile(); });
    if (show) {
        waitForFrames(*w);
        guard::run([&] { w->main->AlignForms(); });
    }
    return w;
}
