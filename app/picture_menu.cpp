#include "app/picture_menu.h"

#include "app/about.h"
#include "app/focus_return.h"
#include "panel/guard.h"
#include "render/picture_file.h"

#include <QContextMenuEvent>
#include <QFileDialog>
#include <QMenu>
#include <memory>

namespace quelm::app {

using namespace quelm::render;
using namespace quelm::panel;

PicturePrompt pictureDialog(QWidget *parent)
{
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

void pictureMenu(QWidget *window, QContextMenuEvent *event, const PicturePrompt &prompt,
                 const DisplayList &list, const QImage &bitmap, const QString &settingsPath,
                 const QList<QAction *> &programEntries)
{
    if (event->reason() != QContextMenuEvent::Mouse) {
        event->ignore();
        return;
    }
    event->accept();
    const FocusReturn back(window);
    QMenu menu(window);
    QAction *save = menu.addAction(QStringLiteral("Save Picture…"));
    menu.addSeparator();
    // The program's entries run their own handlers when chosen.
    if (!programEntries.isEmpty()) {
        menu.addActions(programEntries);
        menu.addSeparator();
    }
    QAction *about = menu.addAction(QStringLiteral("About Quelm…"));
    QAction *chosen = menu.exec(event->globalPos());
    if (chosen == about) showAbout(window, settingsPath);
    if (chosen != save) return;
    guard::run([&] {
        const QString path = prompt ? prompt() : QString();
        if (!path.isEmpty()) savePicture(path, list, bitmap, window->windowTitle());
    });
}

} // namespace quelm::app
