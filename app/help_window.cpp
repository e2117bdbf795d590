/*
 * Builds the help window's rich text, mostly from the tables the program itself uses, so that
 * captions, units and steps follow a change there. controlHelp turns the control table into rows,
 * legend and legendSwatch supply the colours, and helpText joins them with fixed prose into one
 * HTML string. HelpWindow registers the swatch images and then shows that string; text and images
 * are tied together only by the index in "swatch:N".
 */
#include "app/help_window.h"

#include "chain/control_values.h"
#include "chain/picture_sizes.h"
#include "render/palette.h"

#include <QKeySequence>
#include <QPainter>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <array>
#include <numeric>

namespace quelm::app {

using namespace quelm::render;
using namespace quelm::chain;

namespace {

// A share of the shown unit: "1/2", "4", "1/60".
QString fraction(int numerator, int denominator)
{
    // Reducing by the common divisor turns 4 and 2 into "2", and 2 and 60 into "1/30". The
    // denominator must be at least 1.
    const int common = std::gcd(numerator, denominator);
    numerator /= common;
    denominator /= common;
    return denominator == 1 ? QString::number(numerator)
                            : QStringLiteral("%1/%2").arg(numerator).arg(denominator);
}

QString words(const char *text)
{
    // Pages, captions and groups may be null in the table; they become empty strings here.
    return text ? QString::fromUtf8(text) : QString();
}

const ControlValue *barShowing(Ctl control)
{
    // The first bar that shows the control wins. Null means that no bar writes the field, and its
    // row then has no steps.
    for (const ControlValue &v : controlTable())
        if (v.kind == ValueKind::Position && v.shows == control) return &v;
    return nullptr;
}

bool isField(const ControlValue &v)
{
    // Bars are Position entries and so are not fields; controlHelp reaches them through barShowing
    // or as nameless bars.
    return v.kind == ValueKind::Number || v.kind == ValueKind::WholeNumber;
}

// An entry with a fill is drawn as a square, one without as a line. The background is black for
// what the display draws and white for the eye view. An entry's place in the array is its swatch
// number, so entries can be added or moved without other changes.
constexpr std::array legendEntries{
    LegendEntry{"the left eye: its epipolar lines in the display, the eye and its gaze in the eye view",
                palette::black, palette::leftEye, std::nullopt},
    LegendEntry{"the right eye: its epipolar lines in the display, the eye and its gaze in the eye view",
                palette::black, palette::rightEye, std::nullopt},
    LegendEntry{"a dot of the target plane (or an epipolar dot) as the left eye sees it", palette::black,
                palette::leftEye, palette::white},
    LegendEntry{"a dot of the target plane (or an epipolar dot) as the right eye sees it", palette::black,
                palette::rightEye, palette::white},
    LegendEntry{"the epipolar dots' disparity traces", palette::black, palette::silver, std::nullopt},
    LegendEntry{"the target plane's disparity traces", palette::black, palette::yellow, std::nullopt},
    LegendEntry{"the coordinate squares", palette::black, palette::gray, palette::black},
    LegendEntry{"the epipolar planes in the eye view", palette::white, palette::silver, std::nullopt},
    LegendEntry{"the target plane's dots in the eye view", palette::white, palette::black, palette::black},
};

} // namespace

std::vector<ControlHelp> controlHelp()
{
    std::vector<ControlHelp> rows;
    // The table stands page by page: a bar without a field of its own is on the page before it.
    QString page;
    for (const ControlValue &v : controlTable()) {
        if (v.page) page = words(v.page);
        const bool field = isField(v) && v.caption;
        // Ctl::Count marks a bar that shows no control and is ruled out before controlEntry is
        // asked. A bar whose field has a caption gets no row here, because that field's own row
        // already carries its steps.
        const bool namelessBar =
            v.kind == ValueKind::Position && v.shows != Ctl::Count && !controlEntry(v.shows).caption;
        if (!field && !namelessBar) continue;
        // A nameless bar describes itself; a field has to look for the bar that writes to it.
        const ControlValue *bar = namelessBar ? &v : barShowing(v.control);
        ControlHelp row;
        row.page = page;
        if (field)
            row.field =
                v.group ? QStringLiteral("%1 (%2)").arg(words(v.caption), words(v.group)) : words(v.caption);
        else
            row.field = words(v.about);
        // For a nameless bar this is the unit of the text it sets, not the bar's own, so that the
        // unit column means the same in each row.
        row.unit = words(unitWords(field ? v.unit : unitWords(v.unit).shown).name);
        if (bar) {
            const UnitWords barUnit = unitWords(bar->unit);
            // The number of bar units in one shown unit, taken as whole. With half degrees it is
            // 2: one step reads "1/2", and a page step of 4 bar units reads "2".
            const int perShown = static_cast<int>(barUnit.perShown);
            row.step = QStringLiteral("%1 (%2)").arg(fraction(1, perShown), words(barUnit.name));
            row.pageStep = fraction(bar->pageStep, perShown);
        }
        rows.push_back(row);
    }
    return rows;
}

std::span<const LegendEntry> legend()
{
    // The span views a constant array that lives as long as the program, so callers may keep it.
    return legendEntries;
}

QImage legendSwatch(const LegendEntry &entry)
{
    QImage image(32, 16, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so the whole background has to be filled before
    // anything is drawn.
    image.fill(entry.background);
    QPainter painter(&image);
    // One-pixel pens without smoothing, as the pictures draw.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QColor(entry.pen));
    if (entry.fill) {
        painter.setBrush(QColor(*entry.fill));
        // A one-pixel pen adds a pixel to each dimension: the square covers 10 by 10 pixels,
        // columns 11 to 20 and rows 3 to 12, which centres it in the 32 by 16 image.
        painter.drawRect(11, 3, 9, 9);
    } else {
        // Two adjacent rows, 7 and 8, make a line two pixels thick in the middle of the 16 rows.
        painter.drawLine(2, 8, 29, 8);
        painter.drawLine(2, 7, 29, 7);
    }
    return image;
}

QString helpText(const QString &settingsPath)
{
    // Escapes the text, because its results go into the HTML as they are.
    const auto title = [](const char *text) { return QString::fromUtf8(text).toHtmlEscaped(); };
    QString html;
    html += QStringLiteral("<h2>The windows</h2>");
    html += QStringLiteral(
                "<p><b>Quelm</b>, the control window, sets the posture of the eyes (%1), the reference "
                "posture that directions are measured from (%2), the target plane the eyes look at (%3) "
                "and what the display draws (%4).</p>")
                .arg(title(controlEntry(Ctl::HorVer).page), title(controlEntry(Ctl::CSHorVer).page),
                     title(controlEntry(Ctl::PlaneX).page), title(controlEntry(Ctl::UseFick).page));
    html += QStringLiteral(
                "<p><b>%1</b> shows the directions each eye sees, in angular coordinates (Fick or HH): the "
                "epipolar lines, the target plane's dots as each eye sees them, and, where the Options "
                "page asks for them, disparity traces and coordinate squares.</p>")
                .arg(title(displayTitle));
    html += QStringLiteral(
                "<p><b>%1</b> shows the eyes from above and from the side with their lines of gaze, the "
                "fan of epipolar planes and the target plane's dots.</p>")
                .arg(title(eyesTitle));

    html += QStringLiteral("<h2>Colours</h2><table cellspacing=\"4\">");
    // The index written here must be the one under which HelpWindow registers the image; both
    // loops count through legend().
    for (std::size_t i = 0; i < legend().size(); ++i)
        html += QStringLiteral("<tr><td><img src=\"swatch:%1\"></td><td>%2</td></tr>")
                    .arg(i)
                    .arg(QString::fromUtf8(legend()[i].what).toHtmlEscaped());
    html += QStringLiteral("</table>");

    html += QStringLiteral("<h2>Keys</h2><table cellspacing=\"4\">");
    // Escapes both texts itself, so callers pass plain text; text escaped beforehand would show
    // its entities to the reader.
    const auto key = [&](const QString &keys, const QString &what) {
        html += QStringLiteral("<tr><td><b>%1</b></td><td>%2</td></tr>")
                    .arg(keys.toHtmlEscaped(), what.toHtmlEscaped());
    };
    key(QStringLiteral("s"),
        QStringLiteral("in %1: export the data. \"Write File\" is ticked and the program asks for "
                       "a name; the target plane's dots go to a \".pla\" file and the epipolar "
                       "samples to an \".epi\" file of that name.")
            .arg(QString::fromUtf8(displayTitle)));
    key(QStringLiteral("Menu, Shift+F10"),
        QStringLiteral(
            "in either picture window: the picture menu, also on the right mouse button; the arrow keys "
            "move through it."));
    // Standard keys are looked up and written in the platform's own notation, so the help names
    // the keys that work there.
    key(QKeySequence(QKeySequence::Copy).toString(QKeySequence::NativeText),
        QStringLiteral("in either picture window: copy the picture, as \"Save Picture…\" writes it as PNG."));
    key(QKeySequence(QKeySequence::HelpContents).toString(QKeySequence::NativeText),
        QStringLiteral("in any window: this help."));
    // Redo is spelled out because the program's entry is bound to exactly this combination,
    // whereas Qt's standard redo key can differ by platform.
    key(QKeySequence(QKeySequence::Undo).toString(QKeySequence::NativeText) + QStringLiteral(", ") +
            QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z).toString(QKeySequence::NativeText),
        QStringLiteral("in any window: undo and redo the last change of the controls (in a field "
                       "being typed into, its own text first). The picture menu also opens a "
                       "settings file of your own, saves the settings as one, and resets them all."));
    html += QStringLiteral("</table>");

    html += QStringLiteral(
        "<h2>Fields and scroll bars</h2><p>Each field's unit; where a scroll bar sets the field, "
        "how far one step of the bar (an arrow) and one page (Page Up, Page Down or a click beside "
        "the slider) move it, in the field's unit and, in brackets, the bar's own unit.</p>"
        "<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\">"
        "<tr><th>Page</th><th>Field</th><th>Unit</th><th>Step</th><th>Page step</th></tr>");
    // Fields without a bar leave the last two cells empty. Passing the five texts in one arg call
    // keeps a percent sign inside one of them from being taken for a placeholder.
    for (const ControlHelp &row : controlHelp())
        html += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td><td>%4</td><td>%5</td></tr>")
                    .arg(row.page.toHtmlEscaped(), row.field.toHtmlEscaped(), row.unit.toHtmlEscaped(),
                         row.step.toHtmlEscaped(), row.pageStep.toHtmlEscaped());
    html += QStringLiteral("</table>");

    html += QStringLiteral(
        "<h2>Fick and HH</h2>"
        "<p>Both give a direction by two angles, a horizontal one (azimuth) and a vertical one (elevation); "
        "they "
        "differ in which rotation comes first.</p>"
        "<p><b>Fick</b>: the horizontal rotation about the head's vertical axis first, then the vertical one "
        "about "
        "the horizontal axis as that rotation has turned it: azimuth first, then elevation.</p>"
        "<p><b>HH</b> (Helmholtz's horizontal and vertical): the vertical rotation about the head's "
        "horizontal, "
        "interocular axis first, then the horizontal one about the vertical axis as that rotation has turned "
        "it: "
        "the azimuth is measured after the elevation.</p>");

    // The path is escaped as well, since a folder name may contain "&" or "<".
    html += QStringLiteral(
                "<h2>The settings file</h2><p>The settings are read at start and written when the control "
                "window closes, to</p><p><tt>%1</tt></p><p>That is the file beside the program, named "
                "after it with \".ini\", where it can be written; otherwise \"Quelm/quelm.ini\" in the "
                "user's configuration folder ($XDG_CONFIG_HOME, by default ~/.config).</p>")
                .arg(settingsPath.toHtmlEscaped());
    return html;
}

HelpWindow::HelpWindow(const QString &settingsPath) : text(new QTextBrowser(this))
{
    setWindowTitle(QStringLiteral("Quelm Help"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(text);
    // The images are in the document before the HTML that refers to them, so the browser finds
    // each "swatch:N" there and does not try to load it as a file.
    for (std::size_t i = 0; i < legend().size(); ++i)
        text->document()->addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("swatch:%1").arg(i)),
                                      legendSwatch(legend()[i]));
    text->setHtml(helpText(settingsPath));
    resize(720, 760);
}

} // namespace quelm::app
