/*
 * Presents the program: its version, its icon and a modal box. showAbout finds the fallback
 * settings path in the process environment and passes it, with the path in use, to aboutText. The
 * icon is rendered anew on each call, so nothing is kept between calls.
 */
#include "app/about.h"

#include "app/settings_location.h"

#include <QMessageBox>
#include <QPainter>
#include <QProcessEnvironment>
#include <QSvgRenderer>

QString programVersion()
{
    return QStringLiteral(QUELM_VERSION);
}

QIcon programIcon()
{
    QSvgRenderer svg(QStringLiteral(":/quelm.svg"));
    QIcon icon;
    // An SVG that cannot be loaded gives a null icon, and showAbout then has no picture to show.
    if (!svg.isValid()) return icon;
    for (int side : {16, 22, 24, 32, 48, 64, 128, 256}) {
        QPixmap pixmap(side, side);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        svg.render(&painter);
        // The painter must let go of the pixmap before the icon takes it.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

QString aboutText(const QString &settingsPath, const QString &userSettingsPath)
{
    const QString fallback =
        userSettingsPath.isEmpty() ? QStringLiteral("none (no home folder is set)") : userSettingsPath;
    // One arg call fills all places in a single pass, so a path holding "%3" stays as it is.
    return QStringLiteral("Quelm %1\nThe geometry of binocular vision.\n\n"
                          "Settings file:\n%2\n\n"
                          "When the folder beside the program cannot be written:\n%3\n\n"
                          "Built with Qt %4")
        .arg(programVersion(), settingsPath, fallback, QStringLiteral(QT_VERSION_STR));
}

void showAbout(QWidget *parent, const QString &settingsPath)
{
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("About Quelm"),
                    aboutText(settingsPath, userSettingsLocation(QProcessEnvironment::systemEnvironment())),
                    QMessageBox::Ok, parent);
    // A path may hold what looks like markup.
    box.setTextFormat(Qt::PlainText);
    box.setTextInteractionFlags(Qt::TextSelectableByMouse);
    box.setIconPixmap(programIcon().pixmap(64));
    box.exec();
}
