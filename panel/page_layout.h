#pragma once

#include "chain/controls.h"

#include <QString>

class QGridLayout;
class QGroupBox;
class QLineEdit;
class QScrollBar;
class QWidget;
class QVBoxLayout;

namespace quelm::panel {

// Small builders that keep the four pages alike: compact groups stacked top to bottom, and rows
// of caption, read-only value edit and scroll bar.
QVBoxLayout *makePageLayout(QWidget *page);
QGroupBox *makeGroup(const QString &title, QVBoxLayout *pageLayout, QGridLayout **grid);
// A scroll bar with the range and page step of the table of controls; its position and hint come
// with its binding (WidgetControls::bind).
QScrollBar *makeScrollBar(chain::Ctl scroll);
QLineEdit *makeValueEdit();
// A typed edit (not read-only) for counts and sizes, without a limit to the length of its text.
QLineEdit *makeInputEdit(int width = 40);
// Where the table of controls puts a control: its caption, the title of its group box, its page.
QString caption(chain::Ctl control);
QString groupTitle(chain::Ctl control);
QString pageName(chain::Ctl control);

} // namespace quelm::panel
