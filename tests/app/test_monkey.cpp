// Thousands of random user actions on the real windows, and after each one what the program
// guarantees: it is still alive, both busy marks are clear, a scroll bar's edit shows its
// position in its format, the reference cannot be unlocked while it follows the current posture,
// and a following reference has the current positions. The seed is printed at the start;
// QUELM_MONKEY_SEED replays a run and QUELM_MONKEY_ACTIONS makes it longer.
#include "app/export_dialog.h"
#include "support/program.h"

#include "panel/widgets.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QLocale>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>
#include <cmath>
#include <deque>
#include <map>

using namespace quelm::format;
using namespace quelm::model;
using namespace quelm::render;
using namespace quelm::chain;
using namespace quelm::panel;
using namespace quelm::app;

namespace {

// A value written with at least `integerDigits` digits before the point and exactly `decimals`
// after it, an exact half rounded away from zero, no minus sign on a value that rounds to zero.
QString fixed(double value, int integerDigits, int decimals)
{
    // For fixed(2.5, 2, 1) the scale is 10, the magnitude stays 2.5, and the text "2.5" has one
    // digit before the point, so one zero is added: "02.5".
    const double scale = std::pow(10.0, decimals);
    // std::round takes halves away from zero, and it works on the magnitude, so both signs round
    // alike. Rounding comes before formatting because 'f' formatting alone may take 0.25 to "0.2",
    // whereas here 2.5 becomes 3 and the text "0.3".
    const double magnitude = std::round(std::abs(value) * scale) / scale;
    QString digits = QString::number(magnitude, 'f', decimals);
    // Without decimals there is no point to find, so the whole text counts as integer digits.
    const qsizetype point = decimals > 0 ? digits.indexOf('.') : digits.size();
    if (point < integerDigits) digits.prepend(QString(integerDigits - point, '0'));
    // The sign goes on after the padding, so the zeros stand behind it: "-02.5", not "0-2.5".
    // Testing the rounded magnitude drops the sign from a value such as -0.04 at one decimal.
    return (value < 0 && magnitude != 0 ? "-" : "") + digits;
}

// Each scroll bar, the edit or label that shows it, and what it shows for a position.
struct Shown {
    const char *name;
    Ctl bar;
    Ctl display;
    // Turns a position into the expected text without asking the program, so the check does not
    // lean on the code under test.
    QString (*text)(int position);
};
// Position -3 gives "-01.5".
QString halfDegrees(int p)
{
    return fixed(p / 2.0, 2, 1);
}
// Position 7 gives "0.07".
QString hundredths(int p)
{
    return fixed(p / 100.0, 1, 2);
}
// One decimal cannot hold a quarter, so position 1 (0.25) shows "00.3" and position 3 (0.75) shows
// "00.8".
QString quarterCentimetres(int p)
{
    return fixed(p / 4.0, 2, 1);
}
// Position 7 gives "07.0"; the decimal is shown although it is 0 for every position.
QString wholeDegrees(int p)
{
    return fixed(p, 2, 1);
}
// Position 1 is 0.0167 and shows "0.02"; position 90 shows "1.50".
QString sixtieths(int p)
{
    return fixed(p / 60.0, 1, 2);
}
// Besides naming bars in the record, this table decides which positions are saved before an action
// and which edits are checked after it. The bars in currentPositions must stay listed here: the
// check of the following reference reads their saved positions, and a missing one would read as 0.
const Shown shownBars[] = {
    {"HVScroll", Ctl::HVScroll, Ctl::HorVer, halfDegrees},
    {"HGScroll", Ctl::HGScroll, Ctl::HorVrg, halfDegrees},
    {"VVScroll", Ctl::VVScroll, Ctl::VerVer, halfDegrees},
    {"VGScroll", Ctl::VGScroll, Ctl::VerVrg, halfDegrees},
    {"TVScroll", Ctl::TVScroll, Ctl::TorVer, halfDegrees},
    {"TGScroll", Ctl::TGScroll, Ctl::TorVrg, halfDegrees},
    {"PickDonders", Ctl::PickDonders, Ctl::DondersAmount, hundredths},
    {"CSHVScroll", Ctl::CSHVScroll, Ctl::CSHorVer, halfDegrees},
    {"CSHGScroll", Ctl::CSHGScroll, Ctl::CSHorVrg, halfDegrees},
    {"CSVVScroll", Ctl::CSVVScroll, Ctl::CSVerVer, halfDegrees},
    {"CSVGScroll", Ctl::CSVGScroll, Ctl::CSVerVrg, halfDegrees},
    {"CSTVScroll", Ctl::CSTVScroll, Ctl::CSTorVer, halfDegrees},
    {"CSTGScroll", Ctl::CSTGScroll, Ctl::CSTorVrg, halfDegrees},
    {"CSPickDonders", Ctl::CSPickDonders, Ctl::CSDondersAmount, hundredths},
    {"PlaneXScroll", Ctl::PlaneXScroll, Ctl::PlaneX, quarterCentimetres},
    {"PlaneYScroll", Ctl::PlaneYScroll, Ctl::PlaneY, quarterCentimetres},
    {"PlaneZScroll", Ctl::PlaneZScroll, Ctl::PlaneZ, quarterCentimetres},
    {"PlaneAHScroll", Ctl::PlaneAHScroll, Ctl::PlaneAH, wholeDegrees},
    {"PlaneAVScroll", Ctl::PlaneAVScroll, Ctl::PlaneAV, wholeDegrees},
    {"PlaneATScroll", Ctl::PlaneATScroll, Ctl::PlaneAT, wholeDegrees},
    {"SetScale", Ctl::SetScale, Ctl::Magni, sixtieths},
};

// Paired by index with referencePositions, so both lists need the same order and length. The
// torsional bars are in neither list.
const Ctl currentPositions[] = {Ctl::HVScroll, Ctl::HGScroll, Ctl::VVScroll, Ctl::VGScroll};
const Ctl referencePositions[] = {Ctl::CSHVScroll, Ctl::CSHGScroll, Ctl::CSVVScroll, Ctl::CSVGScroll};

// Texts a user might paste: numbers of every size, texts that only look like numbers, and junk.
QString pastedText(QRandomGenerator &rng)
{
    // Built once and picked from by index. Adding, removing or moving an entry changes which text
    // a given seed pastes, so older seeds no longer replay the same run.
    static const QStringList samples = [] {
        // clang-format off
        QStringList s{
            "", " ", "0", "1", "2", "-1", "5", "10", "25", "90", "360", "1000", "2000", "2001", "100000",
            "2147483647", "2147483648", "-2147483648", "-2147483649", "99999999999999999999", "1.5",
            "-0.5", ".5", "5.", "1e308", "-1e308", "1e309", "1e-320", "4.9e-324", "1e", "e5", "+3", "--3",
            "1,5", "1 000", " 7 ", "\t8\t", "abc", "nan", "inf", "-inf", "NaN", "0x1F", "½", "١٢", "１２",
            "12\n34", "5\r\n[options]\nd_epipolar=0", "=", ";", "[x]", "1" + QString(400, '0'),
            "0." + QString(400, '0') + "1"};
        // clang-format on
        s << QString(1000, '9') << QString(QChar(0xD800)) << QStringLiteral("\U0001F600")
          << QString(1, QChar(1));
        return s;
    }();
    // Of eight draws, three give a whole number from 1 to 39 (the upper bound is exclusive), four
    // give a sample and one gives random characters.
    const int kind = rng.bounded(8);
    if (kind < 3) return QString::number(rng.bounded(1, 40));
    if (kind < 7) return samples[rng.bounded(static_cast<int>(samples.size()))];
    // Anything at all, code unit by code unit.
    QString s;
    const int length = rng.bounded(1, 12);
    // About a third of the units come from the whole 16-bit range, which includes lone surrogates
    // and control characters. The rest are printable ASCII, 32 to 126.
    for (int i = 0; i < length; ++i)
        s += rng.bounded(3) == 0 ? QChar(static_cast<char16_t>(rng.bounded(0x10000)))
                                 : QChar(static_cast<char16_t>(rng.bounded(32, 127)));
    return s;
}

// Visibility is asked relative to the page, so controls on hidden parts of it are left out, and
// disabled controls are left out as a user could not operate them.
template <class T> QList<T *> usable(QWidget *page)
{
    QList<T *> out;
    for (T *w : page->findChildren<T *>())
        if (w->isVisibleTo(page) && w->isEnabled()) out << w;
    return out;
}

// Every choice is drawn from the one generator, in order, which is what makes a seed replayable.
// An extra draw anywhere shifts all the choices after it.
class Monkey {
  public:
    Monkey(Program &p, quint32 seed, const QString &exportFolder) : p_(p), rng_(seed), folder_(exportFolder)
    {
        // The export question is answered at once from answer_, with nullopt standing for a
        // cancelled dialog. The function captures this object, so the object must stay where it is
        // and outlive any export request.
        p_.main().exportPrompt = [this]() -> std::optional<ExportTarget> {
            if (!answer_) return std::nullopt;
            return exportToFiles(QDir(folder_).filePath(*answer_));
        };
    }

