#include "app/display_form.h"

#include "app/main_form.h"
#include "panel/guard.h"

#include <QKeyEvent>

TFormDisplay::TFormDisplay(TFormMain &main)
    : PictureWindow(QStringLiteral("The Geometry is Out There"), minimumOuterSize, Qt::black,
                    main.displayBitmap, main.displayList),
      main_(main)
{
    setFocusPolicy(Qt::StrongFocus);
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

void TFormDisplay::keyPressEvent(QKeyEvent *event)
{
    const QString typed = event->text();
    if (typed.isEmpty()) return QWidget::keyPressEvent(event);
    guard::run([&] { FormKeyPress(typed); });
}
