/*
 * Checks three steps that set the plane's texts from other controls: lockToFixation puts its
 * centre where the lines of sight meet, adjustWidth sizes it from angles and distance, and
 * adjustSlant turns it against the gaze. A step acts when its own checkbox is ticked, reads
 * control texts as numbers and writes formatted text back. The TestStore holds the controls and
 * logs those writes, so the tests can check values, order and what was left alone. Text that is no
 * number throws ConversionError, except in dFactor, where the last valid factor kept in
 * ProgramState takes its place.
 */
#include "chain/plane_alignment.h"
#include "format/conversion_error.h"
#include "format/number_parse.h"
#include "support/test_store.h"

#include <QLocale>
#include <QtTest>

using namespace quelm::format;
using namespace quelm::model;
using namespace quelm::render;
using namespace quelm::chain;

class TestPlaneAlignment : public QObject {
    Q_OBJECT
  private slots:
    // Qt Test runs init before each test function and data row, so the number texts do not depend
    // on the machine's locale or on an earlier test.
    void init() { QLocale::setDefault(QLocale::c()); }

    // The eyes sit 3.5 to either side of the origin. At 10 degrees of vergence they turn 5 degrees
    // inwards, so the lines meet at 3.5 / tan 5° = 40.005, written as 40.01.
    void fixation_data()
    {
        QTest::addColumn<QString>("horVer");
        QTest::addColumn<QString>("horVrg");
        QTest::addColumn<int>("hgScroll");
        QTest::addColumn<QString>("verVer");
        QTest::addColumn<QString>("dFactor");
        QTest::addColumn<QString>("x");
        QTest::addColumn<QString>("y");
        QTest::addColumn<QString>("z");
        QTest::addColumn<double>("lastValid");
        QTest::newRow("vergence 10") << "00.0"
                                     << "10.0" << 20 << "00.0"
                                     << "1"
                                     << "40.01"
                                     << "0.00"
                                     << "0.00" << 1.0;
        // The factor multiplies the unrounded distance: 2 * 40.005 = 80.01, not 80.02.
        QTest::newRow("twice as far") << "00.0"
                                      << "10.0" << 20 << "00.0"
                                      << "2"
                                      << "80.01"
                                      << "0.00"
                                      << "0.00" << 2.0;
        QTest::newRow("half as far") << "00.0"
                                     << "10.0" << 20 << "00.0"
                                     << "0.5"
                                     << "20.00"
                                     << "0.00"
                                     << "0.00" << 0.5;
        // The eyes look 5 and 15 degrees to the left, so x = 7 / (tan 15° - tan 5°) = 38.79 and y
        // = -(3.5 + 38.79 * tan 5°) = -6.89. Left is negative y, although the version angle is
        // positive.
        QTest::newRow("version 10 goes left") << "10.0"
                                              << "10.0" << 20 << "00.0"
                                              << "1"
                                              << "38.79"
                                              << "-6.89"
                                              << "0.00" << 1.0;
        // The point keeps its distance of 40.005 and is turned down by 10 degrees: x = 40.005 *
        // cos 10° = 39.40 and z = 40.005 * sin 10° = 6.95. Positive z is down.
        QTest::newRow("vertical 10 goes down") << "00.0"
                                               << "10.0" << 20 << "10.0"
                                               << "1"
                                               << "39.40"
                                               << "0.00"
                                               << "6.95" << 1.0;
        // Parallel lines do not meet, yet the plane needs a centre that can be written as a
        // number, so a large finite distance is expected instead of infinity.
        QTest::newRow("parallel lines of sight") << "00.0"
                                                 << "00.0" << 0 << "00.0"
                                                 << "1"
                                                 << "3500000.00"
                                                 << "0.00"
                                                 << "0.00" << 1.0;
    }
    void fixation()
    {
        QFETCH(QString, horVer);
        QFETCH(QString, horVrg);
        QFETCH(int, hgScroll);
        QFETCH(QString, verVer);
        QFETCH(QString, dFactor);
        TestStore controls;
        ProgramState state;
        controls.tick(Ctl::FixationLock, true);
        controls.set(Ctl::HorVer, horVer);
        controls.set(Ctl::HorVrg, horVrg);
        controls.pos(Ctl::HGScroll, hgScroll);
        controls.set(Ctl::VerVer, verVer);
        controls.set(Ctl::dFactor, dFactor);

        lockToFixation(controls, state);

        QTEST(controls.text(Ctl::PlaneX), "x");
        QTEST(controls.text(Ctl::PlaneY), "y");
        QTEST(controls.text(Ctl::PlaneZ), "z");
        // A factor that converts is also remembered in the state, ready for a later text that does
        // not.
        QTEST(state.lastValidDFactor, "lastValid");
        // Values put in with set, pos and tick are not logged, so this list holds just what
        // lockToFixation wrote. The order of the writes counts as well.
        QCOMPARE(controls.writtenControls(), (QList<Ctl>{Ctl::PlaneX, Ctl::PlaneY, Ctl::PlaneZ}));
    }

