#pragma once

#include "chain/controls.h"

#include <QString>

class QGridLayout;
class QGroupBox;
class QLineEdit;
class QScrollBar;
class QWidget;
class QVBoxLayout;

// Small builders that keep the four pages alike: compact groups stacked top to bottom, and rows
// of caption, read-only value edit and scroll bar.
QVBoxLayout *makePageLayout(QWidget *page);
QGroupBox *makeGroup(const QString &title, QVBoxLayout *pageLayout, QGridLayout **grid);
// A scroll bar with the range and page step of the table of controls; its position comes with its
// binding (WidgetControls::bindAtStart).
QScrollBar *makeScrollBar(Ctl scroll, const QString &hint = {});
QLineEdit *makeValueEdit();
// A typed edit (not read-only) for counts and sizes, without a limit to the length of its text.
QLineEdit *makeInputEdit(int width = 40);
