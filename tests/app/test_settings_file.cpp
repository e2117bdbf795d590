// The settings file: read at start through the controls' own setters, written when the program
// ends, keeping what the program does not know, and never left half-written.
#include "support/file_size_limit.h"
#include "support/program.h"

#include "format/settings_document.h"

#include <QLocale>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <csignal>
#include <numbers>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

using namespace quelm::format;
using namespace quelm::model;
using namespace quelm::render;
using namespace quelm::chain;
using namespace quelm::panel;
using namespace quelm::app;

namespace {

// The program's state holds angles in radians, while the expected values below are written in
// degrees.
double degrees(double radians)
{
    return radians * 180 / std::numbers::pi;
}

// A file that cannot be opened gives the same empty result as an empty file, so a caller that has
// to tell the two apart checks for it itself.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

// Opening for writing cuts an existing file to nothing first. QVERIFY and QCOMPARE return from
// this helper only: on a failure the test is marked as failed, but its caller runs on.
void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

// The file's lines without the blank ones between sections.
QStringList lines(const QByteArray &bytes)
{
    QStringList out;
    // Splitting at the line feed alone leaves a carriage return at the end of a CR LF line, and
    // the kept lines are not trimmed, so comparisons see such bytes too.
    for (const QString &line : QString::fromUtf8(bytes).split('\n'))
        if (!line.trimmed().isEmpty()) out << line;
    return out;
}

// The path is asked of the control window, which stays in existence after it is closed, so the
// tests can call this after endProgram as well.
QString settingsFile(Program &p)
{
    return p.main().settingsPath;
}

// Ends the program as a user does: the control window closes and writes the settings.
void endProgram(Program &p)
{
    p.main().close();
}

// Turns a word from a data row into a text to compare, so one test body serves texts, ticks,
// positions, sizes and the scale. The control plays no part for "scale", "left", "top" and
// "outer"; their rows pass Ctl::Count.
QString observe(Program &p, const QString &what, Ctl control)
{
    if (what == "text") return qText(p.c(), control);
    if (what == "ticked") return p.c().ticked(control) ? "1" : "0";
    if (what == "position") return QString::number(p.c().position(control));
    if (what == "enabled") return p.main().widgetControls().widget(control)->isEnabled() ? "1" : "0";
    if (what == "scale") return QString::number(p.state().displayScale);
    if (what == "left") return QString::number(p.main().pos().x());
    if (what == "top") return QString::number(p.main().pos().y());
    if (what == "outer") {
        const QSize s = p.windows->display->frameGeometry().size();
        return QString("%1x%2").arg(s.width()).arg(s.height());
    }
    // A mistyped word in a data row gives a text that equals no expected value, so the row fails
    // instead of passing unseen.
    return "unknown observation " + what;
}

// What stands at a path: its bytes, the target of a link, or the kind of a file that has no bytes.
QByteArray whatIsAt(const QString &path)
{
    const QFileInfo info(path);
    // The link is answered for before its target is looked at. Otherwise a link to /dev/zero would
    // reach readAll below, which follows links and would never come to an end.
    if (info.isSymLink()) return "a link to " + QFile::encodeName(info.symLinkTarget());
    struct stat st {};
    // lstat describes the entry itself. A pipe must be recognised here, because opening one for
    // reading waits until somebody writes to it.
    if (lstat(QFile::encodeName(path).constData(), &st) != 0) return "nothing";
    if (S_ISFIFO(st.st_mode)) return "a named pipe";
    if (S_ISSOCK(st.st_mode)) return "a socket";
    if (S_ISCHR(st.st_mode)) return "a character device";
    return readAll(path);
}

// Error boxes recorded, not shown, for a start-up of the test's own.
struct RecordedReports {
    // Declared before the reporter is installed, so the list exists by the time a first message
    // can arrive.
    QStringList list;
    // setReporter hands back the reporter it replaces, which the destructor puts back. The lambda
    // holds this object's address, which is why copying is ruled out below.
    guard::Reporter previous = guard::setReporter([this](const QString &m) { list << m; });
    RecordedReports() = default;
    RecordedReports(const RecordedReports &) = delete;
    RecordedReports &operator=(const RecordedReports &) = delete;
    ~RecordedReports() { guard::setReporter(previous); }
};

// A test that would wait for ever on a pipe ends instead, and fails.
extern "C" void pastTheDeadline(int)
{
    // Only calls that are allowed inside a signal handler are used here, write and _exit; Qt's own
    // logging is not among them. The length passed on leaves out the closing NUL.
    static const char message[] = "FAIL!  : the program still waits after a minute, on the settings file\n";
    (void)!write(STDERR_FILENO, message, sizeof message - 1);
    // Ends the process without running exit handlers or destructors, which might wait on the same
    // file. The status 1 makes the test run count as failed.
    _exit(1);
}

// Guards the scope it stands in: leaving the scope in time calls the alarm off. A process has a
// single alarm, so two of these must not overlap.
class Deadline {
  public:
    Deadline()
    {
        // The handler goes in before the alarm is set, since an alarm without one would end the
        // process with no message.
        std::signal(SIGALRM, pastTheDeadline);
        alarm(60);
    }
    ~Deadline()
    {
        // The alarm is cancelled before the default action returns, for that action kills the
        // process.
        alarm(0);
        std::signal(SIGALRM, SIG_DFL);
    }
};

// Everything the program writes after a start without a settings file.
const QStringList defaultLines{
    "[screen layout]",
    "main_top=100",
    "main_left=200",
    "display_width=600",
    "display_height=600",
    "[eye_position]",
    "HV=0",
    "HG=0",
    "VV=0",
    "VG=0",
    "TV=0",
    "TG=0",
    "use_donders=1",
    "pick_donders=0",
    "custom=0",
    "[CSeye_position]",
    "CSHV=0",
    "CSHG=0",
    "CSVV=0",
    "CSVG=0",
    "CSTV=0",
    "CSTG=0",
    "CSuse_donders=1",
    "CSpick_donders=0",
    "CScustom=0",
    "CSUseIt=0",
    "[target_plane]",
    "plane_x=44",
    "plane_y=0",
    "plane_z=0",
    "plane_ah=0",
    "plane_av=0",
    "plane_at=0",
    "plane_width=5",
    "plane_height=5",
    "plane_num_x=11",
    "plane_num_y=11",
    "fixtion_lock=0",
    "slant_adjust=0",
    "width_adjust=0",
    "dFactor=1",
    "cycl_slant_h=0",
    "cycl_slant_v=0",
    "plane_dh=25",
    "plane_dv=25",
    "[options]",
    "dr_epi_lin=1",
    "dr_epi_disp=1",
    "dr_epi_dots=1",
    "show_plane=1",
    "show_plane_disp=0",
    "dr_align_x=1",
    "dr_align_y=1",
    "use_fick=0",
    "use_hh=1",
    "d_epipolar=5",
    "setscale=300",
    "dr_squares=0",
    "d_square_dist=18",
};

} // namespace

