#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <QTemporaryDir>
#include <optional>
#include <vector>

// One frame as the Python module asks for it.
struct WorkerRequest {
    QByteArray settings;              // the settings file's bytes
    std::optional<QSize> displaySize; // none: the size the settings give the display window
    QSize eyesSize{300, 160};
    bool pictures = false;   // both pictures' pixels
    bool exportRows = false; // the ".pla" and ".epi" texts and their rows
    QString displayPath;     // a picture file to write, PNG or SVG by its extension; empty: none
    QString eyesPath;
};

enum class WorkerStatus { Done = 0, Failed = 1, Refused = 2 };

// The columns of quelm-render's --csv files, in their order.
constexpr std::size_t planeColumns = 15;
constexpr std::size_t epipolarColumns = 12;

struct WorkerResponse {
    WorkerStatus status = WorkerStatus::Done;
    QString message; // Failed: the program's message; Refused: why the frame was not drawn
    QImage display;  // also after a failure, as far as the repaint went
    QImage eyes;
    QByteArray pla, epi;
    std::vector<double> planeRows;    // planeColumns values a row, as the plane's CSV has them
    std::vector<double> epipolarRows; // epipolarColumns values a row
};

// Qt's offscreen platform as quelm-render selects it; before the application is made.
void selectWorkerPlatform(const QTemporaryDir &dir);

// Draws the frame; a failure is in the response, never thrown.
WorkerResponse drawRequest(const WorkerRequest &request);
