#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <optional>

// One frame as the Python module asks for it.
struct WorkerRequest {
    QByteArray settings;              // the settings file's bytes
    std::optional<QSize> displaySize; // none: the size the settings give the display window
    QSize eyesSize{300, 160};
    bool pictures = false;    // both pictures' pixels
    bool exportRows = false;  // the export's rows
    bool exportTexts = false; // with them, the ".pla" and ".epi" texts
    QString displayPath;      // a picture file to write, PNG or SVG by its extension; empty: none
    QString eyesPath;
};

enum class WorkerStatus { Done = 0, Failed = 1, Refused = 2 };

// An export's outputs as the frame's rows come, each a file in a folder of the response's: the
// ".pla" and ".epi" texts, and the rows' values (float64, native order) in the columns of
// quelm-render's CSV tables (tools/export_csv.h), row by row. Nothing of them is held whole.
struct WorkerFiles {
    QTemporaryDir dir;
    QString pla, epi, planeRows, epipolarRows;
};

struct WorkerResponse {
    WorkerStatus status = WorkerStatus::Done;
    QString message; // Failed: the program's message; Refused: why the frame was not drawn
    QImage display;  // also after a failure, as far as the repaint went
    QImage eyes;
    std::unique_ptr<WorkerFiles> files; // the export's, when asked for and the frame was drawn
};

// Draws the frame; a failure is in the response, never thrown.
WorkerResponse drawRequest(const WorkerRequest &request);
