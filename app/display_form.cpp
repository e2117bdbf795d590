/*
 * Sets up the display window with its start size from the placement table, and turns a typed "s"
 * into a data export.
 */
#include "app/display_form.h"

#include "chain/control_values.h"
#include "chain/controls.h"
#include "panel/guard.h"
#include "render/palette.h"

#include <QKeyEvent>

namespace quelm::app {

using namespace quelm::format;
using namespace quelm::render;
using namespace quelm::chain;
using namespace quelm::panel;

TFormDisplay::TFormDisplay(PictureSource source, ControlStore &controls)
    : PictureWindow(QString::fromUtf8(displayTitle), minimumOuterSize,
                    QSize(placementEntry(Placement::DisplayWidth).startNumber,
                          placementEntry(Placement::DisplayHeight).startNumber),
                    QColor(palette::black), std::move(source)),
      controls_(controls)
{
    setFocusPolicy(Qt::StrongFocus);
}

void TFormDisplay::FormKeyPress(const QString &typed)
{
    // Comparing the lowered text makes "S" with Shift or Caps Lock work too.
    if (typed.toLower() != QLatin1String("s")) return;
    // The tick goes in before the redraw, so that the drawing started on the next line already
    // finds the export requested.
    controls_.setTicked(Ctl::WriteFile, true);
    source().drawAt(size());
}

void TFormDisplay::keyPressEvent(QKeyEvent *event)
{
    const QString typed = event->text();
    // Keys that produce no text, such as the arrows, get QWidget's default handling.
    if (typed.isEmpty()) return QWidget::keyPressEvent(event);
    guard::run([&] { FormKeyPress(typed); }, guard::Cause::User);
}

} // namespace quelm::app
