#include "chain/program_core.h"

#include "chain/compute_angles.h"
#include "chain/paint_eyes.h"
#include "chain/settings_applier.h"

namespace quelm::chain {

using namespace quelm::format;
using namespace quelm::render;

ProgramCore::ProgramCore(std::string separator) : controls_(std::move(separator)), reactions_(*this) {}

ProgramCore::~ProgramCore() = default;

void ProgramCore::computeHHAngles()
{
    chain::computeHHAngles(controls_, state_.currentAngles, state_.displayScale);
}

void ProgramCore::computeCSHHAngles()
{
    chain::computeCSHHAngles(controls_, state_.referenceAngles);
}

namespace {

// A renderer that stops on an error leaves the layers drawn so far in its bitmap, and the failure
// skips the rest of the chain, its picture's showing included; the picture shown would then be
// the previous one, which is not the one "Save Picture…" writes. So on the way out of a failing
// renderer its own picture is shown, and nothing else of the chain runs.
template <class Paint, class Show> void showOnFailure(Paint paint, Show show)
{
    try {
        paint();
    } catch (...) {
        show();
        throw;
    }
}

} // namespace

void ProgramCore::paintLinesAt(Size client)
{
    showOnFailure(
        [&] { chain::paintLines(controls_, state_, client, displayBitmap, displayList, exportPrompt); },
        [this] { showDisplay(); });
}

void ProgramCore::paintEyesAt(Size client)
{
    showOnFailure([&] { chain::paintEyes(controls_, state_, client, eyesBitmap, eyesList); },
                  [this] { showEyes(); });
}

void ProgramCore::paintLines()
{
    paintLinesAt(displayClient());
}

void ProgramCore::paintEyes()
{
    paintEyesAt(eyesClient());
}

void ProgramCore::refreshDisplay()
{
    paintLines();
    showDisplay();
}

void ProgramCore::FullRefresh()
{
    refreshDisplay();
    paintEyes();
    showEyes();
}

void ProgramCore::load(const SettingsDocument *document, bool places, bool postures)
{
    std::exception_ptr failure;
    auto keep = [&failure](auto step) {
        try {
            step();
        } catch (...) {
            if (!failure) failure = std::current_exception();
        }
    };
    {
        // The pages' reactions recompute as the values come in; the pictures are drawn once, after.
        BusyMark lines(state_.paintingLines);
        BusyMark eyes(state_.paintingEyes);
        if (document) failure = applySettings(*document, controls_);
        if (document && places) keep([&] { placeWindows(*document); });
        // A value that equals the one before runs no reaction, so nothing else would compute the
        // angles of values put in quietly.
        if (postures) {
            keep([this] { computeHHAngles(); });
            keep([this] { computeCSHHAngles(); });
        }
    }
    keep([this] { FullRefresh(); });
    if (failure) std::rethrow_exception(failure);
}

void ProgramCore::LoadSettings(const SettingsDocument &document)
{
    load(&document, true, false);
}

void ProgramCore::LoadPreset(const SettingsDocument &document)
{
    history_.begin();
    // The values of the form before a first start applies its settings file; the document then
    // gives every key it holds, and its default to every other, through the reactions as then.
    controls_.restore(ControlStore(controls_.separator()).snapshot());
    try {
        load(&document, false, true);
    } catch (...) {
        history_.end();
        throw;
    }
    history_.end();
}

void ProgramCore::recomputeAndDraw()
{
    load(nullptr, false, true);
}

bool ProgramCore::Undo()
{
    if (!history_.undo()) return false;
    recomputeAndDraw();
    return true;
}

bool ProgramCore::Redo()
{
    if (!history_.redo()) return false;
    recomputeAndDraw();
    return true;
}

} // namespace quelm::chain
