// The table of controls against the program: the form starts with the table's texts, ticks and
// positions, a start without a settings file shows the table's defaults, and the plain controls of
// the core's tests start as that program does. Run once under C and once under a real de_DE
// locale (QUELM_TEST_LOCALE), where the texts that follow the locale carry its comma.
#include "app/main_form.h"
#include "chain/control_values.h"
#include "desktop/locale_numbers.h"
#include "support/program.h"
#include "support/test_store.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QtTest>
#include <clocale>
#include <cstdlib>

using namespace quelm::format;
using namespace quelm::model;
using namespace quelm::render;
using namespace quelm::chain;
using namespace quelm::panel;
using namespace quelm::app;

namespace {

QByteArray testedLocale()
{
    return qgetenv("QUELM_TEST_LOCALE");
}

// A control's value as the widget shows it: a position, a tick as 1 or 0, or a text.
QString shown(QWidget *w, Ctl control)
{
    if (!w) return QStringLiteral("(not bound)");
    switch (controlEntry(control).kind) {
    case ValueKind::Position:
        if (auto *bar = qobject_cast<QScrollBar *>(w)) return QString::number(bar->value());
        break;
    case ValueKind::Tick:
    case ValueKind::Choice:
        if (auto *button = qobject_cast<QAbstractButton *>(w)) return button->isChecked() ? "1" : "0";
        break;
    case ValueKind::Number:
    case ValueKind::WholeNumber:
        if (auto *edit = qobject_cast<QLineEdit *>(w)) return edit->text();
        if (auto *label = qobject_cast<QLabel *>(w)) return label->text();
        break;
    }
    return QStringLiteral("(another widget)");
}

// The separator the program writes its texts with: the locale's.
std::string separator()
{
    return quelm::desktop::separatorText(quelm::desktop::decimalSeparator());
}

QString expectedStart(Ctl control)
{
    const ValueKind kind = controlEntry(control).kind;
    return kind == ValueKind::Number || kind == ValueKind::WholeNumber
               ? QString::fromStdString(startText(control, separator()))
               : QString::number(startNumber(control));
}

QString expectedDefault(Ctl control)
{
    const ValueKind kind = controlEntry(control).kind;
    return kind == ValueKind::Number || kind == ValueKind::WholeNumber
               ? QString::fromStdString(defaultText(control, separator()))
               : QString::number(defaultNumber(control));
}

} // namespace

class TestControlTable : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase()
    {
        const char point = testedLocale() == "de_DE" ? ',' : '.';
        QCOMPARE(*std::localeconv()->decimal_point, point);
    }

    // The texts that follow the locale: the Donders amounts, the only texts of the form with a
    // separator, are "0.00" under C and "0,00" under de_DE.
    void startTextsFollowTheLocale()
    {
        const QString amount = testedLocale() == "de_DE" ? "0,00" : "0.00";
        QCOMPARE(QString::fromStdString(startText(Ctl::DondersAmount, separator())), amount);
        QCOMPARE(QString::fromStdString(startText(Ctl::CSDondersAmount, separator())), amount);
        QCOMPARE(QString::fromStdString(defaultText(Ctl::DondersAmount, separator())), amount);
    }

    // The control window as built, before the settings: every control as the table starts it,
    // the window where the table places it.
    void formStartsAsTheTable()
    {
        TFormMain form;
        for (const ControlValue &v : controlTable())
            QVERIFY2(shown(form.widgetControls().widget(v.control), v.control) == expectedStart(v.control),
                     qPrintable(QString("%1 starts as %2, not as %3")
                                    .arg(v.name, shown(form.widgetControls().widget(v.control), v.control),
                                         expectedStart(v.control))));
        QCOMPARE(form.pos(), QPoint(placementEntry(Placement::MainLeft).startNumber,
                                    placementEntry(Placement::MainTop).startNumber));
    }

    // A first start without a settings file: every control that the file holds at its default, every
    // other one at the form's start; the plain controls of the core's tests start alike.
    void firstStartShowsTheDefaults()
    {
        Program p;
        QCOMPARE(p.reports, QStringList());
        const TestStore fake(separator());
        for (const ControlValue &v : controlTable()) {
            const QString program = shownValue(p.c(), v.control);
            QVERIFY2(
                program == expectedDefault(v.control),
                qPrintable(QString("%1 shows %2, not %3").arg(v.name, program, expectedDefault(v.control))));
            QVERIFY2(shownValue(fake, v.control) == program,
                     qPrintable(QString("%1 is %2 in the tests' store and %3 in the program")
                                    .arg(v.name, shownValue(fake, v.control), program)));
        }
        // The display's size is the settings file's default, not the form's.
        QCOMPARE(p.windows->display->frameGeometry().size(),
                 QSize(placementEntry(Placement::DisplayWidth).defaultNumber,
                       placementEntry(Placement::DisplayHeight).defaultNumber));
    }
};

// The locale is built and chosen before QApplication sets the C library's from the environment.
int main(int argc, char **argv)
{
    QTemporaryDir locales;
    const QByteArray name = testedLocale();
    if (name.isEmpty()) {
        qputenv("LC_ALL", "C");
    } else {
        const QByteArray folder = QFile::encodeName(locales.filePath(QString::fromLatin1(name + ".UTF-8")));
        // localedef may warn about the sources and still write a usable locale.
        const QByteArray build = "localedef -i " + name + " -f UTF-8 '" + folder + "' >/dev/null 2>&1";
        [[maybe_unused]] const int status = std::system(build.constData());
        if (!QFileInfo(QString::fromLocal8Bit(folder)).isDir()) {
            std::fprintf(stderr, "localedef (Debian package locales) could not build the locale %s\n",
                         name.constData());
            return 1;
        }
        qputenv("LOCPATH", QFile::encodeName(locales.path()));
        qputenv("LC_ALL", name + ".UTF-8");
    }
    QApplication app(argc, argv);
    TestControlTable test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_control_table.moc"
