// The data export as the user asks for it: the key in the display window, the save dialog and the
// question before files are replaced (put in place by the test, and the program's own), and the
// two files that one repaint writes.
#include "app/export_dialog.h"
#include "chain/export_files.h"
#include "desktop/bitmap_image.h"
#include "desktop/qt_text.h"
#include "support/file_size_limit.h"
#include "support/program.h"

#include <QFileDialog>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QtTest>
#include <optional>

using namespace quelm::format;
using namespace quelm::model;
using namespace quelm::render;
using namespace quelm::chain;
using namespace quelm::panel;
using namespace quelm::app;
using namespace quelm::desktop;

// Drives the export from a key press to the bytes on disk. The tests that start a Program first
// install a stub for its dialogs, then send a key to a window, and then check the files in a
// temporary folder, the WriteFile tick and the collected reports. A stub is reached through a
// captured pointer, so it must be installed before the key and stay alive while keys are sent. The
// other tests call the choice of names and the program's own dialogs directly, without a Program.
// ReplaceAnswer is declared as a metatype because the data tables carry it in their columns.
Q_DECLARE_METATYPE(ReplaceAnswer)

namespace {

// A file that cannot be opened gives the same empty bytes as an empty file, so a test that must
// tell them apart checks for existence itself.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

// Truncates an existing file, and closes it on return, so the bytes are on disk before the program
// looks. A failing check here leaves only this helper: the failure is recorded, but the calling
// test runs on.
void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

// The save dialog: counts the questions and gives the test's answer.
struct Dialog {
    int asked = 0;
    // Unset stands for a cancelled dialog; otherwise the base name of both files, with its folder.
    std::optional<QString> answer;
    // Replaces the whole prompt, so no question about existing files comes up and earlier files
    // are simply replaced. The lambda reads the answer when it is called, and it holds this
    // object's address, so the object must not move or end before the last key.
    void install(Program &p)
    {
        p.main().exportPrompt = [this]() {
            ++asked;
            return exportToFiles(answer);
        };
    }
};

// The window stays owned by the Program; the pointer is good only as long as that is.
QWidget *display(Program &p)
{
    return p.windows->display.get();
}

// The save dialog and the question before files are replaced, answering in turn from the test's
// lists (an empty name cancels the dialog) and noting what they were shown.
struct DialogAndQuestion {
    // Compared as text with the folder of each questioned file, so it must be spelled as the
    // temporary folder's own path is.
    QString folder;
    // Used up from the front, one name for each dialog; when the list has run out, a dialog counts
    // as cancelled.
    QStringList typed;
    // Used up from the front like the names. A question too many gets Cancel, so an unexpected one
    // ends the export instead of looping between dialog and question.
    QList<ReplaceAnswer> answers;
    QStringList proposed;          // the name each dialog proposed, without the folder
    QList<QStringList> questioned; // the files each question named, without the folder
    void install(Program &p)
    {
        p.main().exportDialog = [this](const QString &name) {
            proposed << QFileInfo(name).fileName();
            const QString answer = typed.isEmpty() ? QString() : typed.takeFirst();
            // The empty name must go back bare: joined to the folder it would be a path that is
            // not empty, and no longer a cancel.
            return answer.isEmpty() ? answer : folder + '/' + answer;
        };
        p.main().replaceQuestion = [this](const QStringList &existing) {
            QStringList names;
            for (const QString &path : existing) {
                // A file outside the test's folder cancels at once and is not noted, so the
                // comparison of the questions then fails.
                if (QFileInfo(path).path() != folder) return ReplaceAnswer::Cancel;
                names << QFileInfo(path).fileName();
            }
            questioned << names;
            return answers.isEmpty() ? ReplaceAnswer::Cancel : answers.takeFirst();
        };
    }
};

// Runs `act` once the modal widget of type W shows, from inside its event loop.
template <class W> void whenShown(QObject *context, std::function<void(W *)> act)
{
    // Must be called before the modal call, which blocks until the action closes the widget. The
    // zero timer fires once an event loop runs; as long as no modal widget of type W is active, it
    // sets itself again. There is no limit to the tries, but they stop when the context object is
    // destroyed.
    QTimer::singleShot(0, context, [context, act] {
        W *shown = qobject_cast<W *>(QApplication::activeModalWidget());
        if (shown)
            act(shown);
        else
            whenShown<W>(context, act);
    });
}

// Four numbers in the export format, separated by two, three and three blanks.
const QRegularExpression rowShape(R"(^-?\d*\.\d{3}  -?\d*\.\d{3}   -?\d*\.\d{3}   -?\d*\.\d{3}$)");

// The end of the last row leaves one empty piece after the split, which is dropped: "a CR LF b CR
// LF" splits into three pieces and gives two rows. Only one is dropped, so a blank row elsewhere
// stays in the list and fails the match with the row's shape. Empty input gives no rows.
QStringList rows(const QByteArray &bytes)
{
    QStringList out = QString::fromUtf8(bytes).split("\r\n");
    if (!out.isEmpty() && out.last().isEmpty()) out.removeLast();
    return out;
}

} // namespace