    // The angles come from the page's texts; currentAngles may lag behind or differ.
    void fixationIgnoresCurrentAngles()
    {
        TestStore controls;
        ProgramState state;
        controls.tick(Ctl::FixationLock, true);
        controls.setHorizontalVergence(20);
        // With these angles the left eye would look left and the right eye right. Such lines do
        // not meet in front, so 40.01 can come from the texts alone.
        state.currentAngles[LeftEye] = {0.3, 0.2, 0.1};
        state.currentAngles[RightEye] = {-0.3, -0.2, -0.1};
        lockToFixation(controls, state);
        QCOMPARE(controls.text(Ctl::PlaneX), QString("40.01"));
    }

    // A dFactor text that is no number does not throw. The remembered factor is used, as such
    // texts occur while someone is still typing: with 2.0 remembered, a lone minus gives 2 *
    // 40.005 = 80.01.
    void dFactorNotANumber_data()
    {
        QTest::addColumn<QString>("dFactor");
        QTest::addColumn<double>("lastValid");
        QTest::addColumn<QString>("x");
        // Nothing valid has been remembered yet, so the factor is 0 and the whole centre falls on
        // the origin.
        QTest::newRow("empty at start lands at the origin") << "" << 0.0 << "0.00";
        QTest::newRow("lone minus keeps the last factor") << "-" << 2.0 << "80.01";
        QTest::newRow("letters keep the last factor") << "abc" << 0.5 << "20.00";
    }
    void dFactorNotANumber()
    {
        QFETCH(QString, dFactor);
        QFETCH(double, lastValid);
        TestStore controls;
        ProgramState state;
        state.lastValidDFactor = lastValid;
        controls.tick(Ctl::FixationLock, true);
        // The 20 is the scroll position that goes with 10 degrees of vergence in the fixation
        // rows, hence the same 40.01 at factor 1.
        controls.setHorizontalVergence(20);
        controls.set(Ctl::dFactor, dFactor);

        lockToFixation(controls, state);

        QTEST(controls.text(Ctl::PlaneX), "x");
        QCOMPARE(controls.text(Ctl::PlaneY), QString("0.00"));
        QCOMPARE(controls.text(Ctl::PlaneZ), QString("0.00"));
        // The unusable text must not replace the remembered factor.
        QCOMPARE(state.lastValidDFactor, lastValid);
    }

    void fixationUnticked()
    {
        TestStore controls;
        ProgramState state;
        controls.setHorizontalVergence(20);
        controls.set(Ctl::dFactor, "2");
        lockToFixation(controls, state);
        QVERIFY(controls.writes.empty());
        // The 2 is a valid factor, so a remaining 0.0 shows that without the tick not even the
        // state is touched.
        QCOMPARE(state.lastValidDFactor, 0.0);
    }

