/*
 * Runs the program's core for a browser page and reports back in JSON that is put together here by
 * hand. A call that acts on the program passes its action to run, which catches what the action
 * throws and has answer write the result. The watch set in the constructor gathers the numbers of
 * changed controls in between; answer empties that set and compares the repaint counters with
 * those it last saw. Exported files stay in memory as downloads until they are dropped, and pixels
 * are converted into one shared buffer.
 */
#include "web/page_core.h"

#include "chain/control_values.h"
#include "chain/controls.h"
#include "chain/export_csv.h"
#include "chain/memory_texts.h"
#include "chain/picture_sizes.h"
#include "chain/settings_applier.h"
#include "chain/settings_open.h"
#include "format/file_error.h"
#include "format/settings_file.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <functional>
#include <utility>

namespace quelm::web {

using namespace quelm::chain;
using namespace quelm::format;

namespace {

// A text for JSON: quoted, with what JSON must escape escaped.
void quoted(std::string &out, std::string_view text)
{
    out += '"';
    for (const char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
                out += escaped;
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

void member(std::string &out, const char *name)
{
    // The last character tells whether a comma is due: after an opening brace this is the object's
    // first member. The text must therefore already hold an open object, since back() on an empty
    // string is undefined.
    if (out.back() != '{') out += ',';
    quoted(out, name);
    out += ':';
}

void member(std::string &out, const char *name, std::string_view text)
{
    member(out, name);
    quoted(out, text);
}

void member(std::string &out, const char *name, long long number)
{
    member(out, name);
    out += std::to_string(number);
}

// Has a name of its own because a bool overload of member would also attract const char*
// arguments, which convert to bool before they convert to string_view.
void flag(std::string &out, const char *name, bool value)
{
    member(out, name);
    out += value ? "true" : "false";
}

const char *kindName(const ControlValue &entry)
{
    switch (entry.kind) {
    case ValueKind::Position:
        return "bar";
    case ValueKind::Tick:
        return "tick";
    case ValueKind::Choice:
        return "radio";
    case ValueKind::Number:
    case ValueKind::WholeNumber:
        // A number with neither a unit nor a caption is reported as a label; either one of them
        // makes it an edit.
        return entry.unit == Unit::None && !entry.caption ? "label" : "edit";
    }
    return "edit";
}

// The captions that reset their row when clicked, as on the desktop's pages.
using Click = void (*)(Reactions &);
struct CaptionClick {
    Ctl control;
    Click click;
};
// The label numbers do not follow the order of the controls (HorVer is Label4, VerVer is Label1),
// so each pair has to be checked on its own when a row is added or changed.
const CaptionClick captionClicks[] = {
    {Ctl::HorVer, [](Reactions &r) { r.eyePosition.Label4Click(); }},
    {Ctl::HorVrg, [](Reactions &r) { r.eyePosition.Label5Click(); }},
    {Ctl::VerVer, [](Reactions &r) { r.eyePosition.Label1Click(); }},
    {Ctl::VerVrg, [](Reactions &r) { r.eyePosition.Label2Click(); }},
    {Ctl::TorVer, [](Reactions &r) { r.eyePosition.Label3Click(); }},
    {Ctl::TorVrg, [](Reactions &r) { r.eyePosition.Label6Click(); }},
    {Ctl::CSHorVer, [](Reactions &r) { r.reference.Label27Click(); }},
    {Ctl::CSHorVrg, [](Reactions &r) { r.reference.Label28Click(); }},
    {Ctl::CSVerVer, [](Reactions &r) { r.reference.Label29Click(); }},
    {Ctl::CSVerVrg, [](Reactions &r) { r.reference.Label30Click(); }},
    {Ctl::CSTorVer, [](Reactions &r) { r.reference.Label31Click(); }},
    {Ctl::CSTorVrg, [](Reactions &r) { r.reference.Label32Click(); }},
    {Ctl::PlaneX, [](Reactions &r) { r.targetPlane.Label8Click(); }},
    {Ctl::PlaneY, [](Reactions &r) { r.targetPlane.Label9Click(); }},
    {Ctl::PlaneZ, [](Reactions &r) { r.targetPlane.Label11Click(); }},
    {Ctl::PlaneAH, [](Reactions &r) { r.targetPlane.Label12Click(); }},
    {Ctl::PlaneAV, [](Reactions &r) { r.targetPlane.Label14Click(); }},
    {Ctl::PlaneAT, [](Reactions &r) { r.targetPlane.Label13Click(); }},
};

// Gives a pointer into the static table, or null for a control whose caption does nothing; table()
// reports the same result to the page as captionClick.
const CaptionClick *captionClick(Ctl control)
{
    for (const CaptionClick &c : captionClicks)
        if (c.control == control) return &c;
    return nullptr;
}

// Control numbers arrive from JavaScript as plain integers, so this check has to come before a
// cast to Ctl.
bool validControl(int control)
{
    return control >= 0 && static_cast<std::size_t>(control) < controlCount;
}

} // namespace

PageProgram::PageProgram(std::string separator) : ProgramCore(std::move(separator)) {}

Page::Page(std::string separator) : program_(std::make_unique<PageProgram>(std::move(separator)))
{
    // Until the first resize the pictures have the start sizes, so a redraw before then already
    // has a size to work with.
    program_->display = {placementEntry(Placement::DisplayWidth).startNumber,
                         placementEntry(Placement::DisplayHeight).startNumber};
    program_->eyes = eyesStartSize;
    // The callback holds this, so a Page must stay at its address while the watch is set. The set
    // drops duplicates: a control that changes three times in one action is reported once.
    watch_ = program_->controls().watch([this](Ctl c, Aspect) { changed_.insert(static_cast<int>(c)); });
}

Page::~Page()
{
    // Ends the watch while changed_ still exists: it is declared after program_ and so is
    // destroyed before it, and a late notice would write into a dead set.
    program_->controls().unwatch(watch_);
}

std::string Page::table() const
{
    std::string out = "{\"pages\":[";
    std::vector<std::string> pages;
    // Pages are listed in the order in which the table first mentions them. The search compares
    // texts, not pointers, and controls without a page add none.
    for (const ControlValue &entry : controlTable())
        if (entry.page && std::find(pages.begin(), pages.end(), entry.page) == pages.end())
            pages.push_back(entry.page);
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (i) out += ',';
        quoted(out, pages[i]);
    }
    out += "],\"controls\":[";
    bool first = true;
    for (const ControlValue &entry : controlTable()) {
        if (!first) out += ',';
        first = false;
        out += '{';
        // This index is the number that values, the setters and clickCaption take back.
        member(out, "index", static_cast<long long>(entry.control));
        member(out, "name", entry.name);
        member(out, "kind", kindName(entry));
        if (entry.caption) member(out, "caption", entry.caption);
        if (entry.group) member(out, "group", entry.group);
        if (entry.page) member(out, "page", entry.page);
        if (entry.kind == ValueKind::Position) {
            member(out, "minimum", entry.minimum);
            member(out, "maximum", entry.maximum);
            member(out, "paging", entry.pageStep);
            member(out, "shows", static_cast<long long>(entry.shows));
        }
        if (entry.kind == ValueKind::Choice) member(out, "partner", static_cast<long long>(entry.partner));
        if (entry.hintText) member(out, "hint", entry.hintText);
        flag(out, "captionClick", captionClick(entry.control) != nullptr);
        // The one edit that takes digits alone, as on the desktop's Target Plane page.
        flag(out, "digitsOnly", entry.control == Ctl::targetPlaneHeight);
        out += '}';
    }
    out += "]}";
    return out;
}

std::string Page::values(int control) const
{
    // An unknown number yields an empty object, so the caller can still parse the result.
    if (!validControl(control)) return "{}";
    const ControlStore &c = program_->controls();
    const Ctl name = static_cast<Ctl>(control);
    std::string out = "{";
    member(out, "text", c.text(name));
    member(out, "position", c.position(name));
    flag(out, "ticked", c.ticked(name));
    flag(out, "enabled", c.enabled(name));
    out += '}';
    return out;
}

template <class Action> std::string Page::run(Action &&action, bool byUser)
{
    // Cleared before each action so that a refusal from an earlier call cannot mark this one's
    // failure.
    refused_ = false;
    std::exception_ptr error;
    try {
        action();
    } catch (...) {
        // The exception is kept rather than passed on, so that answer can still report the
        // controls and pictures that changed before the failure.
        error = std::current_exception();
    }
    return answer(error, byUser);
}

std::string Page::answer(const std::exception_ptr &error, bool byUser)
{
    std::string out = "{\"changed\":[";
    bool first = true;
    for (const int c : changed_) {
        if (!first) out += ',';
        first = false;
        out += std::to_string(c);
    }
    // Each change is reported once. Changes recorded outside run, during chain() for instance,
    // wait here for the next answer.
    changed_.clear();
    out += ']';
    // A picture is shown again whenever it was drawn again, also up to a failure.
    const ProgramState &state = program_->state();
    // exchange stores the new count and returns the old one. With 4 stored and 6 now, 4 differs
    // from 6 and the answer says true; the next answer compares 6 with 6 and says false.
    flag(out, "display", std::exchange(displayRepaints_, state.displayRepaints) != state.displayRepaints);
    flag(out, "eyes", std::exchange(eyesRepaints_, state.eyesRepaints) != state.eyesRepaints);
    // The list is repeated in each answer for as long as the files are held, until dropFiles or
    // another export clears it.
    if (!downloads_.empty()) {
        member(out, "download");
        out += '[';
        for (std::size_t i = 0; i < downloads_.size(); ++i) {
            if (i) out += ',';
            out += '{';
            member(out, "index", static_cast<long long>(i));
            member(out, "name", downloads_[i].name);
            member(out, "type", downloads_[i].type);
            out += '}';
        }
        out += ']';
    }
    if (error) {
        member(out, "error");
        out += '{';
        member(out, "message", describeFailure(error));
        try {
            // Rethrowing is the way to learn the type behind an exception_ptr. Only a
            // ControlTextError carries a control here, and it is named only for a user's action;
            // the last catch lets other types end with the message alone.
            std::rethrow_exception(error);
        } catch (const ControlTextError &e) {
            if (byUser) member(out, "control", static_cast<long long>(e.control()));
        } catch (...) {
        }
        // A file refused whole changed nothing, and is not kept.
        if (refused_) flag(out, "refused", true);
        out += '}';
    }
    out += '}';
    return out;
}

void Page::rememberPlaces(const SettingsDocument &document)
{
    // The page has no windows to place: the places a settings file holds are written back as
    // they were, so that a file carried to the desktop opens its windows where they stood.
    auto number = [&](Placement p) -> std::optional<int> {
        const PlacementValue &entry = placementEntry(p);
        const std::optional<std::string> text = document.value(entry.section, entry.key);
        int number = 0;
        if (!text) return std::nullopt;
        // The whole text must be a number: "120" gives 120, while "120 ", "12.5", "+5", an empty
        // text or one beyond the range of int counts as no place at all.
        const char *end = text->data() + text->size();
        if (const auto [at, error] = std::from_chars(text->data(), end, number);
            error != std::errc() || at != end)
            return std::nullopt;
        return number;
    };
    // The values are assigned by position, so their order has to match the members of
    // WindowPlaces.
    places_ = {number(Placement::MainTop), number(Placement::MainLeft), number(Placement::DisplayWidth),
               number(Placement::DisplayHeight)};
}

std::string Page::start()
{
    // Takes the same path as a stored file, with byUser false, so a failure names no control.
    return loadSettings(std::string(), false);
}

std::string Page::loadSettings(const std::string &bytes, bool byUser)
{
    return run(
        [&] {
            const SettingsDocument document{Bytes(bytes)};
            // Remembered before loading, so the places are kept even when LoadSettings throws.
            rememberPlaces(document);
            program_->LoadSettings(document);
        },
        byUser);
}

std::size_t Page::settingsLimit() const
{
    return static_cast<std::size_t>(settingsFileLimit);
}

std::string Page::openSettings(const std::string &bytes, const std::string &name)
{
    return run(
        [&] {
            // Stays set while the bytes are read and checked. An exception there skips the reset
            // below, and answer then adds the refused flag; a failure after the reset is one of
            // applying a file that was accepted.
            refused_ = true;
            const SettingsDocument document = documentToOpen(name, readSettingsBytes(Bytes(bytes)));
            refused_ = false;
            rememberPlaces(document);
            try {
                program_->LoadPreset(document);
            } catch (...) {
                // Replaces the original exception with one whose message is built from it, the
                // file's name and the controls as they stand after the attempt.
                throw FileError(
                    settingsFailureMessage(name, {std::current_exception()}, program_->controls(),
                                           [](const std::exception_ptr &e) { return describeFailure(e); }));
            }
        },
        true);
}

std::string Page::settingsFile() const
{
    // Built anew from the controls and the remembered places, not from the document loaded last.
    SettingsDocument document;
    collectSettings(program_->controls(), places_, document);
    std::string text;
    // The document may hand over its text in several pieces, so they are appended.
    document.write([&](const char *data, std::size_t size) { text.append(data, size); });
    return text;
}

std::string Page::setText(int control, const std::string &text)
{
    // An unknown number runs nothing but still gets a complete answer, which also delivers changes
    // that were waiting.
    if (!validControl(control)) return answer(nullptr, true);
    return run([&] { program_->controls().setText(static_cast<Ctl>(control), text); }, true);
}

std::string Page::setPosition(int control, int position)
{
    if (!validControl(control)) return answer(nullptr, true);
    return run([&] { program_->controls().setPosition(static_cast<Ctl>(control), position); }, true);
}

std::string Page::setTicked(int control, bool ticked)
{
    if (!validControl(control)) return answer(nullptr, true);
    return run([&] { program_->controls().setTicked(static_cast<Ctl>(control), ticked); }, true);
}

std::string Page::clickCaption(int control)
{
    // The number is checked first, so the cast is made for valid controls only. An unknown control
    // and one without a caption click end the same way, in an answer with no action run.
    const CaptionClick *click = validControl(control) ? captionClick(static_cast<Ctl>(control)) : nullptr;
    if (!click) return answer(nullptr, true);
    return run([&] { click->click(program_->reactions()); }, true);
}

std::string Page::undo()
{
    return run([&] { program_->Undo(); }, true);
}

std::string Page::redo()
{
    return run([&] { program_->Redo(); }, true);
}

std::string Page::chain()
{
    // Does not go through run: the result is a plain message, empty on success, and not JSON. The
    // first failure skips the steps after it, unlike in resize.
    try {
        program_->computeHHAngles();
        program_->paintLines();
        program_->paintEyes();
    } catch (...) {
        return describeFailure(std::current_exception());
    }
    return {};
}

std::string Page::resize(int displayWidth, int displayHeight, int eyesWidth, int eyesHeight)
{
    // A canvas side of zero or less counts as 1, so 0 by 300 becomes 1 by 300 and no empty picture
    // is asked for.
    const render::Size display{std::max(displayWidth, 1), std::max(displayHeight, 1)};
    const render::Size eyes{std::max(eyesWidth, 1), std::max(eyesHeight, 1)};
    return run(
        [&] {
            // Each window redraws at its new size, the display first, as the desktop's windows
            // come; a failure of one does not keep the other from its redraw.
            std::exception_ptr first;
            if (display != program_->display) {
                // The size is stored before the redraw because displayClient() hands this member
                // to the core. A size equal to the old one causes no redraw.
                program_->display = display;
                try {
                    program_->refreshDisplay();
                } catch (...) {
                    first = std::current_exception();
                }
            }
            if (eyes != program_->eyes) {
                program_->eyes = eyes;
                try {
                    program_->paintEyes();
                } catch (...) {
                    // An answer has room for one error, so the display's failure takes precedence
                    // over the eye view's.
                    if (!first) first = std::current_exception();
                }
            }
            if (first) std::rethrow_exception(first);
        },
        false);
}

std::string Page::exportAs(const std::string &name, bool csv)
{
    // The previous export's files go first, also when this one is then cancelled or fails.
    downloads_.clear();
    if (name.empty()) {
        // The save dialog cancelled: the repaint asks and hears no name, as on the desktop.
        std::string result = run(
            [&] {
                program_->exportPrompt = [] { return std::optional<ExportTarget>(); };
                program_->controls().setTicked(Ctl::WriteFile, true);
                program_->refreshDisplay();
            },
            true);
        program_->exportPrompt = {};
        return result;
    }
    // The files are written into memory as the program writes them onto a disk, each taking its
    // place once the repaint stands, and then handed to the browser to download.
    const std::string base = exportBaseName(name);
    // Declared before outputs and so destroyed after it, since outputs holds openers taken from
    // it.
    MemoryTexts files;
    ExportOutputs outputs;
    outputs.addExportFiles(files.opener(), base, program_->controls().separator());
    if (csv) addExportCsv(outputs, files.opener(), base);
    bool asked = false;
    program_->exportPrompt = [&]() -> std::optional<ExportTarget> {
        // The first question gets the target and later ones in the same export get none, so the
        // files are written once.
        if (std::exchange(asked, true)) return std::nullopt;
        return ExportTarget(outputs);
    };
    std::string result = run(
        [&] {
            // As the display's key "s" does: the request, then the display drawn with it.
            program_->controls().setTicked(Ctl::WriteFile, true);
            program_->refreshDisplay();
            // If the repaint never asked for a target there is nothing to commit, and the answer
            // lists no files. A redraw that throws does not get this far either.
            if (!asked) return;
            if (const std::vector<std::string> failed = outputs.commit(); !failed.empty())
                throw FileError(failed.front());
            for (auto &[file, text] : files.take())
                downloads_.push_back(
                    {file, file.ends_with(".csv") ? "text/csv" : "text/plain", std::move(text)});
        },
        true);
    // The prompt refers to locals of this call, so it must be cleared before returning. This line
    // is reached after a failure too, because run catches what the action throws.
    program_->exportPrompt = {};
    return result;
}

const std::string &Page::file(std::size_t index) const
{
    // Static because a reference is returned, which has to outlive the call. A reference to a real
    // file ends with dropFiles or the next export.
    static const std::string none;
    return index < downloads_.size() ? downloads_[index].bytes : none;
}

void Page::dropFiles()
{
    // Views that JavaScript got from file() no longer hold once this has run.
    downloads_.clear();
}

const std::uint32_t *Page::pixels(bool display)
{
    const render::Bitmap &bitmap = display ? program_->displayBitmap : program_->eyesBitmap;
    // Both pictures share this buffer, so the pointer returned is good only until the next call,
    // whichever picture that asks for.
    rgba_.resize(static_cast<std::size_t>(bitmap.width()) * static_cast<std::size_t>(bitmap.height()));
    // 0xffRRGGBB words into the canvas's R, G, B, A bytes.
    std::uint32_t *out = rgba_.data();
    for (int y = 0; y < bitmap.height(); ++y) {
        const std::uint32_t *row = bitmap.row(y);
        for (int x = 0; x < bitmap.width(); ++x) {
            // Red and blue trade places and alpha is forced to 255: 0xff112233 becomes 0xff332211,
            // which little-endian memory holds as the bytes 11 22 33 ff.
            const std::uint32_t p = row[x];
            *out++ = 0xff000000u | (p & 0x0000ff00u) | ((p >> 16) & 0xffu) | ((p & 0xffu) << 16);
        }
    }
    return rgba_.data();
}

int Page::width(bool display) const
{
    // Taken from the bitmap and not from the requested size, so that it agrees with what pixels()
    // converts even if a redraw failed.
    return (display ? program_->displayBitmap : program_->eyesBitmap).width();
}

int Page::height(bool display) const
{
    return (display ? program_->displayBitmap : program_->eyesBitmap).height();
}

const char *Page::title(bool display)
{
    return display ? displayTitle : eyesTitle;
}

} // namespace quelm::web
