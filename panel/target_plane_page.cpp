#include "panel/target_plane_page.h"

TargetPlanePage::TargetPlanePage(Shell &shell, WidgetControls &, QWidget *parent)
    : QWidget(parent), shell_(shell)
{
}
