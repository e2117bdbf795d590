// Arbitrary bytes as the settings file of the whole program, widgets and windows included: it starts
// with them as it does for a user (the windows shown, the file applied, the windows placed), draws
// everything once more, paints, and ends, writing the file back. Whatever the bytes, it must come through
// without a crash or a sanitizer report, with both busy marks clear, and with every failure reported as a
// message of its own rather than as an internal one.
#include "app/main_form.h"
#include "app/start_up.h"
#include "panel/guard.h"

#include <QApplication>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace quelm::format;
using namespace quelm::model;
using namespace quelm::render;
using namespace quelm::chain;
using namespace quelm::panel;
using namespace quelm::app;

namespace {

[[noreturn]] void fail(const char *what, const QString &detail = {})
{
    std::fprintf(stderr, "program_start_fuzzer: %s %s\n", what, qPrintable(detail));
    std::abort();
}

// The offscreen platform's notes (it cannot raise a window, and so on) would bury libFuzzer's.
void quiet(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtFatalMsg) fail("Qt:", message);
}

void ensureApplication()
{
    if (QApplication::instance()) return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quiet);
    static int argc = 1;
    static char name[] = "program_start_fuzzer";
    static char *argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

void checkMarks(const ProgramState &s, const char *when)
{
    if (s.paintingLines || s.paintingEyes || s.copyingToReference) fail("a busy mark is left set", when);
}

// Messages that only an internal fault produces: an exception that is not ours, an allocation
// that nothing bounded, a control the program asked for under a wrong name or kind.
void checkReport(const QString &message)
{
    if (message.isEmpty()) fail("an empty error message");
    for (const char *internal :
         {"Unknown error", "Out of memory", "is not bound", "control is not", "has no text"})
        if (message.contains(QLatin1String(internal))) fail("an internal failure reached the user:", message);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    ensureApplication();
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("quelm.ini"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) fail("cannot write", path);
        if (file.write(reinterpret_cast<const char *>(data), static_cast<qint64>(size)) !=
            static_cast<qint64>(size))
            fail("cannot write", path);
    }

    QStringList reports;
    const guard::Reporter previous = guard::setReporter([&](const QString &m) { reports << m; });
    {
        std::unique_ptr<Windows> windows = startUp(StartOptions{true, path});
        TFormMain &main = *windows->main;
        checkMarks(main.state(), "after loading");
        guard::run([&] { main.FullRefresh(); });
        checkMarks(main.state(), "after a full refresh");
        QCoreApplication::processEvents();
        main.close();
        checkMarks(main.state(), "after ending");
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    guard::setReporter(previous);
    for (const QString &m : reports) checkReport(m);
    return 0;
}
