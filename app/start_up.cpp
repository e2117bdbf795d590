#include "app/start_up.h"

#include "app/display_form.h"
#include "app/eyes_form.h"
#include "app/main_form.h"
#include "app/settings_controls.h"
#include "format/settings_document.h"
#include "panel/guard.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>

Windows::Windows() = default;
Windows::~Windows()
{
    display.reset();
    eyes.reset();
    main.reset();
}

namespace {

// Closing the control window writes the settings. Until the program has started, the controls
// still hold the form's values, not the user's settings, and the event loop that would end the
// program is not running yet: a close request then is held, and carried out once it runs.
class CloseGate : public QObject {
  public:
    explicit CloseGate(TFormMain &main) : QObject(&main), main_(main) { main.installEventFilter(this); }

    void open()
    {
        started_ = true;
        if (held_) QMetaObject::invokeMethod(&main_, &QWidget::close, Qt::QueuedConnection);
    }

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != &main_ || event->type() != QEvent::Close) return false;
        if (!started_) {
            held_ = true;
            event->ignore();
            return true;
        }
        return false;
    }

  private:
    TFormMain &main_;
    bool started_ = false;
    bool held_ = false;
};

// A window manager frames a window some time after it is mapped; the outer rectangles are only
// known then. Without one the frames stay empty and there is nothing to wait for. What the user
// types or clicks meanwhile waits for the settings to be applied.
void waitForFrames(const Windows &w)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 1500) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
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

namespace {

std::unique_ptr<Windows> start(const StartOptions &options, const QByteArray *settings,
                               const std::function<void(Windows &)> &beforeLoad)
{
    const bool show = options.show;
    auto w = std::make_unique<Windows>();
    w->main = std::make_unique<TFormMain>();
    auto *gate = new CloseGate(*w->main);
    w->eyes = std::make_unique<TFormEyes>(w->main->eyesPicture());
    w->display = std::make_unique<TFormDisplay>(w->main->displayPicture(), w->main->controls());
    w->main->attach(w->eyes.get(), w->display.get());
    if (!options.settingsPath.isEmpty()) w->main->settingsPath = options.settingsPath;
    if (show) {
        w->main->show();
        w->eyes->show();
        w->display->show();
        waitForFrames(*w);
        applyOuterMinimum(w->eyes.get(), TFormEyes::minimumOuterSize);
        applyOuterMinimum(w->display.get(), TFormDisplay::minimumOuterSize);
    }
    if (beforeLoad) beforeLoad(*w);
    guard::run([&] {
        if (settings)
            applySettings(SettingsDocument(*settings), *w->main);
        else
            w->main->LoadIniFile();
    });
    if (show) {
        waitForFrames(*w);
        guard::run([&] { w->main->AlignForms(); });
    }
    gate->open();
    return w;
}

} // namespace

std::unique_ptr<Windows> startUp(const StartOptions &options)
{
    return start(options, nullptr, {});
}

std::unique_ptr<Windows> startUpHeadless(const QByteArray &settings,
                                         const std::function<void(Windows &)> &beforeLoad)
{
    return start(StartOptions{false, QString()}, &settings, beforeLoad);
}
