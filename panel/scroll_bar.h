#pragma once

#include <QScrollBar>

namespace quelm::panel {

// The scroll bar of every value on the pages, worked with the mouse or, as desktop scroll bars
// are, with the keyboard: it takes the focus with Tab (or a click), the arrow keys move it by the
// small step (Left and Up toward the start, Right and Down toward the end), Page Up and Page Down
// by the page step, Home and End to the ends. Its thumb is at least as long as the bar is high and
// stands out from the track; it takes the highlight colour while the bar has the focus.
class ScrollBar : public QScrollBar {
    Q_OBJECT
  public:
    explicit ScrollBar(Qt::Orientation orientation, QWidget *parent = nullptr);

  protected:
    void keyPressEvent(QKeyEvent *event) override;
};

} // namespace quelm::panel