    // Unlike dFactor, the angles have no remembered value to fall back on, so a bad text has to
    // throw.
    void fixationBadAngle_data()
    {
        QTest::addColumn<Ctl>("control");
        QTest::newRow("HorVer") << Ctl::HorVer;
        QTest::newRow("HorVrg") << Ctl::HorVrg;
        QTest::newRow("VerVer") << Ctl::VerVer;
    }
    void fixationBadAngle()
    {
        QFETCH(Ctl, control);
        TestStore controls;
        ProgramState state;
        controls.tick(Ctl::FixationLock, true);
        controls.setHorizontalVergence(20);
        // Set after setHorizontalVergence, so that the helper cannot put a good text back in the
        // HorVrg row.
        controls.set(control, "x");
        QVERIFY_THROWS_EXCEPTION(ConversionError, lockToFixation(controls, state));
        // The three angles are converted before the first write, so a failure leaves no half-moved
        // centre behind.
        QVERIFY(controls.writes.empty());
    }

    // The size is the centre's distance from the origin times the tangent of half the angle: 11 *
    // tan 12.5° = 11 * 0.2216947 = 2.439. The text has three decimals and is padded to two digits
    // before the point.
    void width_data()
    {
        QTest::addColumn<double>("cx");
        QTest::addColumn<double>("cy");
        QTest::addColumn<double>("cz");
        QTest::addColumn<QString>("dh");
        QTest::addColumn<QString>("dv");
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("height");
        QTest::newRow("default distance") << 11.0 << 0.0 << 0.0 << "25"
                                          << "25"
                                          << "02.439"
                                          << "02.439";
        // This is the centre that the fixation lock gives at 10 degrees of vergence: 40.01 *
        // 0.2216947 = 8.870.
        QTest::newRow("locked centre") << 40.01 << 0.0 << 0.0 << "25"
                                       << "25"
                                       << "08.870"
                                       << "08.870";
        // tan 12.5° = 0.2216947, tan 25° = 0.4663077
        QTest::newRow("taller than wide") << 11.0 << 0.0 << 0.0 << "25"
                                          << "50"
                                          << "02.439"
                                          << "05.129";
        // dist 5 from all three components; tan 45° = 1
        QTest::newRow("distance in 3d") << 3.0 << 0.0 << -4.0 << "90"
                                        << "0"
                                        << "05.000"
                                        << "00.000";
        // With x = 0 the distance is still sqrt(9 + 16) = 5, so a centre beside the eyes does not
        // shrink the plane to nothing.
        QTest::newRow("off to the side") << 0.0 << 3.0 << 4.0 << "90"
                                         << "90"
                                         << "05.000"
                                         << "05.000";
    }
    void width()
    {
        QFETCH(double, cx);
        QFETCH(double, cy);
        QFETCH(double, cz);
        QFETCH(QString, dh);
        QFETCH(QString, dv);
        TestStore controls;
        controls.tick(Ctl::WidthAdjust, true);
        controls.set(Ctl::PlaneDH, dh);
        controls.set(Ctl::PlaneDV, dv);

        adjustWidth(controls, {cx, cy, cz});

        QTEST(controls.text(Ctl::targetPlaneWidth), "width");
        QTEST(controls.text(Ctl::targetPlaneHeight), "height");
        // Width comes before height, an order that widthNotAnInteger depends on.
        QCOMPARE(controls.writtenControls(), (QList<Ctl>{Ctl::targetPlaneWidth, Ctl::targetPlaneHeight}));
    }

