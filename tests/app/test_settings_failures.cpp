// The start's one message about the settings file: each field's text once, by caption and page,
// and every other failure as it is reported.
#include "app/settings_failures.h"
#include "chain/controls.h"
#include "format/conversion_error.h"

#include <QtTest>

using namespace quelm::format;
using namespace quelm::chain;
using namespace quelm::app;

namespace {

std::exception_ptr textFailure(Ctl control)
{
    return std::make_exception_ptr(ControlTextError(ConversionError("'abc' is not a valid number"), control));
}

} // namespace

class TestSettingsFailures : public QObject {
    Q_OBJECT
  private slots:
    void message()
    {
        ControlStore store;
        store.setText(Ctl::targetPlaneWidth, "abc");
        store.setText(Ctl::dFactor, "1,5x");
        const QString file = "/home/ann/quelm.ini";
        // One value, met twice (the start and a repaint of the placement).
        QCOMPARE(settingsFailureMessage(
                     file, {textFailure(Ctl::targetPlaneWidth), textFailure(Ctl::targetPlaneWidth)}, store),
                 QString("The settings file '/home/ann/quelm.ini' holds a value Quelm cannot read: 'abc' in "
                         "\"Width\" (Target Plane)"));
        // Two values, and a failure of another kind after them, once.
        const auto other = std::make_exception_ptr(std::runtime_error("A target plane is too large"));
        QCOMPARE(
            settingsFailureMessage(
                file, {textFailure(Ctl::targetPlaneWidth), other, textFailure(Ctl::dFactor), other}, store),
            QString("The settings file '/home/ann/quelm.ini' holds values Quelm cannot read: 'abc' in "
                    "\"Width\" (Target Plane), '1,5x' in \"dFactor\" (Target Plane)\n\n"
                    "A target plane is too large"));
    }
};

QTEST_MAIN(TestSettingsFailures)
#include "test_settings_failures.moc"
