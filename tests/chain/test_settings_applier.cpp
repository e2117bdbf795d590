// The settings file applied to the controls and collected from them, on plain controls without a
// window: which value each key gives, in which order the keys come, and what a failing key leaves.
#include "chain/settings_applier.h"
#include "format/conversion_error.h"
#include "format/settings_document.h"
#include "support/test_store.h"

#include <QtTest>
#include <algorithm>

using namespace quelm::format;
using namespace quelm::chain;

namespace {

// Controls as the form builds them, before any settings are applied.
TestStore formControls()
{
    TestStore c;
    for (const ControlValue &v : controlTable()) {
        c.set(v.control, QString::fromStdString(startText(v.control, ".")));
        c.tick(v.control, startNumber(v.control) != 0);
        c.pos(v.control, startNumber(v.control));
    }
    return c;
}

} // namespace

class TestSettingsApplier : public QObject {
    Q_OBJECT
  private slots:
    // Without a file the defaults replace the form's starts where they differ: epipolar dots and
    // disparity traces shown, "HH" selected, 11 × 11 dots.
    void noFileGivesTheDefaults()
    {
        TestStore c = formControls();
        QVERIFY(!applySettings(SettingsDocument(), c));
        QCOMPARE(shownValue(c, Ctl::DrDots), QString("1"));
        QCOMPARE(shownValue(c, Ctl::DrDisp), QString("1"));
        QCOMPARE(shownValue(c, Ctl::UseHH), QString("1"));
        QCOMPARE(shownValue(c, Ctl::UseFick), QString("0"));
        QCOMPARE(shownValue(c, Ctl::targetPlaneNumX), QString("11"));
        QCOMPARE(shownValue(c, Ctl::targetPlaneNumY), QString("11"));
        QCOMPARE(shownValue(c, Ctl::PlaneXScroll), QString("44"));
        QCOMPARE(shownValue(c, Ctl::SetScale), QString("300"));
        QCOMPARE(shownValue(c, Ctl::UseDonders), QString("1"));
        QCOMPARE(c.writtenControls(), (QList<Ctl>{Ctl::targetPlaneNumX, Ctl::targetPlaneNumY, Ctl::DrDisp,
                                                  Ctl::DrDots, Ctl::UseHH}));
    }

