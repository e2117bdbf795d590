#include "app/settings_controls.h"

#include "app/display_form.h"
#include "app/settings_keys.h"
#include "app/window_frame.h"
#include "chain/controls.h"
#include "format/number_parse.h"
#include "format/settings_document.h"

#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <exception>

namespace quelm::app {

using namespace quelm::format;
using namespace quelm::chain;

namespace {

// A missing key, or one whose value is not an integer, takes the default.
int number(const SettingsDocument &document, const SettingKey &k)
{
    const std::optional<QByteArray> v = document.value(k.section, k.key);
    return v ? tryParseInt(QString::fromUtf8(*v)).value_or(k.defaultNumber) : k.defaultNumber;
}

QString text(const SettingsDocument &document, const SettingKey &k)
{
    return QString::fromUtf8(document.value(k.section, k.key).value_or(k.defaultText));
}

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

// A stored outer size is kept within the desktop, and never below the window's minimum (which the
// window would not take).
int outerExtent(int outer, int minimum, int desktopExtent)
{
    return std::clamp(outer, minimum, std::max(desktopExtent, minimum));
}

} // namespace

QSize storedDisplaySize(const SettingsDocument &document, QSize desktop)
{
    QSize size;
    for (const SettingKey &k : settingKeys()) {
        if (k.target == SettingTarget::DisplayWidth)
            size.setWidth(
                outerExtent(number(document, k), TFormDisplay::minimumOuterSize.width(), desktop.width()));
        if (k.target == SettingTarget::DisplayHeight)
            size.setHeight(
                outerExtent(number(document, k), TFormDisplay::minimumOuterSize.height(), desktop.height()));
    }
    return size;
}

std::exception_ptr applySettings(const SettingsDocument &document, Controls &controls,
                                 const SettingsWindows &windows)
{
    // One bad value must not throw away the rest of the user's settings: every key is applied.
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
    QRect mainOuter = main ? outerRect(*main) : QRect();
    for (const SettingKey *k : settingsLoadOrder()) {
        attempt([&] {
            switch (k->target) {
            case SettingTarget::MainTop:
                if (main)
                    mainOuter.moveTop(
                        withinDesktop(number(document, *k), desktop(*main).top(), desktop(*main).bottom()));
                break;
            case SettingTarget::MainLeft:
                if (main)
                    mainOuter.moveLeft(
                        withinDesktop(number(document, *k), desktop(*main).left(), desktop(*main).right()));
                break;
            case SettingTarget::DisplayWidth:
            case SettingTarget::DisplayHeight:
                break; // both at once, below
            case SettingTarget::Control:
                switch (k->type) {
                case SettingType::Integer:
                    controls.setPosition(k->control, number(document, *k));
                    break;
                case SettingType::Boolean:
                    controls.setTicked(k->control, number(document, *k) != 0);
                    break;
                case SettingType::Text:
                    controls.setText(k->control, text(document, *k));
                    break;
                }
                break;
            }
        });
    }
    if (main) attempt([&] { setOuterRect(*main, mainOuter); });
    if (display)
        attempt([&] {
            setOuterRect(*display, QRect(outerRect(*display).topLeft(),
                                         storedDisplaySize(document, desktop(*display).size())));
        });
    return failure;
}

void collectSettings(const Controls &controls, const SettingsWindows &windows, SettingsDocument &document)
{
    const QWidget *main = windows.main;
    const QWidget *display = windows.display;
    for (const SettingKey &k : settingKeys()) {
        QString v;
        switch (k.target) {
        case SettingTarget::MainTop:
            v = QString::number(main ? outerRect(*main).y() : k.defaultNumber);
            break;
        case SettingTarget::MainLeft:
            v = QString::number(main ? outerRect(*main).x() : k.defaultNumber);
            break;
        case SettingTarget::DisplayWidth:
            v = QString::number(display ? outerRect(*display).width() : k.defaultNumber);
            break;
        case SettingTarget::DisplayHeight:
            v = QString::number(display ? outerRect(*display).height() : k.defaultNumber);
            break;
        case SettingTarget::Control:
            switch (k.type) {
            case SettingType::Integer:
                v = QString::number(controls.position(k.control));
                break;
            case SettingType::Boolean:
                v = controls.ticked(k.control) ? QStringLiteral("1") : QStringLiteral("0");
                break;
            case SettingType::Text:
                // A pasted text may hold line breaks; the document writes them as blanks, so
                // that they cannot start lines of their own (a section, a key).
                v = controls.text(k.control);
                break;
            }
            break;
        }
        document.setValue(k.section, k.key, v.toUtf8());
    }
}

} // namespace quelm::app
