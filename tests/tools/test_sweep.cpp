// Settings given on quelm-render's command line and sweeps over them: a --set run against the same
// value written into the settings file, a sweep's frames against --set runs of their values, and
// the names, values and refusals worked out by hand.
#include "chain/control_values.h"
#include "support/render_run.h"
#include "tools/render_options.h"
#include "tools/sweep.h"

#include <QCryptographicHash>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <unistd.h>

using namespace quelm::format;
using namespace quelm::chain;

namespace {

// Lists hidden entries too, and in order of name, so that a comparison with a whole list of names
// also fails on a leftover file that starts with a dot. The order matters to callers that index
// into the list, as interruptedSweep does.
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden, QDir::Name);
}

// The outputs of a run written as NAME plus each extension: both pictures, the export and its
// comma-separated form.
const QStringList outputSuffixes{".png", ".svg", ".pla", ".epi", "-plane.csv", "-epipolar.csv"};

// The picture options take a whole file name, while --export and --csv take a base to which the
// tool adds its own endings. One base therefore gives the six files of outputSuffixes: --export
// gives .pla and .epi, --csv gives -plane.csv and -epipolar.csv.
QStringList outputArguments(const QString &base)
{
    return {"--display", base + ".png", "--eyes", base + ".svg", "--export", base, "--csv", base};
}

QList<QByteArray> outputs(const QString &base)
{
    QList<QByteArray> files;
    for (const QString &suffix : outputSuffixes) files << readAll(base + suffix);
    return files;
}

// The digest is 64 lower-case hexadecimal characters, a length that resealed() relies on when it
// cuts the old digest off the end of a table's first line.
QByteArray sha256(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// A sweep's table as its run writes it: the run's identity, then the header and the rows; the
// identity's fields between the settings' digest and the rows' as given.
QByteArray sweepTable(const QByteArray &settings, const QByteArray &run, const QByteArray &rows)
{
    // The rows' digest covers the header line as well as the rows, that is, everything after the
    // first CR LF. The settings' digest is taken of the exact bytes, so a line in another order or
    // a changed blank gives another table. A run without settings is tested here with the digest
    // of no bytes.
    return "quelm-render sweep; settings sha256:" + sha256(settings) + "; " + run +
           "; rows sha256:" + sha256(rows) + "\r\n" + rows;
}

// Matches section and key exactly, case included, unlike the names on the command line. The
// pointer leads into what settingKeys() gives and is null for an unknown name, which values()
// checks before it uses it.
const SettingKey *keyNamed(const char *section, const char *key)
{
    for (const SettingKey &k : settingKeys())
        if (qstrcmp(k.section, section) == 0 && qstrcmp(k.key, key) == 0) return &k;
    return nullptr;
}

} // namespace

