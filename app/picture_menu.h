#pragma once

#include "render/display_list.h"

#include <QImage>
#include <QList>
#include <QString>
#include <functional>

class QAction;
class QContextMenuEvent;
class QWidget;

namespace quelm::app {

// Asks where to save a picture; an empty name means the user cancelled.
using PicturePrompt = std::function<QString()>;

// The save dialog of a picture window: PNG or SVG, the type chosen in the dialog added to a name
// typed without a picture type. It proposes the last name it returned.
PicturePrompt pictureDialog(QWidget *parent);

// The right-button menu of a picture window, with "Save Picture…", which writes what the window
// shows: its bitmap as PNG or the primitives that drew it as SVG, titled with the window's caption;
// and "About Quelm…", which names the version and the settings file in use. The menu opens for the
// mouse only, so no key gains a meaning; afterwards the window has the keyboard focus again.
// The program's entries (the control window's undo, redo and settings files) stand between them.
void pictureMenu(QWidget *window, QContextMenuEvent *event, const PicturePrompt &prompt,
                 const render::DisplayList &list, const QImage &bitmap, const QString &settingsPath,
                 const QList<QAction *> &programEntries = {});

} // namespace quelm::app
