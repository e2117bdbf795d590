// The scroll bars as the keyboard and the eye meet them: Tab reaches every one, down each page;
// the arrow and page keys move them by their steps; each thumb is long enough and stands out from
// its track.
#include "panel/eye_position_page.h"
#include "support/program.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QTabWidget>
#include <QtTest>
#include <algorithm>

using namespace quelm::format;
using namespace quelm::model;
using namespace quelm::render;
using namespace quelm::chain;
using namespace quelm::panel;
using namespace quelm::app;

namespace {

// The rectangle of a part of a bar, as the bar's style lays it out.
QRect part(const QScrollBar *bar, QStyle::SubControl control)
{
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.subControls = QStyle::SC_All;
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    if (bar->orientation() == Qt::Horizontal) option.state |= QStyle::State_Horizontal;
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, control, bar);
}

// The largest difference of the two colours in one channel.
int difference(QRgb a, QRgb b)
{
    return std::max(
        {std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

// The controls Tab stops at on a page, in reading order: row by row from the top (a control whose
// middle lies within a row's height belongs to it), left to right within a row.
QList<QWidget *> readingOrder(QWidget *page)
{
    QList<QWidget *> stops;
    for (QWidget *w : page->findChildren<QWidget *>())
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled()) stops << w;
    auto rect = [page](const QWidget *w) { return QRect(w->mapTo(page, QPoint(0, 0)), w->size()); };
    std::sort(stops.begin(), stops.end(),
              [&](QWidget *a, QWidget *b) { return rect(a).center().y() < rect(b).center().y(); });
    QList<QList<QWidget *>> rows;
    for (QWidget *w : stops) {
        if (rows.isEmpty() || rect(w).center().y() > rect(rows.last().first()).bottom())
            rows.append(QList<QWidget *>());
        rows.last() << w;
    }
    QList<QWidget *> order;
    for (QList<QWidget *> &row : rows) {
        std::sort(row.begin(), row.end(),
                  [&](QWidget *a, QWidget *b) { return rect(a).left() < rect(b).left(); });
        order << row;
    }
    return order;
}

QString names(const QList<QWidget *> &widgets)
{
    QStringList list;
    for (const QWidget *w : widgets) {
        QString name = w->metaObject()->className();
        if (auto *button = qobject_cast<const QAbstractButton *>(w)) name += " '" + button->text() + "'";
        if (auto *edit = qobject_cast<const QLineEdit *>(w)) name += " '" + edit->text() + "'";
        list << name;
    }
    return list.join(", ");
}

} // namespace

class TestScrollBar : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    // Tab goes down each page through every control that takes the focus, the scroll bars too.
    void tabRunsDownEachPage()
    {
        Program p;
        TFormMain &main = p.main();
        main.show();
        main.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        int bars = 0;
        for (int i = 0; i < main.pages->count(); ++i) {
            QWidget *page = main.pages->widget(i);
            main.pages->setCurrentWidget(page);
            const QList<QWidget *> expected = readingOrder(page);
            QVERIFY(!expected.isEmpty());
            expected.first()->setFocus(Qt::TabFocusReason);
            QList<QWidget *> visited{QApplication::focusWidget()};
            for (int k = 1; k < expected.size(); ++k) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                visited << QApplication::focusWidget();
            }
            QVERIFY2(visited == expected,
                     qPrintable(QString("%1\n   visited: %2\n  expected: %3")
                                    .arg(main.pages->tabText(i), names(visited), names(expected))));
            for (QScrollBar *bar : page->findChildren<QScrollBar *>())
                if (bar->isVisible() && bar->isEnabled()) {
                    QVERIFY2(visited.contains(bar), qPrintable(main.pages->tabText(i)));
                    ++bars;
                }
        }
        QVERIFY(bars > 0);
    }

    // The horizontal version from 0 (half degrees; small step 1, page step 8, range -80..80).
    void keysMoveTheBar_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::newRow("Right") << int(Qt::Key_Right) << "00.5";
        QTest::newRow("Left") << int(Qt::Key_Left) << "-00.5";
        QTest::newRow("Down") << int(Qt::Key_Down) << "00.5";
        QTest::newRow("Up") << int(Qt::Key_Up) << "-00.5";
        QTest::newRow("Page Down") << int(Qt::Key_PageDown) << "04.0";
        QTest::newRow("Page Up") << int(Qt::Key_PageUp) << "-04.0";
        QTest::newRow("End") << int(Qt::Key_End) << "40.0";
        QTest::newRow("Home") << int(Qt::Key_Home) << "-40.0";
    }
    void keysMoveTheBar()
    {
        QFETCH(int, key);
        QFETCH(QString, text);
        Program p;
        EyePositionPage &page = *p.main().eyePosition;
        QTest::keyClick(page.HVScroll, Qt::Key(key));
        QCOMPARE(page.HorVer->text(), text);
        QVERIFY(p.reports.isEmpty());
    }

    // Every thumb, enabled or not: at least as long as its bar is high, and of a colour that
    // stands out from the track (by an eighth of the full range in some channel at least).
    void thumbsStandOut()
    {
        Program p;
        TFormMain &main = p.main();
        main.show();
        int bars = 0;
        for (int i = 0; i < main.pages->count(); ++i) {
            main.pages->setCurrentIndex(i);
            for (QScrollBar *bar : main.pages->widget(i)->findChildren<QScrollBar *>()) {
                ++bars;
                const QString name = QString("bar %1 on %2").arg(bars).arg(main.pages->tabText(i));
                const QRect thumb = part(bar, QStyle::SC_ScrollBarSlider);
                QVERIFY2(thumb.width() >= bar->height(), qPrintable(name));
                QRect track = part(bar, QStyle::SC_ScrollBarAddPage);
                const QRect before = part(bar, QStyle::SC_ScrollBarSubPage);
                if (before.width() > track.width()) track = before;
                const QImage image = bar->grab().toImage();
                const int contrast = difference(image.pixel(thumb.center()), image.pixel(track.center()));
                QVERIFY2(contrast >= 32, qPrintable(QString("%1: %2").arg(name).arg(contrast)));
            }
        }
        QCOMPARE(bars, 21);
    }

    // The bar that has the focus shows it on its thumb.
    void focusShowsOnTheThumb()
    {
        Program p;
        TFormMain &main = p.main();
        main.pages->setCurrentWidget(main.eyePosition);
        main.show();
        main.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        QScrollBar *bar = main.eyePosition->HVScroll;
        const QPoint middle = part(bar, QStyle::SC_ScrollBarSlider).center();
        const QRgb before = bar->grab().toImage().pixel(middle);
        bar->setFocus(Qt::TabFocusReason);
        QVERIFY(bar->hasFocus());
        QVERIFY(difference(bar->grab().toImage().pixel(middle), before) >= 32);
    }
};

QTEST_MAIN(TestScrollBar)
#include "test_scroll_bar.moc"
