// The store's values taken and put back quietly, the history of the user's steps on them, and the
// program's Undo and Redo, which put the values back and draw once without the reactions.
#include "chain/control_store.h"
#include "chain/program_core.h"
#include "chain/undo_history.h"
#include "format/settings_document.h"

#include <QtTest>

using namespace quelm::format;
using namespace quelm::model;
using namespace quelm::chain;

namespace {

// A store whose reactions and watchers are counted.
struct Watched {
    ControlStore store;
    QList<Ctl> reacted;
    QList<QPair<Ctl, Aspect>> shown;
    Watched()
    {
        store.setReaction([this](Ctl c) { reacted << c; });
        store.watch([this](Ctl c, Aspect a) { shown << qMakePair(c, a); });
    }
};

bool sameAngles(const EyePair &a, const EyePair &b)
{
    for (int eye : {0, 1})
        if (a[eye].horizontal != b[eye].horizontal || a[eye].vertical != b[eye].vertical ||
            a[eye].torsion != b[eye].torsion)
            return false;
    return true;
}

} // namespace

class TestUndoHistory : public QObject {
    Q_OBJECT
  private slots:
    // Every kind of value comes back, each change shown once to the watchers and none reacted to.
    void restoreIsQuietButShown()
    {
        Watched w;
        const ControlStore::Snapshot before = w.store.snapshot();
        w.store.setText(Ctl::HorVer, "12");
        w.store.setPosition(Ctl::VVScroll, 30);
        w.store.setTicked(Ctl::DrSquares, true);
        w.store.setTicked(Ctl::Custom, true);
        w.store.setEnabled(Ctl::TVScroll, true);
        w.store.setNotifies(Ctl::TorVer, false);
        w.reacted.clear();
        w.shown.clear();
        w.store.restore(before);
        QVERIFY(w.store.snapshot() == before);
        QVERIFY(w.reacted.isEmpty());
        const QList<QPair<Ctl, Aspect>> expected{
            {Ctl::HorVer, Aspect::Text}, {Ctl::TVScroll, Aspect::Enabled},  {Ctl::UseDonders, Aspect::Tick},
            {Ctl::Custom, Aspect::Tick}, {Ctl::VVScroll, Aspect::Position}, {Ctl::DrSquares, Aspect::Tick},
        };
        QCOMPARE(w.shown.size(), expected.size());
        for (const auto &e : expected) QVERIFY(w.shown.contains(e));
        QVERIFY(w.store.notifies(Ctl::TorVer));
        // Nothing changes, nothing is shown.
        w.shown.clear();
        w.store.restore(before);
        QVERIFY(w.shown.isEmpty());
    }

    // Steps as the windows mark them: each undone and redone whole, in order.
    void stepsGoBackAndForth()
    {
        Watched w;
        UndoHistory h(w.store);
        const std::string start = w.store.text(Ctl::HorVer);
        // An edit's step: several changes while it has the focus.
        h.begin();
        w.store.setText(Ctl::HorVer, "1");
        w.store.setText(Ctl::HorVer, "12");
        h.end();
        // A tick, whose step ends only when the next begins.
        h.begin();
        w.store.setTicked(Ctl::DrSquares, true);
        // A step that changes nothing is none.
        h.begin();
        h.end();
        QCOMPARE(h.undoable(), std::size_t{2});

        w.reacted.clear();
        QVERIFY(h.undo());
        QVERIFY(!w.store.ticked(Ctl::DrSquares));
        QCOMPARE(w.store.text(Ctl::HorVer), std::string("12"));
        QVERIFY(h.undo());
        QCOMPARE(w.store.text(Ctl::HorVer), start);
        QVERIFY(!h.undo());
        QCOMPARE(w.store.text(Ctl::HorVer), start);
        QVERIFY(h.redo());
        QCOMPARE(w.store.text(Ctl::HorVer), std::string("12"));
        QVERIFY(!w.store.ticked(Ctl::DrSquares));
        QVERIFY(h.redo());
        QVERIFY(w.store.ticked(Ctl::DrSquares));
        QVERIFY(!h.redo());
        QVERIFY(w.reacted.isEmpty());
    }

