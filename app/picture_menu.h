#pragma once

#include "render/bitmap.h"
#include "render/display_list.h"

#include <QImage>
#include <QKeySequence>
#include <QList>
#include <QPoint>
#include <QString>
#include <functional>

class QAction;
class QWidget;

namespace quelm::app {

// Asks where to save a picture; an empty name means the user cancelled.
using PicturePrompt = std::function<QString()>;

// The save dialog of a picture window: PNG or SVG, the type chosen in the dialog added to a name
// typed without a picture type. It proposes the last name it returned.
PicturePrompt pictureDialog(QWidget *parent);

// What the picture menu offers, in its order.
enum class PictureCommand { None, Save, Copy, Help, About };

// The key that does a command in a picture window without the menu (none for the others).
QKeySequence pictureShortcut(PictureCommand command);

// The right-button menu of a picture window, also opened by the Menu key and Shift+F10: "Save
// Picture…", "Copy Picture", "Help" and "About Quelm…", each with its key shown, and between them
// the program's entries (the control window's undo, redo and settings files), which run their own
// handlers when chosen. It opens at globalPos and tells which of its own commands was chosen once
// the window has the keyboard focus again, so that a window the command opens keeps it.
PictureCommand pictureMenu(QWidget *window, QPoint globalPos, const QList<QAction *> &programEntries = {});

// Where a key opens the menu: over the window's picture, whatever the mouse points at.
QPoint keyboardMenuPos(const QWidget *window);

// Puts a picture on the clipboard; false where the clipboard does not hold it afterwards.
using PictureClipboard = std::function<bool(const QImage &picture)>;
PictureClipboard systemClipboard();

// "Copy Picture": the window's bitmap, the pixels "Save Picture…" writes as PNG. A clipboard that
// refuses it is a failure to report; the picture and the program's state stay as they were.
void copyPicture(const PictureClipboard &clipboard, const render::Bitmap &bitmap);

// "Save Picture…": its bitmap as PNG or the primitives that drew it as SVG, titled with the
// window's caption, under the name the prompt gives.
void savePictureAs(QWidget *window, const PicturePrompt &prompt, const render::DisplayList &list,
                   const render::Bitmap &bitmap);

} // namespace quelm::app
