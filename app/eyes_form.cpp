#include "app/eyes_form.h"

#include "app/main_form.h"
#include "panel/guard.h"

#include <QPainter>

TFormEyes::TFormEyes(TFormMain &main) : main_(main)
{
    setWindowTitle(QStringLiteral("Eye Spy"));
    // A sizeable tool window without border icons.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setMinimumSize(minimumOuterSize);
    setAttribute(Qt::WA_OpaquePaintEvent);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    picturePrompt = pictureDialog(this);
    resize(300, 160);
    main_.attach(this, main_.FormDisplay);
    guard::run([this] { FormCreate(); });
}

void TFormEyes::FormCreate()
{
    main_.paintEyes();
}

void TFormEyes::FormResize()
{
    main_.paintEyes();
    repaint();
}

void TFormEyes::resizeEvent(QResizeEvent *)
{
    guard::run([this] { FormResize(); });
}

void TFormEyes::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.drawImage(0, 0, main_.eyesBitmap);
}

void TFormEyes::contextMenuEvent(QContextMenuEvent *event)
{
    pictureMenu(this, event, picturePrompt, main_.eyesList, main_.eyesBitmap);
}
