#pragma once

#include <QCheckBox>

namespace quelm::panel {

// A check box whose caption wraps onto further lines when the page is too narrow for it in one.
class WrappingCheckBox : public QCheckBox {
    Q_OBJECT
  public:
    explicit WrappingCheckBox(const QString &text, QWidget *parent = nullptr);
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

  protected:
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override { return rect().contains(pos); }

  private:
    QRect captionRect(const QRect &bounds) const;
    QSize sizeForWidth(int width) const;
};

} // namespace quelm::panel