// Qt Test runs each private slot as a test, and one with a partner ending in _data once for each
// row of that table. Each run builds its own Program and folder where it needs them, so no run
// depends on an earlier one.
class TestExportRequest : public QObject {
    Q_OBJECT
  private slots:
    // Runs once before the tests, so that Qt's default locale is C whatever the environment says;
    // the expected rows and the texts typed here have a point.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    // The letter counts in either case, but only in the display window: the last row sends the
    // same "s" to the control window and expects nothing.
    void keyRequestsTheExport_data()
    {
        QTest::addColumn<bool>("inDisplay");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("exported");
        QTest::newRow("s in the display") << true << "s" << true;
        QTest::newRow("S in the display") << true << "S" << true;
        QTest::newRow("a in the display") << true << "a" << false;
        QTest::newRow("blank in the display") << true << " " << false;
        QTest::newRow("s in the control window") << false << "s" << false;
    }
    void keyRequestsTheExport()
    {
        QFETCH(bool, inDisplay);
        QFETCH(QString, typed);
        QFETCH(bool, exported);
        Program p;
        QTemporaryDir out;
        Dialog dialog;
        // The answer is set for the rows without an export too: a dialog opened by mistake would
        // then write files, and the checks below would notice.
        dialog.answer = out.filePath("run");
        dialog.install(p);
        QTest::keyClicks(inDisplay ? display(p) : &p.main(), typed);
        QCOMPARE(dialog.asked, exported ? 1 : 0);
        QCOMPARE(QFile::exists(out.filePath("run.pla")), exported);
        QCOMPARE(QFile::exists(out.filePath("run.epi")), exported);
        QVERIFY(!p.c().ticked(Ctl::WriteFile));
        QCOMPARE(p.reports, QStringList());
    }

    void cancelWritesNothing()
    {
        Program p;
        QTemporaryDir out;
        Dialog dialog;
        dialog.install(p);
        // Taken after the start, whose own repaints must not count, and before the key, which is
        // to add exactly one.
        const unsigned long before = p.state().displayRepaints;
        QTest::keyClick(display(p), 's');
        QCOMPARE(dialog.asked, 1);
        QVERIFY(!p.c().ticked(Ctl::WriteFile));
        QCOMPARE(QDir(out.path()).entryList(QDir::Files), QStringList());
        // The repaint goes on as an ordinary one.
        QCOMPARE(p.state().displayRepaints, before + 1);
        // Nothing is left pending for the next repaint.
        p.act([&] { p.main().FullRefresh(); });
        // Still one: a request left over from the cancelled export would have asked again in this
        // repaint.
        QCOMPARE(dialog.asked, 1);
        QCOMPARE(p.reports, QStringList());
    }

