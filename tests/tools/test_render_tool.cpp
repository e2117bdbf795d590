// quelm-render as a user runs it: its arguments and messages, and its pictures and export files
// against the program's own, started in this process from the same settings file.
#include "app/export_dialog.h"
#include "desktop/bitmap_image.h"
#include "support/program.h"
#include "support/render_run.h"

#include <QLocale>
#include <QProcess>
#include <QTest>
#include <QXmlStreamReader>
#include <cmath>
#include <numbers>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace quelm::format;
using namespace quelm::model;
using namespace quelm::render;
using namespace quelm::chain;
using namespace quelm::panel;
using namespace quelm::app;

// Runs quelm-render with chosen arguments and judges it by its exit status, its two output streams
// and the files it leaves. Tests of a refusal go through checkFailure and then, for the most part,
// look for files that should not be there. Tests of a success read pictures back as images and
// exports as rows or raw bytes. Two of them have a second source to compare with:
// matchesTheProgram drives the program's own windows from the same settings, and
// exportMatchesTheGeometry works out the numbers by itself. The tests share one temporary folder,
// so a file made by one test or data row is still there for the next.
Q_DECLARE_METATYPE(QList<QByteArray>)

namespace {

// Splitting on the full CR LF pair leaves a lone CR or LF inside its row, where a comparison shows
// it. The text after the last line end is an empty piece and is dropped, so "a\r\nb\r\n" gives two
// rows and empty input gives none. Only one such piece goes: a blank row at the end of an export
// would still be counted.
QStringList rows(const QByteArray &bytes)
{
    QStringList out = QString::fromUtf8(bytes).split(QStringLiteral("\r\n"));
    if (!out.isEmpty() && out.last().isEmpty()) out.removeLast();
    return out;
}

// A failure is one line on standard error, and nothing on standard output.
void checkFailure(const Run &r, const QString &mentions)
{
    // Any positive status passes here; a test for which the difference between 1 and 2 matters
    // compares r.exitCode itself afterwards. A check that fails in this helper returns from the
    // helper only, so the caller's next lines still run.
    QVERIFY2(r.exitCode > 0, r.err.constData());
    QVERIFY(r.out.isEmpty());
    // Ending in a line feed and holding exactly one of them together mean a single whole line.
    QVERIFY2(r.err.startsWith("quelm-render: ") && r.err.endsWith('\n') && r.err.count('\n') == 1,
             r.err.constData());
    // Messages quote file paths, so the bytes are decoded with the local encoding before the
    // search.
    QVERIFY2(QString::fromLocal8Bit(r.err).contains(mentions), r.err.constData());
}

// One pixel format for all pictures read back, so that they compare by colour and not by the way
// the PNG stored them. A file that is missing or unreadable gives a null image of size 0 × 0,
// which fails the callers' size checks.
QImage image(const QString &path)
{
    return QImage(path).convertToFormat(QImage::Format_RGB32);
}

// Settings files of the kinds a user leaves behind: a turned posture, Fick, squares, a scale
// of its own, a locked plane, the reference page in use.
QList<QByteArray> settingsFiles()
{
    // Tests take these by position: sameInputsSameBytes uses the first and matchesTheProgram_data
    // names all three by index, so a new one belongs at the end.
    return {
        "[screen layout]\ndisplay_width=640\ndisplay_height=480\n"
        "[eye_position]\nHV=20\nHG=6\nVV=-14\nVG=0\nTV=0\nTG=0\n"
        "[options]\nuse_fick=1\nuse_hh=0\ndr_squares=1\nsetscale=360\n",
        "[screen layout]\ndisplay_width=520\ndisplay_height=700\n"
        "[eye_position]\nHV=-30\nVV=16\nuse_donders=1\npick_donders=40\n"
        "[target_plane]\nplane_x=80\nplane_num_x=7\nplane_num_y=5\nfixtion_lock=1\nwidth_adjust=1\n"
        "[options]\nshow_plane_disp=1\nd_epipolar=10\n",
        "[eye_position]\nHV=10\nVG=4\n"
        "[CSeye_position]\nCSHV=-12\nCSVV=8\nCSUseIt=1\n"
        "[target_plane]\nplane_ah=20\nplane_av=-10\nplane_at=5\nplane_width=3.5\nplane_height=2\n"
        "[options]\ndr_align_x=0\ndr_align_y=0\n",
    };
}

// The export's number pattern "##.000": no zero before the separator, the locale's separator.
QString exportNumber(double v)
{
    // The sign is left off here and put back last, so that the leading zero can be found at the
    // front: -0.5 becomes "0.500", ".500", then "-.500", while 12.5 stays "12.500". A value that
    // rounds to nothing, such as -0.0004, gives ".000" without a minus.
    QString s = QString::number(std::abs(v), 'f', 3);
    if (s.startsWith('0')) s.remove(0, 1);
    if (v < 0 && s != QLatin1String(".000")) s.prepend('-');
    return s.replace('.', QLocale().decimalPoint());
}

// The most memory a run of quelm-render held, in KiB, as the system counted it for that process
// alone; -1 when it did not end well.
long peakMemory(const QStringList &arguments)
{
    // The words own the bytes and argv only points into them. The list must be complete before the
    // pointers are taken, since a growing vector may move its elements. The null pointer at the
    // end is how the new process finds the end of its arguments.
    std::vector<QByteArray> words{QUELM_RENDER};
    for (const QString &a : arguments) words.push_back(a.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawn returns an error number, not -1, so anything but 0 means that no process was
    // started and there is nothing to wait for.
    if (posix_spawn(&pid, QUELM_RENDER, nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    struct rusage usage {};
    // wait4 reports the usage of this one child. The total kept for all children would hold the
    // largest run so far and hide a smaller one after it. A crash or a non-zero status gives -1,
    // because the peak of a run that stopped early says nothing.
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return usage.ru_maxrss;
}

} // namespace

// The folder lives as long as the test object, across all tests and data rows. A test that expects
// a file to be absent needs a name that no other test writes, or a folder of its own.
class TestRenderTool : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QString path(const QString &name) { return dir.filePath(name); }
    QString settingsFile(const QByteArray &bytes)
    {
        // The counter runs on across tests, so each call makes a new file and an earlier one keeps
        // its contents.
        static int n = 0;
        const QString p = path(QStringLiteral("settings%1.ini").arg(++n));
        writeAll(p, bytes);
        return p;
    }

  private slots:
    // Help that was asked for is a success: status 0, text on standard output, nothing on standard
    // error. The sentence about the outer size is searched for in simplified text, so that the
    // usage may break its lines anywhere.
    void help()
    {
        const Run r = render({"--help"});
        QCOMPARE(r.exitCode, 0);
        QVERIFY(r.out.startsWith("Usage: quelm-render [--settings FILE] [--display-size WxH]"));
        // A size from the settings file is the window's, frame included; the tool has no frame.
        QVERIFY2(
            r.out.simplified().contains("the window's stored outer size, frame included, and is drawn as "
                                        "the picture size"),
            r.out.constData());
        QVERIFY(r.out.contains("from 1x1"));
        QVERIFY(r.err.isEmpty());
    }

    // Without arguments there is nothing to draw: the usage, as a refusal. The version is the
    // project's.
    void noArgumentsAndVersion()
    {
        // The refusal here is the whole usage text on standard error, many lines without the
        // "quelm-render: " prefix, so checkFailure does not fit and the parts are checked one by
        // one.
        const Run none = render({});
        QCOMPARE(none.exitCode, 2);
        QVERIFY(none.out.isEmpty());
        QVERIFY2(none.err.startsWith("Usage: quelm-render [--settings FILE]"), none.err.constData());
        QVERIFY(none.err.contains("  --version           print the version\n"));

        const Run version = render({"--version"});
        QCOMPARE(version.exitCode, 0);
        QCOMPARE(version.out, QByteArray("quelm-render " QUELM_VERSION "\n"));
        QVERIFY(version.err.isEmpty());
        // --version takes no value; one given with "=" is refused and quoted whole, as with
        // --help=1 below.
        checkFailure(render({"--version=2"}), "'--version=2'");
    }

    void badArguments_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("mentions");
        QTest::newRow("unknown option") << QStringList{"--size", "600x600"} << "'--size'";
        QTest::newRow("positional") << QStringList{"picture.png"} << "'picture.png'";
        // A Qt GUI application normally takes -platform out of its arguments by itself. The tool
        // has to refuse it like any other unknown word.
        QTest::newRow("Qt's own option") << QStringList{"-platform", "xcb"} << "'-platform'";
        QTest::newRow("missing value") << QStringList{"--display"} << "--display needs a value";
        QTest::newRow("empty value") << QStringList{"--settings="} << "--settings needs a value";
        QTest::newRow("help with a value") << QStringList{"--help=1"} << "'--help=1'";
        // The two spellings, value as the next word and value after "=", count as the same option.
        QTest::newRow("given twice") << QStringList{"--eyes-size", "300x160", "--eyes-size=300x200"}
                                     << "twice";
        QTest::newRow("one number") << QStringList{"--display-size", "600"} << "'600'";
        QTest::newRow("zero") << QStringList{"--display-size", "0x600"} << "'0x600'";
        QTest::newRow("negative") << QStringList{"--eyes-size", "300x-160"} << "'300x-160'";
        QTest::newRow("blank") << QStringList{"--eyes-size", "300 x160"} << "'300 x160'";
        QTest::newRow("trailing") << QStringList{"--display-size", "600x600x"} << "'600x600x'";
        QTest::newRow("decimal") << QStringList{"--display-size", "600.5x600"} << "'600.5x600'";
        // 4294967297 is 2^32 + 1. Cut to 32 bits it would be 1, and the size would pass as 1x600.
        QTest::newRow("beyond 32 bits")
            << QStringList{"--display-size", "4294967297x600"} << "'4294967297x600'";
        QTest::newRow("picture type") << QStringList{"--display", "picture.jpg"} << "'picture.jpg'";
    }
    void badArguments()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, mentions);
        // Earlier tests have left files in the shared folder, so the listing is compared with one
        // taken just before the run instead of with an empty one.
        const QStringList before = QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries);
        checkFailure(render(arguments), mentions);
        QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), before);
    }

    void refusedSizes_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("mentions");
        // 16777216 × 1 is only 2^24 pixels, far below the bound on the pixel count, so it is the
        // bound on a single extent that refuses this row.
        QTest::newRow("above the maximum")
            << QStringList{"--display-size", "16777216x1"} << "maximum size 16777215x16777215";
        // Both extents are exactly at their maximum here, so only the pixel count can refuse it.
        QTest::newRow("more pixels than a picture may have")
            << QStringList{"--display-size", "16777215x16777215"}
            << "it may have at most 268435456 (16384x16384)";
    }
    void refusedSizes()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, mentions);
