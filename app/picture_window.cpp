#include "app/picture_window.h"

#include "panel/guard.h"

#include <QCloseEvent>
#include <QPainter>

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
    painter.drawImage(0, 0, source_.bitmap);
}

void PictureWindow::contextMenuEvent(QContextMenuEvent *event)
{
    pictureMenu(this, event, picturePrompt, source_.list, source_.bitmap,
                settingsFile ? settingsFile() : QString(), programEntries);
}

} // namespace quelm::app