    void extensionIsAppended_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("files");
        QTest::newRow("data") << "data" << QStringList{"data.epi", "data.pla"};
        QTest::newRow("data.txt") << "data.txt" << QStringList{"data.txt.epi", "data.txt.pla"};
    }
    void extensionIsAppended()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, files);
        Program p;
        QTemporaryDir out;
        Dialog dialog;
        dialog.answer = out.filePath(name);
        dialog.install(p);
        QTest::keyClick(display(p), 's');
        // The whole listing is compared, so a surplus file fails as well as a missing one. It is
        // sorted by name, which puts .epi before .pla.
        QCOMPARE(QDir(out.path()).entryList(QDir::Files, QDir::Name), files);
        QCOMPARE(p.reports, QStringList());
    }

    // The typed name gives the base of both files, and the files of that base that exist are the
    // ones the user is asked about.
    void typedNameGivesTheBase_data()
    {
        QTest::addColumn<QString>("typed");
        // The files that are said to exist; the test's predicate looks them up here, so nothing
        // under /d is read from the disk.
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QString>("base");
        QTest::addColumn<QStringList>("existing");
        const QStringList none;
        QTest::newRow("plain name") << "/d/run" << none << "/d/run" << none;
        QTest::newRow(".pla typed") << "/d/run.pla" << none << "/d/run" << none;
        QTest::newRow(".epi typed") << "/d/run.epi" << none << "/d/run" << none;
        QTest::newRow("another extension") << "/d/data.txt" << none << "/d/data.txt" << none;
        // The extension is recognised in small letters only, so this one stays part of the base
        // and the files become run.PLA.pla and run.PLA.epi.
        QTest::newRow("in capitals") << "/d/run.PLA" << none << "/d/run.PLA" << none;
        // One extension is cut, and only from the end: run.pla.pla keeps run.pla as its base and
        // would be written as run.pla.pla and run.pla.epi.
        QTest::newRow("only one dropped") << "/d/run.pla.pla" << none << "/d/run.pla" << none;
        QTest::newRow("the other one kept") << "/d/run.pla.epi" << none << "/d/run.pla" << none;
        QTest::newRow("no dot") << "/d/runpla" << none << "/d/runpla" << none;
        // Cutting the extension would leave no file name, so the text is kept whole.
        QTest::newRow("nothing left") << "/d/.pla" << none << "/d/.pla" << none;
        QTest::newRow("in the folder's name") << "/d.pla/run" << none << "/d.pla/run" << none;
        QTest::newRow(".pla exists") << "/d/run" << QStringList{"/d/run.pla"} << "/d/run"
                                     << QStringList{"/d/run.pla"};
        QTest::newRow(".epi exists") << "/d/run.pla" << QStringList{"/d/run.epi"} << "/d/run"
                                     << QStringList{"/d/run.epi"};
        // The existing files come back in the order .pla, .epi, whatever was typed and in whatever
        // order the files are present.
        QTest::newRow("both exist") << "/d/run.epi" << QStringList{"/d/run.epi", "/d/run.pla"} << "/d/run"
                                    << QStringList{"/d/run.pla", "/d/run.epi"};
        // Neither file counts: the export would write data.txt.pla and data.txt.epi, so data.txt
        // itself is not touched, and data.pla belongs to another base.
        QTest::newRow("only the typed name exists")
            << "/d/data.txt" << QStringList{"/d/data.txt", "/d/data.pla"} << "/d/data.txt" << none;
    }
    void typedNameGivesTheBase()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, present);
        QFETCH(QString, base);
        QFETCH(QStringList, existing);
        const ExportChoice choice = chooseExport(typed.toStdString(), [&](const std::string &path) {
            return present.contains(QString::fromStdString(path));
        });
        QCOMPARE(QString::fromStdString(choice.base), base);
        QCOMPARE(qStrings(choice.existing), existing);
        // The order matters here too: .pla comes first, as in the list of existing files.
        QCOMPARE(qStrings(exportFileNames(base.toStdString())), (QStringList{base + ".pla", base + ".epi"}));
    }

    // From the key to the files: the names the dialogs give, the files there beforehand, the
    // answers to the question; which files hold new rows afterwards, what was asked, and what
    // the dialog proposes at the next export.
    void dialogAndQuestion_data()
    {
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QList<ReplaceAnswer>>("answers");
        QTest::addColumn<QStringList>("written");
        QTest::addColumn<QList<QStringList>>("questioned");
        // One entry longer than the dialogs of the export itself, because the test sends a second
        // key at the end to see what is proposed then.
        QTest::addColumn<QStringList>("proposed");
        using A = ReplaceAnswer;
        const QStringList none;
        const QList<QStringList> notAsked;
        QTest::newRow("new name with .pla")
            << QStringList{"exp2.pla"} << none << QList<A>{} << QStringList{"exp2.epi", "exp2.pla"}
            << notAsked << QStringList{"", "exp2"};
        QTest::newRow("new name with .epi")
            << QStringList{"exp2.epi"} << none << QList<A>{} << QStringList{"exp2.epi", "exp2.pla"}
            << notAsked << QStringList{"", "exp2"};
        // The file data.txt exists, yet no question comes, and it is missing from the written ones
        // because it keeps its old bytes.
        QTest::newRow("data.txt") << QStringList{"data.txt"} << QStringList{"data.txt"} << QList<A>{}
                                  << QStringList{"data.txt.epi", "data.txt.pla"} << notAsked
                                  << QStringList{"", "data.txt"};
        // One existing file is enough for the question, which names only that one; Replace then
        // writes both.
        QTest::newRow("one exists, replaced")
            << QStringList{"run"} << QStringList{"run.epi"} << QList<A>{A::Replace}
            << QStringList{"run.epi", "run.pla"} << QList<QStringList>{{"run.epi"}} << QStringList{"", "run"};
        QTest::newRow("both exist, replaced")
            << QStringList{"run.pla"} << QStringList{"run.epi", "run.pla"} << QList<A>{A::Replace}
            << QStringList{"run.epi", "run.pla"} << QList<QStringList>{{"run.pla", "run.epi"}}
            << QStringList{"", "run"};
        // The first dialog proposes nothing and gets run.pla; the question names both files and is
        // answered with Back. The second dialog proposes run.pla, the name as typed and not its
        // base, and gets other. The next export then proposes other, the base that was written.
        QTest::newRow("back to the dialog, another name")
            << QStringList{"run.pla", "other"} << QStringList{"run.epi", "run.pla"} << QList<A>{A::Back}
            << QStringList{"other.epi", "other.pla"} << QList<QStringList>{{"run.pla", "run.epi"}}
            << QStringList{"", "run.pla", "other"};
        QTest::newRow("back to the dialog, then replaced")
            << QStringList{"run", "run"} << QStringList{"run.pla"} << QList<A>{A::Back, A::Replace}
            << QStringList{"run.epi", "run.pla"} << QList<QStringList>{{"run.pla"}, {"run.pla"}}
            << QStringList{"", "run", "run"};
        // After Back the dialog proposes run, and the empty name cancels it. Nothing was written,
        // so the next export proposes the empty name again, not run.
        QTest::newRow("back to the dialog, then cancelled")
            << QStringList{"run", ""} << QStringList{"run.pla"} << QList<A>{A::Back} << none
            << QList<QStringList>{{"run.pla"}} << QStringList{"", "run", ""};
        QTest::newRow("cancelled at the question")
            << QStringList{"run"} << QStringList{"run.epi", "run.pla"} << QList<A>{A::Cancel} << none
            << QList<QStringList>{{"run.pla", "run.epi"}} << QStringList{"", ""};
    }
    void dialogAndQuestion()
    {
        QFETCH(QStringList, typed);
        QFETCH(QStringList, before);
        QFETCH(QList<ReplaceAnswer>, answers);
        QFETCH(QStringList, written);
        QFETCH(QList<QStringList>, questioned);
        QFETCH(QStringList, proposed);
        Program p;
        QTemporaryDir out;
        const QByteArray earlier = "old\r\n";
        for (const QString &name : before) writeAll(out.filePath(name), earlier);
        // The lists are copied in, in the order of the members; the two last ones start empty and
        // are filled by the program's calls.
        DialogAndQuestion asked{out.path(), typed, answers, {}, {}};
        asked.install(p);
        QTest::keyClick(display(p), 's');
        QCOMPARE(p.reports, QStringList());
        QVERIFY(!p.c().ticked(Ctl::WriteFile));
        // Compares contents, not times: a file counts as written when its bytes differ from the
        // earlier ones, which covers replaced and newly made files alike.
        QStringList changed;
        for (const QString &name : QDir(out.path()).entryList(QDir::Files, QDir::Name)) {
            if (readAll(out.filePath(name)) != earlier) changed << name;
        }
        QCOMPARE(changed, written);
        QCOMPARE(asked.questioned, questioned);
        // The next export proposes the base that was written, or the one before when none was.
        asked.typed.clear();
        // With no names left this dialog is cancelled at once, so the key only adds one entry to
        // the proposed names.
        QTest::keyClick(display(p), 's');
        QCOMPARE(asked.proposed, proposed);
    }

    // The program's own dialog names the two files and leaves the question about existing files
    // to the program; its own question names the files and gives the three answers.
    void ownDialogNamesBothFiles()
    {
        QTemporaryDir dir;
        // The chosen file must exist, or the dialog would have no reason to ask about overwriting.
        writeAll(dir.filePath("run.pla"), "old\r\n");
        QWidget parent;
        QStringList filters;
        // Starts at the value that fails, so the check holds only if the option was really read
        // from the dialog.
        bool confirms = true;
        whenShown<QFileDialog>(&parent, [&](QFileDialog *dialog) {
            filters = dialog->nameFilters();
            confirms = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
            // The choice and the accept below are to act on Qt's own dialog, not on one of the
            // desktop.
            dialog->setOption(QFileDialog::DontUseNativeDialog);
            dialog->setDirectory(dir.path());
            dialog->selectFile(dir.filePath("run.pla"));
            // QFileDialog makes this slot protected, so it is called by name. It ends the dialog's
            // event loop, and the call that opened it returns.
            QMetaObject::invokeMethod(dialog, "accept");
        });
        // The name comes back with its extension, as chosen; cutting it to the base is left to
        // chooseExport.
        QCOMPARE(exportNameDialog(&parent)(QString()), dir.filePath("run.pla"));
        QCOMPARE(filters, QStringList{"NAME.pla and NAME.epi (*.pla *.epi)"});
        QVERIFY(!confirms);
    }
    void ownQuestion_data()
    {
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("text");
        QTest::addColumn<ReplaceAnswer>("answer");
        // One file takes the singular in both sentences, two take the plural; the folder is left
        // out of the text.
        QTest::newRow("one file, Yes")
            << QStringList{"/d/run.epi"} << int(QMessageBox::Yes)
            << "run.epi already exists.\nDo you want to replace it?" << ReplaceAnswer::Replace;
        QTest::newRow("two files, No")
            << QStringList{"/d/run.pla", "/d/run.epi"} << int(QMessageBox::No)
            << "run.pla and run.epi already exist.\nDo you want to replace them?" << ReplaceAnswer::Back;
        QTest::newRow("two files, Cancel")
            << QStringList{"/d/run.pla", "/d/run.epi"} << int(QMessageBox::Cancel)
            << "run.pla and run.epi already exist.\nDo you want to replace them?" << ReplaceAnswer::Cancel;
    }
    void ownQuestion()
    {
        QFETCH(QStringList, existing);
        QFETCH(int, button);
        QFETCH(QString, text);
        QFETCH(ReplaceAnswer, answer);
        QWidget parent;
        QString shown;
        // Stays NoButton if the box has no default button, which the last check then reports.
        QMessageBox::StandardButton preset = QMessageBox::NoButton;
        whenShown<QMessageBox>(&parent, [&](QMessageBox *box) {
            shown = box->text();
            if (box->defaultButton()) preset = box->standardButton(box->defaultButton());
            // The click must come last: it closes the box, whose text and default button are read
            // before.
            box->button(QMessageBox::StandardButton(button))->click();
        });
        QCOMPARE(replaceQuestion(&parent)(existing), answer);
        QCOMPARE(shown, text);
        // Return alone does not replace anything.
        QCOMPARE(preset, QMessageBox::No);
    }

    // At the defaults the plane has 11 × 11 dots: one row each, every row ended by CR LF.
    void rowsAtTheDefaultsReplaceEarlierFiles()
    {
        Program p;
        QTemporaryDir out;
        writeAll(out.filePath("run.pla"), "old\r\n");
        writeAll(out.filePath("run.epi"), "old\r\n");
        Dialog dialog;
        dialog.answer = out.filePath("run");
        dialog.install(p);
        QTest::keyClick(display(p), 's');
        QCOMPARE(p.reports, QStringList());
        const QByteArray pla = readAll(out.filePath("run.pla"));
        QVERIFY(pla.endsWith("\r\n"));
        // 11 × 11 = 121 rows. The equal count of bare LF in the next check shows that no row ends
        // without its CR.
        QCOMPARE(pla.count("\r\n"), 121);
        QCOMPARE(pla.count('\n'), 121);
        for (const QString &row : rows(pla)) QVERIFY2(rowShape.match(row).hasMatch(), qPrintable(row));
        const QByteArray epi = readAll(out.filePath("run.epi"));
        // The number of epipolar rows is not fixed here; it is enough that there are some and that
        // nothing of the earlier file is left.
        QVERIFY(!epi.isEmpty() && !epi.contains("old"));
        QCOMPARE(epi.count("\r\n"), epi.count('\n'));
        for (const QString &row : rows(epi)) QVERIFY2(rowShape.match(row).hasMatch(), qPrintable(row));
    }

    void withoutThePlaneThePlaFileIsEmpty()
    {
        Program p;
        QTemporaryDir out;
        p.act([&] { p.c().setTicked(Ctl::ShowPlane, false); });
        p.act([&] { p.c().setTicked(Ctl::ShowPlaneDisp, false); });
        Dialog dialog;
        dialog.answer = out.filePath("run");
        dialog.install(p);
        QTest::keyClick(display(p), 's');
        // Needed beside the size, because QFileInfo gives 0 for a missing file too.
        QVERIFY(QFileInfo::exists(out.filePath("run.pla")));
        QCOMPARE(QFileInfo(out.filePath("run.pla")).size(), 0);
        QCOMPARE(p.reports, QStringList());
    }

    // Plane (11, 0, 0), 10 × 10 dots, all angles 0, Fick, a 600 × 500 bitmap at scale 5.
    void firstPlaneRow()
    {
        Program p;
        QTemporaryDir out;
        p.act([&] { setStoreText(p.c(), Ctl::targetPlaneNumX, "10"); });
        p.act([&] { setStoreText(p.c(), Ctl::targetPlaneNumY, "10"); });
        p.act([&] { p.c().setTicked(Ctl::UseFick, true); });
        // Resized before the key, since the rows are expected for a bitmap of this size; the size
        // is checked below before the numbers are.
        display(p)->resize(600, 500);
        Dialog dialog;
        dialog.answer = out.filePath("run");
        dialog.install(p);
        QTest::keyClick(display(p), 's');
        QCOMPARE(quelm::desktop::qSize(p.main().displayBitmap.size()), QSize(600, 500));
        const QStringList pla = rows(readAll(out.filePath("run.pla")));
        // 10 × 10 dots, one row each, in place of the 121 at the defaults.
        QCOMPARE(pla.size(), 100);
        QCOMPARE(pla.first(), QString("-7.776  24.264   -37.694   19.782"));
        QCOMPARE(p.reports, QStringList());
    }

    // The rows go to the files while the stages draw, but a repaint that fails part-way (here at
    // the right eye's magnification, after the epipolar rows and the left eye) leaves both earlier
    // files as they were and nothing beside them.
    void repaintFailingPartWayKeepsTheEarlierFiles()
    {
        Program p;
        QTemporaryDir out;
        const QByteArray earlier = "old\r\n";
        writeAll(out.filePath("run.pla"), earlier);
        writeAll(out.filePath("run.epi"), earlier);
        p.act([&] { p.c().setTicked(Ctl::ActivateMag, true); });
        p.act([&] { setStoreText(p.c(), Ctl::MagREX, "x"); });
        // Reports made while the wrong text was being set do not count; the one expected below
        // must come from the export's own repaint.
        p.reports.clear();
        Dialog dialog;
        dialog.answer = out.filePath("run");
        dialog.install(p);
        QTest::keyClick(display(p), 's');
        QCOMPARE(p.reports.size(), 1);
        QVERIFY(!p.c().ticked(Ctl::WriteFile));
        QCOMPARE(readAll(out.filePath("run.pla")), earlier);
        QCOMPARE(readAll(out.filePath("run.epi")), earlier);
        // Hidden and system entries are listed as well, so a temporary file left behind under any
        // name would show up.
        QCOMPARE(
            QDir(out.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
            (QStringList{"run.epi", "run.pla"}));
    }

    // Both files are attempted and the request ends either way; an earlier file of that name is
    // not damaged.
    void unwritableFileIsReported_data()
    {
        QTest::addColumn<bool>("folderIsAFile");
        QTest::newRow("folder is a file") << true;
        QTest::newRow("disk full") << false;
    }
    void unwritableFileIsReported()
    {
        QFETCH(bool, folderIsAFile);
        Program p;
        QTemporaryDir out;
        const QByteArray earlier = "old\r\n";
        QString base;
        if (folderIsAFile) {
            writeAll(out.filePath("blocker"), earlier);
            // A path through a plain file cannot be created, whatever rights the user running the
            // test has.
            base = out.filePath("blocker/run");
        } else {
            base = out.filePath("run");
            writeAll(base + ".pla", earlier);
            writeAll(base + ".epi", earlier);
        }
        Dialog dialog;
        dialog.answer = base;
        dialog.install(p);
        {
            // The limit lives only in this block: it has to hold during the export and be gone
            // before the files are read and the window is repainted. The other case leaves it
            // unset.
            std::optional<FileSizeLimit> limit;
            if (!folderIsAFile) limit.emplace(64);
            QTest::keyClick(display(p), 's');
        }
        QVERIFY(!p.c().ticked(Ctl::WriteFile));
        QVERIFY(!p.state().paintingLines && !p.state().paintingEyes);
        // A single report that names both files, as the next checks show, so the failure of one
        // did not keep the other from being tried.
        QCOMPARE(p.reports.size(), 1);
        QVERIFY2(p.reports.first().contains(base + ".pla"), qPrintable(p.reports.first()));
        QVERIFY2(p.reports.first().contains(base + ".epi"), qPrintable(p.reports.first()));
        if (folderIsAFile) {
            QCOMPARE(readAll(out.filePath("blocker")), earlier);
        } else {
            QCOMPARE(readAll(base + ".pla"), earlier);
            QCOMPARE(readAll(base + ".epi"), earlier);
        }
        p.act([&] { p.main().FullRefresh(); });
        // A repaint after the failure does not ask again, so the failed request has not stayed
        // pending.
        QCOMPARE(dialog.asked, 1);
    }
};

// Makes the QApplication before the tests run, which the widgets in them cannot do without.
QTEST_MAIN(TestExportRequest)
#include "test_export_request.moc"
