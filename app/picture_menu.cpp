#include "app/picture_menu.h"

#include "app/focus_return.h"
#include "desktop/bitmap_image.h"
#include "desktop/picture_file.h"

#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMenu>
#include <array>
#include <memory>
#include <stdexcept>

namespace quelm::app {

using namespace quelm::desktop;
using namespace quelm::render;

PicturePrompt pictureDialog(QWidget *parent)
{
    // Shared, because the returned function may be copied and all its copies must propose the same
    // last name.
    auto last = std::make_shared<QString>();
    return [parent, last]() -> QString {
        const QString png = QStringLiteral("PNG image (*.png)");
        const QString svg = QStringLiteral("SVG image (*.svg)");
        QString filter = pictureFormatOf(*last) == PictureFormat::Svg ? svg : png;
        QString name = QFileDialog::getSaveFileName(parent, QStringLiteral("Save Picture"), *last,
                                                    png + QStringLiteral(";;") + svg, &filter);
        if (name.isEmpty()) return name;
        // A name typed with another picture type is left as it stands, so that saving it can say
        // why it is not written, rather than writing "eyes.jpg.png".
        if (!pictureFormatOf(name) && !namesOtherPictureFormat(name))
            name += filter == svg ? QStringLiteral(".svg") : QStringLiteral(".png");
        *last = name;
        return name;
    };
}

QKeySequence pictureShortcut(PictureCommand command)
{
    switch (command) {
    case PictureCommand::Copy:
        return QKeySequence(QKeySequence::Copy);
    case PictureCommand::Help:
        return QKeySequence(QKeySequence::HelpContents);
    default:
        return {};
    }
}

PictureCommand pictureMenu(QWidget *window, QPoint globalPos, const QList<QAction *> &programEntries)
{
    struct Entry {
        PictureCommand command;
        const char *text;
        bool separatorBefore;
    };
    static constexpr std::array entries{
        Entry{PictureCommand::Save, "Save Picture…", false},
        Entry{PictureCommand::Copy, "Copy Picture", false},
        Entry{PictureCommand::Help, "Help", true},
        Entry{PictureCommand::About, "About Quelm…", false},
    };
    const FocusReturn back(window);
    QMenu menu(window);
    for (const Entry &entry : entries) {
        if (entry.separatorBefore) {
            menu.addSeparator();
            // The program's entries, between the picture's own and the program's help; they
            // run their own handlers when chosen.
            if (!programEntries.isEmpty()) {
                menu.addActions(programEntries);
                menu.addSeparator();
            }
        }
        QAction *action = menu.addAction(QString::fromUtf8(entry.text));
        action->setData(static_cast<int>(entry.command));
        // The key is shown beside the entry; the window's own shortcut does the work, so the
        // entry's stays within the menu and the two never compete.
        action->setShortcut(pictureShortcut(entry.command));
        action->setShortcutContext(Qt::WidgetShortcut);
    }
    QAction *chosen = menu.exec(globalPos);
    if (!chosen || programEntries.contains(chosen)) return PictureCommand::None;
    return static_cast<PictureCommand>(chosen->data().toInt());
}

QPoint keyboardMenuPos(const QWidget *window)
{
    return window->mapToGlobal(QPoint(window->width() / 2, window->height() / 2));
}

PictureClipboard systemClipboard()
{
    return [](const QImage &picture) {
        QClipboard *clipboard = QGuiApplication::clipboard();
        if (!clipboard) return false;
        clipboard->setImage(picture);
        return clipboard->image() == picture;
    };
}

void copyPicture(const PictureClipboard &clipboard, const Bitmap &bitmap)
{
    // The clipboard keeps its picture after the window draws a new one: its own pixels.
    if (bitmap.isNull() || !clipboard || !clipboard(imageOf(bitmap).copy()))
        throw std::runtime_error("The picture could not be put on the clipboard.");
}

void savePictureAs(QWidget *window, const PicturePrompt &prompt, const DisplayList &list,
                   const Bitmap &bitmap)
{
    const QString path = prompt ? prompt() : QString();
    if (!path.isEmpty()) savePicture(path, list, bitmap, window->windowTitle());
}

} // namespace quelm::app
