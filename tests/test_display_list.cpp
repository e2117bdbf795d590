#include "render/canvas.h"
#include "render/display_list.h"

#include <QtTest>

class TestDisplayList : public QObject {
    Q_OBJECT
  private slots:
    // A colour already in force is not recorded again, and the picture is the same as if it were.
    void coloursInForceAreNotRecordedTwice()
    {
        DisplayList list;
        list.resize(8, 8);
        list.setPen(qRgb(255, 0, 0));
        list.setBrush(qRgb(255, 255, 255));
        list.rectangle(0, 0, 4, 4);
        list.setPen(qRgb(255, 0, 0));
        list.setBrush(qRgb(255, 255, 255));
        list.rectangle(4, 4, 8, 8);
        list.setPen(qRgb(0, 128, 0));
        int colours = 0;
        for (const Prim &p : list.prims())
            colours += p.kind == PrimKind::SetPen || p.kind == PrimKind::SetBrush;
        QCOMPARE(colours, 3);

        QImage bitmap;
        rasterize(list, bitmap);
        QCOMPARE(bitmap.pixel(4, 4), qRgb(255, 0, 0));
        QCOMPARE(bitmap.pixel(5, 5), qRgb(255, 255, 255));
    }

    // A new repaint starts from the canvas defaults, so its first colours are always recorded.
    void clearForgetsTheColours()
    {
        DisplayList list;
        list.setPen(qRgb(255, 0, 0));
        list.clear();
        list.setPen(qRgb(255, 0, 0));
        QCOMPARE(list.prims().size(), std::size_t(1));
    }
};

QTEST_APPLESS_MAIN(TestDisplayList)
#include "test_display_list.moc"
