/*
 * Paints the Options page's decoration in code, so no image file is needed. optionsPicture hands
 * one painter to the helpers, working from back to front: sky, floor with its haze, then the eyes.
 * The order matters because each layer paints over the ones before it.
 */
#include "panel/options_picture.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QPolygonF>
#include <QRadialGradient>

namespace quelm::panel {

namespace {

constexpr int width = 153;
constexpr int height = 105;
constexpr double horizon = 50;

// A floor point (x across, z into the picture) seen by a viewer standing above it.
QPointF floorPoint(double x, double z)
{
    // The depth z must be above zero. For x = 1 and z = 2 the point is (76.5 + 35, 50 + 45.5) =
    // (111.5, 95.5); as z grows, y approaches the horizon.
    const double focal = 70, eyeHeight = 1.3;
    return {width / 2.0 + focal * x / z, horizon + focal * eyeHeight / z};
}

void drawFloor(QPainter &p)
{
    p.setPen(Qt::NoPen);
    for (int row = 0; row < 30; ++row) {
        const double z0 = 0.6 + row * 0.5, z1 = z0 + 0.5;
        for (int col = -24; col < 24; ++col) {
            const double x0 = col * 0.5, x1 = x0 + 0.5;
            const QPolygonF tile{floorPoint(x0, z0), floorPoint(x1, z0), floorPoint(x1, z1),
                                 floorPoint(x0, z1)};
            // Columns run from -24, and an odd negative sum leaves -1, so the test compares with
            // 0: row 0, column -3 gives -1 and a black tile.
            p.setBrush((row + col) % 2 == 0 ? QColor(200, 20, 20) : QColor(10, 10, 10));
            p.drawPolygon(tile);
        }
    }
    // The far tiles are too small to read; let them sink into the dark.
    QLinearGradient haze(0, horizon, 0, horizon + 22);
    // The same colour as the foot of the sky, so the two meet without an edge; it fades out over
    // 22 pixels.
    haze.setColorAt(0, QColor(20, 20, 30));
    haze.setColorAt(1, QColor(20, 20, 30, 0));
    p.fillRect(QRectF(0, horizon, width, 22), haze);
}

void drawEye(QPainter &p, QPointF centre, double radius, QPointF gaze)
{
    // A soft shadow on the floor below.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 110));
    p.drawEllipse(QPointF(centre.x(), 78), radius * 0.9, radius * 0.22);

    QRadialGradient ball(centre - QPointF(radius * 0.35, radius * 0.4), radius * 1.5);
    ball.setColorAt(0, Qt::white);
    ball.setColorAt(0.6, QColor(235, 235, 240));
    ball.setColorAt(1, QColor(150, 150, 165));
    p.setBrush(ball);
    p.drawEllipse(centre, radius, radius);

    // Gaze is a direction scaled by 0.35 of the radius: 0.45 at radius 21 moves the iris about 3.3
    // pixels sideways. The iris stays inside the ball while gaze is shorter than about 1.65.
    const QPointF iris = centre + gaze * radius * 0.35;
    const double irisRadius = radius * 0.42;
    QRadialGradient blue(iris, irisRadius);
    blue.setColorAt(0, QColor(120, 180, 255));
    blue.setColorAt(0.7, QColor(30, 80, 200));
    blue.setColorAt(1, QColor(10, 30, 110));
    p.setBrush(blue);
    p.drawEllipse(iris, irisRadius, irisRadius);
    p.setBrush(Qt::black);
    p.drawEllipse(iris, irisRadius * 0.42, irisRadius * 0.42);
    p.setBrush(QColor(255, 255, 255, 200));
    p.drawEllipse(iris + QPointF(-irisRadius * 0.35, -irisRadius * 0.35), irisRadius * 0.18,
                  irisRadius * 0.18);
}

} // namespace

QPixmap optionsPicture()
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, horizon);
    sky.setColorAt(0, QColor(0, 0, 0));
    sky.setColorAt(1, QColor(20, 20, 30));
    p.fillRect(QRectF(0, 0, width, horizon), sky);
    drawFloor(p);
    // Both eyes converge a little on a point in front of them.
    drawEye(p, QPointF(50, 36), 21, QPointF(0.45, 0.3));
    // Mirrors the first eye about the middle, 76.5, with the sideways gaze negated.
    drawEye(p, QPointF(103, 36), 21, QPointF(-0.45, 0.3));
    p.end();
    return QPixmap::fromImage(image);
}

} // namespace quelm::panel
