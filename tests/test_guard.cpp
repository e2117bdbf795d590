// The error boundary: a failure deep in a chain of handlers fired by programmatic changes stops
// the whole chain there, is reported once, and leaves the program able to go on.
#include "format/conversion_error.h"
#include "panel/guard.h"
#include "panel/set_value.h"

#include <QLineEdit>
#include <QScrollBar>
#include <QtTest>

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
};

QTEST_MAIN(TestGuard)
#include "test_guard.moc"
