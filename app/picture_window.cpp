#include "app/picture_window.h"

#include "app/about.h"
#include "app/focus_return.h"
#include "desktop/bitmap_image.h"
#include "panel/guard.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QPainter>
#include <QShortcut>

namespace quelm::app {

using namespace quelm::render;
using namespace quelm::panel;

PictureWindow::PictureWindow(const QString &caption, QSize minimumOuterSize, QSize size, QColor background,
                             PictureSource source)
    : background_(background), source_(std::move(source))
{
    setWindowTitle(caption);
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setMinimumSize(minimumOuterSize);
    setAttribute(Qt::WA_OpaquePaintEvent);
    QPalette p = palette();
    p.setColor(QPalette::Window, background);
    setPalette(p);
    picturePrompt = pictureDialog(this);
    // Window shortcuts, so that they work whatever has the focus in the window.
    const auto shortcut = [this](const QKeySequence &keys, auto slot) {
        connect(new QShortcut(keys, this), &QShortcut::activated, this, slot);
    };
    for (PictureCommand command : {PictureCommand::Copy, PictureCommand::Help})
        shortcut(pictureShortcut(command), [this, command] { run(command); });
    for (const QKeySequence &keys : {QKeySequence(Qt::Key_Menu), QKeySequence(Qt::SHIFT | Qt::Key_F10)})
        shortcut(keys, [this] { openMenu(keyboardMenuPos(this)); });
    resize(size);
    guard::run([this] { FormCreate(); });
}

void PictureWindow::FormCreate()
{
    source_.drawAt(size());
}

void PictureWindow::FormResize()
{
    source_.drawAt(size());
    repaint();
}

void PictureWindow::resizeEvent(QResizeEvent *)
{
    guard::run([this] { FormResize(); });
}

// Window managers offer a close button even to a window that asks for none, and a picture window
// once closed could not be brought back. Only the window manager's request (a spontaneous event) is
// refused: the program's own closing at its end must go through.
void PictureWindow::closeEvent(QCloseEvent *event)
{
    if (event->spontaneous())
        event->ignore();
    else
        event->accept();
}

void PictureWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), background_);
    // On a scaled screen each pixel of the picture becomes a block of screen pixels; smoothing
    // would blur the one-pixel lines the picture is made of.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(0, 0, quelm::desktop::imageOf(source_.bitmap));
}

void PictureWindow::contextMenuEvent(QContextMenuEvent *event)
{
    event->accept();
    // A key's request carries the mouse's place, which may be anywhere on the screen.
    openMenu(event->reason() == QContextMenuEvent::Mouse ? event->globalPos() : keyboardMenuPos(this));
}

void PictureWindow::openMenu(QPoint globalPos)
{
    if (menuOpen_) return;
    menuOpen_ = true;
    const PictureCommand chosen = pictureMenu(this, globalPos, programEntries);
    menuOpen_ = false;
    run(chosen);
}

void PictureWindow::run(PictureCommand command)
{
    if (command == PictureCommand::Help) {
        // The help window is to keep the focus it takes.
        if (showHelp) showHelp();
        return;
    }
    // A dialog or a box hands the focus to a window of the window manager's choosing.
    const FocusReturn back(this);
    switch (command) {
    case PictureCommand::None:
        return;
    case PictureCommand::Save:
        guard::run([this] { savePictureAs(this, picturePrompt, source_.list, source_.bitmap); });
        return;
    case PictureCommand::Copy:
        guard::run([this] { copyPicture(pictureClipboard, source_.bitmap); });
        return;
    case PictureCommand::Help:
        return;
    case PictureCommand::About:
        showAbout(this, settingsFile ? settingsFile() : QString());
        return;
    }
}

} // namespace quelm::app
