#pragma once

#include "app/picture_menu.h"
#include "render/display_list.h"

#include <QColor>
#include <QImage>
#include <QWidget>

// What the eye view and the geometry display have in common: a sizeable tool window without border
// icons that only shows a bitmap of the control window's, redraws it when resized, offers
// "Save Picture…" on the right mouse button, and stays open until the program ends.
class PictureWindow : public QWidget {
    Q_OBJECT
  public:
    // Where "Save Picture…" writes; the save dialog unless a test puts its own in its place.
    PicturePrompt picturePrompt;

  protected:
    PictureWindow(const QString &caption, QSize minimumOuterSize, QColor background, const QImage &bitmap,
                  const DisplayList &list);
    // Renders the bitmap at the window's new size.
    virtual void FormResize() = 0;

    void closeEvent(QCloseEvent *event) override;
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

  private:
    QColor background_;
    const QImage &bitmap_;
    const DisplayList &list_;
};
