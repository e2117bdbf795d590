#include "app/start_up.h"

#include "app/display_form.h"
#include "app/eyes_form.h"
#include "app/main_form.h"
#include "app/settings_failures.h"
#include "app/window_frame.h"
#include "app/window_placement.h"
#include "panel/guard.h"

#include <QApplication>
#include <QCloseEvent>
#include <stdexcept>
#include <vector>

namespace quelm::app {

using namespace quelm::format;
using namespace quelm::model;
using namespace quelm::render;
using namespace quelm::chain;
using namespace quelm::panel;

Windows::Windows() = default;
Windows::~Windows()
{
    // The placement looks at all three windows; it goes first.
    delete placement;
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

} // namespace

namespace {

// The failures of the start, each reported as it stands, together.
class ReportedFailures : public std::runtime_error {
  public:
    explicit ReportedFailures(const QString &messages) : std::runtime_error(messages.toStdString()) {}
};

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
        w->placement = new WindowPlacement(*w->main, *w->eyes, *w->display);
        w->main->show();
        w->eyes->show();
        w->display->show();
    }
    if (beforeLoad) beforeLoad(*w);
    // A failure of the settings is reported once the windows stand where they belong, so that
    // its box does not open over windows that jump into place when it closes.
    std::exception_ptr failure;
    // The windows' placement redraws a picture that it resizes, and a value of the settings that
    // fails fails again there: until the windows stand, each failure is kept, and all of them are
    // reported once, in one box, the settings' own first.
    std::vector<std::exception_ptr> failures;
    {
        const guard::Collector previous =
            guard::setCollector([&](const std::exception_ptr &error) { failures.push_back(error); });
        // The settings put the windows' outer rectangles, and the placement takes them back as
        // its goal: with a frame that came in between, it would take a size the user did not give.
        HeldFrames frames;
        guard::run([&] {
            try {
                if (settings)
                    w->main->LoadSettings(*settings);
                else
                    w->main->LoadIniFile();
            } catch (...) {
                failure = std::current_exception();
            }
        });
        if (w->placement) w->placement->start();
        guard::setCollector(previous);
    }
    if (failure) failures.insert(failures.begin(), failure);
    if (!failures.empty()) {
        // Settings given as bytes (a frame drawn with the windows) are reported as the frame
        // reports them; a file by its name.
        const QString message =
            settings ? guard::describe(failures.front())
                     : settingsFailureMessage(w->main->settingsPath, failures, w->main->controls());
        guard::run([&] { throw ReportedFailures(message); });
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

} // namespace quelm::app
