// One frame drawn in memory: what it costs in refreshes, and what it gives back.
#include "desktop/bitmap_image.h"
#include "tools/render_frame.h"

#include <QCoreApplication>
#include <QTest>

using namespace quelm::model;
using namespace quelm::desktop;
using namespace quelm::render;

class TestRenderFrame : public QObject {
    Q_OBJECT
  private slots:
    // The start-up draws each picture once from the form's own values when its window is made;
    // the settings, the picture sizes and the export then take one refresh of each together.
    void oneRefreshPerFrame_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<bool>("sizeGiven");
        QTest::addColumn<bool>("exporting");
        const QByteArray plane =
            "[target_plane]\nplane_num_x=9\nplane_num_y=7\n[options]\nshow_plane_disp=1\n";
        QTest::newRow("defaults") << QByteArray() << false << false;
        QTest::newRow("sized") << plane << true << false;
        QTest::newRow("export") << plane << false << true;
        QTest::newRow("sized export") << plane << true << true;
    }
    void oneRefreshPerFrame()
    {
        QFETCH(QByteArray, settings);
        QFETCH(bool, sizeGiven);
        QFETCH(bool, exporting);
        FrameRequest request{settings.toStdString(), ".", std::nullopt, QSize(240, 130), exporting};
        if (sizeGiven) request.displaySize = QSize(150, 90);
        const Frame frame = renderFrame(request);
        QVERIFY2(frame.error.isEmpty(), qPrintable(frame.error));
        QCOMPARE(frame.displayRefreshes, 2ul);
        QCOMPARE(frame.eyesRefreshes, 2ul);
        QCOMPARE(frame.eyes.bitmap.size(), (Size{240, 130}));
        if (sizeGiven) QCOMPARE(frame.display.bitmap.size(), (Size{150, 90}));
        // 9 × 7 dots, and the epipolar samples' rows.
        QCOMPARE(frame.pla.size(), exporting ? 63 : 0);
        QCOMPARE(frame.epi.empty(), !exporting);
    }

    // A text that does not convert stops the plane before the display is set up: the program's
    // message, no rows, and the pictures it then shows (the display as the start-up drew it).
    void failureKeepsPictures()
    {
        const Frame frame =
            renderFrame({"[target_plane]\nplane_num_x=x\n", ".", QSize(200, 120), QSize(300, 160), true});
        QVERIFY2(frame.error.startsWith(QLatin1String("'x' is not a valid integer")),
                 qPrintable(frame.error));
        QVERIFY(!frame.display.bitmap.isNull());
        QCOMPARE(frame.eyes.bitmap.size(), (Size{300, 160}));
        QVERIFY(frame.pla.empty() && frame.epi.empty());
    }
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    TestRenderFrame test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_render_frame.moc"
