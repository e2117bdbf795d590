#pragma once

#include "app/picture_menu.h"
#include "render/display_list.h"

#include <QColor>
#include <QImage>
#include <QWidget>
#include <functional>

namespace quelm::app {

// What a picture window shows: a bitmap of the control window's, the primitives it was rasterised
// from, and the renderer that draws both anew for a client size.
struct PictureSource {
    const QImage &bitmap;
    const render::DisplayList &list;
    std::function<void(QSize client)> drawAt;
};

// What the eye view and the geometry display have in common: a sizeable tool window without border
// icons that only shows its picture, redraws it when created and when resized, offers
// "Save Picture…" and "About Quelm…" on the right mouse button, and stays open until the program ends.
class PictureWindow : public QWidget {
    Q_OBJECT
  public:
    // Where "Save Picture…" writes; the save dialog unless a test puts its own in its place.
    PicturePrompt picturePrompt;
    // The settings file that "About Quelm…" names; the control window's, given when it attaches
    // the window.
    std::function<QString()> settingsFile;
    // The control window's entries shown in the menu, given when it attaches the window.
    QList<QAction *> programEntries;

  protected:
    PictureWindow(const QString &caption, QSize minimumOuterSize, QSize size, QColor background,
                  PictureSource source);
    const PictureSource &source() const { return source_; }

    void closeEvent(QCloseEvent *event) override;
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

  private:
    // Qt paints every widget double-buffered, so there is nothing to switch on after the first
    // picture.
    void FormCreate();
    // Renders the picture at the window's new size and shows it at once.
    void FormResize();

    QColor background_;
    PictureSource source_;
};

} // namespace quelm::app