    // A right angle of half width is a plane of no end; its text must still be a plain number.
    void widthOfAStraightAngle()
    {
        // Half of 180 degrees is 90, whose tangent as a double is about 1.6e16 rather than
        // infinity. Times the distance 11 this gives roughly 1.8e17.
        TestStore controls;
        controls.tick(Ctl::WidthAdjust, true);
        controls.set(Ctl::PlaneDH, "180");
        adjustWidth(controls, {11.0, 0.0, 0.0});
        const std::optional<double> w =
            tryParseFloat(controls.text(Ctl::targetPlaneWidth).toStdString(), ".");
        // Ends the test if the text did not parse, before the optional is dereferenced.
        QVERIFY(w);
        QVERIFY(*w > 1e16);
        // Exactly three characters after the point: the usual fixed format, with no exponent even
        // at this size.
        QCOMPARE(controls.text(Ctl::targetPlaneWidth).section('.', 1).size(), 3);
        // PlaneDV was not set, so this is the store's default angle, which gives the same height
        // as 25 degrees.
        QCOMPARE(controls.text(Ctl::targetPlaneHeight), QString("02.439"));
    }

    // An empty angle means that there is nothing to adjust: the step returns quietly, without
    // throwing and without writing the other dimension.
    void widthSkipped_data()
    {
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<QString>("dh");
        QTest::addColumn<QString>("dv");
        QTest::newRow("unticked") << false << "25"
                                  << "25";
        QTest::newRow("dh empty") << true << ""
                                  << "25";
        QTest::newRow("dv empty") << true << "25"
                                  << "";
        // Emptiness is checked before either is converted.
        QTest::newRow("dv empty, dh not a number") << true << "abc"
                                                   << "";
    }
    void widthSkipped()
    {
        QFETCH(bool, ticked);
        QFETCH(QString, dh);
        QFETCH(QString, dv);
        TestStore controls;
        controls.tick(Ctl::WidthAdjust, ticked);
        controls.set(Ctl::PlaneDH, dh);
        controls.set(Ctl::PlaneDV, dv);
        adjustWidth(controls, {11.0, 0.0, 0.0});
        QVERIFY(controls.writes.empty());
        // 5 is the store's starting text for both sizes, so the old values stay in place.
        QCOMPARE(controls.text(Ctl::targetPlaneWidth), QString("5"));
        QCOMPARE(controls.text(Ctl::targetPlaneHeight), QString("5"));
    }

    // The angles are whole degrees. A fraction such as 1.5 is refused and not rounded.
    void widthNotAnInteger_data()
    {
        QTest::addColumn<QString>("dh");
        QTest::addColumn<QString>("dv");
        QTest::addColumn<QString>("width");
        QTest::newRow("dh with a fraction") << "1.5"
                                            << "25"
                                            << "5";
        QTest::newRow("dh pasted letters") << "ab"
                                           << "25"
                                           << "5";
        // The width is written before dv is read.
        QTest::newRow("dv with a fraction") << "25"
                                            << "1.5"
                                            << "02.439";
    }
    void widthNotAnInteger()
    {
        QFETCH(QString, dh);
        QFETCH(QString, dv);
        TestStore controls;
        controls.tick(Ctl::WidthAdjust, true);
        controls.set(Ctl::PlaneDH, dh);
        controls.set(Ctl::PlaneDV, dv);
        QVERIFY_THROWS_EXCEPTION(ConversionError, adjustWidth(controls, {11.0, 0.0, 0.0}));
        // There is no rollback: when dv fails, the new width 02.439 stays beside the old height 5.
        QTEST(controls.text(Ctl::targetPlaneWidth), "width");
        QCOMPARE(controls.text(Ctl::targetPlaneHeight), QString("5"));
    }

