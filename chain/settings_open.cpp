/*
 * Covers the two ends of opening a settings file. documentToOpen turns the bytes read into a
 * document, or throws before a control is touched. Once the document has been applied,
 * settingsFailureMessage turns the collected exceptions into one text, with unreadable control
 * values first and other failures after them.
 */
#include "chain/settings_open.h"

#include "chain/control_store.h"
#include "chain/control_values.h"
#include "chain/controls.h"
#include "chain/settings_applier.h"
#include "format/file_error.h"
#include "format/shown_text.h"

#include <algorithm>

namespace quelm::chain {

using namespace quelm::format;

SettingsDocument documentToOpen(const std::string &name, const SettingsFileRead &read)
{
    using Outcome = SettingsFileRead::Outcome;
    if (read.outcome != Outcome::Read)
        throw FileError("The settings file '" + name + "' is not read: " +
                        (read.outcome == Outcome::Missing ? std::string("it is not there") : read.reason) +
                        ". The settings stay as they are.");
    SettingsDocument document(read.bytes);
    // One known key is enough to pass. Its value is not looked at here, so a bad one shows up only
    // when it is applied.
    if (!holdsSettings(document))
        throw FileError("The file '" + name + "' holds no settings of Quelm. The settings stay as they are.");
    return document;
}

namespace {

std::string joined(const std::vector<std::string> &parts, const char *separator)
{
    std::string out;
    for (const std::string &p : parts) {
        if (!out.empty()) out += separator;
        out += p;
    }
    return out;
}

} // namespace

std::string settingsFailureMessage(const std::string &name, const std::vector<std::exception_ptr> &failures,
                                   const ControlStore &controls,
                                   const std::function<std::string(const std::exception_ptr &)> &describe)
{
    std::vector<std::string> values, others;
    std::vector<Ctl> named;
    for (const std::exception_ptr &failure : failures) {
        // An exception_ptr reveals its type only by being rethrown. It must not be null, so the
        // list may hold real failures only.
        try {
            std::rethrow_exception(failure);
        } catch (const ControlTextError &e) {
            const ControlValue &v = controlEntry(e.control());
            // A control without a caption or a page cannot be named to the user, so its failure
            // leaves the handler and goes to describe like other exceptions.
            if (v.caption && v.page) {
                if (std::find(named.begin(), named.end(), e.control()) != named.end()) continue;
                named.push_back(e.control());
                values.push_back("'" + format::shownText(controls.text(e.control()), quotedLength) +
                                 "' in \"" + v.caption + "\" (" + v.page + ")");
                continue;
            }
        } catch (...) {
        }
        const std::string message = describe(failure);
        // Messages are compared by wording, so different exceptions that describe words alike
        // appear once.
        if (std::find(others.begin(), others.end(), message) == others.end()) others.push_back(message);
    }
    std::vector<std::string> paragraphs;
    if (values.size() == 1)
        paragraphs.push_back("The settings file '" + name +
                             "' holds a value Quelm cannot read: " + values[0]);
    else if (!values.empty())
        paragraphs.push_back("The settings file '" + name +
                             "' holds values Quelm cannot read: " + joined(values, ", "));
    paragraphs.insert(paragraphs.end(), others.begin(), others.end());
    // With no failures there are no paragraphs, and the result is an empty string.
    return joined(paragraphs, "\n\n");
}

} // namespace quelm::chain