#ifdef __SANITIZE_ADDRESS__
        // AddressSanitizer ends the process on an allocation this size instead of failing it.
        if (mentions.startsWith("cannot make"))
            QSKIP("an impossible allocation is fatal under AddressSanitizer");
#endif
        const QString out = path("refused.png");
        checkFailure(render(arguments << "--display" << out), mentions);
        QVERIFY(!QFile::exists(out));
    }

    // A picture has at most 2^28 pixels (16384 × 16384, 1 GiB as RGB32), however its size is
    // given: from the arguments a refusal of them, from the settings file a file that cannot be
    // drawn. Nothing is drawn or written.
    void pictureBound_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("size");
        // 16385 × 16384 = 2^28 + 16384.
        const QString over =
            "a picture of %1 has 268451840 pixels; it may have at most 268435456 (16384x16384)";
        QTest::newRow("display, argument")
            << QByteArray() << QStringList{"--display-size", "16385x16384"} << 2 << over.arg("16385x16384");
        QTest::newRow("eye view, argument")
            << QByteArray() << QStringList{"--eyes-size", "16384x16385"} << 2 << over.arg("16384x16385");
        QTest::newRow("settings file")
            << QByteArray("[screen layout]\ndisplay_width=16385\ndisplay_height=16384\n") << QStringList()
            << 1 << over.arg("16385x16384");
        // The width is first brought down to the largest extent, 16777215, and the height takes
        // its default of 600. The product, 10066329000, does not fit in 32 bits, so the message
        // also shows that the count is made in a wider type.
        QTest::newRow("settings file, one extent")
            << QByteArray("[screen layout]\ndisplay_width=2147483647\n") << QStringList() << 1
            << "a picture of 16777215x600 has 10066329000 pixels";
        // A value from --set counts as an argument, so the status is 2 although the height that
        // makes the picture too large comes from the file.
        QTest::newRow("set") << QByteArray("[screen layout]\ndisplay_height=16384\n")
                             << QStringList{"--set", "screen layout.display_width=16385"} << 2
                             << over.arg("16385x16384");
        // The PNG library writes no PNG wider or higher than a million pixels.
        const QString png = "would be a PNG of %1, and a PNG may be at most 1000000 pixels wide or high";
        QTest::newRow("eye view PNG too wide, argument")
            << QByteArray() << QStringList{"--eyes-size", "1000001x1"} << 2 << png.arg("1000001x1");
        // 1000001 × 250 = 250000250 pixels is under 268435456, so only the limit on a PNG's width
        // applies.
        QTest::newRow("display PNG too wide, settings file")
            << QByteArray("[screen layout]\ndisplay_width=1000001\ndisplay_height=250\n") << QStringList()
            << 1 << png.arg("1000001x250");
        // Two steps from 400 to 16385 give just those two widths. The first frame, 400 × 16384, is
        // within the bound, yet the folder must stay empty: the sizes of a sweep are checked
        // before any frame is written.
        QTest::newRow("swept") << QByteArray("[screen layout]\ndisplay_height=16384\n")
                               << QStringList{"--sweep", "screen layout.display_width=400:16385:2"} << 2
                               << "frame 2 of 2: " + over.arg("16385x16384");
    }
    void pictureBound()
    {
        QFETCH(QByteArray, settings);
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, size);
        // A folder for each row, named after its tag, so that an empty listing at the end proves
        // that this run wrote nothing. The settings file goes to the shared folder above it and
        // does not show up there.
        const QString folder = path(QStringLiteral("bound ") + QTest::currentDataTag());
        QVERIFY(QDir().mkpath(folder));
        if (!settings.isEmpty()) arguments << "--settings" << settingsFile(settings);
        const Run r = render(arguments << "--display" << folder + "/d.png"
                                       << "--eyes" << folder + "/e.png");
        checkFailure(r, size);
        QCOMPARE(r.exitCode, status);
        QCOMPARE(QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
    }

    // Two pictures written to one file would leave the last: refused, however the path is spelt.
    void onePathForTwoPictures_data()
    {
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("eyes");
        QTest::addColumn<QString>("mentions");
        // %1 stands for the row's folder, known only when the test runs. The text stops after "x"
        // so that the same words serve the run with a sweep and the one without, whatever follows
        // in the name.
        QTest::newRow("same path") << "x.png"
                                   << "x.png"
                                   << "--display and --eyes both write '%1/x";
        QTest::newRow("with a dot") << "x.png"
                                    << "./x.png"
                                    << "--display and --eyes both write one file, as '%1/x";
        QTest::newRow("through a folder and back") << "sub/../x.svg"
                                                   << "x.svg"
                                                   << "both write one file";
        QTest::newRow("through a link to the folder") << "link/x.png"
                                                      << "sub/x.png"
                                                      << "both write one file";
    }
    void onePathForTwoPictures()
    {
        QFETCH(QString, display);
        QFETCH(QString, eyes);
        QFETCH(QString, mentions);
        const QString folder = path(QStringLiteral("one path ") + QTest::currentDataTag());
        QVERIFY(QDir().mkpath(folder + "/sub"));
        QVERIFY(QFile::link(folder + "/sub", folder + "/link"));
        // Each pair is tried as a single picture and as a sweep, and the refusal must be the same
        // for both. The first run writes nothing, so the second starts from the same folder.
        for (const QStringList &sweep : {QStringList(), QStringList{"--sweep", "eye_position.HV=0:10:2"}}) {
            const Run r = render(
                QStringList{"--display", folder + '/' + display, "--eyes", folder + '/' + eyes} + sweep);
            // Only a text that holds %1 is given the folder; QString::arg warns when there is no
            // place for its argument.
            checkFailure(r, mentions.contains("%1") ? mentions.arg(folder) : mentions);
            QCOMPARE(r.exitCode, 2);
            QVERIFY(r.err.contains("each output needs a file of its own"));
            // entryList sorts by name, hence "link" before "sub". Both were made above, so any
            // third entry would be an output.
            QCOMPARE(QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                     QStringList({"link", "sub"}));
            QCOMPARE(QDir(folder + "/sub").entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
        }
    }

    // A file that exists is one file whatever names lead to it: a symbolic link, a hard link, and
    // a link to a file not made yet.
    void oneFileThroughLinks_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("symbolic link") << "symbolic";
        QTest::newRow("hard link") << "hard";
        QTest::newRow("link to no file yet") << "dangling";
    }
    void oneFileThroughLinks()
    {
        QFETCH(QString, kind);
        const QString folder = path(QStringLiteral("links ") + kind);
        QVERIFY(QDir().mkpath(folder));
        const QString x = folder + "/x.png", y = folder + "/y.png";
        // For "dangling" x is never made, and y below becomes a link to a name that does not exist
        // yet. Writing through y would create x, so the two names still mean one file.
        if (kind != "dangling") {
            QFile f(x);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("old");
        }
        // A hard link is a second name of equal standing, not a pointer to the first: following
        // links cannot show that x and y are one, only the identity of the file itself can.
        if (kind == "hard")
            QCOMPARE(::link(QFile::encodeName(x).constData(), QFile::encodeName(y).constData()), 0);
        else
            QVERIFY(QFile::link(x, y));
        const Run r = render(QStringList{"--display", x, "--eyes", y});
        checkFailure(r, "each output needs a file of its own");
        QCOMPARE(r.exitCode, 2);
        // The old contents must survive. Opening an output for writing before the comparison would
        // already have emptied it.
        if (kind != "dangling") {
            QFile f(x);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), QByteArray("old"));
        }
    }

    // The windows' minimum sizes are outer sizes; the pictures inside them are smaller: the eye
    // view's at start, the client area of the smallest eye view under a 27-pixel title bar.
    void everySizeIsDrawn_data()
    {
        QTest::addColumn<QSize>("displaySize");
        QTest::addColumn<QSize>("eyesSize");
        QTest::newRow("one pixel") << QSize(1, 1) << QSize(1, 1);
        QTest::newRow("one row, one column") << QSize(600, 1) << QSize(1, 160);
        QTest::newRow("eye view at start") << QSize(600, 600) << QSize(298, 160);
        // The smallest eye view is 150 high outside; less the 27-pixel title bar that leaves 123.
        QTest::newRow("smallest eye view, framed") << QSize(600, 600) << QSize(300, 123);
        // One pixel less than each outer minimum. A size given as an argument is drawn as it
        // stands, whereas a display width from a settings file is raised to the minimum, as
        // displaySizeFromTheSettingsFile shows.
        QTest::newRow("below the outer minimums") << QSize(399, 249) << QSize(299, 149);
        QTest::newRow("the outer minimums") << QSize(400, 250) << QSize(300, 150);
    }
    void everySizeIsDrawn()
    {
        QFETCH(QSize, displaySize);
        QFETCH(QSize, eyesSize);
        auto sizeText = [](QSize s) { return QStringLiteral("%1x%2").arg(s.width()).arg(s.height()); };
        const Run r = render({"--display-size", sizeText(displaySize), "--eyes-size", sizeText(eyesSize),
                              "--display", path("small-display.png"), "--eyes", path("small-eyes.png")});
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.err.isEmpty(), r.err.constData());
        QCOMPARE(image(path("small-display.png")).size(), displaySize);
        QCOMPARE(image(path("small-eyes.png")).size(), eyesSize);
    }

    void unreadableSettings_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("mentions");
        QTest::newRow("missing") << "missing.ini"
                                 << "no such file";
        QTest::newRow("a folder") << "folder.ini"
                                  << "it is a folder";
        // Reading would wait for a writer that never comes.
        QTest::newRow("a named pipe") << "pipe.ini"
                                      << "it is a named pipe, not a file";
        // Reading would never end.
        QTest::newRow("the zero device") << "zero.ini"
                                         << "it is larger than 64 MiB";
        QTest::newRow("UTF-16") << "utf16.ini"
                                << "it is in UTF-16 (little-endian), not UTF-8";
    }
    void unreadableSettings()
    {
        QFETCH(QString, name);
        QFETCH(QString, mentions);
        QVERIFY(QDir(dir.path()).mkpath("folder.ini"));
        // The pipe and the link stay in the shared folder from one row to the next, and making
        // either a second time would fail.
        if (!QFileInfo::exists(path("pipe.ini")))
            QCOMPARE(mkfifo(QFile::encodeName(path("pipe.ini")).constData(), 0600), 0);
        // isSymLink looks at the link itself, so the answer does not depend on the device it leads
        // to.
        if (!QFileInfo(path("zero.ini")).isSymLink()) QVERIFY(QFile::link("/dev/zero", path("zero.ini")));
        // The length is given because the text holds zero bytes: without it the array would end
        // after "[". FF FE is the byte order mark of little-endian UTF-16.
        writeAll(path("utf16.ini"), QByteArray("\xFF\xFE[\0s\0]\0\n\0", 10));
        const QString out = path("unread.png");
        checkFailure(render({"--settings", path(name), "--display", out},
                            QProcessEnvironment::systemEnvironment(), 60000),
                     path(name) + "': " + mentions);
        QVERIFY(!QFile::exists(out));
    }

    // renderFrame hands back pictures along with an error, as failureKeepsPictures checks. The
    // tool must not write them: after a failed conversion there is a message that quotes the text
    // and no file.
    void conversionErrorInARepaint()
    {
        const QString settings = settingsFile("[options]\nd_square_dist=abc\ndr_squares=1\n");
        const QString out = path("bad.png");
        checkFailure(render({"--settings", settings, "--display", out}), "'abc'");
        QVERIFY(!QFile::exists(out));
    }

    void fileCannotBeWritten_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("name");
        QTest::newRow("display picture") << "--display"
                                         << "missing/display.png";
        QTest::newRow("eye view picture") << "--eyes"
                                          << "missing/eyes.svg";
        QTest::newRow("export") << "--export"
                                << "missing/data";
    }
    void fileCannotBeWritten()
    {
        // No test may create a folder called "missing" in the shared folder, since its absence is
        // what makes the write fail. For --export the name has no extension, so the check holds
        // whichever of the two files the message is about.
        QFETCH(QString, option);
        QFETCH(QString, name);
        checkFailure(render({option, path(name)}), path(name));
    }

    // Without a settings file every key takes its default: a 600 × 600 display, an 11 × 11 plane.
    void defaults()
    {
        const Run r = render({"--display", path("d.png"), "--eyes", path("e.png"), "--export", path("data")});
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.err.isEmpty(), r.err.constData());
        QVERIFY(r.out.isEmpty());
        QCOMPARE(image(path("d.png")).size(), QSize(600, 600));
        QCOMPARE(image(path("e.png")).size(), QSize(300, 160));
        const QByteArray pla = readAll(path("data.pla")), epi = readAll(path("data.epi"));
        // 11 × 11 dots, one row each.
        QCOMPARE(rows(pla).size(), 121);
        QVERIFY(!rows(epi).isEmpty());
        // Every LF and every CR must belong to a CR LF pair. If the three counts agree, neither
        // occurs alone.
        for (const QByteArray &bytes : {pla, epi}) {
            QVERIFY(bytes.endsWith("\r\n"));
            QCOMPARE(bytes.count("\r\n"), bytes.count('\n'));
            QCOMPARE(bytes.count("\r\n"), bytes.count('\r'));
        }
    }

    // The tool picks the offscreen platform itself.
    void needsNoDisplay()
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Each of these could name a platform or lead to a running desktop, and the test would
        // then pass for the wrong reason.
        for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) environment.remove(name);
        const Run r = render({"--display", path("nodisplay.png")}, environment);
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.err.isEmpty(), r.err.constData());
        QCOMPARE(image(path("nodisplay.png")).size(), QSize(600, 600));
    }

    // With no platform named, the tool's own: the display's size in the file stands, also where
    // it is larger than a screen of the offscreen platform's own (800 × 800).
    void displaySizeFromTheSettingsFile_data()
    {
        QTest::addColumn<QByteArray>("layout");
        QTest::addColumn<QSize>("size");
        QTest::newRow("no keys") << QByteArray() << QSize(600, 600);
        QTest::newRow("small") << QByteArray("display_width=500\ndisplay_height=300\n") << QSize(500, 300);
        QTest::newRow("full HD") << QByteArray("display_width=1920\ndisplay_height=1080\n")
                                 << QSize(1920, 1080);
        // Only the width is below its minimum: 100 is raised to 400, while the height of 900
        // stands.
        QTest::newRow("below the minimum")
            << QByteArray("display_width=100\ndisplay_height=900\n") << QSize(400, 900);
    }
    void displaySizeFromTheSettingsFile()
    {
        QFETCH(QByteArray, layout);
        QFETCH(QSize, size);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // A test run often sets this variable itself, and the child would inherit it.
        environment.remove("QT_QPA_PLATFORM");
        const QString settings = settingsFile("[screen layout]\n" + layout);
        const Run r =
            render({"--settings", settings, "--display", path("sized.png"), "--eyes", path("sized-eyes.png")},
                   environment);
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.err.isEmpty(), r.err.constData());
        QCOMPARE(image(path("sized.png")).size(), size);
        QCOMPARE(image(path("sized-eyes.png")).size(), QSize(300, 160));
    }

    void sameInputsSameBytes()
    {
        const QString settings = settingsFile(settingsFiles().first());
        const QByteArray settingsBytes = readAll(settings);
        QList<QByteArray> first;
        // The runs differ only in the names of their outputs, so equal bytes also mean that no
        // file holds its own name or the time it was made.
        for (const QString &run : {QStringLiteral("a"), QStringLiteral("b")}) {
            const Run r = render({"--settings", settings, "--display", path(run + ".png"), "--eyes",
                                  path(run + ".svg"), "--export", path(run)});
            QCOMPARE(r.exitCode, 0);
            QList<QByteArray> files;
            for (const char *ext : {".png", ".svg", ".pla", ".epi"}) files << readAll(path(run + ext));
            if (first.isEmpty())
                first = files;
            else
                QCOMPARE(files, first);
        }
        // Two empty files are equal too, so the comparison counts only if each file holds
        // something.
        for (const QByteArray &f : first) QVERIFY(!f.isEmpty());
        // The settings file is read, never written back.
        QCOMPARE(readAll(settings), settingsBytes);
    }

    // The pictures are the program's bitmaps pixel for pixel, and the export is what the key "s"
    // writes in the program, byte for byte.
    void matchesTheProgram_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QSize>("displaySize");
        QTest::addColumn<QSize>("eyesSize");
        const QList<QByteArray> files = settingsFiles();
        // A default QSize is invalid. The test then passes no size option and leaves the window
        // alone, so both sides take the size from the settings.
        QTest::newRow("turned, Fick, squares") << files[0] << QSize() << QSize();
        QTest::newRow("locked plane, own sizes") << files[1] << QSize(900, 333) << QSize(450, 200);
        QTest::newRow("reference in use") << files[2] << QSize(401, 251) << QSize(301, 151);
        // The client areas of the smallest windows under a 1-pixel border and a 27-pixel title bar.
        QTest::newRow("smallest framed windows") << files[1] << QSize(398, 222) << QSize(298, 122);
    }
    void matchesTheProgram()
    {
        QFETCH(QByteArray, settings);
        QFETCH(QSize, displaySize);
        QFETCH(QSize, eyesSize);
        const QString file = settingsFile(settings);
        QStringList arguments{
            "--settings",          file,       "--display", path("tool-display.png"), "--eyes",
            path("tool-eyes.png"), "--export", path("tool")};
        auto sizeText = [](QSize s) { return QStringLiteral("%1x%2").arg(s.width()).arg(s.height()); };
        if (displaySize.isValid()) arguments << "--display-size" << sizeText(displaySize);
        if (eyesSize.isValid()) arguments << "--eyes-size" << sizeText(eyesSize);
        const Run r = render(arguments);
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.err.isEmpty(), r.err.constData());

        Program p(settings);
        QVERIFY2(p.reports.isEmpty(), qPrintable(p.reports.join('\n')));
        // The windows as the user sizes them; each redraws its picture. Headless they have no
        // frame, so the outer minimums would hold for their client areas.
        p.windows->display->setMinimumSize(1, 1);
        // Both minimums must be lowered before the resizes, because a widget's resize stops at its
        // minimum: 398 × 222 would otherwise become 400 × 250.
        p.windows->eyes->setMinimumSize(1, 1);
        if (displaySize.isValid()) p.windows->display->resize(displaySize);
        if (eyesSize.isValid()) p.windows->eyes->resize(eyesSize);
        // A full refresh once both sizes are final, so that the bitmaps compared below belong to
        // them.
        p.act([&] { p.main().FullRefresh(); });
        QCOMPARE(image(path("tool-display.png")), quelm::desktop::imageOf(p.main().displayBitmap));
        QCOMPARE(image(path("tool-eyes.png")), quelm::desktop::imageOf(p.main().eyesBitmap));

        // The prompt is replaced before the key is pressed, so that the export goes straight to
        // known files and no dialog waits for a user.
        p.main().exportPrompt = [&] { return exportToFiles(path("program")); };
        QTest::keyClick(p.windows->display.get(), 's');
        QVERIFY2(p.reports.isEmpty(), qPrintable(p.reports.join('\n')));
        QCOMPARE(readAll(path("tool.pla")), readAll(path("program.pla")));
        QCOMPARE(readAll(path("tool.epi")), readAll(path("program.epi")));
        QVERIFY(!readAll(path("tool.pla")).isEmpty());
    }

    // Every row worked out from the geometry: the plane 11 cm ahead, 10 × 10 dots over ±5 cm, the
    // eyes straight ahead at y = ∓3.5, Fick, a 600 × 500 display at scale 5, so K = 1250, L = 300,
    // M = 250. The left eye's numbers come from its whole pixel, the right eye's are exact.
    void exportMatchesTheGeometry()
    {
        const QString settings = settingsFile("[screen layout]\ndisplay_width=600\ndisplay_height=500\n"
                                              "[target_plane]\nplane_num_x=10\nplane_num_y=10\n"
                                              "[options]\nuse_fick=1\nuse_hh=0\n");
        const Run r = render({"--settings", settings, "--export", path("geometry")});
        QCOMPARE(r.exitCode, 0);
        const QStringList got = rows(readAll(path("geometry.pla")));
        // A row written out as plain numbers, so that a mistake in the formulas below cannot agree
        // with itself. value(0) gives an empty string when the export has no rows, and the
        // comparison fails without reading past the end.
        QCOMPARE(got.value(0),
                 QStringLiteral("-7.776  24.264   -37.694   19.782").replace('.', QLocale().decimalPoint()));

        const double pi = std::numbers::pi, K = 1250, L = 300, M = 250;
        QStringList expected;
        // The order of the rows is part of what is checked: y is the outer loop and z the inner
        // one.
        for (int i = 0; i < 10; ++i)
            for (int j = 0; j < 10; ++j) {
                const double x = 11, y = (2.0 * i / 9 - 1) * 5, z = (2.0 * j / 9 - 1) * 5;
                auto fick = [&](double eyeY) {
                    const double h = std::atan((y - eyeY) / x);
                    // Angles are in parts of a right angle, so 1 means 90° and the factor 90 below
                    // gives degrees.
                    return std::pair{h * 2 / pi, std::atan(std::cos(h) * (z / x)) * 2 / pi};
                };
                const auto [lh, lv] = fick(-3.5);
                const auto [rh, rv] = fick(3.5);
                // For the first dot lh is about -0.0863, so lh · K + L is 192.15 and the pixel
                // 192; (192 − 300) / 1250 · 90 = -7.776. The vertical gives -86.78, which floor
                // takes down to -87, above the top of the display, and (250 + 87) / 1250 · 90 =
                // 24.264. Rounding towards zero would give 24.192. The vertical angles change sign
                // on export for both eyes.
                const double XL = std::floor(lh * K + L), YL = std::floor(lv * K + M);
                expected << exportNumber((XL - L) / K * 90) + "  " + exportNumber((M - YL) / K * 90) + "   " +
                                exportNumber(rh * 90) + "   " + exportNumber(-rv * 90);
            }
        QCOMPARE(got, expected);
    }

    // Reading a settings file takes memory in proportion to its size, at most four times it above
    // what a run takes with an empty file, whatever its lines are: the kinds of 16 MiB that cost
    // the most, as many of the shortest lines of each kind as fit.
    void readingTakesMemoryInProportion_data()
    {
        QTest::addColumn<QByteArray>("start");
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("blank lines") << QByteArray() << QByteArray("\n");
        QTest::newRow("comments") << QByteArray() << QByteArray(";\n");
        QTest::newRow("headers") << QByteArray() << QByteArray("[]\n");
        QTest::newRow("unknown keys") << QByteArray() << QByteArray("a=\n");
        QTest::newRow("unknown keys, CR alone") << QByteArray() << QByteArray("a=\r");
        // The same key over and over: a reader that kept each of the duplicates would show it
        // here.
        QTest::newRow("one known key") << QByteArray("[eye_position]\n") << QByteArray("HV=1\n");
        QTest::newRow("one long value") << QByteArray("[target_plane]\nplane_width=") << QByteArray("5");
        QTest::newRow("one long line") << QByteArray() << QByteArray("x");
    }
    void readingTakesMemoryInProportion()
    {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
        QSKIP("a sanitizer's own memory is counted with the process's");
#endif
        QFETCH(QByteArray, start);
        QFETCH(QByteArray, line);
        constexpr qsizetype size = qsizetype{16} << 20;
        // The division rounds down, so the file never exceeds 16 MiB. With the 15-byte header and
        // "HV=1\n" it holds 3355440 lines.
        const QByteArray file = start + line.repeated((size - start.size()) / line.size());
        // A small display keeps the picture's own memory low in both runs. --settings stands last
        // because the file name is appended after it.
        const QStringList small{"--display-size", "100x100", "--settings"};
        const long empty = peakMemory(small + QStringList{settingsFile({})});
        const long peak = peakMemory(small + QStringList{settingsFile(file)});
        // This comes before the subtraction, since a failed run returns -1 and would make the
        // difference meaningless.
        QVERIFY(empty > 0 && peak > 0);
        // ru_maxrss counts in KiB on Linux, hence the division: a full 16 MiB file may cost 65536
        // KiB.
        QVERIFY2(peak - empty <= 4 * file.size() / 1024,
                 qPrintable(QStringLiteral("%1 KiB above %2 KiB").arg(peak - empty).arg(empty)));
    }

    void svgHoldsTheSamePicture_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QSize>("size");
        QTest::newRow("display") << "--display" << QSize(600, 600);
        QTest::newRow("eye view") << "--eyes" << QSize(300, 160);
    }
    void svgHoldsTheSamePicture()
    {
        QFETCH(QString, option);
        QFETCH(QSize, size);
        const QString out = path("picture" + option + ".svg");
        const Run r = render({option, out});
        QCOMPARE(r.exitCode, 0);
        QFile f(out);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&f);
        // Starts out invalid, so a file without an svg element fails the comparison with the
        // expected size.
        QSize declared;
        int shapes = 0, images = 0;
        // The reader also reports its end after a syntax error, so hasError has to be asked once
        // the loop is over.
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement) continue;
            if (xml.name() == QLatin1String("svg"))
                declared =
                    QSize(xml.attributes().value("width").toInt(), xml.attributes().value("height").toInt());
            // A picture saved as one embedded bitmap would have the right size as well. Counting
            // shapes and images tells it from a drawing made of lines and boxes.
            if (xml.name() == QLatin1String("rect") || xml.name() == QLatin1String("polyline") ||
                xml.name() == QLatin1String("ellipse"))
                ++shapes;
            if (xml.name() == QLatin1String("image")) ++images;
        }
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        QCOMPARE(declared, size);
        QVERIFY(shapes > 10);
        QCOMPARE(images, 0);
    }
};

// matchesTheProgram opens real widgets, so this test needs the full application object that
// QTEST_MAIN makes.
QTEST_MAIN(TestRenderTool)
#include "test_render_tool.moc"
