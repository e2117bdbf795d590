// The hints as the pointer shows them: the text as it stands, on lines no wider than 400 pixels.
#include "support/program.h"
#include "support/tool_tip.h"

#include <QScreen>
#include <QTabWidget>
#include <QtTest>

using namespace quelm::format;
using namespace quelm::model;
using namespace quelm::render;
using namespace quelm::chain;
using namespace quelm::panel;
using namespace quelm::app;

namespace {

// The hint a widget shows: its own, or that of the nearest parent with one.
QString hintOf(const QWidget *w)
{
    for (; w; w = w->parentWidget())
        if (!w->toolTip().isEmpty()) return w->toolTip();
    return {};
}

// The window losing the activation hides the tip on show at once (it is deleted later), as it does
// for the user; QToolTip::hideText() lets it linger.
void hideTipAtOnce()
{
    QObject anyone;
    QEvent deactivate(QEvent::WindowDeactivate);
    QCoreApplication::sendEvent(&anyone, &deactivate);
}

} // namespace

class TestHint : public QObject {
    Q_OBJECT
  private slots:
    // Every hint of the control window, on every page.
    void shownHintsWrap()
    {
        Program p;
        QTabWidget *pages = p.main().pages;
        int shown = 0, wrapped = 0;
        for (int i = 0; i < pages->count(); ++i) {
            pages->setCurrentIndex(i);
            // Listed before any tip of the page shows: a tip is a window of the widget it is shown for.
            for (QWidget *w : pages->widget(i)->findChildren<QWidget *>()) {
                if (w->isWindow() || !w->isVisibleTo(pages)) continue;
                hideTipAtOnce();
                const QString text = tipShownFor(w);
                if (text.isEmpty()) continue;
                ++shown;
                QCOMPARE(text, hintOf(w));
                const QLabel *tip = tipWindow();
                QVERIFY(tip);
                QVERIFY2(tip->width() <= 400, qPrintable(QString("%1 px: %2").arg(tip->width()).arg(text)));
                // Wholly shown, and on the screen.
                if (tip->wordWrap()) {
                    ++wrapped;
                    QVERIFY(tip->height() >= tip->heightForWidth(tip->width()));
                } else {
                    QVERIFY(tip->width() >= tip->sizeHint().width());
                }
                QVERIFY(tip->screen()->geometry().contains(tip->geometry()));
            }
        }
        hideTipAtOnce();
        // The posture bars' hints and the alignment group's; the longest ones wrap.
        QVERIFY(shown >= 20);
        QVERIFY(wrapped > 0);
    }
};

QTEST_MAIN(TestHint)
#include "test_hint.moc"
