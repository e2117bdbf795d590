#include "panel/eye_position_page.h"

#include "panel/set_value.h"
#include "panel/widgets.h"
#include "support/fake_shell.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QtTest>
#include <cmath>
#include <numbers>

using namespace quelm::format;
using namespace quelm::model;
using namespace quelm::render;
using namespace quelm::chain;
using namespace quelm::panel;

namespace {
double degrees(double radians)
{
    return radians * 180 / std::numbers::pi;
}

// The page alone. The display-scale pair, which the Options page would place, stays hidden on it.
struct OnePage {
    FakeShell shell;
    EyePositionPage page{shell.reactions.eyePosition, shell.widgets};
    QStringList &reports = shell.reports;

    OnePage()
    {
        for (QWidget *w : std::initializer_list<QWidget *>{page.scaleCaption, page.SetScale, page.Magni})
            w->setParent(&page);
    }
    ProgramState &state() { return shell.state; }
    // Runs a user action inside the error boundary, as an event would.
    template <class F> void act(F f) { guard::run(f); }
};

} // namespace

class TestEyePositionPage : public QObject {
    Q_OBJECT
  private slots:
    void scrollWritesHalfDegrees_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("text");
        QTest::newRow("15") << 15 << "07.5";
        QTest::newRow("-80") << -80 << "-40.0";
        QTest::newRow("-7") << -7 << "-03.5";
        QTest::newRow("0 after 25") << 0 << "00.0";
    }
    void scrollWritesHalfDegrees()
    {
        QFETCH(int, position);
        QFETCH(QString, text);
        OnePage p;
        EyePositionPage &page = p.page;
        p.act([&] { setPosition(page.HVScroll, 25); });
        p.act([&] { setPosition(page.HVScroll, position); });
        QCOMPARE(page.HorVer->text(), text);
        QCOMPARE(degrees(p.state().currentAngles[LeftEye].horizontal), position / 2.0);
        QVERIFY(p.reports.isEmpty());
    }

    // Version 10° and vertical version 10° under Donders' law: the law's −0.8727° is carried by
    // the torsion scroll bars as −2 half degrees, so both eyes end with −1.0°.
    void dondersTorsionIsQuantised()
    {
        OnePage p;
        EyePositionPage &page = p.page;
        const unsigned long before = p.state().displayRepaints;
        // Through a converged posture first, so that the vergence edit has been written by the law.
        p.act([&] { setPosition(page.HGScroll, 20); });
        p.act([&] { setPosition(page.VVScroll, 20); });
        QVERIFY(page.TGScroll->value() > 0);
        p.act([&] { setPosition(page.HGScroll, 0); });
        p.act([&] { setPosition(page.HVScroll, 20); });
        QCOMPARE(page.TVScroll->value(), -2);
        QCOMPARE(page.TGScroll->value(), 0);
        QCOMPARE(page.TorVer->text(), QString("-01.0"));
        QCOMPARE(page.TorVrg->text(), QString("00.0"));
        QVERIFY(std::abs(degrees(p.state().currentAngles[LeftEye].torsion) + 1.0) < 1e-12);
        QVERIFY(std::abs(degrees(p.state().currentAngles[RightEye].torsion) + 1.0) < 1e-12);
        QVERIFY(p.state().displayRepaints > before);
        QVERIFY(!p.state().paintingLines && !p.state().paintingEyes);
        QVERIFY(p.reports.isEmpty());
    }

    void scaleDrivesDisplayScale()
    {
        OnePage p;
        EyePositionPage &page = p.page;
        QCOMPARE(p.state().displayScale, 5.0);
        const unsigned long lines = p.state().displayRepaints, eyes = p.state().eyesRepaints;
        p.act([&] { setPosition(page.SetScale, 360); });
        QCOMPARE(page.Magni->text(), QString("6.00"));
        QCOMPARE(p.state().displayScale, 6.0);
        QVERIFY(p.state().displayRepaints > lines && p.state().eyesRepaints > eyes);
    }

    void labelResetsItsRow()
    {
        OnePage p;
        EyePositionPage &page = p.page;
        p.act([&] { setPosition(page.HGScroll, 30); });
        QCOMPARE(page.HorVrg->text(), QString("15.0"));
        const unsigned long lines = p.state().displayRepaints, eyes = p.state().eyesRepaints;
        QTest::mouseClick(page.Label5, Qt::LeftButton);
        QCOMPARE(page.HGScroll->value(), 0);
        QCOMPARE(page.HorVrg->text(), QString("00.0"));
        QVERIFY(p.state().displayRepaints > lines && p.state().eyesRepaints > eyes);

        // A label whose scroll bar is already at 0 changes nothing and redraws nothing.
        const unsigned long after = p.state().displayRepaints;
        QTest::mouseClick(page.Label5, Qt::LeftButton);
        QCOMPARE(p.state().displayRepaints, after);
    }

    void freeTorsionKeepsTheLawsTorsion()
    {
        OnePage p;
        EyePositionPage &page = p.page;
        p.act([&] { setPosition(page.HVScroll, 20); });
        p.act([&] { setPosition(page.VVScroll, 20); });
        QVERIFY(!page.TVScroll->isEnabled());

        page.Custom->click();
        QVERIFY(page.Custom->isChecked() && !page.UseDonders->isChecked());
        QCOMPARE(page.TorVer->text(), QString("-01.0"));
        QVERIFY(page.TVScroll->isEnabled() && page.TGScroll->isEnabled());
        QVERIFY(page.TorVer->isEnabled() && page.TorVrg->isEnabled());
        QVERIFY(!page.PickDonders->isEnabled());

        // Free torsion: the user's torsion is what counts.
        p.act([&] { setPosition(page.TVScroll, 10); });
        QCOMPARE(page.TorVer->text(), QString("05.0"));
        QVERIFY(std::abs(degrees(p.state().currentAngles[LeftEye].torsion) - 5.0) < 1e-12);

        // Back to the law: recomputed at once, and the torsion controls become outputs again.
        page.UseDonders->click();
        QCOMPARE(page.TVScroll->value(), -2);
        QCOMPARE(page.TorVer->text(), QString("-01.0"));
        QVERIFY(std::abs(degrees(p.state().currentAngles[LeftEye].torsion) + 1.0) < 1e-12);
        QVERIFY(!page.TVScroll->isEnabled() && !page.TGScroll->isEnabled());
        QVERIFY(page.PickDonders->isEnabled());
        QVERIFY(p.reports.isEmpty());
    }

    // With vergence and a vertical version the law depends on where on the Listing–L2 scale it
    // stands; without vergence it does not.
    void pickDondersMovesTheTorsionOnlyWithVergence()
    {
        OnePage p;
        EyePositionPage &page = p.page;
        p.act([&] { setPosition(page.VVScroll, 40); });
        p.act([&] { setPosition(page.HVScroll, 30); });
        const int version = page.TVScroll->value();
        p.act([&] { setPosition(page.PickDonders, 100); });
        QCOMPARE(page.DondersAmount->text(), QString("1.00"));
        QCOMPARE(page.TVScroll->value(), version);

        p.act([&] { setPosition(page.PickDonders, 0); });
        p.act([&] { setPosition(page.HGScroll, 80); });
        const int listing = page.TGScroll->value();
        p.act([&] { setPosition(page.PickDonders, 100); });
        QVERIFY(page.TGScroll->value() != listing);
        QVERIFY(!page.TVScroll->isEnabled() && !page.TGScroll->isEnabled());
    }

    void magnificationEditsFollowActivate()
    {
        OnePage p;
        EyePositionPage &page = p.page;
        QVERIFY(!page.MagLEX->isEnabled());
        const unsigned long lines = p.state().displayRepaints;
        page.ActivateMag->click();
        QVERIFY(page.MagLEX->isEnabled() && page.MagLEY->isEnabled() && page.MagREX->isEnabled() &&
                page.MagREY->isEnabled());
        QVERIFY(p.state().displayRepaints > lines);
        page.ActivateMag->click();
        QVERIFY(!page.MagREY->isEnabled());
    }

    // A repaint that fails is reported once, leaves both marks clear, and the next valid change
    // repaints normally.
    void failedRepaintDoesNotBlockTheNext()
    {
        OnePage p;
        EyePositionPage &page = p.page;
        p.act([&] { setText(page.Magni, "abc"); });
        QCOMPARE(p.reports, QStringList{"'abc' is not a valid number"});
        QVERIFY(!p.state().paintingLines && !p.state().paintingEyes);
        const unsigned long before = p.state().displayRepaints;
        p.act([&] { setPosition(page.SetScale, 420); });
        QCOMPARE(p.state().displayScale, 7.0);
        QVERIFY(p.state().displayRepaints > before);
        QCOMPARE(p.reports.size(), 1);
    }
};

QTEST_MAIN(TestEyePositionPage)
#include "test_eye_position_page.moc"
