#include "app/eyes_form.h"

#include "app/main_form.h"
#include "panel/guard.h"

TFormEyes::TFormEyes(TFormMain &main)
    : PictureWindow(QStringLiteral("Eye Spy"), minimumOuterSize, Qt::white, main.eyesBitmap, main.eyesList),
      main_(main)
{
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
