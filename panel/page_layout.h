#pragma once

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
QScrollBar *makeScrollBar(int minimum, int maximum, int value, int smallStep, int pageStep,
                          const QString &hint = {});
QLineEdit *makeValueEdit(const QString &text);
// A typed edit (not read-only) for counts and sizes, without a limit to the length of its text.
QLineEdit *makeInputEdit(const QString &text, int width = 40);
