#include "panel/reference_page.h"

ReferencePage::ReferencePage(Shell &shell, WidgetControls &, QWidget *parent) : QWidget(parent), shell_(shell)
{
}
