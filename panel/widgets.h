#pragma once

#include <QLabel>
#include <QRadioButton>

namespace quelm::panel {

// A caption that reacts to a click.
class ClickLabel : public QLabel {
    Q_OBJECT
  public:
    using QLabel::QLabel;
  signals:
    void clicked();

  protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
};

// One of a pair of radio buttons. Selecting one clears its partner without notifying it and then
// notifies `selected`; clearing one (from the program) notifies nothing; a click on the selected
// button leaves it selected.
class RadioButton : public QRadioButton {
    Q_OBJECT
  public:
    explicit RadioButton(const QString &text, QWidget *parent = nullptr);
    void setPartner(RadioButton *partner) { partner_ = partner; }
    // The program's setter: true selects, false clears silently.
    void setSelected(bool selected);
  signals:
    void selected();

  protected:
    void nextCheckState() override;

  private:
    RadioButton *partner_ = nullptr;
};

} // namespace quelm::panel