    // One random action; its description for the record.
    QString act()
    {
        // Each bound is the running total of the shares: page 5, scroll bar 25, label 7, box 8,
        // radio 5, key 20, paste 14, resize 8, export 5, display key 3, together 100. Changing one
        // share means moving every bound after it.
        const int kind = rng_.bounded(100);
        QWidget *page = p_.main().pages->currentWidget();
        if (kind < 5) return switchPage();
        if (kind < 30) return moveScrollBar(page);
        if (kind < 37) return clickLabel(page);
        if (kind < 45) return tickBox(page);
        if (kind < 50) return chooseRadio(page);
        if (kind < 70) return typeKey(page);
        if (kind < 84) return paste(page);
        if (kind < 92) return resizeWindow();
        if (kind < 97) return requestExport();
        return typeInDisplay();
    }

    // Where the answer of the last export was, if it was confirmed.
    std::optional<QString> lastExport;

  private:
    // Gives 0 to n - 1, so n must be at least 1; callers guard against empty lists and zero sizes.
    int pick(int n) { return rng_.bounded(n); }
    // Null means the page offers no such control. The callers then only report that, and the turn
    // still counts as an action.
    template <class T> T *any(const QList<T *> &list)
    {
        return list.isEmpty() ? nullptr : list[pick(list.size())];
    }

