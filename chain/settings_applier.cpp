#include "chain/settings_applier.h"

#include "chain/controls.h"
#include "format/file_error.h"
#include "format/number_parse.h"
#include "format/settings_document.h"
#include "format/settings_file.h"
#include "format/utf8.h"

#include <algorithm>
#include <string>

namespace quelm::chain {

using namespace quelm::format;
using namespace quelm::render;

namespace {

// A stored outer size is kept within the desktop, and never below the window's minimum (which the
// window would not take).
int outerExtent(int outer, int minimum, int desktopExtent)
{
    return std::clamp(outer, minimum, std::max(desktopExtent, minimum));
}

// A text key's value into its control, read as UTF-8 as the fields show it: a byte that is not
// UTF-8 is U+FFFD, and a byte-order mark at the start goes. A value that is UTF-8 already goes in
// where it stands, since it may be megabytes.
void applyText(const SettingsDocument &document, const SettingKey &k, ControlStore &controls)
{
    const std::string_view v = document.valueView(k.section, k.key).value_or(std::string_view(k.defaultText));
    if (isValidUtf8(v) && !v.starts_with("\xEF\xBB\xBF"))
        controls.setText(k.control, v);
    else
        controls.setText(k.control, readUtf8(v));
}

} // namespace

int storedNumber(const SettingsDocument &document, const SettingKey &k)
{
    const std::optional<std::string_view> v = document.valueView(k.section, k.key);
    // An integer has no decimal separator: the point given keeps the global locale unread.
    return v ? tryParseInt(*v, ".").value_or(k.defaultNumber) : k.defaultNumber;
}

Size storedDisplaySize(const SettingsDocument &document, Size desktop)
{
    Size size{-1, -1};
    for (const SettingKey &k : settingKeys()) {
        if (k.target == SettingTarget::DisplayWidth)
            size.width = outerExtent(storedNumber(document, k), displayMinimumOuterSize.width, desktop.width);
        if (k.target == SettingTarget::DisplayHeight)
            size.height =
                outerExtent(storedNumber(document, k), displayMinimumOuterSize.height, desktop.height);
    }
    return size;
}

bool holdsSettings(const SettingsDocument &document)
{
    const auto &keys = settingKeys();
    return std::any_of(keys.begin(), keys.end(),
                       [&](const SettingKey &k) { return document.valueView(k.section, k.key).has_value(); });
}

std::exception_ptr applySettings(const SettingsDocument &document, ControlStore &controls)
{
    // One bad value must not throw away the rest of the user's settings: every key is applied.
    std::exception_ptr failure;
    for (const SettingKey *k : settingsLoadOrder()) {
        if (k->target != SettingTarget::Control) continue;
        try {
            switch (k->type) {
            case SettingType::Integer:
                controls.setPosition(k->control, storedNumber(document, *k));
                break;
            case SettingType::Boolean:
                controls.setTicked(k->control, storedNumber(document, *k) != 0);
                break;
            case SettingType::Text:
                applyText(document, *k, controls);
                break;
            }
        } catch (...) {
            if (!failure) failure = std::current_exception();
        }
    }
    return failure;
}

void collectSettings(const ControlStore &controls, const WindowPlaces &places, SettingsDocument &document)
{
    for (const SettingKey &k : settingKeys()) {
        auto placed = [&](const std::optional<int> &value) {
            return std::to_string(value.value_or(k.defaultNumber));
        };
        std::string v;
        switch (k.target) {
        case SettingTarget::MainTop:
            v = placed(places.mainTop);
            break;
        case SettingTarget::MainLeft:
            v = placed(places.mainLeft);
            break;
        case SettingTarget::DisplayWidth:
            v = placed(places.displayWidth);
            break;
        case SettingTarget::DisplayHeight:
            v = placed(places.displayHeight);
            break;
        case SettingTarget::Control:
            switch (k.type) {
            case SettingType::Integer:
                v = std::to_string(controls.position(k.control));
                break;
            case SettingType::Boolean:
                v = std::to_string(controls.ticked(k.control) ? 1 : 0);
                break;
            case SettingType::Text:
                // A pasted text may hold line breaks; the document writes them as blanks, so
                // that they cannot start lines of their own (a section, a key). It is given
                // where it stands, since it may be megabytes.
                document.setValue(k.section, k.key, controls.text(k.control));
                continue;
            }
            break;
        }
        document.setValue(k.section, k.key, v);
    }
}

std::optional<SettingsDocument> settingsToWrite(const SettingsFileRead &read, const std::string &path,
                                                const ControlStore &controls, const WindowPlaces &places)
{
    using Outcome = SettingsFileRead::Outcome;
    if (read.outcome == Outcome::Unreadable || read.outcome == Outcome::Refused)
        throw FileError("Cannot read the file '" + path + "': " + read.reason);
    if (read.outcome == Outcome::Read && !read.regular) return std::nullopt;
    std::optional<SettingsDocument> document(std::in_place, read.bytes);
    collectSettings(controls, places, *document);
    return document;
}

} // namespace quelm::chain