    void valueOfAKey_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<int>("control");
        QTest::addColumn<QString>("expected");
        QTest::newRow("scale") << QByteArray("[options]\nsetscale=360\n") << int(Ctl::SetScale) << "360";
        QTest::newRow("not an integer: default")
            << QByteArray("[target_plane]\nplane_x=12.5\n") << int(Ctl::PlaneXScroll) << "44";
        QTest::newRow("names in any case")
            << QByteArray("[Target_Plane]\nPLANE_X=100\n") << int(Ctl::PlaneXScroll) << "100";
        QTest::newRow("any non-zero is ticked")
            << QByteArray("[options]\ndr_squares=7\n") << int(Ctl::DrSquares) << "1";
        QTest::newRow("the lock as the file spells it")
            << QByteArray("[target_plane]\nfixtion_lock=1\n") << int(Ctl::FixationLock) << "1";
        QTest::newRow("a text as it stands")
            << QByteArray("[target_plane]\nplane_num_x=7x\n") << int(Ctl::targetPlaneNumX) << "7x";
        QTest::newRow("both radio buttons: the second wins")
            << QByteArray("[options]\nuse_fick=1\nuse_hh=1\n") << int(Ctl::UseHH) << "1";
        QTest::newRow("both radio buttons: the first cleared")
            << QByteArray("[options]\nuse_fick=1\nuse_hh=1\n") << int(Ctl::UseFick) << "0";
        QTest::newRow("neither torsion law")
            << QByteArray("[eye_position]\nuse_donders=0\ncustom=0\n") << int(Ctl::UseDonders) << "0";
        QTest::newRow("the reference's key")
            << QByteArray("[CSeye_position]\nCSHG=30\n") << int(Ctl::CSHGScroll) << "30";
        // The scroll bar takes what lies within its range, convergence only.
        QTest::newRow("beyond the range")
            << QByteArray("[CSeye_position]\nCSHG=-3\n") << int(Ctl::CSHGScroll) << "0";
    }
    void valueOfAKey()
    {
        QFETCH(QByteArray, settings);
        QFETCH(int, control);
        QFETCH(QString, expected);
        TestStore c = formControls();
        QVERIFY(!applySettings(SettingsDocument(settings.toStdString()), c));
        QCOMPARE(shownValue(c, Ctl(control)), expected);
    }

    // The display's stored outer size within the desktop and never below the display's minimum
    // (400 × 250); the defaults are 600 × 600.
    void storedDisplaySize_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QSize>("desktop");
        QTest::addColumn<QSize>("expected");
        const QSize desktop(1600, 1200);
        QTest::newRow("no keys") << QByteArray() << desktop << QSize(600, 600);
        QTest::newRow("stored") << QByteArray("[screen layout]\ndisplay_width=700\ndisplay_height=450\n")
                                << desktop << QSize(700, 450);
        QTest::newRow("below the minimum")
            << QByteArray("[screen layout]\ndisplay_width=100\ndisplay_height=-5\n") << desktop
            << QSize(400, 250);
        QTest::newRow("beyond the desktop")
            << QByteArray("[screen layout]\ndisplay_width=5000\ndisplay_height=1201\n") << desktop
            << QSize(1600, 1200);
        QTest::newRow("not an integer: default")
            << QByteArray("[screen layout]\ndisplay_width=7.5\ndisplay_height=500\n") << desktop
            << QSize(600, 500);
        QTest::newRow("a desktop smaller than the minimum")
            << QByteArray("[screen layout]\ndisplay_width=350\ndisplay_height=300\n") << QSize(300, 200)
            << QSize(400, 250);
    }
    void storedDisplaySize()
    {
        QFETCH(QByteArray, settings);
        QFETCH(QSize, desktop);
        QFETCH(QSize, expected);
        const quelm::render::Size stored = quelm::chain::storedDisplaySize(
            SettingsDocument(settings.toStdString()), {desktop.width(), desktop.height()});
        QCOMPARE(QSize(stored.width, stored.height), expected);
    }

    // Within a posture section the torsion law comes first, whatever the file's order, so that a
    // free torsion applied after it is not replaced by the law's.
    void torsionLawBeforeThePositions()
    {
        TestStore c;
        QVERIFY(!applySettings(SettingsDocument("[eye_position]\nTV=10\ncustom=1\npick_donders=50\n"), c));
        // Selecting free torsion clears Donders' law first.
        QCOMPARE(c.writtenControls(),
                 (QList<Ctl>{Ctl::PickDonders, Ctl::UseDonders, Ctl::Custom, Ctl::TVScroll}));
        QCOMPARE(shownValue(c, Ctl::UseDonders), QString("0"));
        QCOMPARE(shownValue(c, Ctl::TVScroll), QString("10"));
    }

    // A key whose handler fails leaves the keys after it applied; the first failure comes back.
    void failingKeyLeavesTheRest()
    {
        TestStore c;
        c.onChange = [](Ctl changed) {
            if (changed == Ctl::HGScroll) throw ConversionError("'x' is not a valid number");
            if (changed == Ctl::PlaneXScroll) throw ConversionError("a second failure");
        };
        const std::exception_ptr failure = applySettings(
            SettingsDocument("[eye_position]\nHG=20\n[target_plane]\nplane_x=60\n[options]\nsetscale=120\n"),
            c);
        QVERIFY(failure);
        try {
            std::rethrow_exception(failure);
        } catch (const ConversionError &e) {
            QCOMPARE(e.message(), "'x' is not a valid number");
        }
        QCOMPARE(c.position(Ctl::HGScroll), 20);
        QCOMPARE(c.position(Ctl::PlaneXScroll), 60);
        QCOMPARE(c.position(Ctl::SetScale), 120);
    }

    // Collected into an empty document, every key is written; without windows the placements are
    // their defaults, and the values read back give the same controls.
    void collectedAndReadBack()
    {
        TestStore c;
        c.pos(Ctl::HGScroll, 40);
        c.tick(Ctl::UseFick, true);
        c.tick(Ctl::UseHH, false);
        c.set(Ctl::dFactor, "0,5");
        SettingsDocument document;
        collectSettings(c, WindowPlaces{}, document);
        QCOMPARE(document.value("eye_position", "HG"), std::optional<std::string>("40"));
        QCOMPARE(document.value("options", "use_fick"), std::optional<std::string>("1"));
        QCOMPARE(document.value("options", "use_hh"), std::optional<std::string>("0"));
        QCOMPARE(document.value("target_plane", "dFactor"), std::optional<std::string>("0,5"));
        QCOMPARE(document.value("screen layout", "main_top"), std::optional<std::string>("100"));
        QCOMPARE(document.value("screen layout", "display_width"), std::optional<std::string>("600"));
        QCOMPARE(std::ranges::count(document.bytes().view(), '='), 54);

        TestStore back = formControls();
        QVERIFY(!applySettings(SettingsDocument(document.bytes()), back));
        for (const ControlValue &v : controlTable())
            if (v.section) QVERIFY2(shownValue(back, v.control) == shownValue(c, v.control), v.name);
    }
};

QTEST_GUILESS_MAIN(TestSettingsApplier)
#include "test_settings_applier.moc"