    QString switchPage()
    {
        QTabWidget *pages = p_.main().pages;
        const int index = pick(pages->count());
        QTabBar *bar = pages->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
        return QString("page %1").arg(index);
    }

    QString moveScrollBar(QWidget *page)
    {
        QScrollBar *bar = any(usable<QScrollBar>(page));
        if (!bar) return "no scroll bar";
        // This name stays in the record if the chosen bar is not listed in shownBars.
        QString name = "a scroll bar";
        for (const Shown &s : shownBars)
            if (p_.main().widgetControls().widget(s.bar) == bar) name = s.name;
        switch (pick(4)) {
        case 0: {
            static const QAbstractSlider::SliderAction actions[] = {
                QAbstractSlider::SliderSingleStepAdd, QAbstractSlider::SliderSingleStepSub,
                QAbstractSlider::SliderPageStepAdd,   QAbstractSlider::SliderPageStepSub,
                QAbstractSlider::SliderToMinimum,     QAbstractSlider::SliderToMaximum};
            const auto action = actions[pick(6)];
            bar->triggerAction(action);
            return QString("%1 action %2").arg(name).arg(action);
        }
        case 1: {
            // A drag of the handle.
            const int to = rng_.bounded(bar->minimum(), bar->maximum() + 1);
            // Pressed, moved, released: this order makes the bar send the signals of a real drag,
            // including the release.
            bar->setSliderDown(true);
            bar->setSliderPosition(to);
            bar->setSliderDown(false);
            return QString("%1 dragged to %2").arg(name).arg(to);
        }
        case 2: {
            // A click on an arrow or the trough.
            const QPoint at(pick(std::max(1, bar->width())), pick(std::max(1, bar->height())));
            QTest::mouseClick(bar, Qt::LeftButton, {}, at);
            return QString("%1 clicked at %2,%3").arg(name).arg(at.x()).arg(at.y());
        }
        default: {
            static const Qt::Key keys[] = {Qt::Key_Left,   Qt::Key_Right,    Qt::Key_Up,   Qt::Key_Down,
                                           Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End};
            const Qt::Key key = keys[pick(8)];
            QTest::keyClick(bar, key);
            return QString("%1 key %2").arg(name).arg(key, 0, 16);
        }
        }
    }

