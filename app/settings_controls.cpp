#include "app/settings_controls.h"

#include "app/window_frame.h"
#include "chain/settings_keys.h"
#include "desktop/bitmap_image.h"
#include "format/settings_document.h"

#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace quelm::app {

using namespace quelm::format;
using namespace quelm::chain;
using namespace quelm::desktop;

namespace {

// Stored placements and sizes are kept on the desktop (all screens together). A file edited by
// hand could otherwise put the control window off every screen and beyond the range of window
// coordinates, or make the display wider than any screen and its bitmap gigabytes, which Linux
// may promise and then kill the program for touching.
QRect desktop(const QWidget &window)
{
    const QScreen *screen = window.screen();
    return screen ? screen->virtualGeometry() : QRect(0, 0, 4096, 4096);
}

int withinDesktop(int position, int first, int last)
{
    return std::max(first, std::min(position, last));
}

} // namespace

std::exception_ptr applyWindowPlaces(const SettingsDocument &document, const SettingsWindows &windows)
{
    std::exception_ptr failure;
    auto attempt = [&](auto &&step) {
        try {
            step();
        } catch (...) {
            if (!failure) failure = std::current_exception();
        }
    };
    QWidget *main = windows.main;
    QWidget *display = windows.display;
    // The control window's place and the display's size are gathered and applied each in one
    // request, as a window manager may report the first of two requests after the second.
    if (main)
        attempt([&] {
            QRect mainOuter = outerRect(*main);
            const QRect area = desktop(*main);
            for (const SettingKey &k : settingKeys()) {
                if (k.target == SettingTarget::MainTop)
                    mainOuter.moveTop(withinDesktop(storedNumber(document, k), area.top(), area.bottom()));
                if (k.target == SettingTarget::MainLeft)
                    mainOuter.moveLeft(withinDesktop(storedNumber(document, k), area.left(), area.right()));
            }
            setOuterRect(*main, mainOuter);
        });
    if (display)
        attempt([&] {
            setOuterRect(*display,
                         QRect(outerRect(*display).topLeft(),
                               qSize(storedDisplaySize(document, sizeOf(desktop(*display).size())))));
        });
    return failure;
}

WindowPlaces windowPlaces(const SettingsWindows &windows)
{
    WindowPlaces places;
    if (windows.main) {
        const QRect main = outerRect(*windows.main);
        places.mainTop = main.y();
        places.mainLeft = main.x();
    }
    if (windows.display) {
        const QRect display = outerRect(*windows.display);
        places.displayWidth = display.width();
        places.displayHeight = display.height();
    }
    return places;
}

} // namespace quelm::app
