#pragma once

#include "app/display_form.h"
#include "app/eyes_form.h"
#include "app/main_form.h"
#include "app/start_up.h"
#include "chain/controls.h"
#include "panel/guard.h"
#include "support/store_text.h"

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>

// The whole program, headless, started as at start-up with a settings file of the test's own
// (none by default, so every key takes its default). Error boxes are recorded, not shown.
struct Program {
    QTemporaryDir dir;
    QStringList reports;
    quelm::panel::guard::Reporter previous;
    std::unique_ptr<quelm::app::Windows> windows;

    explicit Program(const QByteArray &settings = {})
    {
        previous = quelm::panel::guard::setReporter([this](const QString &m) { reports << m; });
        const QString path = dir.filePath("quelm.ini");
        if (!settings.isEmpty()) {
            QFile f(path);
            f.open(QIODevice::WriteOnly);
            f.write(settings);
        }
        windows = quelm::app::startUp(quelm::app::StartOptions{false, path});
    }
    ~Program()
    {
        windows.reset();
        quelm::panel::guard::setReporter(previous);
    }
    quelm::app::TFormMain &main() { return *windows->main; }
    quelm::chain::ControlStore &c() { return windows->main->controls(); }
    quelm::chain::ProgramState &state() { return windows->main->state(); }
    // Runs a user action inside the error boundary, as an event would.
    template <class F> void act(F f) { quelm::panel::guard::run(f); }
};

// A text put into the store, as the tests write them (qText of chain/controls.h reads one back).
inline void setStoreText(quelm::chain::ControlStore &c, quelm::chain::Ctl control, const QString &text)
{
    c.setText(control, text.toStdString());
}