    // The plane's angle is the extra slant minus the version angle, so with no extra slant the
    // plane faces the gaze. Horizontally 20 - 10 = 10.00, vertically 2.5 - (-5) = 7.50.
    void slant_data()
    {
        QTest::addColumn<QString>("horVer");
        QTest::addColumn<QString>("verVer");
        QTest::addColumn<QString>("slantH");
        QTest::addColumn<QString>("slantV");
        QTest::addColumn<QString>("ah");
        QTest::addColumn<QString>("av");
        // An empty slant counts as zero, unlike an empty angle in adjustWidth, which skips the
        // step. The next row gives the same result with the zeros written out.
        QTest::newRow("empty slants") << "10.0"
                                      << "-05.0"
                                      << ""
                                      << ""
                                      << "-10.00"
                                      << "5.00";
        QTest::newRow("zero slants") << "10.0"
                                     << "-05.0"
                                     << "0"
                                     << "0"
                                     << "-10.00"
                                     << "5.00";
        QTest::newRow("extra horizontal") << "10.0"
                                          << "-05.0"
                                          << "20"
                                          << ""
                                          << "10.00"
                                          << "5.00";
        QTest::newRow("extra vertical") << "10.0"
                                        << "-05.0"
                                        << ""
                                        << "2.5"
                                        << "-10.00"
                                        << "7.50";
        // Zero has to come out as 0.00. Merely negating a version of zero would give negative
        // zero, which can be written with a minus sign.
        QTest::newRow("straight ahead") << "00.0"
                                        << "00.0"
                                        << ""
                                        << ""
                                        << "0.00"
                                        << "0.00";
    }
    void slant()
    {
        QFETCH(QString, horVer);
        QFETCH(QString, verVer);
        QFETCH(QString, slantH);
        QFETCH(QString, slantV);
        TestStore controls;
        controls.tick(Ctl::SlantAdjust, true);
        controls.set(Ctl::HorVer, horVer);
        controls.set(Ctl::VerVer, verVer);
        controls.set(Ctl::CyclSlantH, slantH);
        controls.set(Ctl::CyclSlantV, slantV);
        // A value other than the default, so that a stray write to PlaneAT would show.
        controls.set(Ctl::PlaneAT, "7");

        adjustSlant(controls);

        QTEST(controls.text(Ctl::PlaneAH), "ah");
        QTEST(controls.text(Ctl::PlaneAV), "av");
        QCOMPARE(controls.text(Ctl::PlaneAT), QString("7"));
        QCOMPARE(controls.writtenControls(), (QList<Ctl>{Ctl::PlaneAH, Ctl::PlaneAV}));
    }

    void slantUnticked()
    {
        TestStore controls;
        // This version would give a PlaneAH of -10.00 if the tick were not checked.
        controls.set(Ctl::HorVer, "10.0");
        adjustSlant(controls);
        QVERIFY(controls.writes.empty());
    }

    // HorVer and CyclSlantH are both needed for the first write, VerVer and CyclSlantV for the
    // second. A bad text in the first pair leaves PlaneAH at its starting 0; one in the second
    // pair leaves the finished -10.00 there.
    void slantNotANumber_data()
    {
        QTest::addColumn<Ctl>("control");
        QTest::addColumn<QString>("ah");
        QTest::newRow("CyclSlantH") << Ctl::CyclSlantH << "0";
        QTest::newRow("HorVer") << Ctl::HorVer << "0";
        // The horizontal slant is written before the vertical one is read.
        QTest::newRow("CyclSlantV") << Ctl::CyclSlantV << "-10.00";
        QTest::newRow("VerVer") << Ctl::VerVer << "-10.00";
    }
    void slantNotANumber()
    {
        QFETCH(Ctl, control);
        TestStore controls;
        controls.tick(Ctl::SlantAdjust, true);
        controls.set(Ctl::HorVer, "10.0");
        controls.set(Ctl::VerVer, "-05.0");
        // Has to come last, since in two of the rows it replaces a version text set just above.
        controls.set(control, "x");
        QVERIFY_THROWS_EXCEPTION(ConversionError, adjustSlant(controls));
        QTEST(controls.text(Ctl::PlaneAH), "ah");
        // Whichever text is bad, the vertical result is not reached; a completed run would have
        // written 5.00.
        QCOMPARE(controls.text(Ctl::PlaneAV), QString("0"));
    }
};

// The controls are a TestStore and not widgets, so the tests run without a GUI application.
QTEST_GUILESS_MAIN(TestPlaneAlignment)
#include "test_plane_alignment.moc"
