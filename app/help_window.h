#pragma once

#include <QImage>
#include <QRgb>
#include <QString>
#include <QWidget>
#include <optional>
#include <span>
#include <vector>

class QTextBrowser;

namespace quelm::app {

// A field of the control window as the help describes it, from the table of controls: where it
// stands, the unit of its text and, where a scroll bar writes it, the bar's step and page step in
// that unit (the bar moves one of its own unit a step: "1/2 (half degrees)"). A bar whose text has
// no caption of its own is named by what it sets.
struct ControlHelp {
    QString page;
    QString field;
    QString unit;
    QString step;
    QString pageStep;
};
std::vector<ControlHelp> controlHelp();

// One colour of the pictures, as the legend shows it: a line of the pen's colour, or a square
// outlined with the pen and filled, on the background of the window that draws it.
struct LegendEntry {
    const char *what;
    QRgb background;
    QRgb pen;
    std::optional<QRgb> fill;
};
std::span<const LegendEntry> legend();
QImage legendSwatch(const LegendEntry &entry);

// The help's text as rich text; the legend's swatches are the images "swatch:0", "swatch:1", ….
QString helpText(const QString &settingsPath);

// "Quelm Help": what the windows show, the colours, the keys, the fields' units and steps, the two
// kinds of angular coordinates, and where the settings file is.
class HelpWindow : public QWidget {
    Q_OBJECT
  public:
    explicit HelpWindow(const QString &settingsPath);
    QTextBrowser *text;
};

} // namespace quelm::app
