#include "app/display_form.h"

#include "app/main_form.h"
#include "panel/guard.h"

#include <QKeyEvent>
#include <QPainter>

TFormDisplay::TFormDisplay(TFormMain &main) : main_(main)
{
    setWindowTitle(QStringLiteral("The Geometry is Out There"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setMinimumSize(minimumOuterSize);
    setAttribute(Qt::WA_OpaquePaintEvent);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::black);
    setPalette(p);
    setFocusPolicy(Qt::StrongFocus);
    picturePrompt = pictureDialog(this);
    resize(635, 594);
    main_.attach(main_.FormEyes, this);
    guard::run([this] { FormCreate(); });
}

// Qt paints every widget double-buffered, so there is nothing to switch on after the first
// picture.
void TFormDisplay::FormCreate()
{
    main_.paintLines();
}

void TFormDisplay::FormResize()
{
    main_.paintLines();
    repaint();
}

void TFormDisplay::FormKeyPress(const QString &typed)
{
    if (typed.toLower() != QLatin1String("s")) return;
    main_.controls().setTicked(Ctl::WriteFile, true);
    main_.paintLines();
}

void TFormDisplay::resizeEvent(QResizeEvent *)
{
    guard::run([this] { FormResize(); });
}

void TFormDisplay::keyPressEvent(QKeyEvent *event)
{
    const QString typed = event->text();
    if (typed.isEmpty()) return QWidget::keyPressEvent(event);
    guard::run([&] { FormKeyPress(typed); });
}

void TFormDisplay::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    painter.drawImage(0, 0, main_.displayBitmap);
}

void TFormDisplay::contextMenuEvent(QContextMenuEvent *event)
{
    pictureMenu(this, event, picturePrompt, main_.displayList, main_.displayBitmap);
}
