#pragma once

#include "app/picture_menu.h"
#include "render/bitmap.h"
#include "render/display_list.h"

#include <QColor>
#include <QImage>
#include <QWidget>
#include <functional>

namespace quelm::app {

// What a picture window shows: a bitmap of the control window's, the primitives it was rasterised
// from, and the renderer that draws both anew for a client size.
struct PictureSource {
    const render::Bitmap &bitmap;
    const render::DisplayList &list;
    std::function<void(QSize client)> drawAt;
};

// What the eye view and the geometry display have in common: a sizeable tool window without border
// icons that only shows its picture, redraws it when created and when resized, offers the picture
// menu on the right mouse button, the Menu key and Shift+F10, copies its picture on Ctrl+C, opens
// the help on F1, and stays open until the program ends.
class PictureWindow : public QWidget {
    Q_OBJECT
  public:
    // Where "Save Picture…" writes; the save dialog unless a test puts its own in its place.
    PicturePrompt picturePrompt;
    // Where "Copy Picture" puts the picture; the system's clipboard unless a test puts its own.
    PictureClipboard pictureClipboard = systemClipboard();
    // The settings file that "About Quelm…" names, and the help window; the control window's,
    // given when it attaches the window.
    std::function<QString()> settingsFile;
    std::function<void()> showHelp;
    // The control window's entries shown in the menu, given when it attaches the window.
    QList<QAction *> programEntries;

    // Does what the picture menu or a key asks for.
    void run(PictureCommand command);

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
    void openMenu(QPoint globalPos);

    QColor background_;
    PictureSource source_;
    // A key may reach the window both as itself and as the platform's context-menu request.
    bool menuOpen_ = false;
};

} // namespace quelm::app