// Most tests make a round: start the program on given bytes, look at its controls and state, end
// it, and read back what it wrote. Those that need a special file at the path call startUp
// themselves.
class TestSettingsFile : public QObject {
    Q_OBJECT
  private slots:
    // The expected texts have a decimal point, as in "-07.0"; the C locale keeps the default
    // locale of the machine out of the comparison.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void noFileGivesTheDefaults()
    {
        Program p;
        // QPoint takes x first, so this is main_left=200 and main_top=100 of the default lines.
        QCOMPARE(p.main().pos(), QPoint(200, 100));
        // Headless there is no frame: the outer size is the client size.
        QCOMPARE(p.windows->display->frameGeometry().size(), QSize(600, 600));
        QCOMPARE(p.windows->display->size(), QSize(600, 600));
        for (Ctl shown : {Ctl::DrEpiLin, Ctl::DrDots, Ctl::DrDisp, Ctl::ShowPlane, Ctl::UseHH})
            QVERIFY(p.c().ticked(shown));
        QVERIFY(!p.c().ticked(Ctl::UseFick));
        QCOMPARE(qText(p.c(), Ctl::targetPlaneNumX), QString("11"));
        QCOMPARE(qText(p.c(), Ctl::targetPlaneNumY), QString("11"));
        QCOMPARE(qText(p.c(), Ctl::Magni), QString("5"));
        // The stored setscale is 60 times the scale: the default 300 gives 5, and the 360 used in
        // later tests gives 6.
        QCOMPARE(p.state().displayScale, 5.0);
        // One picture each from the windows' creation, then a single one after loading.
        QCOMPARE(p.state().displayRepaints, 2ul);
        QCOMPARE(p.state().eyesRepaints, 2ul);
        // A mark left set would make the next paintLines return at once, and the picture would
        // stay as it is from then on.
        QVERIFY(!p.state().paintingLines && !p.state().paintingEyes);
        QCOMPARE(p.reports, QStringList());
    }

