#pragma once

#include <QString>

class QWidget;

// Where a field of the control panel stands for the user, read from the widgets themselves: its
// caption (the field's accessible name, which the pages give every field they read), the group box
// and the page of the tab widget around it.

// "in "Left Eye X" (Magnification) on the page "Eye Position"", or less where the widgets tell
// less; empty for a field without a caption.
QString fieldPlace(const QWidget *field);

// Shows the field: its page, its window, and the keyboard focus in it with the cursor at the end
// and nothing selected, so that the next key goes on from what is there.
void showField(QWidget *field);
