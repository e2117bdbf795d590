// The error boundary: a failure deep in a chain of handlers fired by programmatic changes stops
// the whole chain there, is reported once, and leaves the program able to go on.
#include "chain/controls.h"
#include "format/conversion_error.h"
#include "panel/guard.h"
#include "panel/set_value.h"
#include "panel/widget_controls.h"

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QScrollBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QtTest>

using namespace quelm::format;
using namespace quelm::chain;
using namespace quelm::panel;

class TestGuard : public QObject {
    Q_OBJECT
  private:
    QStringList reports;
    guard::Reporter previous;

  private slots:
    void init()
    {
        reports.clear();
        previous = guard::setReporter([this](const QString &m) { reports << m; });
    }
    void cleanup() { guard::setReporter(previous); }

    void nestedFailureUnwindsTheWholeChain()
    {
        // scroll bar → edit → handler that fails; nothing after the failing point runs.
        QScrollBar bar(Qt::Horizontal);
        bar.setRange(0, 10);
        QLineEdit edit, second;
        QStringList trail;
        connect(&bar, &QScrollBar::valueChanged, &bar, guarded([&] {
            trail << "scroll";
            setText(&edit, "abc");
            trail << "after edit"; // must not run
        }));
        connect(&edit, &QLineEdit::textChanged, &edit, guarded([&] {
            trail << "edit";
            throw ConversionError("'abc' is not a valid number");
        }));
        // A second handler of the same notification does not run while the failure unwinds.
        connect(&edit, &QLineEdit::textChanged, &edit, guarded([&] { trail << "second handler"; }));

        guard::run([&] {
            trail << "user";
            setPosition(&bar, 3);
            trail << "after scroll"; // must not run
        });
        QCOMPARE(trail, (QStringList{"user", "scroll", "edit"}));
        QCOMPARE(reports, QStringList{"'abc' is not a valid number"});

        // The program goes on: the next action runs normally.
        trail.clear();
        guard::run([&] { trail << "next"; });
        QCOMPARE(trail, QStringList{"next"});
        QCOMPARE(reports.size(), 1);
    }

    void outermostFailureIsReportedOnce()
    {
        guard::run([] { throw std::runtime_error("boom"); });
        guard::run([] {});
        QCOMPARE(reports, QStringList{"boom"});
    }

    // A failure stored by a nested run that no setter rethrew (a Qt call made directly) still
    // reaches the user when the outermost run ends.
    void storedFailureIsReportedAtTheEnd()
    {
        QLineEdit edit;
        connect(&edit, &QLineEdit::textChanged, &edit,
                guarded([] { throw ConversionError("'x' is not a valid number"); }));
        guard::run([&] { edit.setText("x"); });
        QCOMPARE(reports, QStringList{"'x' is not a valid number"});
    }

    // A text of a field that cannot be used is reported with the field's caption, group and page;
    // after the user's own action the field is shown, ready to be typed on where the text ends.
    void failedFieldIsNamedAndShown_data()
    {
        QTest::addColumn<bool>("byUser");
        QTest::newRow("user's action") << true;
        QTest::newRow("program's own") << false;
    }
    void failedFieldIsNamedAndShown()
    {
        QFETCH(bool, byUser);
        QTabWidget tabs;
        auto *first = new QLineEdit;
        tabs.addTab(first, "First");
        auto *second = new QWidget;
        auto *group = new QGroupBox("Group", second);
        (new QVBoxLayout(second))->addWidget(group);
        auto *field = new QLineEdit("1.5x", group);
        (new QVBoxLayout(group))->addWidget(field);
        tabs.addTab(second, "Second");
        ControlStore store;
        store.setText(Ctl::MagLEX, "1.5x");
        store.setEnabled(Ctl::MagLEX, true);
        WidgetControls fields(store);
        fields.bind(Ctl::MagLEX, field);
        const Fields *previousFields = guard::setFields(&fields);
        auto restore = qScopeGuard([&] { guard::setFields(previousFields); });
        tabs.show();
        QVERIFY(QTest::qWaitForWindowActive(&tabs));
        first->setFocus();
        field->setSelection(1, 2);

        guard::run(
            [] { throw ControlTextError(ConversionError("'1.5x' is not a valid number"), Ctl::MagLEX); },
            byUser ? guard::Cause::User : guard::Cause::Program);
        // The field is named as the table of controls places it, whatever it stands in here.
        QCOMPARE(reports, QStringList{"'1.5x' is not a valid number\nin \"Left Eye X\" (Magnification) on "
                                      "the page \"Eye Position\""});
        QCoreApplication::processEvents();
        if (byUser) {
            QCOMPARE(tabs.currentWidget(), second);
            QTRY_COMPARE(QApplication::focusWidget(), field);
            QCOMPARE(field->cursorPosition(), 4);
            QVERIFY(!field->hasSelectedText());
        } else {
            QCOMPARE(tabs.currentWidget(), first);
            QCOMPARE(QApplication::focusWidget(), first);
            QCOMPARE(field->selectedText(), QString(".5"));
        }
    }

    // A failure that names no control, or a control of no panel, is reported as it stands.
    void failureWithoutAFieldKeepsItsMessage()
    {
        guard::run([] { throw ControlTextError(ConversionError("'y' is not a valid number"), Ctl::MagLEY); },
                   guard::Cause::User);
        QCOMPARE(reports, QStringList{"'y' is not a valid number"});
    }
};

QTEST_MAIN(TestGuard)
#include "test_guard.moc"
