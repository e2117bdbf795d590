#pragma once

#include "chain/export_files.h"
#include "chain/picture_sizes.h"
#include "chain/program_core.h"
#include "format/bytes.h"
#include "render/display/export_row.h"
#include "render/display_list.h"

#include <QSize>
#include <QString>
#include <optional>
#include <string>
#include <vector>

// One frame of the program drawn without windows: the program's core as the program starts it (the
// store of the controls, the pages' reactions, the settings applier and the refreshes), so that
// every picture, row and message is the one the program would give for the same settings file.
// The picture sizes and the settings are in place before the first refresh with the settings, and
// an export is that same refresh, so that a frame costs one refresh besides the start-up's first
// drawing from the form's own values.
//
// Needs no application object and reads no global locale; frames on different threads are
// independent.

struct FrameRequest {
    quelm::format::Bytes settings;    // the settings file's bytes; empty: every key at its default
    std::string separator = ".";      // the decimal separator (UTF-8) the program writes numbers with
    std::optional<QSize> displaySize; // none: the size the settings give the display
    QSize eyesSize{quelm::chain::eyesStartSize.width, quelm::chain::eyesStartSize.height};
    bool exportRows = false; // the refresh is an export, as the display's key "s" makes one
    // Where its rows go, which the caller commits once the frame stands; none: into the frame's
    // pla and epi.
    quelm::chain::ExportOutputs *outputs = nullptr;
    // The settings file already read, taken in place of `settings`: a caller that draws frames of
    // one file reads it once.
    const quelm::format::SettingsDocument *document = nullptr;
};

struct FramePicture {
    quelm::render::Bitmap bitmap;    // the window's client size
    quelm::render::DisplayList list; // the primitives it was drawn from, for SVG
    QString title;                   // the window's caption, an SVG's title
};

struct Frame {
    Frame() = default;
    Frame(const Frame &) = default;
    Frame(Frame &&) = default;
    Frame &operator=(const Frame &) = default;
    Frame &operator=(Frame &&) = default;
    // The pictures' lists are kept on this thread for its next frame's.
    ~Frame();

    FramePicture display;
    FramePicture eyes;
    // The export's rows in the files' order, when asked for without outputs and the refresh got
    // that far.
    quelm::render::ExportRows pla;
    quelm::render::ExportRows epi;
    // Empty when the frame was drawn whole; else the program's messages, one a line, and the
    // pictures are the ones the program then shows (the layers drawn up to the failure).
    QString error;
    // Every control's text as the frame left it (the store's, by Ctl), the fields the program shows.
    std::vector<std::string> texts;
    // Repaints of each picture over the frame, the start-up's first drawing included.
    unsigned long displayRefreshes = 0;
    unsigned long eyesRefreshes = 0;
};

// The program's core with two pictures of a size of their own in place of the windows: the sizes
// the windows are made with, until the request or the settings give others. A window without a
// frame has its outer size as its client size.
class FrameProgram : public quelm::chain::ProgramCore {
  public:
    explicit FrameProgram(std::string separator);
    // The display window's size as it is made.
    static QSize displayStartSize();
    QSize display;
    QSize eyes{quelm::chain::eyesStartSize.width, quelm::chain::eyesStartSize.height};
    // A display size given with the request, which the settings' stored size does not change.
    bool displayHeld = false;

  protected:
    quelm::render::Size displayClient() const override { return {display.width(), display.height()}; }
    quelm::render::Size eyesClient() const override { return {eyes.width(), eyes.height()}; }
    void placeWindows(const quelm::format::SettingsDocument &document) override;
};

// A frame whose settings stop its refresh has its pictures at the sizes asked for, as windows that
// were resized before the settings came redrew them.
Frame renderFrame(const FrameRequest &request);