    // Nothing to take back: the store is left alone.
    void nothingToTake_data()
    {
        QTest::addColumn<bool>("redo");
        QTest::addColumn<bool>("afterAStep");
        QTest::newRow("undo, no step") << false << false;
        QTest::newRow("redo, no step") << true << false;
        QTest::newRow("redo, nothing undone") << true << true;
    }
    void nothingToTake()
    {
        QFETCH(bool, redo);
        QFETCH(bool, afterAStep);
        Watched w;
        UndoHistory h(w.store);
        if (afterAStep) {
            h.begin();
            w.store.setText(Ctl::HorVer, "3");
            h.end();
        }
        const ControlStore::Snapshot before = w.store.snapshot();
        w.shown.clear();
        QVERIFY(!(redo ? h.redo() : h.undo()));
        QVERIFY(w.store.snapshot() == before);
        QVERIFY(w.shown.isEmpty());
    }

    // A new step after an undo: what was undone cannot come back.
    void aNewStepDropsTheRedo()
    {
        ControlStore store;
        UndoHistory h(store);
        h.begin();
        store.setText(Ctl::HorVer, "3");
        h.end();
        QVERIFY(h.undo());
        h.begin();
        store.setText(Ctl::VerVer, "4");
        QVERIFY(!h.redo());
        QCOMPARE(store.text(Ctl::HorVer), std::string("0"));
        QCOMPARE(store.text(Ctl::VerVer), std::string("4"));
    }

    // The oldest steps go once the history is full.
    void theOldestGo()
    {
        ControlStore store;
        UndoHistory h(store);
        for (std::size_t i = 0; i < UndoHistory::limit + 5; ++i) {
            h.begin();
            store.setText(Ctl::HorVer, std::to_string(i + 1));
        }
        h.end();
        QCOMPARE(h.undoable(), UndoHistory::limit);
        while (h.undo()) {
        }
        QCOMPARE(store.text(Ctl::HorVer), std::to_string(5));
    }

    // The program: undo puts back what the step's reactions wrote too (the bar's text), the angles
    // are those of the values before, and both pictures are drawn once.
    void programUndoRecomputesAndDrawsOnce()
    {
        ProgramCore core(".");
        core.LoadSettings(SettingsDocument());
        const ControlStore::Snapshot before = core.controls().snapshot();
        const EyePair angles = core.state().currentAngles;
        core.history().begin();
        core.controls().setPosition(Ctl::HVScroll, 20);
        core.history().end();
        QCOMPARE(core.controls().text(Ctl::HorVer), std::string("10.0"));
        QVERIFY(!sameAngles(core.state().currentAngles, angles));
        const EyePair moved = core.state().currentAngles;

        const unsigned long display = core.state().displayRepaints, eyes = core.state().eyesRepaints;
        QVERIFY(core.Undo());
        QVERIFY(core.controls().snapshot() == before);
        QVERIFY(sameAngles(core.state().currentAngles, angles));
        QCOMPARE(core.state().displayRepaints, display + 1);
        QCOMPARE(core.state().eyesRepaints, eyes + 1);
        QVERIFY(core.Redo());
        QCOMPARE(core.controls().text(Ctl::HorVer), std::string("10.0"));
        QVERIFY(sameAngles(core.state().currentAngles, moved));
        QCOMPARE(core.state().displayRepaints, display + 2);
        QVERIFY(!core.Redo());
        QCOMPARE(core.state().displayRepaints, display + 2);
    }

    // A preset: every control as a first start without a settings file shows it, the file's
    // values on top, one step of the history.
    void presetStartsFromTheDefaults()
    {
        ProgramCore fresh(".");
        fresh.LoadSettings(SettingsDocument());
        ProgramCore core(".");
        core.LoadSettings(SettingsDocument());
        core.controls().setText(Ctl::VerVer, "7");
        core.controls().setPosition(Ctl::HVScroll, 20);
        core.LoadPreset(SettingsDocument("[eye_position]\nHV=-10\n"));
        QCOMPARE(core.controls().position(Ctl::HVScroll), -10);
        QCOMPARE(core.controls().text(Ctl::HorVer), std::string("-05.0"));
        QCOMPARE(core.controls().text(Ctl::VerVer), fresh.controls().text(Ctl::VerVer));
        QVERIFY(core.Undo());
        QCOMPARE(core.controls().text(Ctl::VerVer), std::string("7"));
        QCOMPARE(core.controls().position(Ctl::HVScroll), 20);
        // An empty document: the first start's values exactly.
        core.LoadPreset(SettingsDocument());
        QVERIFY(core.controls().snapshot() == fresh.controls().snapshot());
    }
};

QTEST_GUILESS_MAIN(TestUndoHistory)
#include "test_undo_history.moc"