    // A row names what to look at, by observe's words, and the control to look at as an int, since
    // the column is declared as one.
    void valueIsApplied_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QString>("what");
        QTest::addColumn<int>("control");
        QTest::addColumn<QString>("expected");
        // Stands in the rows that look at a window or the scale, where no control is meant.
        const int none = int(Ctl::Count);
        const QByteArray scale = "[options]\nsetscale=360\n";
        // One stored value has to reach several other controls: the three position bars go off,
        // and dFactor can be edited.
        const QByteArray lock = "[target_plane]\nfixtion_lock=1\n";
        QTest::newRow("setscale 360: Magni") << scale << "text" << int(Ctl::Magni) << "6.00";
        QTest::newRow("setscale 360: scale") << scale << "scale" << none << "6";
        // 1000 would be a scale of about 16.7. The bar stops at its end, where the scale is 10,
        // and the text follows the bar.
        QTest::newRow("setscale beyond the range")
            << QByteArray("[options]\nsetscale=1000\n") << "text" << int(Ctl::Magni) << "10.00";
        QTest::newRow("lock: X disabled") << lock << "enabled" << int(Ctl::PlaneXScroll) << "0";
        QTest::newRow("lock: Y disabled") << lock << "enabled" << int(Ctl::PlaneYScroll) << "0";
        QTest::newRow("lock: Z disabled") << lock << "enabled" << int(Ctl::PlaneZScroll) << "0";
        QTest::newRow("lock: dFactor enabled") << lock << "enabled" << int(Ctl::dFactor) << "1";
        // With the law and the free choice both stored as off, loading must leave both off and not
        // tick one of them by itself.
        const QByteArray neither = "[eye_position]\nuse_donders=0\ncustom=0\n";
        QTest::newRow("no law: Donders") << neither << "ticked" << int(Ctl::UseDonders) << "0";
        QTest::newRow("no law: free") << neither << "ticked" << int(Ctl::Custom) << "0";
        // The two systems exclude each other. When a file asks for both, HH stays ticked and Fick
        // is cleared.
        const QByteArray both = "[options]\nuse_fick=1\nuse_hh=1\n";
        QTest::newRow("both systems: HH") << both << "ticked" << int(Ctl::UseHH) << "1";
        QTest::newRow("both systems: Fick") << both << "ticked" << int(Ctl::UseFick) << "0";
        // The eye position bars count half degrees, so -14 is shown as -7 degrees, with two digits
        // before the point.
        QTest::newRow("HV negative") << QByteArray("[eye_position]\nHV=-14\n") << "text" << int(Ctl::HorVer)
                                     << "-07.0";
        QTest::newRow("HV letters") << QByteArray("[eye_position]\nHV=abc\n") << "position"
                                    << int(Ctl::HVScroll) << "0";
        // A value that is not a whole number is not cut down to 12; it counts as unreadable and
        // the default 0 is used.
        QTest::newRow("HV with decimals")
            << QByteArray("[eye_position]\nHV=12.5\n") << "position" << int(Ctl::HVScroll) << "0";
        // The number does not fit an int, whose largest value is 2147483647. It is treated as
        // unreadable and gives the default 0, neither wrapped round nor clamped to 80.
        QTest::newRow("HV beyond 32 bits")
            << QByteArray("[eye_position]\nHV=99999999999\n") << "position" << int(Ctl::HVScroll) << "0";
        // Unlike the row before, 500 is a valid whole number, so it is applied and the bar clamps
        // it to its end at 80, which is 40 degrees.
        QTest::newRow("HV clamped") << QByteArray("[eye_position]\nHV=500\n") << "position"
                                    << int(Ctl::HVScroll) << "80";
        QTest::newRow("left") << QByteArray("[screen layout]\nmain_left=300\n") << "left" << none << "300";
        // The unreadable value gives this key's own default, 200, and not zero.
        QTest::newRow("left letters")
            << QByteArray("[screen layout]\nmain_left=abc\n") << "left" << none << "200";
        QTest::newRow("top with decimals")
            << QByteArray("[screen layout]\nmain_top=12.5\n") << "top" << none << "100";
        // The stored sizes are compared with the outer size of the display window, frame included;
        // headless that is the client size as well.
        QTest::newRow("display size")
            << QByteArray("[screen layout]\ndisplay_width=700\ndisplay_height=450\n") << "outer" << none
            << "700x450";
        QTest::newRow("boolean 2 is true")
            << QByteArray("[options]\ndr_squares=2\n") << "ticked" << int(Ctl::DrSquares) << "1";
        // Ticking the box by loading must do what a click does: the distance of the squares
        // becomes editable.
        QTest::newRow("boolean 2 runs the handler")
            << QByteArray("[options]\ndr_squares=2\n") << "enabled" << int(Ctl::SquareDist) << "1";
        // Only numbers are read as booleans, so "yes" leaves show_plane at its default of 1.
        QTest::newRow("boolean letters take the default")
            << QByteArray("[options]\nshow_plane=yes\n") << "ticked" << int(Ctl::ShowPlane) << "1";
        QTest::newRow("boolean 0") << QByteArray("[options]\ndr_epi_lin=0\n") << "ticked"
                                   << int(Ctl::DrEpiLin) << "0";
        QTest::newRow("text") << QByteArray("[target_plane]\nplane_num_x=7\n") << "text"
                              << int(Ctl::targetPlaneNumX) << "7";
        // Both the section and the key are spelled differently here from the way the program
        // writes them.
        QTest::newRow("names ignore case")
            << QByteArray("[OPTIONS]\nSetScale=360\n") << "text" << int(Ctl::Magni) << "6.00";
        // The carriage return must not become part of the value, or 360 would no longer read as a
        // number.
        QTest::newRow("CR LF lines") << QByteArray("[options]\r\nsetscale=360\r\n") << "text"
                                     << int(Ctl::Magni) << "6.00";
    }
    void valueIsApplied()
    {
        QFETCH(QByteArray, settings);
        QFETCH(QString, what);
        QFETCH(int, control);
        QFETCH(QString, expected);
        Program p(settings);
        QCOMPARE(observe(p, what, Ctl(control)), expected);
        // Numbers and booleans that cannot be read fall back to their defaults without a message.
        // A bad text in an edit field is different: badTextDoesNotStopTheRest expects a report for
        // it.
        QCOMPARE(p.reports, QStringList());
    }

    // The torsion law is applied before the positions, so a stored free torsion is not replaced
    // by the law's torsion of the form's Donders' law on the way in.
    void freeTorsionSurvivesARestart_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<bool>("reference");
        QTest::newRow("Eye Position")
            << QByteArray("[eye_position]\nTV=7\nTG=-3\nuse_donders=0\ncustom=1\n") << false;
        // The Reference page has keys of its own, with CS in front, and its angles are kept apart
        // from those of the Eye Position page.
        QTest::newRow("Reference") << QByteArray(
                                          "[CSeye_position]\nCSTV=7\nCSTG=-3\nCSuse_donders=0\nCScustom=1\n")
                                   << true;
    }
    void freeTorsionSurvivesARestart()
    {
        QFETCH(QByteArray, settings);
        QFETCH(bool, reference);
        const Ctl torVer = reference ? Ctl::CSTorVer : Ctl::TorVer;
        const Ctl torVrg = reference ? Ctl::CSTorVrg : Ctl::TorVrg;
        const Ctl custom = reference ? Ctl::CSCustom : Ctl::Custom;
        QByteArray file = settings;
        // The second run starts on the file that the first one wrote, so a torsion lost either in
        // loading or in saving shows up.
        for (int run = 0; run < 2; ++run) {
            Program p(file);
            QVERIFY(p.c().ticked(custom));
            // TV=7 and TG=-3 are half degrees: 7 / 2 = 3.5 and -3 / 2 = -1.5.
            QCOMPARE(qText(p.c(), torVer), QString("03.5"));
            QCOMPARE(qText(p.c(), torVrg), QString("-01.5"));
            // Left eye T + U/2 = 3.5 − 0.75, right eye T − U/2 = 3.5 + 0.75.
            const EyePair &angles = reference ? p.state().referenceAngles : p.state().currentAngles;
            // U is -1.5 here, so T + U/2 = 3.5 - 0.75 = 2.75. The tolerance allows for the
            // rounding on the way to radians and back.
            QVERIFY(std::abs(degrees(angles[LeftEye].torsion) - 2.75) < 1e-12);
            QVERIFY(std::abs(degrees(angles[RightEye].torsion) - 4.25) < 1e-12);
            QCOMPARE(p.reports, QStringList());
            endProgram(p);
            file = readAll(settingsFile(p));
            // readAll also gives nothing for a missing file, and on empty settings the next run
            // would no longer test what was saved.
            QVERIFY(!file.isEmpty());
        }
        const QStringList written = lines(file);
        const QString prefix = reference ? "CS" : "";
        QVERIFY(written.contains(prefix + "TV=7"));
        QVERIFY(written.contains(prefix + "TG=-3"));
    }

    void writtenFileHoldsEveryKey()
    {
        Program p;
        endProgram(p);
        QCOMPARE(p.reports, QStringList());
        const QStringList written = lines(readAll(settingsFile(p)));
        // The lists are compared line by line, so the order of the sections and keys counts as
        // well as their values.
        QCOMPARE(written, defaultLines);
        // The 54 keys are 4 + 9 + 10 + 18 + 13 over the five sections, and the 5 are the section
        // headings.
        QCOMPARE(written.size(), 54 + 5);
    }

    // With Donders' law on both pages nothing changes on the way through the program.
    void loadingAndEndingRewritesTheSameBytes_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::newRow("no file") << QByteArray();
        // Both pages keep use_donders=1 and custom=0, so the torsions of this file are under the
        // law while the positions, the plane and the options differ from the defaults.
        QTest::newRow("every key changed") << QByteArray("[screen layout]\n"
                                                         "main_top=150\nmain_left=250\n"
                                                         "display_width=700\ndisplay_height=500\n"
                                                         "[eye_position]\n"
                                                         "HV=20\nHG=10\nVV=20\nVG=-4\nTV=33\nTG=5\n"
                                                         "use_donders=1\npick_donders=37\ncustom=0\n"
                                                         "[CSeye_position]\n"
                                                         "CSHV=-10\nCSHG=6\nCSVV=8\nCSVG=2\nCSTV=0\nCSTG=0\n"
                                                         "CSuse_donders=1\nCSpick_donders=100\nCScustom=0\n"
                                                         "CSUseIt=1\n"
                                                         "[target_plane]\n"
                                                         "plane_x=60\nplane_y=-3\nplane_z=5\n"
                                                         "plane_ah=10\nplane_av=-5\nplane_at=3\n"
                                                         "plane_width=6\nplane_height=4\n"
                                                         "plane_num_x=7\nplane_num_y=9\n"
                                                         "fixtion_lock=1\nslant_adjust=1\nwidth_adjust=1\n"
                                                         "dFactor=2\ncycl_slant_h=3\ncycl_slant_v=4\n"
                                                         "plane_dh=20\nplane_dv=30\n"
                                                         "[options]\n"
                                                         "dr_epi_lin=0\ndr_epi_disp=0\ndr_epi_dots=0\n"
                                                         "show_plane=0\nshow_plane_disp=1\n"
                                                         "dr_align_x=0\ndr_align_y=0\n"
                                                         "use_fick=1\nuse_hh=0\nd_epipolar=7\n"
                                                         "setscale=360\ndr_squares=1\nd_square_dist=12\n");
    }
    // The input is not compared with the first output, since the program may bring it into its own
    // form. What must hold is that a second round, started on that output, gives back the same
    // bytes.
    void loadingAndEndingRewritesTheSameBytes()
    {
        QFETCH(QByteArray, settings);
        QByteArray first;
        {
            // The block ends the life of the first program before the second one starts.
            Program p(settings);
            endProgram(p);
            QCOMPARE(p.reports, QStringList());
            first = readAll(settingsFile(p));
        }
        QCOMPARE(lines(first).size(), 54 + 5);
        Program again(first);
        endProgram(again);
        QCOMPARE(again.reports, QStringList());
        QCOMPARE(readAll(settingsFile(again)), first);
    }

    // A file kept by hand, with all 54 values as the program writes them: a start and an end
    // leave every byte as it was, and a change touches the changed values alone.
    void handKeptFileKeepsItsBytes()
    {
        // Free torsion on both pages, so that no law replaces a stored torsion; no adjustment of
        // the plane, so that no drawing writes the plane's texts.
        const auto file = [](const char *squares, const char *epipolar, const char *scale) {
            // Mixes what a hand-edited file may hold: a byte order mark, CR LF ends, spaces and
            // tabs round names and values, comments, a line without "=", an unknown section and
            // key, and other capitals. The three arguments are the values that the second half of
            // the test changes; d_epipolar keeps two spaces on both sides of its value.
            return QByteArray("\xEF\xBB\xBF; Quelm, kept by hand\r\n"
                              "\r\n"
                              "[ screen layout ]\r\n"
                              "main_top = 120\r\n"
                              "main_left=210\r\n"
                              "  display_width  =  640  \r\n"
                              "display_height=480\r\n"
                              "a line without an equals sign\r\n"
                              "\r\n"
                              "[my notes]\r\n"
                              "who = me\r\n"
                              "# the eyes\r\n"
                              "[eye_position]\r\n"
                              "HV=20\r\n"
                              "\tHG\t=\t10\r\n"
                              "VV=6\r\n"
                              "VG=-4\r\n"
                              "TV=7\r\n"
                              "TG=-3\r\n"
                              "use_donders=0\r\n"
                              "pick_donders=37\r\n"
                              "custom=1\r\n"
                              "extra_key=keep me\r\n"
                              "[CSeye_position]\r\n"
                              "CSHV=20\r\nCSHG=10\r\nCSVV=6\r\nCSVG=-4\r\nCSTV=7\r\nCSTG=-3\r\n"
                              "CSuse_donders=0\r\nCSpick_donders=37\r\nCScustom=1\r\nCSUseIt=1\r\n"
                              "\r\n"
                              "[target_plane]\r\n"
                              "plane_x=60\r\nplane_y=-3\r\nplane_z=5\r\n"
                              "plane_ah=10\r\nplane_av=-5\r\nplane_at=3\r\n"
                              "plane_width=6\r\nplane_height=4\r\n"
                              "plane_num_x=7\r\nplane_num_y=9\r\n"
                              "fixtion_lock=0\r\nslant_adjust=0\r\nwidth_adjust=0\r\n"
                              "dFactor=2\r\ncycl_slant_h=3\r\ncycl_slant_v=4\r\n"
                              "plane_dh=20\r\nplane_dv=30\r\n"
                              "\r\n"
                              "[OPTIONS]\r\n"
                              "dr_epi_lin=0\r\ndr_epi_disp=1\r\ndr_epi_dots=0\r\n"
                              "show_plane=1\r\nshow_plane_disp=1\r\n"
                              "dr_align_x=0\r\ndr_align_y=1\r\n"
                              "use_fick=1\r\nuse_hh=0\r\n"
                              "  d_epipolar =  ") +
                   epipolar + "  \r\nSetScale=" + scale + "\r\ndr_squares = " + squares +
                   "\r\nd_square_dist=12\r\n"
                   "\r\n"
                   "; the end\r\n";
        };
        const QByteArray kept = file("1", "7", "360");
        Program p(kept);
        QCOMPARE(p.reports, QStringList());
        // Shows that the oddly spaced and capitalised keys were really read. Had they been passed
        // over, the file might come back unchanged for the wrong reason.
        QCOMPARE(qText(p.c(), Ctl::Magni), QString("6.00"));
        QCOMPARE(qText(p.c(), Ctl::dEpipolar), QString("7"));
        QVERIFY(p.c().ticked(Ctl::DrSquares));
        endProgram(p);
        QCOMPARE(readAll(settingsFile(p)), kept);

        // A second program starts from the untouched bytes, not from what the first one wrote, so
        // the differences below come from the three changes alone.
        Program changed(kept);
        changed.act([&] { changed.c().setTicked(Ctl::DrSquares, false); });
        changed.act([&] { setStoreText(changed.c(), Ctl::dEpipolar, "9"); });
        // The position is stored as it is: 420 goes into the file, though the scale it stands for
        // is 420 / 60 = 7.
        changed.act([&] { changed.c().setPosition(Ctl::SetScale, 420); });
        endProgram(changed);
        QCOMPARE(changed.reports, QStringList());
        // dr_squares goes from 1 to 0, d_epipolar from 7 to 9 between its spaces, and SetScale
        // from 360 to 420 under its own spelling. All other bytes must match.
        QCOMPARE(readAll(settingsFile(changed)), file("0", "9", "420"));
    }

    void unknownContentSurvives()
    {
        // Only one of the program's 54 keys is present, so ending has to add 53 keys and four
        // sections round the foreign lines without moving those away from their places.
        const QByteArray settings = "\xEF\xBB\xBF; my notes\n"
                                    "\n"
                                    "[screen layout]\n"
                                    "main_top=120\n"
                                    "; why this is here\n"
                                    "extra_key=keep me\n"
                                    "\n"
                                    "[my own]\n"
                                    "a=1\n"
                                    "; closing note\n";
        Program p(settings);
        QCOMPARE(p.main().pos().y(), 120);
        endProgram(p);
        const QByteArray bytes = readAll(settingsFile(p));
        // The byte order mark must stay the very first thing in the file; on a failure the first
        // 40 bytes are shown.
        QVERIFY2(bytes.startsWith("\xEF\xBB\xBF; my notes\n"), bytes.left(40).constData());
        const QStringList written = lines(bytes);
        // Gives the index of a line, or -1 when it is missing, so "greater than the heading" also
        // fails for a line that was lost.
        const auto at = [&](const QString &line) { return written.indexOf(line); };
        QVERIFY(at("main_top=120") > at("[screen layout]"));
        QCOMPARE(at("extra_key=keep me"), at("; why this is here") + 1);
        QVERIFY(at("; why this is here") > at("[screen layout]"));
        // A key that the program does not know must stay in its own section and not slip behind
        // the next heading.
        QVERIFY(at("extra_key=keep me") < at("[eye_position]"));
        QCOMPARE(at("a=1"), at("[my own]") + 1);
        QVERIFY(written.contains("d_square_dist=18"));
        QCOMPARE(written.last(), QString("; closing note"));
        // The 6 are the foreign lines: three comments, extra_key, the heading [my own] and a=1.
        QCOMPARE(written.size(), 54 + 5 + 6);

        // Ending once more changes nothing.
        Program again(bytes);
        // Now all the keys are there, so nothing is left to add and the second end must write the
        // same bytes.
        endProgram(again);
        QCOMPARE(readAll(settingsFile(again)), bytes);
    }

    // A text that is not a number is reported once, and the keys after it are applied all the
    // same.
    void badTextDoesNotStopTheRest()
    {
        // The bad value stands before good ones, both in its own section and in a later one, so a
        // load that gave up at the first failure would miss them.
        Program p("[target_plane]\nplane_num_x=abc\nplane_num_y=7\n[options]\ndr_squares=1\nsetscale=360\n");
        QCOMPARE(p.reports.size(), 1);
        QVERIFY2(p.reports.first().contains("'abc'"), qPrintable(p.reports.first()));
        // The field shows the text as it stands in the file; it is not replaced by the default.
        QCOMPARE(qText(p.c(), Ctl::targetPlaneNumX), QString("abc"));
        QCOMPARE(qText(p.c(), Ctl::targetPlaneNumY), QString("7"));
        QVERIFY(p.c().ticked(Ctl::DrSquares));
        QCOMPARE(qText(p.c(), Ctl::Magni), QString("6.00"));
        // The failure can arise in the middle of a repaint. The marks must be cleared on that way
        // out too, or no later repaint would draw.
        QVERIFY(!p.state().paintingLines && !p.state().paintingEyes);
    }

    void unwritableFileIsReported_data()
    {
        QTest::addColumn<bool>("folderIsAFile");
        QTest::newRow("folder is a file") << true;
        QTest::newRow("disk full") << false;
    }
    void unwritableFileIsReported()
    {
        QFETCH(bool, folderIsAFile);
        const QByteArray earlier = "[screen layout]\nmain_top=120\n[my own]\na=1\n";
        Program p(earlier);
        QString path = settingsFile(p);
        if (folderIsAFile) {
            // Uses the settings file itself as a folder, which fails for any user, root included.
            // The local path still names the real file, whose bytes are checked below.
            p.main().settingsPath = path + "/quelm.ini";
            endProgram(p);
        } else {
            // The limit is lifted at the end of this block, before the checks, so it bears on the
            // writing at the end of the program alone.
            const FileSizeLimit limit(8);
            endProgram(p);
        }
        QCOMPARE(p.reports.size(), 1);
        QVERIFY2(p.reports.first().contains(p.main().settingsPath), qPrintable(p.reports.first()));
        // A failed write must leave the earlier settings whole, not cut short or emptied.
        QCOMPARE(readAll(path), earlier);
        // No temporary file may stay behind in the folder after the failure.
        QCOMPARE(QDir(p.dir.path()).entryList(QDir::Files), QStringList{"quelm.ini"});
        // The program still ends: the bitmaps are freed after the failed write.
        QVERIFY(p.main().displayBitmap.isNull() && p.main().eyesBitmap.isNull());
    }

    // Settings that are not read on purpose: the program starts with the defaults, says why,
    // naming the file, and leaves the file as it is when it ends.
    void refusedFileIsLeftAsItIs_data()
    {
        // Says how the test sets up the path: "pipe", "socket", "link", "bytes" for a plain file,
        // or "beyond" for a file stretched past the limit.
        QTest::addColumn<QString>("make");
        // The bytes of the file, or the target of the link.
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("mentions");
        // As a file of the program's own it would place the control window at x = 300.
        const QByteArray ascii = "[screen layout]\nmain_left=300\n";
        // Writes the ASCII text in units of two or four bytes behind a byte order mark. With a
        // width of 2, "m" becomes 6D 00 in little-endian order and 00 6D in big-endian order.
        const auto wide = [&](const QByteArray &mark, int width, bool little) {
            QByteArray out = mark;
            for (char c : ascii) {
                QByteArray unit(width, '\0');
                unit[little ? 0 : width - 1] = c;
                out += unit;
            }
            return out;
        };
        QTest::newRow("a named pipe") << "pipe" << QByteArray() << "it is a named pipe, not a file";
        QTest::newRow("a socket") << "socket" << QByteArray() << "it is a socket, not a file";
        // The device reports a size of 0 but never stops giving bytes, so the limit has to hold
        // for what is read and not only for the size the system names.
        QTest::newRow("a link to the zero device")
            << "link" << QByteArray("/dev/zero") << "it is larger than 64 MiB";
        QTest::newRow("a link to the full device")
            << "link" << QByteArray("/dev/full") << "it is larger than 64 MiB";
        QTest::newRow("one byte beyond 64 MiB") << "beyond" << ascii << "it is larger than 64 MiB";
        QTest::newRow("UTF-16, little-endian")
            << "bytes" << wide("\xFF\xFE", 2, true) << "it is in UTF-16 (little-endian), not UTF-8";
        QTest::newRow("UTF-16, big-endian")
            << "bytes" << wide("\xFE\xFF", 2, false) << "it is in UTF-16 (big-endian), not UTF-8";
        // This mark begins with FF FE, which is also the whole mark of little-endian UTF-16, so
        // the longer one has to be looked for first. The length 4 is given because the mark holds
        // NUL bytes.
        QTest::newRow("UTF-32, little-endian") << "bytes" << wide(QByteArray("\xFF\xFE\0\0", 4), 4, true)
                                               << "it is in UTF-32 (little-endian), not UTF-8";
        QTest::newRow("UTF-32, big-endian") << "bytes" << wide(QByteArray("\0\0\xFE\xFF", 4), 4, false)
                                            << "it is in UTF-32 (big-endian), not UTF-8";
    }
    void refusedFileIsLeftAsItIs()
    {
        QFETCH(QString, make);
        QFETCH(QByteArray, content);
        QFETCH(QString, mentions);
        QTemporaryDir dir;
        const QString path = dir.filePath("quelm.ini");
        const QByteArray native = QFile::encodeName(path);
        int listening = -1;
        // QVERIFY and QCOMPARE leave the test by returning, so the guard closes the socket on
        // those ways out too. The -1 means that none was opened.
        auto closeSocket = qScopeGuard([&] {
            if (listening >= 0) ::close(listening);
        });
        if (make == "pipe") {
            QCOMPARE(mkfifo(native.constData(), 0600), 0);
        } else if (make == "socket") {
            listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            // sun_path is a short array of fixed size. The strict comparison leaves room for a
            // closing NUL, which is there because the address starts zeroed.
            QVERIFY(size_t(native.size()) < sizeof(address.sun_path));
            std::copy(native.begin(), native.end(), address.sun_path);
            // Binding is what makes the socket's entry appear at the path.
            QCOMPARE(::bind(listening, reinterpret_cast<sockaddr *>(&address), sizeof(address)), 0);
            QCOMPARE(::listen(listening, 1), 0);
        } else if (make == "link") {
            QCOMPARE(::symlink(content.constData(), native.constData()), 0);
        } else {
            // Serves both "bytes" and "beyond"; the latter is then stretched to one byte more than
            // 64 MiB.
            writeAll(path, content);
            // The rest of the file is a hole: it reads as NUL bytes and takes no room on the disk.
            if (make == "beyond") QVERIFY(QFile::resize(path, 64 * 1024 * 1024 + 1));
        }
        const QByteArray before = whatIsAt(path);

        // Installed before startUp, which makes the report. It is also declared before the
        // windows, so it still records while they are destroyed.
        RecordedReports recorded;
        const QStringList &reports = recorded.list;
        const Deadline deadline;
        std::unique_ptr<Windows> windows = startUp(StartOptions{false, path});
        // The x of 200 is the default; 300 would mean that the refused file had been applied after
        // all.
        QCOMPARE(windows->main->pos(), QPoint(200, 100));
        QVERIFY(windows->main->controls().ticked(Ctl::DrDots));
        QCOMPARE(reports.size(), 1);
        QVERIFY2(reports.first().startsWith("The settings file '" + path + "' is not read: " + mentions +
                                            ". The program starts with the default settings"),
                 qPrintable(reports.first()));
        // Gives the program something new to save, so a file left alone at the end is no accident
        // of equal values.
        windows->main->move(250, 150);
        windows->main->close();
        // Still the one report from the start: the end neither writes nor complains again.
        QCOMPARE(reports.size(), 1);
        QCOMPARE(whatIsAt(path), before);
        // QDir::System is needed for pipes and sockets to be listed at all. The list also shows
        // that nothing was put beside the file.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
                 QStringList{"quelm.ini"});
    }

    // The boundary: a file of 64 MiB exactly is read.
    void fileOfTheLimitIsRead()
    {
        QByteArray file = "[screen layout]\nmain_left=300\n; ";
        // Fills a comment line up to the limit: the bytes already there, the run of x and the
        // final line feed make exactly 64 * 1024 * 1024.
        file += QByteArray(64 * 1024 * 1024 - file.size() - 1, 'x') + '\n';
        Program p(file);
        QCOMPARE(p.reports, QStringList());
        QCOMPARE(p.main().pos().x(), 300);
    }

    // A file that becomes a pipe while the program runs cannot be read to be updated, and is not
    // replaced.
    void pipeAtTheEndIsReported()
    {
        Program p("[screen layout]\nmain_left=300\n");
        const QString path = settingsFile(p);
        // The start has read a proper file by now; only the end of the program meets the pipe.
        QVERIFY(QFile::remove(path));
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        const Deadline deadline;
        endProgram(p);
        // Compares the whole list, so exactly one message may come, and it speaks of reading,
        // because the end reads the file again before it would write.
        QCOMPARE(p.reports,
                 QStringList{"Cannot read the file '" + path + "': it is a named pipe, not a file"});
        QCOMPARE(whatIsAt(path), QByteArray("a named pipe"));
    }

    // The null device reads as an empty file, and takes what is written as a device does: it stays
    // the device it is.
    void nullDeviceStaysADevice()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("quelm.ini");
        // Makes a device node of its own rather than a link, so that replacing the entry with a
        // new file would show. Making one needs special rights, and without them the test is
        // skipped.
        if (mknod(QFile::encodeName(path).constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
            QSKIP("making a device needs the right to");
        RecordedReports recorded;
        const QStringList &reports = recorded.list;
        std::unique_ptr<Windows> windows = startUp(StartOptions{false, path});
        QCOMPARE(windows->main->pos(), QPoint(200, 100));
        windows->main->close();
        QCOMPARE(reports, QStringList());
        QCOMPARE(whatIsAt(path), QByteArray("a character device"));
    }

    // A text as long as a user may make it comes back whole, beyond the 32,767 characters an edit
    // keeps by default.
    void longTextStaysWhole()
    {
        // 40,001 characters that still read as the number 7. Cut at 32,767 the text would be zeros
        // only, and its value would be lost as well.
        const QByteArray width = QByteArray(40000, '0') + '7';
        Program p("[target_plane]\nplane_width=" + width + "\n");
        QCOMPARE(qText(p.c(), Ctl::targetPlaneWidth).size(), width.size());
        QCOMPARE(qText(p.c(), Ctl::targetPlaneWidth), QString::fromLatin1(width));
        endProgram(p);
        QVERIFY(lines(readAll(settingsFile(p))).contains(QString::fromLatin1("plane_width=" + width)));
    }

    // The end of the program reads the file once, however many keys it adds.
    void endReadsTheFileOnce()
    {
        QByteArray notes;
        // The long file makes repeated reading costly, and with HV as its only known key the
        // program has 53 keys to add.
        for (int i = 0; i < 2000; ++i) notes += "; note\n";
        Program p("[eye_position]\nHV=4\n" + notes);
        // The count is taken after the start, so the reading done there is not included.
        const quint64 before = SettingsDocument::parses();
        endProgram(p);
        QCOMPARE(p.reports, QStringList());
        QCOMPARE(SettingsDocument::parses() - before, quint64{1});
        // All the keys and headings are there, and the 2000 notes came through as well.
        QCOMPARE(lines(readAll(settingsFile(p))).size(), 54 + 5 + 2000);
    }

    // A link to a file that is not there yet gets its file, as an editor makes it; where the link
    // points into a folder that is not there either, the failure names the file.
    void linkToNoFileYet_data()
    {
        QTest::addColumn<bool>("folderIsThere");
        QTest::newRow("its folder is there") << true;
        QTest::newRow("its folder is not") << false;
    }
    void linkToNoFileYet()
    {
        QFETCH(bool, folderIsThere);
        QTemporaryDir dir;
        const QString link = dir.filePath("quelm.ini");
        const QString target = dir.filePath("there/new.ini");
        if (folderIsThere) QVERIFY(QDir(dir.path()).mkdir("there"));
        // The target is relative, so it is resolved from the folder the link is in, not from where
        // the test runs.
        QCOMPARE(::symlink("there/new.ini", QFile::encodeName(link).constData()), 0);
        RecordedReports recorded;
        const QStringList &reports = recorded.list;
        std::unique_ptr<Windows> windows = startUp(StartOptions{false, link});
        // A link that leads to no file counts as no settings file: the program starts with its
        // defaults.
        QCOMPARE(windows->main->pos(), QPoint(200, 100));
        windows->main->move(210, 130);
        windows->main->close();
        // Must hold in both rows: neither a successful nor a failed write may put something else
        // in the link's place.
        QVERIFY(QFileInfo(link).isSymLink());
        if (folderIsThere) {
            QCOMPARE(reports, QStringList());
            const QStringList written = lines(readAll(target));
            QCOMPARE(written.size(), 54 + 5);
            QVERIFY(written.contains("main_left=210") && written.contains("main_top=130"));
        } else {
            // The single report is from the end of the program, and it names the target and not
            // the link, since the target is what could not be made.
            QCOMPARE(reports.size(), 1);
            QVERIFY2(reports.first().startsWith("Cannot write the file '" + target + "'"),
                     qPrintable(reports.first()));
            // The program does not create the missing folder on its own.
            QVERIFY(!QFileInfo::exists(dir.filePath("there")));
        }
    }

    // The target lies in another folder than the link, so the new values can only get there by
    // following the link.
    void linkIsWrittenThrough()
    {
        QTemporaryDir elsewhere;
        const QString target = elsewhere.filePath("real.ini");
        writeAll(target, "[screen layout]\nmain_top=120\n");
        Program p;
        const QString link = settingsFile(p);
        // QFile::link does not overwrite, so this works only while no settings file has been
        // written. The first program is there to supply the path and has not been closed yet.
        QVERIFY(QFile::link(target, link));
        // The old windows go before the new ones are made; with the assignment alone, both sets
        // would exist for the length of the start.
        p.windows.reset();
        p.windows = startUp(StartOptions{false, link});
        QCOMPARE(p.windows->main->pos().y(), 120);
        p.windows->main->move(210, 130);
        p.windows->main->close();
        QCOMPARE(p.reports, QStringList());
        // Replacing the path with a new file would have turned the link into a plain file and left
        // the target with its old values.
        QVERIFY(QFileInfo(link).isSymLink());
        QVERIFY(lines(readAll(target)).contains("main_top=130"));
        QVERIFY(lines(readAll(target)).contains("main_left=210"));
    }
};

QTEST_MAIN(TestSettingsFile)
#include "test_settings_file.moc"
