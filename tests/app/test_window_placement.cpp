// The placement's judgement of what the window system reports while a window manager takes the
// windows over late: it follows the frames, asks again for a window left short of its place, and
// stops only for a move of the user's.
#include "app/window_placement.h"

#include <QtTest>

using namespace quelm::app;

namespace {

using Verdict = PlacementJudge::Verdict;
using Seen = PlacementJudge::Seen;
using Rects = std::array<QRect, PlacementJudge::count>;
using Frames = std::array<QMargins, PlacementJudge::count>;

// The control window, the eye view and the display placed with no frames (no window manager):
// the control window's client at 200,100 (298 x 410), the display 4 pixels right of it at
// 600 x 600, the eye view 4 pixels below it at its minimum width of 300.
const Rects unframed{QRect(200, 100, 298, 410), QRect(200, 514, 300, 160), QRect(502, 100, 600, 600)};
// The same once openbox has framed them (1 pixel at the sides, a 20 pixel title, a 5 pixel bottom
// handle on the resizable picture windows): the control window's outer top-left at 200,100 (outer
// 300 x 431), the display's outer rectangle at 504,100 and 600 x 600, the eye view's at 200,535
// and 300 wide.
const Frames openbox{QMargins(1, 20, 1, 1), QMargins(1, 20, 1, 5), QMargins(1, 20, 1, 5)};
const Rects framed{QRect(201, 120, 298, 410), QRect(201, 555, 298, 160), QRect(505, 120, 598, 575)};

// Every window where it was put, by Qt and by the X server.
std::array<Seen, PlacementJudge::count> inPlace(const Rects &rects, const Frames &frames)
{
    std::array<Seen, PlacementJudge::count> seen;
    for (std::size_t i = 0; i < seen.size(); ++i) seen[i] = {frames[i], rects[i], rects[i]};
    return seen;
}

} // namespace

class TestWindowPlacement : public QObject {
    Q_OBJECT
  private slots:
    // openbox, having framed the display, reports the place it read before the program's request
    // (Qt takes it as the window's) while the X server already shows the window where it was put:
    // that is no move of the user's, and the window is asked once more.
    void staleReportOfTheWindowManager()
    {
        PlacementJudge judge;
        judge.placed(framed, openbox);
        auto seen = inPlace(framed, openbox);
        QCOMPARE(judge.check(seen, false), Verdict::Wait);
        seen[2].held = QRect(504, 100, 598, 575);
        QCOMPARE(judge.check(seen, false), Verdict::Wait);
        // Another report may be on its way: one more quiet while, then the window is asked again.
        QCOMPARE(judge.check(seen, true), Verdict::Wait);
        QCOMPARE(judge.check(seen, true), Verdict::Place);
        judge.placed(framed, openbox);
        QCOMPARE(judge.check(inPlace(framed, openbox), true), Verdict::Done);
    }

    // Once all three stood in their places, a window made larger where it stands (its top left
    // kept, as a drag of its lower right corner does) is the user's: icewm reports nothing else.
    void resizeOnceSettled()
    {
        PlacementJudge judge;
        judge.placed(framed, openbox);
        QCOMPARE(judge.check(inPlace(framed, openbox), true), Verdict::Done);
        auto seen = inPlace(framed, openbox);
        seen[1].held = seen[1].shown = QRect(201, 555, 498, 300);
        QCOMPARE(judge.check(seen, false), Verdict::Stop);
    }

