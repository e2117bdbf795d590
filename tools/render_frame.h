#pragma once

#include "chain/export_files.h"
#include "render/display/export_row.h"
#include "render/display_list.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <optional>

class QTemporaryDir;

// One frame of the program drawn without a display: the program's own start-up, controls and
// handlers, so that every picture, row and message is the one the program would give for the same
// settings file. The picture sizes and the settings are in place before the first refresh with
// the settings, and an export is that same refresh, so that a frame costs one refresh besides the
// start-up's first drawing from the form's own values.
//
// Needs a QApplication on this thread (selectOffscreen before it is made, where no platform is
// chosen); frames run one at a time.

struct FrameRequest {
    QByteArray settings;              // the settings file's bytes; empty: every key at its default
    std::optional<QSize> displaySize; // none: the size the settings give the display
    QSize eyesSize{300, 160};
    bool exportRows = false; // the refresh is an export, as the display's key "s" makes one
    // Where its rows go, which the caller commits once the frame stands; none: into the frame's
    // pla and epi.
    quelm::chain::ExportOutputs *outputs = nullptr;
};

struct FramePicture {
    QImage bitmap;                   // RGB32, the window's client size
    quelm::render::DisplayList list; // the primitives it was drawn from, for SVG
    QString title;                   // the window's caption, an SVG's title
};

struct Frame {
    FramePicture display;
    FramePicture eyes;
    // The export's rows in the files' order, when asked for without outputs and the refresh got
    // that far.
    quelm::render::ExportRows pla;
    quelm::render::ExportRows epi;
    // Empty when the frame was drawn whole; else the program's messages, one a line, and the
    // pictures are the ones the program then shows (the layers drawn up to the failure).
    QString error;
    // Repaints of each picture over the frame, the start-up's first drawing included.
    unsigned long displayRefreshes = 0;
    unsigned long eyesRefreshes = 0;
};

Frame renderFrame(const FrameRequest &request);

// The offscreen platform with one screen as large as a window may be, so that a stored display
// size stands as it is; its configuration goes into dir. Call before the QApplication is made.
void selectOffscreen(const QTemporaryDir &dir);