    QString clickLabel(QWidget *page)
    {
        ClickLabel *label = any(usable<ClickLabel>(page));
        if (!label) return "no label";
        QTest::mouseClick(label, Qt::LeftButton);
        return "label " + label->text();
    }

    QString tickBox(QWidget *page)
    {
        QCheckBox *box = any(usable<QCheckBox>(page));
        if (!box) return "no box";
        // Both ways a user has of toggling a box are tried, the click and the space bar.
        if (pick(2) == 0)
            box->click();
        else
            QTest::keyClick(box, Qt::Key_Space);
        return "box " + box->text();
    }

    QString chooseRadio(QWidget *page)
    {
        RadioButton *radio = any(usable<RadioButton>(page));
        if (!radio) return "no radio button";
        radio->click();
        return "radio " + radio->text();
    }

    QLineEdit *anyEdit(QWidget *page)
    {
        QList<QLineEdit *> edits;
        // A read-only edit is let in one time in ten, so that typing into it is tried as well. The
        // draw happens for read-only edits only, so the number of draws depends on the page.
        for (QLineEdit *e : usable<QLineEdit>(page))
            if (!e->isReadOnly() || pick(10) == 0) edits << e;
        return any(edits);
    }

    QString typeKey(QWidget *page)
    {
        QLineEdit *edit = anyEdit(page);
        if (!edit) return "no edit";
        // Half of the keys are digits, three in ten move, delete or confirm, one in ten is another
        // character and one in ten a Ctrl shortcut: select all, undo, redo or cut.
        const int kind = pick(10);
        if (kind < 5) {
            const char digit = static_cast<char>('0' + pick(10));
            QTest::keyClick(edit, digit);
            // The edit is read after the key, so the record shows the resulting text, not the
            // earlier one.
            return QString("typed %1 into %2").arg(digit).arg(edit->text());
        }
        if (kind < 8) {
            static const Qt::Key keys[] = {Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Left,   Qt::Key_Right,
                                           Qt::Key_Home,      Qt::Key_End,    Qt::Key_Return, Qt::Key_Enter,
                                           Qt::Key_Tab,       Qt::Key_Escape};
            const Qt::Key key = keys[pick(10)];
            QTest::keyClick(edit, key);
            return QString("key %1 in %2").arg(key, 0, 16).arg(edit->text());
        }
        if (kind < 9) {
            static const char others[] = {'.', ',', '-', '+', 'e', 'a', ' ', 's'};
            const char c = others[pick(8)];
            QTest::keyClick(edit, c);
            return QString("typed '%1' into %2").arg(c).arg(edit->text());
        }
        static const Qt::Key shortcuts[] = {Qt::Key_A, Qt::Key_Z, Qt::Key_Y, Qt::Key_X};
        const Qt::Key key = shortcuts[pick(4)];
        QTest::keyClick(edit, key, Qt::ControlModifier);
        return QString("ctrl+%1 in %2").arg(key, 0, 16).arg(edit->text());
    }

    QString paste(QWidget *page)
    {
        QLineEdit *edit = anyEdit(page);
        if (!edit) return "no edit";
        // The text is drawn before the choice whether to select everything; swapping the two would
        // change what a seed replays.
        const QString text = pastedText(rng_);
        // Mostly the whole text is replaced, as one corrects a value.
        if (pick(4) != 0) QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        return QString("pasted \"%1\" (%2 characters) into an edit, which reads \"%3\"")
            .arg(text.left(40))
            .arg(text.size())
            .arg(edit->text().left(40));
    }

    QString resizeWindow()
    {
        QWidget *window = pick(2) == 0 ? static_cast<QWidget *>(p_.windows->display.get())
                                       : static_cast<QWidget *>(p_.windows->eyes.get());
        // Sizes run from 50 to 1299 by 50 to 999. Qt holds a window to its minimum size, so the
        // record gives the size asked for, which may not be the one it got.
        const QSize size(rng_.bounded(50, 1300), rng_.bounded(50, 1000));
        window->resize(size);
        return QString("%1 resized to %2x%3").arg(window->windowTitle()).arg(size.width()).arg(size.height());
    }