    // Taken into a frame, a window stands for a moment at the screen's corner before the window
    // manager has announced the frame; however long that lasts, it is no move of the user's. Once
    // it stands in its place by its frame, a move is the user's again, however soon it comes.
    void takenIntoAFrame()
    {
        PlacementJudge judge;
        judge.placed(unframed, Frames{});
        auto seen = inPlace(unframed, Frames{});
        QCOMPARE(judge.check(seen, true), Verdict::Done);
        judge.reparented(0);
        seen[0] = {QMargins(), QRect(0, 0, 298, 410), QRect(0, 0, 298, 410)};
        QCOMPARE(judge.check(seen, false), Verdict::Wait);
        QCOMPARE(judge.check(seen, true), Verdict::Place);
        judge.placed(unframed, Frames{});
        // The frames announced, the eye view taken into its own.
        judge.reparented(1);
        seen = inPlace(unframed, openbox);
        QCOMPARE(judge.check(seen, false), Verdict::Place);
        judge.placed(framed, openbox);
        seen = inPlace(framed, openbox);
        QCOMPARE(judge.check(seen, false), Verdict::Wait);
        seen[1].held = seen[1].shown = QRect(151, 120, 298, 160);
        QCOMPARE(judge.check(seen, false), Verdict::Stop);
        // Taken over once more, the window manager's report of the placed rectangle coming before
        // the check, and the user's move with it.
        judge.placed(framed, openbox);
        judge.reparented(2);
        judge.reported(2, framed[2]);
        seen = inPlace(framed, openbox);
        seen[2].held = seen[2].shown = QRect(700, 300, 598, 575);
        QCOMPARE(judge.check(seen, false), Verdict::Stop);
    }

    // The user moves a placed window (here the display, before any window manager runs): the
    // placement stops at once, since a window manager that starts next frames it where it stands.
    void userMove()
    {
        PlacementJudge judge;
        judge.placed(unframed, Frames{});
        auto seen = inPlace(unframed, Frames{});
        QCOMPARE(judge.check(seen, false), Verdict::Wait);
        seen[2].held = seen[2].shown = QRect(900, 300, 600, 600);
        QCOMPARE(judge.check(seen, false), Verdict::Stop);
    }

    // The user moves a window as soon as it stands in its place: before the check has seen it
    // there (the report of it and the move came in one batch), or while Qt still holds a place
    // the window manager reported before. It is the user's move all the same.
    void userMoveSoonAfterThePlacement()
    {
        PlacementJudge judge;
        judge.placed(framed, openbox);
        judge.reported(0, framed[0]);
        auto seen = inPlace(framed, openbox);
        seen[0].held = seen[0].shown = QRect(321, 180, 298, 410);
        QCOMPARE(judge.check(seen, false), Verdict::Stop);

        judge = PlacementJudge();
        judge.placed(framed, openbox);
        seen = inPlace(framed, openbox);
        seen[0].held = QRect(200, 100, 298, 410);
        QCOMPARE(judge.check(seen, false), Verdict::Wait);
        seen[0].held = seen[0].shown = QRect(321, 180, 298, 410);
        QCOMPARE(judge.check(seen, false), Verdict::Stop);

        // The X server shows the move before the window manager's report of it has reached Qt.
        judge = PlacementJudge();
        judge.placed(framed, openbox);
        seen = inPlace(framed, openbox);
        QCOMPARE(judge.check(seen, false), Verdict::Wait);
        seen[0].shown = QRect(361, 200, 298, 410);
        QCOMPARE(judge.check(seen, true), Verdict::Wait);
        seen[0].held = seen[0].shown;
        QCOMPARE(judge.check(seen, false), Verdict::Stop);
    }

    // A window manager that keeps answering with another size is asked a few times, then left
    // alone; a frame that changes after that places the windows again.
    void askedAFewTimes()
    {
        PlacementJudge judge;
        judge.placed(framed, openbox);
        auto seen = inPlace(framed, openbox);
        seen[2].held = seen[2].shown = QRect(505, 120, 600, 600);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(judge.check(seen, true), Verdict::Place);
            judge.placed(framed, openbox);
        }
        QCOMPARE(judge.check(seen, true), Verdict::Done);
        for (Seen &s : seen) s.frame = QMargins(4, 24, 4, 4);
        QCOMPARE(judge.check(seen, false), Verdict::Place);
    }
};

QTEST_GUILESS_MAIN(TestWindowPlacement)
#include "test_window_placement.moc"
