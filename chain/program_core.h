#pragma once

#include "chain/control_store.h"
#include "chain/paint_lines.h"
#include "chain/program_state.h"
#include "chain/reactions.h"
#include "chain/shell.h"
#include "chain/undo_history.h"
#include "render/bitmap.h"
#include "render/display_list.h"

#include <string>

namespace quelm::format {
class SettingsDocument;
} // namespace quelm::format

namespace quelm::chain {

// The program without its windows: the store of the controls with the pages' reactions, the values
// beside them, the two pictures' bitmaps and lists and the refreshes that draw them. The control
// window is one of these with windows to show the pictures in; a frame drawn without windows
// (quelm-render, the Python module, the benchmark) is one with none.
class ProgramCore : public Shell {
  public:
    // The decimal separator (UTF-8) that the controls' texts and the export are written with.
    explicit ProgramCore(std::string separator);
    ~ProgramCore() override;
    ProgramCore(const ProgramCore &) = delete;
    ProgramCore &operator=(const ProgramCore &) = delete;

    ControlStore &controls() override { return controls_; }
    const ControlStore &controls() const { return controls_; }
    Reactions &reactions() { return reactions_; }
    ProgramState &state() { return state_; }
    bool &copyingToReference() override { return state_.copyingToReference; }

    void computeHHAngles() override;
    void computeCSHHAngles() override;
    // The two renderers, each at the client size of its picture.
    void paintLines();
    void paintEyes();
    void paintLinesAt(render::Size client);
    void paintEyesAt(render::Size client);
    void refreshDisplay() override;
    void FullRefresh() override;

    // The settings applied to the controls (applySettings) with both busy marks held, then the
    // windows' places (placeWindows), then one drawing (FullRefresh); the first failure is
    // rethrown after that.
    void LoadSettings(const format::SettingsDocument &document);
    // A preset: every control as a first start without a settings file shows it, then the
    // document applied as LoadSettings applies it, but with the windows left where they are; both
    // postures recomputed and one drawing, the whole one step of the history. An empty document
    // gives the defaults alone (Reset All).
    void LoadPreset(const format::SettingsDocument &document);

    // The user's steps (the windows say where they begin and end). Undo and Redo put the store's
    // values back without the reactions, then recompute both postures and draw once; with no
    // step to take they do nothing and return false.
    UndoHistory &history() { return history_; }
    bool Undo();
    bool Redo();

    render::Bitmap eyesBitmap;
    render::Bitmap displayBitmap;
    // The primitives of the last repaint of each picture (for picture export and the benchmark).
    render::DisplayList displayList;
    render::DisplayList eyesList;
    // The export's request for a name.
    ExportPrompt exportPrompt;

  protected:
    // The client sizes the pictures are drawn at; without windows, the sizes they last had.
    virtual render::Size displayClient() const { return displayBitmap.size(); }
    virtual render::Size eyesClient() const { return eyesBitmap.size(); }
    // Shows a picture as it stands, also when its renderer stopped on a failure, so that what is
    // shown is what "Save Picture…" writes.
    virtual void showDisplay() {}
    virtual void showEyes() {}
    // The settings' places of the windows, after the controls; a failure is the caller's to keep.
    virtual void placeWindows(const format::SettingsDocument &) {}

  private:
    // Applies DOCUMENT, if any, with the busy marks held (the windows' places too when PLACES),
    // recomputes both postures when POSTURES, then draws once; the first failure is rethrown
    // after the drawing.
    void load(const format::SettingsDocument *document, bool places, bool postures);
    // Both postures recomputed from the store as it stands, then one drawing.
    void recomputeAndDraw();

    ControlStore controls_;
    ProgramState state_;
    Reactions reactions_;
    UndoHistory history_{controls_};
};

} // namespace quelm::chain