// One object serves the whole test program, so the temporary folder and both counters last from
// the first test to the last. A test must take names of its own in that folder, or cope with what
// an earlier row of its data left there. Slots ending in _data supply the rows for the slot of the
// same name; settingsFile, folder, runOutputs and shardTables prepare the input and the runs that
// the slots compare.
class TestSweep : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QString path(const QString &name) { return dir.filePath(name); }
    // Raised before use, so the first file is settings1.ini. Its purpose is a fresh name for each
    // call, not a count that a test reads.
    int files = 0;
    // Each call writes a new file, so one test can hold several settings files at once, as
    // setIsTheValueInTheFile does for the three runs it compares.
    QString settingsFile(const QByteArray &bytes)
    {
        const QString p = path(QStringLiteral("settings%1.ini").arg(++files));
        writeAll(p, bytes);
        return p;
    }
    // A folder of its own for one run's outputs, so that what it leaves can be listed.
    QString folder(const QString &name)
    {
        const QString p = path(name);
        // mkpath also succeeds for a folder that already exists and does not empty it. Tests that
        // ask for the same name in each row of their data therefore see the files of the row
        // before, unless they remove them or leave none.
        QDir().mkpath(p);
        return p;
    }
    // Runs and checks the run wrote each output; gives them.
    QList<QByteArray>
    runOutputs(const QStringList &arguments, const QString &base,
               const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
    {
        const Run r = render(arguments + outputArguments(base), environment);
        // QCOMPARE and QVERIFY2 leave the function they stand in with a plain return, which a
        // function that gives a list cannot have. The lambda gives them a function without a
        // result; a failure is still recorded, but the code after the lambda goes on.
        [&] {
            QCOMPARE(r.exitCode, 0);
            QVERIFY2(r.err.isEmpty(), r.err.constData());
        }();
        return outputs(base);
    }

    // The tables of a run of 4 frames in 2 shards, drawn by quelm-render with the arguments given
    // besides (HV's grid replaced by another one where given).
    QList<QByteArray> shardTables(const QStringList &more, const QString &grid = "eye_position.HV=-10:10:4")
    {
        // A folder for each call keeps the tables of one run from replacing those of another:
        // mergeRefusals_data compares tables of five runs, all with the same file names.
        const QString where = folder(QStringLiteral("shard-run-%1").arg(++runs));
        for (const char *shard : {"1/2", "2/2"}) {
            // The display size is given here only if the caller gave none, so that the option does
            // not stand twice. It is given although just the eyes' picture is drawn, because a
            // table's first line names both sizes, and the "other sizes" row needs them to differ.
            const Run r = render(
                QStringList{"--grid", grid, "--eyes-size", "30x20", "--eyes", where + "/e.png", "--shard",
                            shard} +
                (more.contains("--display-size") ? more : more + QStringList{"--display-size", "60x60"}));
            // A warning and not a check, since the function has a list to give. A run that failed
            // shows in the test that uses its tables, and the warning says why.
            if (r.exitCode != 0) qWarning("%s", r.err.constData());
        }
        // With neither --csv nor --export the table takes its name from the picture: e.png gives
        // e-sweep-1-of-2.csv for the first shard of two.
        return {readAll(where + "/e-sweep-1-of-2.csv"), readAll(where + "/e-sweep-2-of-2.csv")};
    }
    int runs = 0;

    // A table whose rows were changed and its rows' digest made again to match them.
    static QByteArray resealed(const QByteArray &table)
    {
        // The first line must end with the 64 characters of the rows' digest. They are cut off and
        // replaced by the digest of everything after the first CR LF, then the line end and the
        // rows follow unchanged. A table treated this way passes the check of its digest, so a
        // test can reach the checks that come after it.
        const qsizetype end = table.indexOf("\r\n");
        return table.left(end - 64) + sha256(table.mid(end + 2)) + table.mid(end);
    }

  private slots:
    // --set gives what the value written into the file gives, wherever the file holds the key, or
    // does not, and however the names are spelled.
    void setIsTheValueInTheFile_data()
    {
        // In each row, settings is the file a run starts from, set holds the values for --set, and
        // written is the file as it would read with those values typed into it. A row must change
        // at least one of the six outputs, because the test also compares with a run of the
        // unchanged file.
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QStringList>("set");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("integer")
            << QByteArray("[eye_position]\nHV=20\nHG=6\n[options]\nuse_fick=1\nuse_hh=0\n")
            << QStringList{"eye_position.HG=40"}
            << QByteArray("[eye_position]\nHV=20\nHG=40\n[options]\nuse_fick=1\nuse_hh=0\n");
        // Both buttons of the pair are given, one as 1 and the other as 0, which is no
        // contradiction. Giving both as 1 is refused, as refusals_data shows.
        QTest::newRow("booleans") << QByteArray("[options]\nuse_fick=0\nuse_hh=1\ndr_squares=0\n")
                                  << QStringList{"options.use_fick=1", "options.use_hh=0",
                                                 "options.dr_squares=1"}
                                  << QByteArray("[options]\nuse_fick=1\nuse_hh=0\ndr_squares=1\n");
        // Selecting one radio button of a pair clears the other, as a click does; the file's or
        // the default's selection of the other would otherwise win, being applied after it.
        QTest::newRow("one of a pair")
            << QByteArray("[options]\nuse_fick=0\nuse_hh=1\n") << QStringList{"options.use_fick=1"}
            << QByteArray("[options]\nuse_fick=1\nuse_hh=0\n");
        // The file has no bytes, so the button that has to be cleared here is selected by the
        // defaults and not by a line that --set could rewrite.
        QTest::newRow("one of a pair, no file") << QByteArray() << QStringList{"options.use_fick=1"}
                                                << QByteArray("[options]\nuse_fick=1\nuse_hh=0\n");
        // The positions are not zero, so that the two laws lead to different outputs; with equal
        // outputs the last check of the test could not tell that the selection had changed.
        QTest::newRow("torsion law of a pair")
            << QByteArray("[eye_position]\nHV=20\nHG=10\nVV=16\nuse_donders=0\ncustom=1\n")
            << QStringList{"eye_position.use_donders=1"}
            << QByteArray("[eye_position]\nHV=20\nHG=10\nVV=16\nuse_donders=1\ncustom=0\n");
        // An argument that ends in '=' gives an empty value, which this key accepts. That differs
        // from an argument without '=', which is refused, and from leaving the key at the 20 of
        // the file.
        QTest::newRow("empty where the program takes it")
            << QByteArray("[eye_position]\nHV=10\n[target_plane]\nslant_adjust=1\ncycl_slant_h=20\n")
            << QStringList{"target_plane.cycl_slant_h="}
            << QByteArray("[eye_position]\nHV=10\n[target_plane]\nslant_adjust=1\ncycl_slant_h=\n");
        // The blanks around 12 do not count: the run must give what a file with plane_dh=12 gives.
        QTest::newRow("text") << QByteArray("[target_plane]\nplane_width=5\nplane_dh=25\n")
                              << QStringList{"target_plane.plane_width=3.5", "target_plane.plane_dh= 12 "}
                              << QByteArray("[target_plane]\nplane_width=3.5\nplane_dh=12\n");
        // The section is there but the key is not, and another section follows. The new key has to
        // land in its own section: at the end of the file it would belong to [options] and have no
        // effect on the plane.
        QTest::newRow("key the file lacks")
            << QByteArray("[target_plane]\nplane_x=80\n[options]\nshow_plane_disp=1\n")
            << QStringList{"target_plane.plane_num_x=7"}
            << QByteArray("[target_plane]\nplane_x=80\nplane_num_x=7\n[options]\nshow_plane_disp=1\n");
        // The arguments go to the program as a list, without a shell, so the blank in the
        // section's name needs no quotes. Both keys belong to a section that has to be added
        // first.
        QTest::newRow("section the file lacks, with a blank")
            << QByteArray("[options]\ndr_squares=1\n")
            << QStringList{"screen layout.display_width=500", "screen layout.display_height=420"}
            << QByteArray(
                   "[options]\ndr_squares=1\n[screen layout]\ndisplay_width=500\ndisplay_height=420\n");
        // The settings here are a file of no bytes, which the test still hands over with
        // --settings; section and key both have to come from --set.
        QTest::newRow("no file at all")
            << QByteArray() << QStringList{"eye_position.VV=-14"} << QByteArray("[eye_position]\nVV=-14\n");
        // The section and the key differ in case both from the file's spelling and from the usual
        // one, and blanks stand at the start, around the dot and before the '='. They must still
        // find the file's own line, or the old value of 4 would remain beside the new one.
        QTest::newRow("names in another case, with blanks")
            << QByteArray("[Eye_Position]\nhv=4\n") << QStringList{" EYE_POSITION . Hv =-30"}
            << QByteArray("[Eye_Position]\nhv=-30\n");
        // Of a key that stands twice the reader takes the last one: that is the one --set gives.
        QTest::newRow("key standing twice")
            << QByteArray("[eye_position]\nHG=10\n[target_plane]\nplane_x=60\n[eye_position]\nHG=20\n")
            << QStringList{"eye_position.HG=40"}
            << QByteArray("[eye_position]\nHG=10\n[target_plane]\nplane_x=60\n[eye_position]\nHG=40\n");
        // The torsion is applied before the law in the file but after it in loading: a free
        // torsion given on the command line stays free, as it does in the file.
        QTest::newRow("free torsion") << QByteArray("[eye_position]\nHV=20\nTV=0\nuse_donders=0\ncustom=1\n")
                                      << QStringList{"eye_position.TV=24", "eye_position.TG=-10"}
                                      << QByteArray("[eye_position]\nHV=20\nTV=24\nuse_donders=0\ncustom=1\n"
                                                    "TG=-10\n");
    }
    void setIsTheValueInTheFile()
    {
        QFETCH(QByteArray, settings);
        QFETCH(QStringList, set);
        QFETCH(QByteArray, written);
        // Each value gets a --set of its own, in the order of the row, after the one --settings
        // option.
        QStringList setArguments{"--settings", settingsFile(settings)};
        for (const QString &s : set) setArguments << "--set" << s;
        // Three runs make the test: the file with --set, the file with the values written into it,
        // and the file as it was. The first two must agree byte for byte; the third shows that the
        // values matter at all.
        const QList<QByteArray> byArguments = runOutputs(setArguments, path("set"));
        const QList<QByteArray> byFile = runOutputs({"--settings", settingsFile(written)}, path("file"));
        const QList<QByteArray> unchanged =
            runOutputs({"--settings", settingsFile(settings)}, path("unchanged"));
        for (qsizetype i = 0; i < outputSuffixes.size(); ++i) {
            // Without this check two empty results would compare as equal, and a pair of runs that
            // wrote nothing would pass.
            QVERIFY2(!byFile[i].isEmpty(), qPrintable(outputSuffixes[i]));
            QVERIFY2(byArguments[i] == byFile[i], qPrintable(outputSuffixes[i]));
        }
        // The value changes something.
        QVERIFY(byArguments != unchanged);
    }

    // A settings file is loaded as the program loads it, whatever --set refuses: a position past
    // its scroll bar's end stands at the end, a tick of 7 is ticked.
    void fileValuesAreLoadedAsTheProgramLoadsThem()
    {
        // HG ends at 80 and a tick is 0 or 1, so 4000 and 7 are both values that --set refuses
        // (see refusals_data). In a file they must give the same six outputs as 80 and 1, with
        // exit status 0 and no message.
        const QList<QByteArray> far = runOutputs(
            {"--settings", settingsFile("[eye_position]\nHG=4000\n[options]\ndr_squares=7\n")}, path("far"));
        const QList<QByteArray> ends = runOutputs(
            {"--settings", settingsFile("[eye_position]\nHG=80\n[options]\ndr_squares=1\n")}, path("ends"));
        QCOMPARE(far, ends);
    }

    // Frame k of a sweep is the --set run of frame k's values: an integer key with a half that
    // rounds away from zero, a text with a decimal, a tick that rounds up.
    void framesAreSetRuns()
    {
        // Kept as bytes and not just as a file, because the table names the digest of these bytes.
        // No --set is given, so the settings the frames start from are this document unchanged.
        const QByteArray document("[eye_position]\nHG=20\n[options]\nuse_fick=1\nuse_hh=0\n");
        const QString settings = settingsFile(document);
        const QString frames = folder("frames");
        // Three sweeps of 3 frames each vary together, so the run has 3 frames and not 27. The
        // third sweep is written as one argument with '=' after the option, which must work like
        // the form in two arguments.
        const Run r = render({"--settings", settings, "--sweep", "eye_position.HV=-5:0:3", "--sweep",
                              "target_plane.plane_width=2:5:3", "--sweep=options.dr_squares=0:1:3",
                              "--display", frames + "/conv.png", "--eyes", frames + "/eyes.svg", "--export",
                              frames + "/data", "--csv", frames + "/table"});
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.err.isEmpty(), r.err.constData());
        // Six files for each of 3 frames and one table make 19 names. The whole listing is
        // compared, so a temporary file left behind or a frame too many fails as well as a missing
        // one. The table takes its name from --csv, which goes before the export and the pictures.
        QCOMPARE(
            entries(frames),
            QStringList({"conv-0001.png", "conv-0002.png", "conv-0003.png", "data-0001.epi", "data-0001.pla",
                         "data-0002.epi", "data-0002.pla", "data-0003.epi", "data-0003.pla", "eyes-0001.svg",
                         "eyes-0002.svg", "eyes-0003.svg", "table-0001-epipolar.csv", "table-0001-plane.csv",
                         "table-0002-epipolar.csv", "table-0002-plane.csv", "table-0003-epipolar.csv",
                         "table-0003-plane.csv", "table-sweep.csv"}));
        // The middle row shows the three ways of rounding: HV is halfway from -5 to 0, -2.5, and
        // becomes -3; the width is 3.5 and stays, being a text; the tick is 0.5 and becomes 1.
        QCOMPARE(readAll(frames + "/table-sweep.csv"),
                 sweepTable(document,
                            "sweep eye_position.HV=-5:0:3; sweep target_plane.plane_width=2:5:3; "
                            "sweep options.dr_squares=0:1:3; display from the settings; eyes 300x160; "
                            "dots 11x11; planes 18; samples 30; shard 1 of 1",
                            "frame,eye_position.HV,target_plane.plane_width,options.dr_squares\r\n"
                            "1,-5,2,0\r\n2,-3,3.5,1\r\n3,0,5,1\r\n"));

        // The same values as in the table's rows, written out by hand so that the single runs do
        // not depend on the code that works out a sweep's values.
        const QStringList values[] = {{"-5", "2", "0"}, {"-3", "3.5", "1"}, {"0", "5", "1"}};
        QList<QByteArray> previous;
        for (int k = 1; k <= 3; ++k) {
            const QStringList &v = values[k - 1];
            // Good for frames 1 to 9 only, since the three zeros are fixed and the number fills
            // the fourth place.
            const QString frame = QStringLiteral("-000%1").arg(k);
            const QList<QByteArray> byArguments =
                runOutputs({"--settings", settings, "--set", "eye_position.HV=" + v[0], "--set",
                            "target_plane.plane_width=" + v[1], "--set", "options.dr_squares=" + v[2]},
                           path("single"));
            // The order has to follow outputSuffixes, because the loop below compares index by
            // index with a list made by outputs().
            const QList<QByteArray> swept = {readAll(frames + "/conv" + frame + ".png"),
                                             readAll(frames + "/eyes" + frame + ".svg"),
                                             readAll(frames + "/data" + frame + ".pla"),
                                             readAll(frames + "/data" + frame + ".epi"),
                                             readAll(frames + "/table" + frame + "-plane.csv"),
                                             readAll(frames + "/table" + frame + "-epipolar.csv")};
            for (qsizetype i = 0; i < outputSuffixes.size(); ++i) {
                QVERIFY2(!swept[i].isEmpty(), qPrintable(QString::number(k) + outputSuffixes[i]));
                QVERIFY2(swept[i] == byArguments[i], qPrintable(QString::number(k) + outputSuffixes[i]));
            }
            // Neighbouring frames must differ, or a sweep that drew the same values for each frame
            // could pass. For frame 1 the earlier list is still empty, so the check starts to mean
            // something at frame 2.
            QVERIFY(swept != previous);
            previous = swept;
        }
    }

    // A grid of 3 × 4 frames times a sweep of two keys over 2: 24 frames, the first axis varying
    // slowest and the sweep fastest; frame k is the --set run of its values.
    void gridFramesAreSetRuns()
    {
        const QString frames = folder("grid");
        // The two grids multiply, 3 by 4, while the two sweeps count as one further axis of 2
        // because they vary together: 3 × 4 × 2 = 24 frames.
        const QStringList axes{
            "--grid",  "eye_position.HV=-10:10:3",       "--grid",  "eye_position.HG=0:30:4",
            "--sweep", "target_plane.plane_width=2:4:2", "--sweep", "options.dr_squares=0:1:2"};
        const Run r = render(QStringList{"--display-size", "160x120", "--export", frames + "/d", "--display",
                                         frames + "/d.png"} +
                             axes);
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.err.isEmpty(), r.err.constData());
        // Each of the 24 frames leaves a .pla, an .epi and a .png, 72 files, and the table is the
        // 73rd.
        QCOMPARE(entries(frames).size(), 24 * 3 + 1);
        // Worked out from the axes: HV in -10, 0, 10; HG in 0, 10, 20, 30; then width and squares
        // together in (2, 0), (4, 1).
        QByteArray table(
            "frame,eye_position.HV,eye_position.HG,target_plane.plane_width,options.dr_squares\r\n");
        // Holds the values of frame k at index k − 1, so that the single runs further down can
        // look up what a frame should have been drawn with.
        QList<QStringList> values;
        int k = 0;
        // The nesting gives the order of the frames: the first grid outermost, the tied sweeps
        // innermost. Counting from 0, a frame's index is 8 times HV's place plus 2 times HG's
        // place plus the pair's place. Frame 18 has index 17 = 8 × 2 + 2 × 0 + 1, so it has HV 10,
        // HG 0, width 4 and squares 1.
        for (const char *hv : {"-10", "0", "10"})
            for (const char *hg : {"0", "10", "20", "30"})
                for (const auto &[width, squares] : {std::pair{"2", "0"}, std::pair{"4", "1"}}) {
                    table +=
                        QByteArray::number(++k) + ',' + hv + ',' + hg + ',' + width + ',' + squares + "\r\n";
                    values << QStringList{hv, hg, width, squares};
                }
        // No settings file and no --set are given, so the settings' digest is that of no bytes.
        // The axes stand in the first line in the order in which they were given, each with its
        // kind.
        QCOMPARE(readAll(frames + "/d-sweep.csv"),
                 sweepTable({},
                            "grid eye_position.HV=-10:10:3; grid eye_position.HG=0:30:4; "
                            "sweep target_plane.plane_width=2:4:2; sweep options.dr_squares=0:1:2; "
                            "display 160x120; eyes 300x160; dots 11x11; planes 18; samples 30; shard 1 of 1",
                            table));
        // The first, a middle one and the last of the grid, each with the other values of its axes.
        for (const int frame : {1, 7, 18, 24}) {
            const QStringList &v = values[frame - 1];
            const QString single = folder("grid-single");
            // The display size must be the one of the grid run, since the pictures are compared
            // byte for byte. The folder is used again for each frame, and the new files replace
            // those of the frame before.
            const Run one = render({"--display-size", "160x120", "--export", single + "/d", "--display",
                                    single + "/d.png", "--set", "eye_position.HV=" + v[0], "--set",
                                    "eye_position.HG=" + v[1], "--set", "target_plane.plane_width=" + v[2],
                                    "--set", "options.dr_squares=" + v[3]});
            QCOMPARE(one.exitCode, 0);
            // The count goes in along with the frame, because the number of digits depends on it;
            // for 24 frames it is four, so frame 7 ends in -0007.
            const QString suffix = frameSuffix(frame, 24);
            for (const char *ext : {".pla", ".epi", ".png"}) {
                const QByteArray grid = readAll(frames + "/d" + suffix + ext);
                QVERIFY2(!grid.isEmpty() && grid == readAll(single + "/d" + ext),
                         qPrintable(QString::number(frame) + ext));
            }
        }
    }

    // Shards 1/3, 2/3 and 3/3 of a run draw its frames between them, each under the whole run's
    // number, and their tables joined are the whole run's table; --frames draws a stretch.
    void shardsMakeTheWhole()
    {
        // 5 positions times 2 make 10 frames, a number that 3 does not divide, so the shards
        // cannot all be of one size.
        const QStringList axes{"--grid",         "eye_position.HV=-10:10:5",
                               "--sweep",        "eye_position.HG=0:20:2",
                               "--display-size", "120x90"};
        const QString whole = folder("whole"), shards = folder("shards"), stretch = folder("stretch");
        // The lambda returns nothing, as the check macros need. A check that fails in it is
        // recorded, but ends the lambda and not the test.
        auto run = [&](const QString &where, const QStringList &more) {
            const Run r =
                render(axes + more + QStringList{"--export", where + "/d", "--eyes", where + "/e.png"});
            QCOMPARE(r.exitCode, 0);
            QVERIFY2(r.err.isEmpty(), r.err.constData());
        };
        run(whole, {});
        // The three runs share one folder and one base name, as separate machines with a shared
        // folder would. Their frames do not collide because each keeps its number in the whole
        // run, and their tables do not because each name holds the shard, as in
        // d-sweep-2-of-3.csv.
        for (const char *shard : {"1/3", "2/3", "3/3"}) run(shards, {"--shard", shard});
        // 10 frames in 3 shards: 1 to 3, 4 to 6, 7 to 10.
        QCOMPARE(readAll(shards + "/d-sweep-2-of-3.csv"),
                 sweepTable({},
                            "grid eye_position.HV=-10:10:5; sweep eye_position.HG=0:20:2; display 120x90; "
                            "eyes 300x160; dots 11x11; planes 18; samples 30; shard 2 of 3",
                            "frame,eye_position.HV,eye_position.HG\r\n4,-5,20\r\n5,0,0\r\n6,0,20\r\n"));
        // Takes the base that the shards were given for their outputs, not the names of the
        // tables, and writes d-sweep.csv beside them.
        const Run merge = render({"--merge-tables", shards + "/d"});
        QCOMPARE(merge.exitCode, 0);
        QVERIFY2(merge.err.isEmpty(), merge.err.constData());
        // The shards' tables must still be there after the merge: removeOne gives false for a name
        // it does not find. Once they are taken out of the list, what is left has to be just what
        // the undivided run wrote.
        QStringList shardFiles = entries(shards);
        for (const char *table : {"d-sweep-1-of-3.csv", "d-sweep-2-of-3.csv", "d-sweep-3-of-3.csv"})
            QVERIFY(shardFiles.removeOne(table));
        // The names are compared first, then the bytes of each file. That includes d-sweep.csv, so
        // the merged table must carry the first line of the undivided run, and not that of a
        // shard.
        QCOMPARE(shardFiles, entries(whole));
        for (const QString &name : entries(whole))
            QVERIFY2(readAll(whole + '/' + name) == readAll(shards + '/' + name), qPrintable(name));

        // Both ends of the stretch belong to it, so 4:5 gives two frames. They keep their numbers
        // in the run of 10, and the table's name tells the stretch, so it cannot be taken for the
        // table of the whole run.
        run(stretch, {"--frames", "4:5"});
        QCOMPARE(entries(stretch), QStringList({"d-0004.epi", "d-0004.pla", "d-0005.epi", "d-0005.pla",
                                                "d-sweep-4-to-5.csv", "e-0004.png", "e-0005.png"}));
        QCOMPARE(readAll(stretch + "/d-0005.pla"), readAll(whole + "/d-0005.pla"));
    }

    // The settings a table names are those the frames start from: the file with the --set values
    // in it, a radio button's partner cleared; a stretch of --frames says which frames it is for.
    // The table names the largest plane and the most epipolar planes of any frame: 6 dots across
    // (11 down, the default), and 90 / 10 = 9 planes on each side for the smaller spacing.
    void tableNamesTheIndicesOfEveryFrame()
    {
        const QString frames = folder("indices");
        // The grid has 3 and 6 dots, the sweep has spacings 30 and 10, together 4 frames. The two
        // largest numbers do not come from the first frame: 6 dots start at frame 3 and the 9
        // planes at frame 2, so reading only the starting settings would give other figures.
        const Run r =
            render({"--grid", "target_plane.plane_num_x=3:6:2", "--sweep", "options.d_epipolar=30:10:2",
                    "--display-size", "60x60", "--csv", frames + "/i"});
        QCOMPARE(r.exitCode, 0);
        const QByteArray table = readAll(frames + "/i-sweep.csv");
        QVERIFY2(table.contains("; eyes 300x160; dots 6x11; planes 9; samples 30; shard 1 of 1; "),
                 table.constData());
    }

    // Compares the settings' digest, so the test fixes the exact bytes of the document after
    // --set, not just what it means: values are replaced where they stand and the order of the
    // lines stays.
    void tableNamesTheSettingsAfterSet()
    {
        const QString settings = settingsFile("[eye_position]\nHG=20\n[options]\nuse_fick=1\nuse_hh=0\n");
        const QString frames = folder("named");
        // HG goes from 20 to 24, and selecting use_hh also turns the use_fick=1 of the file into
        // 0. The sweep has the values 0 and 4; --frames 2:2 draws the second alone, so the table
        // has a single row, numbered 2.
        const Run r = render({"--settings", settings, "--set", "eye_position.HG=24", "--set",
                              "options.use_hh=1", "--sweep", "eye_position.HV=0:4:2", "--frames", "2:2",
                              "--display-size", "60x60", "--eyes", frames + "/e.png"});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(readAll(frames + "/e-sweep-2-to-2.csv"),
                 sweepTable("[eye_position]\nHG=24\n[options]\nuse_fick=0\nuse_hh=1\n",
                            "sweep eye_position.HV=0:4:2; display 60x60; eyes 300x160; dots 11x11; planes "
                            "18; samples 30; frames 2 to 2",
                            "frame,eye_position.HV\r\n2,4\r\n"));
    }

    // A shard's table that is missing, of another run, changed after it was written or holding
    // rows its shard does not have is named, and nothing is written.
    void mergeRefusals_data()
    {
        QTest::addColumn<QByteArray>("first");
        QTest::addColumn<QByteArray>("second"); // none: missing
        QTest::addColumn<QString>("named");
        QTest::addColumn<QString>("why");
        // 4 frames, HV at -10, -3.33, 3.33 and 10 written rounded: shard 1 lists frames 1 and 2,
        // shard 2 frames 3 and 4.
        const QList<QByteArray> run = shardTables({});
        // The table that most rows name in the message. Just the last row, where the first table
        // is the wrong one, expects another name.
        const QString second = "d-sweep-2-of-2.csv";
        // Frame 3 has HV at 3.33, written as 3. The copy says 4 instead, while the digest in its
        // first line still is that of the rows before the change.
        QByteArray edited = run[1];
        edited.replace("\r\n3,3\r\n", "\r\n3,4\r\n");
        // The place where the header line starts, just after the end of the first line. Up to here
        // a table is its identity; from here on it is what the rows' digest covers.
        const qsizetype rows = run[1].indexOf("\r\nframe") + 2;
        // Empty bytes mean that mergeRefusals does not write the file at all, so this is a table
        // that is not there and not one without content.
        QTest::newRow("missing") << run[0] << QByteArray() << second << "cannot read";
        // The message names the first table by its full path, so the folder's name here has to
        // stay the one that mergeRefusals uses.
        QTest::newRow("other settings") << run[0] << shardTables({"--set", "eye_position.VV=4"})[1] << second
                                        << "is of another run than '" + dir.path() +
                                               "/merge-refused/d-sweep-1-of-2.csv': the settings differ";
        // A run of 5 frames instead of 4, over the same key and ends. Its second shard would have
        // other frames, but the difference is reported as one of the axes.
        QTest::newRow("other axes") << run[0] << shardTables({}, "eye_position.HV=-10:10:5")[1] << second
                                    << "the axes (keys, from, to, count) differ";
        QTest::newRow("other key") << run[0] << shardTables({}, "eye_position.HG=0:30:4")[1] << second
                                   << "the axes (keys, from, to, count) differ";
        // One pixel of width is enough to make it another run, although these runs write no
        // display picture.
        QTest::newRow("other sizes") << run[0] << shardTables({"--display-size", "61x60"})[1] << second
                                     << "the picture sizes differ";
        // The digest no longer fits the rows, which is noticed without working out what the rows
        // should be.
        QTest::newRow("edited") << run[0] << edited << second
                                << "was changed after it was written: its rows are not those its first "
                                   "line's digest names";
        // With a fitting digest the change can only be found by working out frame 3 from the axes
        // in the first line: -10 + 2 × 20/3 = 3.33, rounded to 3, and not the 4 that the row
        // lists.
        QTest::newRow("edited, digest made again")
            << run[0] << resealed(edited) << second
            << "lists '3,4' for frame 3, where its run's axes give '3,3'";
        // The first line of shard 2 joined to the header and rows of shard 1, with the digest made
        // to fit. The rows agree with the run's axes, so what is wrong is which frames they are: 2
        // of 2 shards of 4 frames has 3 and 4.
        QTest::newRow("another shard's frames")
            << run[0] << resealed(run[1].left(rows) + run[0].mid(run[0].indexOf("\r\nframe") + 2)) << second
            << "lists frames 1 to 2, where shard 2 of 2 of a run of 4 frames has frames 3 to 4";
        // The last row is "4,10" with its CR LF, 6 bytes; cutting them off leaves frame 3 as the
        // only one listed.
        QTest::newRow("a frame missing") << run[0] << resealed(run[1].left(run[1].size() - 6)) << second
                                         << "lists frames 3 to 3, where shard 2 of 2";
        // Starts at the header line, so the place where the run should be named holds the names of
        // the columns.
        QTest::newRow("no identity")
            << run[0] << run[1].mid(rows) << second
            << "is not a sweep's table: its first line does not name the run it is of";
        // An intact table under the name of another shard. Its own first line says which shard it
        // is, and that is what counts, not the name of the file.
        QTest::newRow("renamed") << run[0] << run[0] << second
                                 << "is the table of shard 1 of 2, where that of shard 2 of 2 was expected";
        // Here both files hold the table of shard 2. The second is in its right place, so the
        // message has to name the first.
        QTest::newRow("first renamed")
            << run[1] << run[1] << "d-sweep-1-of-2.csv"
            << "is the table of shard 2 of 2, where that of shard 1 of 2 was expected";
    }

    void mergeRefusals()
    {
        QFETCH(QByteArray, first);
        QFETCH(QByteArray, second);
        QFETCH(QString, named);
        QFETCH(QString, why);
        const QString tables = folder("merge-refused");
        // The folder is shared by the rows. What an earlier row wrote must go first, or the
        // "missing" row would find the table of the row before it.
        for (const QString &name : entries(tables)) QFile::remove(tables + '/' + name);
        writeAll(tables + "/d-sweep-1-of-2.csv", first);
        if (!second.isEmpty()) writeAll(tables + "/d-sweep-2-of-2.csv", second);
        const Run r = render({"--merge-tables", tables + "/d"});
        // Status 2, as for a command line that is refused; a merged table that cannot be written
        // gives 1 instead (see mergeWriteFailure).
        QCOMPARE(r.exitCode, 2);
        QVERIFY2(r.err.startsWith("quelm-render: --merge-tables: "), r.err.constData());
        QVERIFY2(r.err.contains(("'" + tables + '/' + named + "'").toUtf8()), r.err.constData());
        QVERIFY2(r.err.contains(why.toUtf8()), r.err.constData());
        // The tables are checked before the joined one is written, so a refusal must not leave a
        // part of it.
        QVERIFY(!QFile::exists(tables + "/d-sweep.csv"));
    }

    // A merged table that cannot be written says so, as every file the tool cannot write does: a
    // folder in its place, a link to a place under a file.
    void mergeWriteFailure_data()
    {
        QTest::addColumn<QString>("blocker");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a folder in its place") << "folder"
                                               << "Is a directory";
        QTest::newRow("under a file") << "link"
                                      << "Not a directory";
    }

    void mergeWriteFailure()
    {
        QFETCH(QString, blocker);
        QFETCH(QString, reason);
        // Each row has its own folder, because the obstacle it puts in the way would still be
        // there for the next row.
        const QString tables = folder("merge-unwritten-" + blocker);
        const QList<QByteArray> run = shardTables({});
        writeAll(tables + "/d-sweep-1-of-2.csv", run[0]);
        writeAll(tables + "/d-sweep-2-of-2.csv", run[1]);
        const QString target = tables + "/d-sweep.csv";
        // Neither obstacle is a matter of permissions, so both stop the superuser too, and no row
        // has to be skipped for that.
        if (blocker == "folder") {
            QVERIFY(QDir().mkdir(target));
        } else {
            writeAll(tables + "/file", "a file\n");
            // The link points to a name beneath an ordinary file. Following it fails because a
            // file cannot hold entries, which the system reports as "Not a directory".
            QVERIFY(QFile::link(tables + "/file/d-sweep.csv", target));
        }
        const Run r = render({"--merge-tables", tables + "/d"});
        // The tables themselves are sound, so this is a failure to write, with status 1 and not
        // the 2 of a refused command. The message is compared whole, which also rules out a second
        // line.
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(r.err, ("quelm-render: Cannot write the file '" + target + "': " + reason + '\n').toUtf8());
    }

    // A text's value is written with the locale's decimal separator, and FROM and TO are read
    // with either separator; the table keeps a point, as the export's tables do.
    void commaLocale()
    {
        QTemporaryDir locales;
        // As the name has slashes in it, localedef builds the locale in that folder instead of the
        // system's own place, so the test needs no special rights.
        const QString out = locales.filePath("de_DE.UTF-8");
        // localedef may warn about the sources and still write a usable locale.
        QProcess::execute("localedef", {"-i", "de_DE", "-f", "UTF-8", out});
        // Looks at what was built and not at the status of localedef, which can report warnings as
        // a failure.
        QVERIFY2(QFileInfo(out).isDir(), "localedef (Debian package locales) could not build the locale");
        QProcessEnvironment german = QProcessEnvironment::systemEnvironment();
        // LOCPATH makes the C library look for locales in the temporary folder, and LC_ALL goes
        // before any other locale variable that the environment may hold. Both apply to the runs
        // of the tool alone, not to the test program.
        german.insert("LOCPATH", locales.path());
        german.insert("LC_ALL", "de_DE.UTF-8");

        const QString frames = folder("comma");
        // The parts of a sweep are divided by colons, so the comma in 2,5 can only be a decimal
        // separator. The values are 2.5, 3.75 and 5.
        const Run r =
            render({"--sweep", "target_plane.plane_height=2,5:5:3", "--export", frames + "/h"}, german);
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.err.isEmpty(), r.err.constData());
        // Both the rows and the first line use a point, although FROM was typed with a comma.
        // Tables of the same run made under different locales are thus alike and can be joined.
        QCOMPARE(readAll(frames + "/h-sweep.csv"),
                 sweepTable({},
                            "sweep target_plane.plane_height=2.5:5:3; display from the settings; "
                            "eyes 300x160; dots 11x11; planes 18; samples 30; shard 1 of 1",
                            "frame,target_plane.plane_height\r\n1,2.5\r\n2,3.75\r\n3,5\r\n"));
        // The settings file holds the number as this locale writes it. Frame 2 of the sweep has to
        // give the same .pla, which shows that the sweep handed the program 3,75 and not 3.75.
        const QString written = settingsFile("[target_plane]\nplane_height=3,75\n");
        QCOMPARE(runOutputs({"--settings", written}, path("comma-file"), german).value(2),
                 readAll(frames + "/h-0002.pla"));
        // The frames must differ, or a value that was not read at all would pass the comparison
        // above.
        QVERIFY(readAll(frames + "/h-0002.pla") != readAll(frames + "/h-0001.pla"));

        // The same sweep typed with a point under the same locale must give the same second frame.
        const Run point =
            render({"--sweep", "target_plane.plane_height=2.5:5:3", "--export", frames + "/p"}, german);
        QCOMPARE(point.exitCode, 0);
        QCOMPARE(readAll(frames + "/p-0002.pla"), readAll(frames + "/h-0002.pla"));
    }

    // Stopped by a signal, a sweep ends after the frame it is drawing: every file it leaves is
    // whole and listed, nothing else is left behind, and it ends as the signal ends a program.
    void interruptedSweep()
    {
        const QString frames = folder("stopped");
        // Started directly and not with render(), since the test has to send a signal while the
        // program runs.
        QProcess p;
        // 10000 frames in very small pictures: each frame is quick to draw, but the run is far
        // from its end when the signal comes. The test depends on that, as it expects fewer
        // pictures than 10000.
        p.start(QStringLiteral(QUELM_RENDER),
                {"--sweep", "eye_position.HG=0:40:10000", "--display-size", "60x60", "--eyes-size", "30x20",
                 "--display", frames + "/f.png"});
        // The signal must not come before the sweep has begun its table. The loop that follows
        // waits for the file, lets events run so that the state of the process stays up to date,
        // and also ends if the program stops by itself.
        QVERIFY(p.waitForStarted());
        while (!QFile::exists(frames + "/f-sweep.csv") && p.state() == QProcess::Running) QTest::qWait(5);
        ::kill(static_cast<pid_t>(p.processId()), SIGTERM);
        QVERIFY(p.waitForFinished(300000));
        // Qt reports a program ended by a signal as CrashExit. A program that caught the signal
        // and left with a status of its own would give NormalExit, and a calling script could not
        // tell that it was stopped.
        QCOMPARE(p.exitStatus(), QProcess::CrashExit);
        QVERIFY2(p.readAllStandardError().contains("stopped after frame"), "no message");

        const QStringList left = entries(frames);
        const QStringList pictures = left.filter(".png");
        // At least one frame must have been finished, and the run must not have reached its end,
        // or nothing was interrupted.
        QVERIFY(!pictures.isEmpty() && pictures.size() < 10000);
        // The one file besides the pictures is the table, so no half-written temporary file
        // remains.
        QCOMPARE(left.size(), pictures.size() + 1);
        QByteArray table = "frame,eye_position.HG\r\n";
        for (qsizetype k = 1; k <= pictures.size(); ++k) {
            // The numbers have no gap from 1 on, with five digits because the run has 10000
            // frames. The zeros in front also make the order by name the order by number, which
            // the index k − 1 relies on.
            QCOMPARE(pictures[k - 1], QStringLiteral("f-%1.png").arg(k, 5, 10, QLatin1Char('0')));
            // An image that cannot be loaded has no size, so this comparison fails for it.
            QCOMPARE(QImage(frames + "/" + pictures[k - 1]).size(), QSize(60, 60));
            // The number of rows is not known beforehand, so the expected values come from
            // sweepValue, which values() tests by itself. The steps are 40/9999 and the key is an
            // integer, so many frames share a value: 0 up to frame 125, then 1 from frame 126,
            // where 125 × 40/9999 = 0.50005 rounds up.
            table += QByteArray::number(k) + ',' +
                     sweepValue({keyNamed("eye_position", "HG"), 0, 40, 10000}, static_cast<int>(k), '.')
                         .toLatin1() +
                     "\r\n";
        }
        // The first line still names the whole sweep of 10000 frames, and only the rows show how
        // far it came. Their digest fits the rows that are there.
        QCOMPARE(readAll(frames + "/f-sweep.csv"),
                 sweepTable({},
                            "sweep eye_position.HG=0:40:10000; display 60x60; eyes 30x20; dots 11x11; planes "
                            "18; samples 30; shard 1 of 1",
                            table));
    }

    // On a terminal a line says which frame is drawn, rewritten for each; the terminal turns the
    // line feed that ends it into CR LF.
    void progressOnATerminal()
    {
        const QString frames = folder("progress");
        QProcess p;
        // script runs the command on a terminal of its own, which a QProcess does not offer. With
        // -q it adds no lines, with -e it passes on the status of the command, and the record it
        // keeps goes to /dev/null. The command goes through a shell, hence the quotes around the
        // paths.
        p.start("script",
                {"-qec",
                 QStringLiteral("'%1' --sweep eye_position.HG=0:40:3 --display-size 60x60 --eyes '%2/e.png'")
                     .arg(QStringLiteral(QUELM_RENDER), frames),
                 "/dev/null"});
        QVERIFY2(p.waitForFinished(300000), "script (Debian package bsdutils) did not run");
        QCOMPARE(p.exitCode(), 0);
        // Each message starts with a carriage return and overwrites the one before; a single line
        // end follows the last. The terminal joins the program's error output to its standard
        // output, so the progress line can be read here.
        QCOMPARE(p.readAllStandardOutput(),
                 QByteArray("\rquelm-render: frame 1 of 3\rquelm-render: frame 2 of 3"
                            "\rquelm-render: frame 3 of 3\r\n"));
        QCOMPARE(entries(frames), QStringList({"e-0001.png", "e-0002.png", "e-0003.png", "e-sweep.csv"}));
    }

    void frameNames_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("frame");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("picture");
        // Even a run of one frame gets a number, so its file is never named as the output of a
        // plain run would be.
        QTest::newRow("one frame") << "conv.png" << 1 << 1 << "-0001"
                                   << "conv-0001.png";
        QTest::newRow("four digits") << "out/conv.svg" << 12 << 100 << "-0012"
                                     << "out/conv-0012.svg";
        QTest::newRow("four digits, last") << "conv.png" << 9999 << 9999 << "-9999"
                                           << "conv-9999.png";
        // The digits follow from the count and not from the frame: at 10000 frames the first one
        // is numbered with five digits too. All names of a run are then equally long and sort by
        // number.
        QTest::newRow("five digits") << "conv.png" << 1 << 10000 << "-00001"
                                     << "conv-00001.png";
        QTest::newRow("five digits, last") << "conv.png" << 10000 << 10000 << "-10000"
                                           << "conv-10000.png";
        // The number goes before the last dot of the file name. Dots in the folder or earlier in
        // the name are left alone, and the extension keeps its case.
        QTest::newRow("dots before the extension") << "a.b/conv.v2.PNG" << 3 << 5 << "-0003"
                                                   << "a.b/conv.v2-0003.PNG";
    }
    void frameNames()
    {
        QFETCH(QString, path);
        QFETCH(int, frame);
        QFETCH(int, count);
        QFETCH(QString, suffix);
        QFETCH(QString, picture);
        // Both functions are called directly, without a run of the tool. The picture's path must
        // hold the same suffix as the export's files, so that the outputs of one frame can be
        // matched by name.
        QCOMPARE(frameSuffix(frame, count), suffix);
        QCOMPARE(framePicturePath(path, frame, count), picture);
    }

    // The table goes beside the comma-separated files, else the export, else the pictures.
    void tableName_data()
    {
        QTest::addColumn<QStringList>("outputs");
        QTest::addColumn<QString>("table");
        QTest::newRow("csv") << QStringList{"--display", "p.png", "--export", "e", "--csv", "out/c"}
                             << "out/c-sweep.csv";
        QTest::newRow("export") << QStringList{"--eyes", "p.png", "--export", "e"} << "e-sweep.csv";
        // The display's picture goes before that of the eyes, although it is given second here, so
        // the order of the options does not decide. Only the last extension is cut off, and the
        // dot in the folder's name stays.
        QTest::newRow("display") << QStringList{"--eyes", "eyes.svg", "--display", "a.b/conv.png"}
                                 << "a.b/conv-sweep.csv";
        QTest::newRow("eyes") << QStringList{"--eyes", "eyes.svg"} << "eyes-sweep.csv";
    }
    void tableName()
    {
        QFETCH(QStringList, outputs);
        QFETCH(QString, table);
        // The options are parsed but nothing is drawn, so the folders in the rows need not exist.
        // A sweep is added because the table belongs to one.
        QCOMPARE(sweepTablePath(parseRenderOptions(outputs << "--sweep"
                                                           << "eye_position.HV=0:1:2")),
                 table);
    }

    // Frame k's value, FROM + (k − 1)(TO − FROM)/(COUNT − 1), to 15 significant digits; an integer's
    // rounded half away from zero.
    void values_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("to");
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("values");
        // One key of each kind, as the kind decides about the rounding: an integer and a tick are
        // rounded to whole values, a free number is not.
        const QString integer = "eye_position.HV", boolean = "options.dr_squares",
                      text = "target_plane.dFactor";
        // With a COUNT of 1 the general formula would divide by zero. The one frame has FROM, and
        // TO plays no part.
        QTest::newRow("one frame") << text << 2.5 << 7.0 << 1 << QStringList{"2.5"};
        QTest::newRow("halves") << text << 0.0 << 1.0 << 3 << QStringList{"0", "0.5", "1"};
        QTest::newRow("downwards") << text << 1.0 << -1.0 << 5 << QStringList{"1", "0.5", "0", "-0.5", "-1"};
        // Fifteen digits give 0.666666666666667, with the last digit rounded and not cut off.
        QTest::newRow("thirds") << text << 0.0 << 1.0 << 4
                                << QStringList{"0", "0.333333333333333", "0.666666666666667", "1"};
        // Neither 0.1 nor 0.3 is exact in binary, so the value between them can miss 0.2 by a
        // trace. Fifteen digits drop that trace, so the text is 0.2 and not a long row of nines.
        QTest::newRow("tenths") << text << 0.1 << 0.3 << 3 << QStringList{"0.1", "0.2", "0.3"};
        // Small and large values are written out in full and not with an exponent, as this row and
        // the next one show.
        QTest::newRow("small") << text << 0.00001 << 0.00003 << 2 << QStringList{"0.00001", "0.00003"};
        QTest::newRow("large") << text << 1e20 << 3e20 << 2
                               << QStringList{"100000000000000000000", "300000000000000000000"};
        // The values before rounding are -3, -1.5, 0, 1.5 and 3. The negative half is what
        // matters: away from zero it becomes -2, while rounding halves up would give -1.
        QTest::newRow("integer halves")
            << integer << -3.0 << 3.0 << 5 << QStringList{"-3", "-2", "0", "2", "3"}; // -1.5 and 1.5
        QTest::newRow("integer quarters")
            << integer << 0.0 << 3.0 << 5 << QStringList{"0", "1", "2", "2", "3"}; // 0.75, 1.5, 2.25
        // 0.5, 1.5 and 2.5 become 1, 2 and 3. Rounding halves to the even neighbour would give 0,
        // 2 and 2, so this row tells the two rules apart.
        QTest::newRow("integer, decimal ends") << integer << 0.5 << 2.5 << 3 << QStringList{"1", "2", "3"};
        QTest::newRow("tick") << boolean << 0.0 << 1.0 << 3 << QStringList{"0", "1", "1"};
        // A count of dots is a text that the program reads as an integer.
        QTest::newRow("whole-number text")
            << "target_plane.plane_num_x" << 2.0 << 3.0 << 3 << QStringList{"2", "3", "3"};
        // 1/3 is rounded to 0 and 2/3 to 1, so the tick changes between frames 2 and 3.
        QTest::newRow("tick below a half") << boolean << 0.0 << 1.0 << 4 << QStringList{"0", "0", "1", "1"};
    }
    void values()
    {
        QFETCH(QString, key);
        QFETCH(double, from);
        QFETCH(double, to);
        QFETCH(int, count);
        QFETCH(QStringList, values);
        // Split at the first dot: what is before it is the section, and the rest is the key. The
        // names must be spelled as in the table of keys, since keyNamed compares them exactly.
        const SettingKey *k = keyNamed(key.section('.', 0, 0).toLatin1(), key.section('.', 1).toLatin1());
        QVERIFY(k);
        QStringList got, withComma;
        for (int f = 1; f <= count; ++f) {
            got << sweepValue({k, from, to, count}, f, '.');
            withComma << sweepValue({k, from, to, count}, f, ',');
        }
        QCOMPARE(got, values);
        // replaceInStrings changes the list itself, so this has to come after the comparison with
        // the unchanged values.
        QCOMPARE(withComma, values.replaceInStrings(".", ","));
    }

    // The values each scroll bar takes: the ends of its range, not one past them. Half degrees for
    // the postures, hundredths between Listing's law and L2, quarter centimetres and degrees for the
    // plane, sixtieths for the scale.
    void positionRanges_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        // The keys of the second section repeat those of the first with CS in front, so the prefix
        // holds the section, the dot and those two letters: CSeye_position.CSHV. Both groups have
        // the same ranges.
        for (const QString &p : {QStringLiteral("eye_position."), QStringLiteral("CSeye_position.CS")}) {
            QTest::newRow(qPrintable(p + "HV")) << p + "HV" << -80 << 80;
            QTest::newRow(qPrintable(p + "HG")) << p + "HG" << 0 << 80;
            QTest::newRow(qPrintable(p + "VV")) << p + "VV" << -80 << 80;
            QTest::newRow(qPrintable(p + "VG")) << p + "VG" << -80 << 80;
            QTest::newRow(qPrintable(p + "TV")) << p + "TV" << -180 << 180;
            QTest::newRow(qPrintable(p + "TG")) << p + "TG" << -180 << 180;
            QTest::newRow(qPrintable(p + "pick_donders")) << p + "pick_donders" << 0 << 100;
        }
        QTest::newRow("plane_x") << "target_plane.plane_x" << 0 << 800;
        QTest::newRow("plane_y") << "target_plane.plane_y" << -800 << 800;
        QTest::newRow("plane_z") << "target_plane.plane_z" << -800 << 800;
        QTest::newRow("plane_ah") << "target_plane.plane_ah" << -90 << 90;
        QTest::newRow("plane_av") << "target_plane.plane_av" << -90 << 90;
        QTest::newRow("plane_at") << "target_plane.plane_at" << -90 << 90;
        QTest::newRow("setscale") << "options.setscale" << 60 << 600;
    }
    void positionRanges()
    {
        QFETCH(QString, key);
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        // Both ends belong to the range, and the value is handed on with the same digits as it was
        // given.
        for (int v : {minimum, maximum})
            QCOMPARE(parseSettingChange(key + '=' + QString::number(v)).value, QString::number(v));
        // One step past each end has to be refused, not moved back to the end as the loading of a
        // settings file does.
        for (int v : {minimum - 1, maximum + 1}) {
            const QString expected =
                QStringLiteral("takes an integer from %1 to %2 (the range of its scroll bar), "
                               "not '%3'")
                    .arg(minimum)
                    .arg(maximum)
                    .arg(v);
            try {
                // QFAIL is reached only if no exception came. It ends the test for this key, so
                // the upper end is not tried once the lower one has failed.
                parseSettingChange(key + '=' + QString::number(v));
                QFAIL(qPrintable(QStringLiteral("%1 taken").arg(v)));
            } catch (const UsageError &e) {
                QVERIFY2(QString::fromStdString(e.what()).contains(expected), e.what());
            }
        }
    }

    // An edit takes a number as the program reads it; an empty text only where the program gives
    // it a meaning of its own: no dots, no extra slant, no width adjustment.
    void textValues_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("taken");
        // For these six keys an empty text has a meaning; the five of the next loop need a number.
        // Splitting the keys this way is what the rows guard, as the message for a refused empty
        // value looks the same as for any other text.
        for (const char *key :
             {"plane_num_x", "plane_num_y", "cycl_slant_h", "cycl_slant_v", "plane_dh", "plane_dv"})
            QTest::newRow(qPrintable(QStringLiteral("%1 empty").arg(key)))
                << QStringLiteral("target_plane.%1").arg(key) << "" << true;
        for (const char *key : {"target_plane.plane_width", "target_plane.plane_height",
                                "target_plane.dFactor", "options.d_epipolar", "options.d_square_dist"})
            QTest::newRow(qPrintable(QStringLiteral("%1 empty").arg(key))) << key << "" << false;
        QTest::newRow("factor below 0") << "target_plane.dFactor"
                                        << "-0.5" << true;
        QTest::newRow("slant with a decimal") << "target_plane.cycl_slant_h"
                                              << "-12.5" << true;
        QTest::newRow("width with an exponent") << "target_plane.plane_width"
                                                << "1e2" << true;
        // Some number readers accept "inf", but it is no spacing that could be drawn with.
        QTest::newRow("spacing infinite") << "options.d_epipolar"
                                          << "inf" << false;
        // Parsing checks the form and not the size: -3 is a whole number and is taken.
        QTest::newRow("count below 2") << "target_plane.plane_num_y"
                                       << "-3" << true;
        QTest::newRow("angular width with a decimal") << "target_plane.plane_dh"
                                                      << "12.5" << false;
        // 2147483648 is 2 to the power of 31, one more than a signed integer of 32 bits can hold.
        QTest::newRow("count beyond 32 bits") << "target_plane.plane_num_x"
                                              << "2147483648" << false;
    }
    void textValues()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(bool, taken);
        bool took = true;
        // Only a UsageError counts as a refusal. Another exception is not caught here and fails
        // the test, instead of passing for a value that was refused.
        try {
            parseSettingChange(key + '=' + value);
        } catch (const UsageError &) {
            took = false;
        }
        QCOMPARE(took, taken);
    }

    // Every key of a control has what the control takes: a position for an integer, a tick or a
    // radio button for a boolean, a number for a text; the buttons of a pair name each other.
    void everyControlKeyHasItsValue()
    {
        for (const SettingKey &k : settingKeys()) {
            // A key with another target has no control whose kind could be compared with the type
            // of the key.
            if (k.target != SettingTarget::Control) continue;
            const ControlValue *v = controlValue(k.control);
            QVERIFY2(v, k.key);
            // There is no default branch, so a compiler that warns about missing cases will point
            // here when a new type of setting is added.
            switch (k.type) {
            case SettingType::Integer:
                QVERIFY2(v->kind == ValueKind::Position, k.key);
                break;
            case SettingType::Boolean:
                QVERIFY2(v->kind == ValueKind::Tick || v->kind == ValueKind::Choice, k.key);
                if (v->kind == ValueKind::Choice) {
                    // The link has to lead back: the partner exists, is a choice too and names
                    // this control. --set relies on it to clear the other button, and a link in
                    // one direction only would let both be selected when the other one is set.
                    const ControlValue *partner = controlValue(v->partner);
                    QVERIFY2(partner && partner->kind == ValueKind::Choice && partner->partner == k.control,
                             k.key);
                }
                break;
            case SettingType::Text:
                QVERIFY2(v->kind == ValueKind::Number || v->kind == ValueKind::WholeNumber, k.key);
                break;
            }
        }
    }

    // Every refusal is one line naming what is wrong, exit status 2, and no file written.
    void refusals_data()
    {
        // mentions is a part of the expected message, not the whole. The rows for --sweep and
        // --grid also name an output, since a sweep without one is refused for that reason alone.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("mentions");
        QTest::newRow("set without '='") << QStringList{"--set", "eye_position.HV"} << "SECTION.KEY=VALUE";
        QTest::newRow("set without a dot") << QStringList{"--set", "HV=3"} << "SECTION.KEY=VALUE";
        // There is a dot, but it comes after the '=' and belongs to the value 1.5, so it must not
        // be taken for the one between section and key.
        QTest::newRow("dot only in the value") << QStringList{"--set", "dFactor=1.5"} << "SECTION.KEY=VALUE";
        QTest::newRow("set without a value") << QStringList{"--set"} << "--set needs a value";
        QTest::newRow("unknown section")
            << QStringList{"--set", "eye.HV=3"}
            << "no section 'eye'; the sections are 'screen layout', 'eye_position', 'CSeye_position', "
               "'target_plane', 'options'";
        QTest::newRow("unknown key")
            << QStringList{"--set", "CSeye_position.HV=3"}
            << "no key 'HV' in the section 'CSeye_position'; its keys are CSHV, CSHG, "
               "CSVV, CSVG, CSTV, CSTG, CSuse_donders, CSpick_donders, CScustom, CSUseIt";
        // plane_x is a key of target_plane. A key is looked up in the section that was named, not
        // in all of them.
        QTest::newRow("key of another section")
            << QStringList{"--sweep", "options.plane_x=0:1:2", "--display", "x.png"} << "no key 'plane_x'";
        // The key is spelled fixtion_lock in the program, as a later row uses it. The usual
        // spelling is no key, and it is refused instead of being ignored.
        QTest::newRow("written as the program does not")
            << QStringList{"--set", "target_plane.fixation_lock=1"} << "no key 'fixation_lock'";
        QTest::newRow("integer with a decimal")
            << QStringList{"--set", "eye_position.HV=1.5"}
            << "eye_position.HV takes an integer from -80 to 80 (the range of its scroll bar), not '1.5'";
        // One past the largest signed integer of 32 bits. It must be refused as too large and must
        // not wrap round to a negative number.
        QTest::newRow("integer beyond 32 bits")
            << QStringList{"--set", "options.setscale=2147483648"} << "options.setscale takes an integer";
        QTest::newRow("empty integer") << QStringList{"--set", "eye_position.HV="}
                                       << "takes an integer from -80 to 80 (the range of its "
                                          "scroll bar), not ''";
        QTest::newRow("boolean as a word")
            << QStringList{"--set", "options.use_hh=yes"} << "options.use_hh takes 0 or 1, not 'yes'";
        // Values the program would clamp, read as ticked, or meet only when it draws.
        QTest::newRow("above the scroll bar's range") << QStringList{"--set", "eye_position.HG=4000"}
                                                      << "eye_position.HG takes an integer from 0 to 80 (the "
                                                         "range of its scroll bar), not '4000'";
        QTest::newRow("below the scroll bar's range")
            << QStringList{"--set", "eye_position.HG=-1"} << "eye_position.HG takes an integer from 0 to 80";
        // The range is checked at the ends of a sweep. Its frames lie between FROM and TO, so if
        // both are in the range the values in between are as well. The message says which end is
        // wrong.
        QTest::newRow("sweep past the range")
            << QStringList{"--sweep", "eye_position.HG=0:200:3", "--display", "x.png"}
            << "eye_position.HG takes an integer from 0 to 80 (the range of its scroll bar), not TO '200'";
        QTest::newRow("sweep below the range")
            << QStringList{"--sweep", "eye_position.VV=-81:0:2", "--display", "x.png"}
            << "eye_position.VV takes an integer from -80 to 80 (the range of its scroll bar), not FROM "
               "'-81'";
        // 600.5 is rounded away from zero to 601, one past the end. The rounded value is what
        // would be set, so that is the one to check, and the message names both.
        QTest::newRow("sweep rounding past the range")
            << QStringList{"--sweep", "options.setscale=60:600.5:2", "--display", "x.png"}
            << "options.setscale takes an integer from 60 to 600 (the range of its scroll bar), not TO "
               "'600.5' "
               "(which rounds to 601)";
        QTest::newRow("tick of 7") << QStringList{"--set", "options.dr_squares=7"}
                                   << "options.dr_squares takes 0 or 1, not '7'";
        QTest::newRow("tick of -1") << QStringList{"--set", "target_plane.fixtion_lock=-1"}
                                    << "target_plane.fixtion_lock takes 0 or 1, not '-1'";
        QTest::newRow("tick swept to 2")
            << QStringList{"--sweep", "options.dr_squares=0:2:3", "--eyes", "x.png"}
            << "options.dr_squares takes 0 or 1, not TO '2'";
        QTest::newRow("text not a number") << QStringList{"--set", "target_plane.dFactor=abc"}
                                           << "target_plane.dFactor takes a number, not 'abc'";
        QTest::newRow("text with two separators") << QStringList{"--set", "target_plane.plane_width=1.2.3"}
                                                  << "target_plane.plane_width takes a number, not '1.2.3'";
        QTest::newRow("empty where a number is read")
            << QStringList{"--set", "target_plane.dFactor="} << "target_plane.dFactor takes a number, not ''";
        QTest::newRow("empty spacing")
            << QStringList{"--set", "options.d_epipolar="} << "options.d_epipolar takes a number, not ''";
        QTest::newRow("count with a decimal")
            << QStringList{"--set", "target_plane.plane_num_x=2.5"}
            << "target_plane.plane_num_x takes a whole number or nothing, not '2.5'";
        QTest::newRow("spacing not a whole number")
            << QStringList{"--set", "options.d_square_dist=1.5"}
            << "options.d_square_dist takes a whole number, not '1.5'";
        // The message names use_fick first although use_hh was given first, so its order does not
        // come from the command line.
        QTest::newRow("both of a pair")
            << QStringList{"--set", "options.use_hh=1", "--set", "options.use_fick=1"}
            << "options.use_fick and options.use_hh are a pair of radio buttons, only one of which can be "
               "selected, and both are 1";
        QTest::newRow("both of the reference's pair")
            << QStringList{"--set", "CSeye_position.CScustom=1", "--set", "CSeye_position.CSuse_donders=1"}
            << "CSeye_position.CSuse_donders and CSeye_position.CScustom are a pair of radio buttons";
        // Frame 1 has use_fick at 0 and is in order; frame 2 has it at 1 while use_hh is set to 1.
        // This has to be found before any frame is drawn, because the test allows no file at all.
        QTest::newRow("both of a pair in one frame")
            << QStringList{"--sweep", "options.use_fick=0:1:2", "--set", "options.use_hh=1", "--eyes",
                           "x.png"}
            << "both are 1 in frame 2";
        // The two spellings differ in case but mean one key, and the message uses the program's
        // spelling.
        QTest::newRow("set twice") << QStringList{"--set", "eye_position.HV=1", "--set", "Eye_Position.hv=2"}
                                   << "eye_position.HV is set twice";
        QTest::newRow("set and swept")
            << QStringList{"--set", "eye_position.HV=1", "--sweep", "eye_position.HV=0:1:2", "--eyes",
                           "x.png"}
            << "eye_position.HV is both set and swept";
        QTest::newRow("swept twice") << QStringList{"--sweep", "eye_position.HV=0:1:2",
                                                    "--sweep", "eye_position.HV=0:3:2",
                                                    "--eyes",  "x.png"}
                                     << "eye_position.HV is swept twice";
        QTest::newRow("different counts")
            << QStringList{"--sweep", "eye_position.HV=0:1:3", "--sweep", "eye_position.HG=0:1:4", "--eyes",
                           "x.png"}
            << "need the same COUNT: eye_position.HV has 3 frames, eye_position.HG has 4";
        QTest::newRow("sweep without '='")
            << QStringList{"--sweep", "eye_position.HV", "--eyes", "x.png"} << "SECTION.KEY=FROM:TO:COUNT";
        QTest::newRow("sweep without a dot")
            << QStringList{"--sweep", "HV=0:1:2", "--eyes", "x.png"} << "SECTION.KEY=FROM:TO:COUNT";
        QTest::newRow("two parts") << QStringList{"--sweep", "eye_position.HV=0:10", "--eyes", "x.png"}
                                   << "SECTION.KEY=FROM:TO:COUNT";
        QTest::newRow("four parts") << QStringList{"--sweep", "eye_position.HV=0:1:2:3", "--eyes", "x.png"}
                                    << "SECTION.KEY=FROM:TO:COUNT";
        QTest::newRow("count 0") << QStringList{"--sweep", "eye_position.HV=0:1:0", "--eyes", "x.png"}
                                 << "COUNT must be a whole number from 1 to 10000, not '0'";
        // 10000 is the largest count for one axis. Together with the row for 0 this marks both
        // ends of what is taken.
        QTest::newRow("count 10001") << QStringList{"--sweep", "eye_position.HV=0:1:10001", "--eyes", "x.png"}
                                     << "not '10001'";
        QTest::newRow("count negative")
            << QStringList{"--sweep", "eye_position.HV=0:1:-3", "--eyes", "x.png"} << "not '-3'";
        QTest::newRow("count with a decimal")
            << QStringList{"--sweep", "eye_position.HV=0:1:2.5", "--eyes", "x.png"} << "not '2.5'";
        QTest::newRow("FROM not a number")
            << QStringList{"--sweep", "eye_position.HV=a:1:2", "--eyes", "x.png"}
            << "FROM 'a' is not a number";
        QTest::newRow("TO not a number")
            << QStringList{"--sweep", "target_plane.dFactor=1:inf:2", "--eyes", "x.png"}
            << "TO 'inf' is not a number";
        QTest::newRow("TO empty") << QStringList{"--sweep", "target_plane.dFactor=1::2", "--eyes", "x.png"}
                                  << "TO '' is not a number";
        // Each end fits into a double, but their difference, 2e308, is above the largest one,
        // about 1.8e308. The steps between the frames could not be worked out.
        QTest::newRow("too far apart")
            << QStringList{"--sweep", "target_plane.dFactor=-1e308:1e308:3", "--eyes", "x.png"}
            << "too far apart";
        // The range named for this key is that of a 32-bit integer and not of a scroll bar; 3e9
        // lies beyond 2147483647.
        QTest::newRow("integer sweep beyond 32 bits")
            << QStringList{"--sweep", "screen layout.main_top=0:3e9:2", "--eyes", "x.png"}
            << "screen layout.main_top takes an integer within 32 bits";
        QTest::newRow("sweep with nothing to write")
            << QStringList{"--sweep", "eye_position.HV=0:1:2"} << "--sweep writes its frames with";
        QTest::newRow("empty grid axis") << QStringList{"--grid", "eye_position.HV=0:1:0", "--eyes", "x.png"}
                                         << "--grid 'eye_position.HV=0:1:0': COUNT must be a whole number";
        // The grid's 2 frames do not matter here. Only sweeps are tied to each other, and these
        // two have 2 and 3.
        QTest::newRow("tied axes of different length")
            << QStringList{"--grid",  "eye_position.HG=0:4:2", "--sweep", "eye_position.HV=0:1:2",
                           "--sweep", "eye_position.VV=0:1:3", "--eyes",  "x.png"}
            << "the sweeps vary together and need the same COUNT: eye_position.HV has 2 frames, "
               "eye_position.VV has 3";
        QTest::newRow("key swept and on the grid")
            << QStringList{"--grid", "eye_position.HV=0:4:2", "--sweep", "eye_position.HV=0:1:2", "--eyes",
                           "x.png"}
            << "eye_position.HV is both swept and on the grid";
        // Each axis is below its own limit of 10000, but 1000 × 1001 = 1001000 is above the limit
        // for the run as a whole.
        QTest::newRow("grid too large") << QStringList{"--grid", "eye_position.HV=0:4:1000",
                                                       "--grid", "eye_position.HG=0:4:1001",
                                                       "--eyes", "x.png"}
                                        << "more than 1000000 frames";
        QTest::newRow("shard past its run")
            << QStringList{"--grid", "eye_position.HV=0:4:6", "--shard", "4/3", "--eyes", "x.png"}
            << "--shard 4/3: shard 4 lies outside the run's 3 shards";
        QTest::newRow("shard zero") << QStringList{"--grid",  "eye_position.HV=0:4:6",
                                                   "--shard", "0/3",
                                                   "--eyes",  "x.png"}
                                    << "shard 0 lies outside";
        // A shard without any frame is refused, so the number of shards cannot be larger than that
        // of the frames.
        QTest::newRow("more shards than frames")
            << QStringList{"--grid", "eye_position.HV=0:4:2", "--shard", "1/3", "--eyes", "x.png"}
            << "the run has 2 frames, too few for 3 shards";
        // The stretch starts inside the run and ends past it. It is refused as a whole and not cut
        // down to frames 5 and 6.
        QTest::newRow("frames past the run")
            << QStringList{"--grid", "eye_position.HV=0:4:6", "--frames", "5:7", "--eyes", "x.png"}
            << "--frames 5:7: the run has frames 1 to 6";
        QTest::newRow("shard without a run") << QStringList{"--shard", "1/2", "--eyes", "x.png"}
                                             << "--shard chooses frames of a --sweep or a --grid";
        QTest::newRow("merge with more")
            << QStringList{"--merge-tables", "d", "--eyes", "x.png"}
            << "--merge-tables joins the shards' tables and takes no other option";
    }
    void refusals()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, mentions);
        // The local name hides the method of the same name, hence this-> in the call.
        const QString folder = this->folder("refused");
        QProcess p;
        // The rows name their outputs without a folder, such as x.png. With this working directory
        // anything written by mistake lands in the folder that is listed at the end.
        p.setWorkingDirectory(folder);
        p.start(QStringLiteral(QUELM_RENDER), arguments);
        QVERIFY(p.waitForFinished(60000));
        const QByteArray err = p.readAllStandardError();
        QCOMPARE(p.exitCode(), 2);
        QVERIFY(p.readAllStandardOutput().isEmpty());
        // One line feed means one line: a refusal is not followed by a usage text or by a second
        // message.
        QVERIFY2(err.startsWith("quelm-render: ") && err.count('\n') == 1, err.constData());
        QVERIFY2(QString::fromLocal8Bit(err).contains(mentions), err.constData());
        // The folder is shared by all rows, so it must be empty after each of them; a file left by
        // one row would also fail those after it.
        QCOMPARE(entries(folder), QStringList());
    }

    // A folder that is not there or cannot be written: nothing is drawn, and nothing written,
    // also into the folders that could be.
    void unwritableFolders_data()
    {
        // %1 in the expected message stands for the test's folder, which is filled in when the
        // message is compared.
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("mentions");
        QTest::newRow("missing folder, picture") << "--eyes"
                                                 << "missing/e.png"
                                                 << "the folder '%1/missing' does not exist";
        QTest::newRow("missing folder, export") << "--export"
                                                << "missing/data"
                                                << "the folder '%1/missing' does not exist";
        QTest::newRow("missing folder, csv") << "--csv"
                                             << "missing/data"
                                             << "the folder '%1/missing' does not exist";
        QTest::newRow("a file for a folder") << "--eyes"
                                             << "file/d.png"
                                             << "'%1/file' is not a folder";
        QTest::newRow("read-only folder") << "--export"
                                          << "locked/data"
                                          << "the folder '%1/locked' cannot be written";
    }
    void unwritableFolders()
    {
        QFETCH(QString, option);
        QFETCH(QString, target);
        QFETCH(QString, mentions);
        const QString folder = this->folder("unwritable");
        writeAll(folder + "/file", "x");
        QVERIFY(QDir(folder).mkpath("locked"));
        // Reading and entering stay allowed, so the folder can still be listed below; only writing
        // is taken away.
        QVERIFY(QFile::setPermissions(folder + "/locked", QFile::ReadOwner | QFile::ExeOwner));
        // Runs however the test ends, be it by a failed check or by the skip below. Without it the
        // folder would stay locked, and a file that did get into it could not be removed with the
        // temporary folder.
        auto unlock = qScopeGuard([&] {
            QFile::setPermissions(folder + "/locked", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        });
        // Permissions do not hold back the superuser, so the run would succeed. The other rows do
        // not depend on them and are still tested.
        if (target.startsWith("locked") && ::geteuid() == 0) QSKIP("the superuser writes any folder");
        // Once as a single run and once as a sweep, since both have to look at their folders
        // before they draw.
        for (const QStringList &sweep : {QStringList(), QStringList{"--sweep", "eye_position.HV=0:10:3"}}) {
            // The display's picture could be written and is named first. That it is missing
            // afterwards shows that all the folders are checked before the first file is written.
            const Run r =
                render(QStringList{"--display", folder + "/good.png", option, folder + "/" + target} + sweep);
            QCOMPARE(r.exitCode, 1);
            QVERIFY2(r.err.startsWith("quelm-render: ") && r.err.count('\n') == 1, r.err.constData());
            QVERIFY2(QString::fromLocal8Bit(r.err).contains(mentions.arg(folder)), r.err.constData());
            QCOMPARE(entries(folder), QStringList({"file", "locked"}));
            QCOMPARE(entries(folder + "/locked"), QStringList());
        }
    }

    // A value the repaint cannot read stops the sweep at its frame, naming it; the frames before
    // it stand, whole, and the table lists them.
    void failingFrame()
    {
        const QString frames = folder("failing");
        // The squares' spacing is read only while they are shown: from frame 2 on.
        const QByteArray document("[options]\nd_square_dist=abc\n");
        const QString settings = settingsFile(document);
        // The tick takes 0, 1 and 1, so frame 1 is drawn without reading the spacing, and frame 2
        // is the first to meet "abc". Text in a settings file is not checked at the start, so the
        // failure comes in the middle of the run.
        const Run r = render(
            {"--settings", settings, "--sweep", "options.dr_squares=0:1:3", "--display", frames + "/f.png"});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.startsWith("quelm-render: frame 2 of 3: ") && r.err.contains("'abc'") &&
                     r.err.count('\n') == 1,
                 r.err.constData());
        // Frame 2 leaves no file, not even an unfinished one, and frame 3 is not tried.
        QCOMPARE(entries(frames), QStringList({"f-0001.png", "f-sweep.csv"}));
        QCOMPARE(readAll(frames + "/f-sweep.csv"),
                 sweepTable(document,
                            "sweep options.dr_squares=0:1:3; display from the settings; eyes 300x160; dots "
                            "11x11; planes 18; samples 30; shard 1 of 1",
                            "frame,options.dr_squares\r\n1,0\r\n"));
    }

    // Frames of another sweep under the same names that this one would not replace, past its
    // count or with another number of digits, would be taken for its own: the sweep refuses to
    // start and writes nothing. Its own names and other files are no hindrance.
    void framesOfAnotherSweep_data()
    {
        // present lists the files put into the folder beforehand, first is the one the message
        // must name, and more is the part of the message that counts the others.
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QString>("first"); // empty: the sweep runs
        QTest::addColumn<QString>("more");
        // The sweep has 3 frames, so 0001 to 0003 are names it would replace itself. 0004 and 0005
        // would remain beside them: the first is named and the other is counted.
        QTest::newRow("past the count") << QStringList{"conv-0001.png", "conv-0002.png", "conv-0003.png",
                                                       "conv-0004.png", "conv-0005.png"}
                                        << "conv-0004.png"
                                        << " and 1 more frame";
        QTest::newRow("export past the count")
            << QStringList{"data-0022.epi", "data-0022.pla"} << "data-0022.epi"
            << " and 1 more frame";
        QTest::newRow("comma-separated") << QStringList{"t-0009-plane.csv"} << "t-0009-plane.csv"
                                         << "";
        // Number 2 is within the count, but this sweep writes it as 0002. The file with five
        // digits would not be replaced and would stay as a second frame 2.
        QTest::newRow("more digits") << QStringList{"conv-00002.png"} << "conv-00002.png"
                                     << "";
        // Frames are numbered from 1, so a file with the number 0 is not one this sweep would
        // replace.
        QTest::newRow("numbered 0") << QStringList{"data-0000.pla"} << "data-0000.pla"
                                    << "";
        // The lowest number is named, here 10, whatever the kind of file. By name conv-0011.png
        // would come first, and in the list conv-0100.png does.
        QTest::newRow("the first by number")
            << QStringList{"conv-0100.png", "conv-0011.png", "t-0010-plane.csv"} << "t-0010-plane.csv"
            << " and 2 more frames";
        // Files that look similar but are no other sweep's frames: two digits instead of four,
        // something after the number, letters for the number, another base name, an extension the
        // export does not write, and a .csv without -plane or -epipolar.
        QTest::newRow("none but its own")
            << QStringList{"conv-0001.png",     "conv-0003.png",  "conv-12.png",
                           "conv-0004-old.png", "conv-sweep.csv", "conv-abcd.png",
                           "other-0009.png",    "data-0004.txt",  "t-0004.csv"}
            << ""
            << "";
    }
    void framesOfAnotherSweep()
    {
        QFETCH(QStringList, present);
        QFETCH(QString, first);
        QFETCH(QString, more);
        // A folder for each row, because the row that is allowed to run leaves its frames there.
        const QString frames = folder(QStringLiteral("another ") + QTest::currentDataTag());
        // Each file holds its own name, so a file that was replaced or changed can be told by its
        // content.
        for (const QString &name : present) writeAll(frames + '/' + name, name.toUtf8());
        const Run r = render({"--sweep", "eye_position.HG=0:40:3", "--display-size", "60x60", "--display",
                              frames + "/conv.png", "--export", frames + "/data", "--csv", frames + "/t"});
        if (first.isEmpty()) {
            QCOMPARE(r.exitCode, 0);
            QVERIFY(entries(frames).contains("conv-0002.png"));
            // A file that is merely similar in name must come through the sweep untouched.
            QCOMPARE(readAll(frames + "/conv-0004-old.png"), QByteArray("conv-0004-old.png"));
            return;
        }
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.startsWith("quelm-render: ") && r.err.count('\n') == 1, r.err.constData());
        const QString expected =
            QStringLiteral("'%1/%2'%3 of another sweep would be mixed with the 3 frames of "
                           "this one (numbered 0001 to 0003): remove the other sweep's "
                           "frames, or give this sweep's outputs other names, and run it again")
                .arg(frames, first, more);
        QVERIFY2(QString::fromLocal8Bit(r.err).contains(expected), r.err.constData());
        // The rows list their files in any order, while entries() gives them by name.
        present.sort();
        QCOMPARE(entries(frames), present);
        for (const QString &name : present) QCOMPARE(readAll(frames + '/' + name), name.toUtf8());
    }
};

// Provides the main function that runs the slots of the class. The class is declared in a source
// file and not in a header, so the code moc makes for it has to be included below.
QTEST_MAIN(TestSweep)
#include "test_sweep.moc"
