#include "panel/options_page.h"

OptionsPage::OptionsPage(Shell &shell, WidgetControls &, EyePositionPage &, QWidget *parent)
    : QWidget(parent), shell_(shell)
{
}
