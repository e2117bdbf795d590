// The refresh chain of the whole program: a renderer called while its busy mark is set returns at
// once, and FullRefresh only draws; it computes no angles.
#include "panel/eye_position_page.h"
#include "support/program.h"

#include <QLineEdit>
#include <QtTest>

using namespace quelm::format;
using namespace quelm::model;
using namespace quelm::render;
using namespace quelm::chain;
using namespace quelm::panel;
using namespace quelm::app;

class TestRefreshChain : public QObject {
    Q_OBJECT
  private slots:
    void reentrantPaintLinesReturnsAtOnce()
    {
        Program p;
        const unsigned long before = p.state().displayRepaints;
        p.state().paintingLines = true;
        p.main().paintLines();
        QCOMPARE(p.state().displayRepaints, before);
        QVERIFY(p.state().paintingLines); // the outer call's mark stays
        p.state().paintingLines = false;
        p.main().paintLines();
        QCOMPARE(p.state().displayRepaints, before + 1);
        QVERIFY(!p.state().paintingLines);
    }

    void fullRefreshDrawsTheOldAngles()
    {
        Program p;
        EyePositionPage &page = *p.main().eyePosition;
        page.HorVer->blockSignals(true);
        page.HorVer->setText("10.0");
        page.HorVer->blockSignals(false);
        p.act([&] { p.main().FullRefresh(); });
        QCOMPARE(p.state().currentAngles[LeftEye].horizontal, 0.0);
    }
};

QTEST_MAIN(TestRefreshChain)
#include "test_refresh_chain.moc"
