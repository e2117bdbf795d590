#include "app/settings_controls.h"

#include "app/display_form.h"
#include "app/main_form.h"
#include "app/settings_keys.h"
#include "app/window_frame.h"
#include "chain/program_state.h"
#include "format/number_parse.h"
#include "format/settings_document.h"

#include <QScreen>
#include <algorithm>
#include <exception>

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

// A stored outer size is kept within the desktop and never negative.
int outerExtent(int outer, int desktopExtent)
{
    return std::clamp(outer, 0, std::max(desktopExtent, 0));
}

} // namespace

void applySettings(const SettingsDocument &document, TFormMain &form)
{
    // One bad value must not throw away the rest of the user's settings: every key is applied,
    // and the first failure is reported once, after the picture has been drawn.
    std::exception_ptr failure;
    auto attempt = [&](auto &&step) {
        try {
            step();
        } catch (...) {
            if (!failure) failure = std::current_exception();
        }
    };
    {
        BusyMark lines(form.state().paintingLines);
        BusyMark eyes(form.state().paintingEyes);
        TFormDisplay *display = form.FormDisplay;
        // The control window's place and the display's size are gathered and applied each in one
        // request, as a window manager may report the first of two requests after the second.
        QRect mainOuter = outerRect(form);
        QSize displayOuter = display ? outerRect(*display).size() : QSize();
        for (const SettingKey *k : settingsLoadOrder()) {
            attempt([&] {
                switch (k->target) {
                case SettingTarget::MainTop:
                    mainOuter.moveTop(
                        withinDesktop(number(document, *k), desktop(form).top(), desktop(form).bottom()));
                    break;
                case SettingTarget::MainLeft:
                    mainOuter.moveLeft(
                        withinDesktop(number(document, *k), desktop(form).left(), desktop(form).right()));
                    break;
                case SettingTarget::DisplayWidth:
                    if (display)
                        displayOuter.setWidth(outerExtent(number(document, *k), desktop(*display).width()));
                    break;
                case SettingTarget::DisplayHeight:
                    if (display)
                        displayOuter.setHeight(outerExtent(number(document, *k), desktop(*display).height()));
                    break;
                case SettingTarget::Control:
                    switch (k->type) {
                    case SettingType::Integer:
                        form.controls().setPosition(k->control, number(document, *k));
                        break;
                    case SettingType::Boolean:
                        form.controls().setTicked(k->control, number(document, *k) != 0);
                        break;
                    case SettingType::Text:
                        form.controls().setText(k->control, text(document, *k));
                        break;
                    }
                    break;
                }
            });
        }
        attempt([&] { setOuterRect(form, mainOuter); });
        if (display)
            attempt([&] { setOuterRect(*display, QRect(outerRect(*display).topLeft(), displayOuter)); });
    }
    attempt([&] { form.FullRefresh(); });
    if (failure) std::rethrow_exception(failure);
}

void collectSettings(TFormMain &form, SettingsDocument &document)
{
    const TFormDisplay *display = form.FormDisplay;
    for (const SettingKey &k : settingKeys()) {
        QString v;
        switch (k.target) {
        case SettingTarget::MainTop:
            v = QString::number(outerRect(form).y());
            break;
        case SettingTarget::MainLeft:
            v = QString::number(outerRect(form).x());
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
                v = QString::number(form.controls().position(k.control));
                break;
            case SettingType::Boolean:
                v = form.controls().ticked(k.control) ? QStringLiteral("1") : QStringLiteral("0");
                break;
            case SettingType::Text:
                // A pasted text may hold line breaks; the document writes them as blanks, so
                // that they cannot start lines of their own (a section, a key).
                v = form.controls().text(k.control);
                break;
            }
            break;
        }
        document.setValue(k.section, k.key, v.toUtf8());
    }
}
