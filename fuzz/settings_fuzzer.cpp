// Arbitrary bytes as the settings file of a frame drawn without windows, as quelm-render and the
// Python module draw one: the program's core applies them through its store and reactions, draws
// both pictures, exports, draws everything once more and collects the settings back. Whatever the
// bytes, it must come through without a crash or a sanitizer report, with every busy mark clear,
// and with every failure reported as a message of its own rather than as an internal one.
#include "chain/controls.h"
#include "chain/settings_applier.h"
#include "format/settings_document.h"
#include "tools/render_frame.h"

#include <QString>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace quelm::format;
using namespace quelm::chain;

namespace {

[[noreturn]] void fail(const char *what, const QString &detail = {})
{
    std::fprintf(stderr, "settings_fuzzer: %s %s\n", what, qPrintable(detail));
    std::abort();
}

void checkMarks(const ProgramState &s, const char *when)
{
    if (s.paintingLines || s.paintingEyes || s.copyingToReference) fail("a busy mark is left set", when);
}

// Messages that only an internal fault produces: an exception that is not ours, an allocation
// that nothing bounded.
void checkReport(const QString &message)
{
    if (message.isEmpty()) fail("an empty error message");
    for (const char *internal : {"Unknown error", "Out of memory"})
        if (message.contains(QLatin1String(internal))) fail("an internal failure reached the user:", message);
}

template <class Step> void attempt(Step step)
{
    try {
        step();
    } catch (...) {
        checkReport(QString::fromStdString(describeFailure(std::current_exception())));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const Bytes bytes(std::string(reinterpret_cast<const char *>(data), size));
    FrameProgram program(",");
    // A small display: the stored size is the settings', which may be as large as a window.
    program.display = QSize(200, 150);
    program.displayHeld = true;
    ExportOutputs outputs;
    outputs.pla.keepRows();
    outputs.epi.keepRows();
    program.exportPrompt = [&]() -> std::optional<ExportTarget> { return ExportTarget(outputs); };
    attempt([&] { program.controls().setTicked(Ctl::WriteFile, true); });
    attempt([&] { program.LoadSettings(SettingsDocument(bytes)); });
    checkMarks(program.state(), "after loading");
    attempt([&] { program.FullRefresh(); });
    checkMarks(program.state(), "after a full refresh");
    SettingsDocument document(bytes);
    collectSettings(program.controls(), WindowPlaces{}, document);
    return 0;
}