    QString requestExport()
    {
        static const QStringList names{"run", "run.txt", "data", "missing folder/run", "blocker/run", ""};
        // One more than the number of names: the extra value means the user cancels. An empty name
        // is a different case, a confirmed answer.
        const int choice = pick(static_cast<int>(names.size()) + 1);
        answer_ = choice < names.size() ? std::optional<QString>(names[choice]) : std::nullopt;
        // Built from the same folder and name as the answer in exportPrompt, so the later check
        // looks for the very files that were asked for.
        lastExport = answer_ ? std::optional<QString>(QDir(folder_).filePath(*answer_)) : std::nullopt;
        if (lastExport) {
            // Names recur during a run. Files left from an earlier export would satisfy the
            // existence check even if this one wrote nothing.
            QFile::remove(*lastExport + ".pla");
            QFile::remove(*lastExport + ".epi");
        }
        // The answer has to be set before this key, because the key is what leads to the prompt.
        // Either case of the letter must work.
        QTest::keyClick(p_.windows->display.get(), pick(2) == 0 ? 's' : 'S');
        return "export to " + (answer_ ? *answer_ : QString("(cancelled)"));
    }

    QString typeInDisplay()
    {
        // The export letter is left out, so a prompt is never expected from this action.
        static const char keys[] = {'a', 'x', '1', ' ', 'q'};
        const char key = keys[pick(5)];
        QTest::keyClick(p_.windows->display.get(), key);
        return QString("typed '%1' in the display").arg(key);
    }

    Program &p_;
    QRandomGenerator rng_;
    QString folder_;
    std::optional<QString> answer_;
};

// While an alignment is on, the repaint writes the plane's position or orientation into these
// edits itself; a label click still resets the (disabled) scroll bar underneath.
bool ownedByAlignment(const ControlStore &c, Ctl bar)
{
    // With neither the plane nor its traces shown, no bar is exempt, whatever alignment boxes are
    // ticked.
    if (!c.ticked(Ctl::ShowPlane) && !c.ticked(Ctl::ShowPlaneDisp)) return false;
    if (bar == Ctl::PlaneXScroll || bar == Ctl::PlaneYScroll || bar == Ctl::PlaneZScroll)
        return c.ticked(Ctl::FixationLock);
    // The plane's third angle, PlaneATScroll, is not exempt under any alignment, so its edit is
    // checked after every move.
    if (bar == Ctl::PlaneAHScroll || bar == Ctl::PlaneAVScroll) return c.ticked(Ctl::SlantAdjust);
    return false;
}

quint32 seedFromEnvironment()
{
    bool ok = false;
    // An unset variable, a text that is no number or one beyond 32 bits clears ok and gives the
    // fixed default, so plain runs repeat each other. Zero is a valid seed.
    const quint32 seed = qEnvironmentVariable("QUELM_MONKEY_SEED").toUInt(&ok);
    return ok ? seed : 20261222u;
}

int actionsFromEnvironment()
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("QUELM_MONKEY_ACTIONS", &ok);
    // Zero and negative counts fall back to 10000 as well, so the loop always runs.
    return ok && n > 0 ? n : 10000;
}

} // namespace

