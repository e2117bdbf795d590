// The behaviours the refresh chain relies on, shown on the program's own controls and setters.
#include "panel/set_value.h"
#include "panel/widget_controls.h"
#include "panel/widgets.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>
#include <limits>

using namespace quelm::chain;
using namespace quelm::panel;

namespace {
// Draws nothing and counts its paint events, including those caused by showing the window, so a
// test has to compare counts before and after.
class PaintCounter : public QWidget {
  public:
    int paints = 0;

  protected:
    void paintEvent(QPaintEvent *) override { ++paints; }
};
} // namespace

class TestToolkit : public QObject {
    Q_OBJECT
  private slots:
    void editNotifiesOnlyOnRealChange()
    {
        QLineEdit edit("0");
        // Read-only stops typing but not a programmatic change, which still has to notify.
        edit.setReadOnly(true);
        QStringList seen;
        connect(&edit, &QLineEdit::textChanged, [&](const QString &t) { seen << t; });
        setText(&edit, "07.5");
        QCOMPARE(seen, QStringList{"07.5"}); // at once, inside the call
        // Repeating a text must stay silent; handlers that write values back to one another come
        // to rest because of this.
        setText(&edit, "07.5");
        QCOMPARE(seen.size(), 1);
    }

    // A field shows a text longer than it lays out as its beginning; the store keeps it whole
    // until the user edits the field.
    void fieldShowsTheBeginningOfALongText()
    {
        ControlStore store;
        WidgetControls fields(store);
        QLineEdit edit;
        // As the pages make their edits.
        edit.setMaxLength(std::numeric_limits<int>::max());
        fields.bind(Ctl::targetPlaneWidth, &edit);
        const std::string fits(65536, '1'), longer = std::string(70000, '0') + "7";
        store.setText(Ctl::targetPlaneWidth, fits);
        QCOMPARE(edit.text(), QString::fromStdString(fits));
        store.setText(Ctl::targetPlaneWidth, longer);
        QCOMPARE(edit.text(), QString(65536, '0') + QStringLiteral("…"));
        QCOMPARE(store.text(Ctl::targetPlaneWidth), longer);
        edit.setText("12");
        QCOMPARE(store.text(Ctl::targetPlaneWidth), std::string("12"));
    }

    void scrollBarClampsAndNotifiesOnlyOnRealChange()
    {
        QScrollBar bar(Qt::Horizontal);
        bar.setRange(-80, 80);
        QSignalSpy spy(&bar, &QScrollBar::valueChanged);
        // The value is clamped before the notification, so handlers receive 80 and never the
        // requested 200.
        setPosition(&bar, 200);
        QCOMPARE(bar.value(), 80);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toInt(), 80);
        setPosition(&bar, 80);
        // 81 is clamped to 80, where the bar already stands, so the count stays at 1.
        setPosition(&bar, 81);
        QCOMPARE(spy.count(), 1);
    }

    void checkBoxNotifiesOnChangeOfState()
    {
        QCheckBox box;
        QSignalSpy spy(&box, &QCheckBox::toggled);
        setTicked(&box, true);
        // The repeated tick changes nothing: three calls make two changes, off to on and on to
        // off.
        setTicked(&box, true);
        setTicked(&box, false);
        QCOMPARE(spy.count(), 2);
    }

    void radioPair()
    {
        RadioButton a("A"), b("B");
        // Each button is told about the other, so that selecting either one can clear its partner.
        a.setPartner(&b);
        b.setPartner(&a);
        QSignalSpy selectedA(&a, &RadioButton::selected), selectedB(&b, &RadioButton::selected);
        bool partnerClearedFirst = false;
        // Reads A's state while B's notification is being delivered. A handler must already find A
        // cleared, or it would see both buttons selected.
        connect(&b, &RadioButton::selected, [&] { partnerClearedFirst = !a.isChecked(); });

        setSelected(&a, true);
        QVERIFY(a.isChecked());
        QCOMPARE(selectedA.count(), 1);

        // Selecting one clears its partner without notifying the partner.
        setSelected(&b, true);
        QVERIFY(b.isChecked() && !a.isChecked());
        QCOMPARE(selectedB.count(), 1);
        QCOMPARE(selectedA.count(), 1);
        QVERIFY(partnerClearedFirst);

        // Setting one to false selects nothing and notifies nothing.
        setSelected(&b, false);
        QVERIFY(!a.isChecked() && !b.isChecked());
        QCOMPARE(selectedA.count() + selectedB.count(), 2);

        // A click on the selected one leaves it selected; a click on the other selects it.
        a.click();
        // Neither button is selected at this point, so the click is a real selection and raises
        // A's count to 2.
        QCOMPARE(selectedA.count(), 2);
        a.click();
        QVERIFY(a.isChecked());
        QCOMPARE(selectedA.count(), 2);
        b.click();
        QVERIFY(b.isChecked() && !a.isChecked());
    }

    void settingAValueKeepsTheEnabledState()
    {
        QScrollBar bar(Qt::Horizontal);
        bar.setRange(-180, 180);
        bar.setEnabled(false);
        QLineEdit edit;
        edit.setEnabled(false);
        QCheckBox box;
        box.setEnabled(false);
        RadioButton radio("R");
        radio.setEnabled(false);
        QSignalSpy spy(&bar, &QScrollBar::valueChanged);
        // The bar starts at 0, so −2 is a real change within the range. Setters have to work on
        // disabled controls because the torsion scroll bars are disabled while the law writes to
        // them.
        setPosition(&bar, -2);
        setText(&edit, "x");
        setTicked(&box, true);
        setSelected(&radio, true);
        QCOMPARE(spy.count(), 1); // a disabled scroll bar still notifies a programmatic change
        QVERIFY(!bar.isEnabled() && !edit.isEnabled() && !box.isEnabled() && !radio.isEnabled());
        QVERIFY(box.isChecked() && radio.isChecked());
    }

    void repaintRunsThePaintHandlerAtOnce()
    {
        PaintCounter w;
        w.resize(50, 50);
        w.show();
        // A hidden widget ignores repaint(), so the window must be on screen before the count is
        // taken.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const int before = w.paints;
        // repaint() paints before it returns, whereas update() would only queue a paint event and
        // leave the count unchanged on the next line.
        w.repaint();
        QCOMPARE(w.paints, before + 1);
    }

    void labelClick()
    {
        ClickLabel label("Version");
        // mouseClick aims at the centre of the widget, here (29, 9), so the label needs a size
        // although it is not shown.
        label.resize(60, 20);
        QSignalSpy spy(&label, &ClickLabel::clicked);
        QTest::mouseClick(&label, Qt::LeftButton);
        QCOMPARE(spy.count(), 1);
    }
};

QTEST_MAIN(TestToolkit)
#include "test_toolkit.moc"