class TestMonkey : public QObject {
    Q_OBJECT
  private slots:
    // Runs before the test. The expected texts come from QString::number(), which always writes a
    // decimal point, so the machine's own locale must not bring in a comma.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void randomActionsKeepTheGuarantees()
    {
        const quint32 seed = seedFromEnvironment();
        const int actions = actionsFromEnvironment();
        // Printed before the first action, so the seed is known even if the program dies during
        // the run.
        qInfo("monkey seed %u, %d actions (replay with QUELM_MONKEY_SEED=%u)", seed, actions, seed);

        Program p;
        QTemporaryDir out;
        // A file where a folder is expected makes one of the export names invalid.
        QFile blocker(out.filePath("blocker"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        p.main().show();
        p.windows->eyes->show();
        p.windows->display->show();
        QCoreApplication::processEvents();

        const bool offscreen = QGuiApplication::platformName() == QLatin1String("offscreen");
        ControlStore &c = p.c();
        // Declared after the Program it refers to, and therefore destroyed before it.
        Monkey monkey(p, seed, out.path());
        std::deque<QString> recent;
        std::map<Ctl, int> before;
        std::map<QString, int> tally;
        for (int n = 0; n < actions; ++n) {
            // Positions are saved before each action, so a later difference shows that this
            // action, or the events it set off, moved the bar.
            for (const Shown &s : shownBars) before[s.bar] = c.position(s.bar);
            const qsizetype reportsBefore = p.reports.size();
            // Cleared each time, so it is set afterwards only if this very action was a confirmed
            // export.
            monkey.lastExport.reset();

            const QString what = monkey.act();
            // Work left in the event queue is finished here, before the state is judged, and so is
            // charged to the right action.
            QCoreApplication::processEvents();
            // The first word of the description is the key: "HVScroll dragged to 5" counts under
            // "HVScroll".
            ++tally[what.section(' ', 0, 0)];

            recent.push_back(QString("%1: %2").arg(n).arg(what));
            // The last 25 actions are kept, the failing one included, so a failure shows what led
            // up to it.
            if (recent.size() > 25) recent.pop_front();
            const QStringList newReports = p.reports.mid(reportsBefore);
            auto context = [&] {
                QStringList lines{QString("seed %1, action %2").arg(seed).arg(n)};
                lines << QStringList(recent.begin(), recent.end()) << newReports;
                return lines.join("\n").toUtf8();
            };

            const ProgramState &s = p.state();
            QVERIFY2(!s.paintingLines && !s.paintingEyes && !s.copyingToReference, context().constData());
            // One event, one message at most. A real window system answers a resize with events
            // of its own, some of them during a later action, so there only the messages count.
            QVERIFY2(newReports.size() <= 1 || !offscreen, context().constData());
            // A message must say something of use: an empty one, a bare "Unknown error" or one
            // about something "not bound" fails the run.
            for (const QString &m : newReports)
                QVERIFY2(!m.isEmpty() && m != "Unknown error" && !m.contains("not bound"),
                         context().constData());

            for (const Shown &b : shownBars) {
                const int position = c.position(b.bar);
                // A bar that did not move is skipped, because typing or pasting can change its
                // edit while the bar stays put.
                if (position == before[b.bar] || ownedByAlignment(c, b.bar)) continue;
                QVERIFY2(qText(c, b.display) == b.text(position),
                         (context() + "\nshows " + qText(c, b.display).toUtf8() + " for " +
                          QByteArray::number(position))
                             .constData());
            }

            QVERIFY2(!(c.ticked(Ctl::UnlockIt) && c.ticked(Ctl::CSEpipolar)), context().constData());
            bool postureMoved = false;
            for (Ctl bar : currentPositions) postureMoved |= c.position(bar) != before[bar];
            // Equality is asked only after a posture bar moved while the reference follows; the
            // two lists are compared index by index.
            if (postureMoved && c.ticked(Ctl::CSEpipolar))
                for (int k = 0; k < 4; ++k)
                    QVERIFY2(c.position(referencePositions[k]) == c.position(currentPositions[k]),
                             context().constData());

            // The export request never outlives its repaint, and a confirmed export that reported
            // nothing wrote both files.
            QVERIFY2(!c.ticked(Ctl::WriteFile), context().constData());
            // A cancelled export leaves lastExport empty, and a failed one is expected to have
            // reported a message, so both pass by. The extensions are added to the name as given:
            // "run.txt" becomes "run.txt.pla".
            if (monkey.lastExport && newReports.isEmpty()) {
                QVERIFY2(QFileInfo::exists(*monkey.lastExport + ".pla"), context().constData());
                QVERIFY2(QFileInfo::exists(*monkey.lastExport + ".epi"), context().constData());
            }
        }

        QStringList summary;
        for (const auto &[first, count] : tally) summary << QString("%1 %2").arg(count).arg(first);
        std::map<QString, int> messages;
        // Messages are grouped by their first 60 characters, so those that differ only later share
        // one line of the summary.
        for (const QString &m : p.reports) ++messages[m.left(60)];
        for (const auto &[m, count] : messages) summary << QString("%1 × \"%2\"").arg(count).arg(m);
        qInfo("%s", qPrintable(summary.join(", ")));

        // The program ends as a user ends it, and its settings reach the file.
        const qsizetype reportsBefore = p.reports.size();
        // Closing must not add a message to those already counted. The Program object lives on, so
        // its settings path can still be read below.
        p.main().close();
        QCOMPARE(p.reports.mid(reportsBefore), QStringList());
        QVERIFY(QFileInfo(p.main().settingsPath).size() > 0);
    }
};

QTEST_MAIN(TestMonkey)
#include "test_monkey.moc"
