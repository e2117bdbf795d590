// The reference of the settings keys, made from the table of controls: the section "SETTINGS KEYS"
// of quelm-render's manual page and docs/settings.md. Both are committed; --check fails when
// either differs from what the table gives, and --update writes them again.
//
//   quelm-keys --man | --markdown
//   quelm-keys --check MANUAL MARKDOWN
//   quelm-keys --update MANUAL MARKDOWN
#include "chain/control_values.h"
#include "chain/settings_keys.h"

#include <QFile>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <tuple>
#include <vector>

using namespace quelm::chain;

namespace {

// The reference in a small markup of its own: {name} is a name to type as it stands (a key, a
// control, a value), "°" a degree.
struct Key {
    // Every field is finished text. The kind, range, default and control fields may hold {name}
    // markup and need markdownCode() or roff(); markdown() writes the name and the unit as they
    // stand, so those two must not hold braces.
    QString name, kind, unit, range, defaultValue, control;
};

struct Section {
    QString name;
    std::vector<Key> keys;
};

// Six significant digits with trailing zeros dropped: 4.0 gives "4" and 2.50 gives "2.5".
QString number(double v)
{
    return QString::number(v, 'g', 6);
}

// The unit as a suffix for a number. The space before "cm" belongs to the suffix, so that callers
// join the two without one and get "40°" but "4 cm". A unit shown as anything else adds nothing.
QString shownUnit(Unit unit)
{
    switch (unitWords(unit).shown) {
    case Unit::Degrees:
        return QStringLiteral("°");
    case Unit::Centimetres:
        return QStringLiteral(" cm");
    default:
        return {};
    }
}

// A null v means that the key sets no control. The wording for a control comes from its kind; the
// key's own type decides just where no case has returned.
QString kindOf(const SettingKey &k, const ControlValue *v)
{
    if (!v) return QStringLiteral("integer");
    switch (v->kind) {
    case ValueKind::Position:
        return QStringLiteral("integer (a scroll bar)");
    case ValueKind::Tick:
        return QStringLiteral("boolean (a check box)");
    case ValueKind::Choice:
        // The partner is a control, while the reader needs the key to type, so the settings are
        // searched for the key that sets that control. If none does, the loop ends and the key's
        // type gives the wording at the end.
        for (const SettingKey &other : settingKeys())
            if (other.target == SettingTarget::Control && other.control == v->partner)
                return QStringLiteral("boolean (a radio button; 1 clears {%1})")
                    .arg(QLatin1String(other.key));
        break;
    case ValueKind::Number:
    case ValueKind::WholeNumber:
        return QStringLiteral("text (an edit)");
    }
    return k.type == SettingType::Text ? QStringLiteral("text") : QStringLiteral("integer");
}

QString rangeOf(const ControlValue *v)
{
    if (!v) return QStringLiteral("any integer (kept on the desktop)");
    const QString orEmpty = v->mayBeEmpty ? QStringLiteral(", or empty") : QString();
    switch (v->kind) {
    case ValueKind::Position: {
        QString range = QStringLiteral("%1 to %2").arg(v->minimum).arg(v->maximum);
        const UnitWords u = unitWords(v->unit);
        // A factor of 1 means that the stored and the shown numbers are equal, so a second range
        // would repeat the first. With a factor of 10 and degrees shown, positions 0 to 900 would
        // read "0 to 900 (0° to 90°)". The suffix %3 is placed twice.
        if (u.perShown != 1)
            range += QStringLiteral(" (%1%3 to %2%3)")
                         .arg(number(v->minimum / u.perShown), number(v->maximum / u.perShown),
                              shownUnit(v->unit));
        return range;
    }
    case ValueKind::Tick:
    case ValueKind::Choice:
        return QStringLiteral("0 or 1; any other integer is 1");
    case ValueKind::Number:
        return QStringLiteral("a number, with a point or a comma") + orEmpty;
    case ValueKind::WholeNumber:
        return QStringLiteral("a whole number") + orEmpty;
    }
    return {};
}

// The quotes stand inside the braces, so a text default is set as a name together with its quotes,
// and an empty one still shows as "" rather than as nothing.
QString defaultOf(const SettingKey &k)
{
    if (k.type == SettingType::Text) return QStringLiteral("{\"%1\"}").arg(QString::fromUtf8(k.defaultText));
    return QStringLiteral("{%1}").arg(k.defaultNumber);
}

QString controlOf(const SettingKey &k, const ControlValue *v)
{
    // Keys without a control are described by the placement table, looked up by key name alone
    // without the section. A key found in neither place gets an empty text.
    if (!v) {
        for (const PlacementValue &p : placementTable())
            if (p.key == QLatin1String(k.key)) return QString::fromUtf8(p.about);
        return {};
    }
    // Both texts go into one arg() call, so a percent sign followed by a digit in the description
    // is not taken for a placeholder.
    QString text = QStringLiteral("{%1}: %2").arg(QLatin1String(v->name), QString::fromUtf8(v->about));
    if (v->kind == ValueKind::Position) text += QStringLiteral("; shown in {%1}").arg(controlName(v->shows));
    return text;
}

// Groups the keys in the order of settingKeys(). A new section opens whenever the name differs
// from the last one, so the keys of a section must be adjacent there; otherwise its heading would
// appear twice.
std::vector<Section> sections()
{
    std::vector<Section> out;
    for (const SettingKey &k : settingKeys()) {
        if (out.empty() || out.back().name != QLatin1String(k.section))
            out.push_back({QString::fromUtf8(k.section), {}});
        const ControlValue *v = k.target == SettingTarget::Control ? controlValue(k.control) : nullptr;
        // A key without a control is given in pixels, which is why unitLines() adds that unit
        // itself.
        const Unit unit = v ? v->unit : Unit::Pixels;
        out.back().keys.push_back({QString::fromUtf8(k.key), kindOf(k, v),
                                   QString::fromUtf8(unitWords(unit).name), rangeOf(v), defaultOf(k),
                                   controlOf(k, v)});
    }
    return out;
}

// The value is the integer as the settings file holds it, before it is divided into the shown
// unit.
struct Example {
    Ctl control;
    int value;
};
// One key for each unit that a scroll bar counts in and shows in another.
constexpr Example examples[] = {
    {Ctl::HGScroll, 40}, {Ctl::PlaneXScroll, 44}, {Ctl::PickDonders, 50}, {Ctl::SetScale, 360}};

// One line per unit, in the order in which the control table first uses it, as "name: meaning."
// followed by the examples that count in it. manual() splits the line at its first colon, so a
// unit's name must not contain one.
QStringList unitLines()
{
    QStringList out;
    std::vector<Unit> seen;
    auto add = [&](Unit unit) {
        if (unit == Unit::None || std::find(seen.begin(), seen.end(), unit) != seen.end()) return;
        seen.push_back(unit);
        QString line = QStringLiteral("%1: %2.").arg(QLatin1String(unitWords(unit).name),
                                                     QLatin1String(unitWords(unit).meaning));
        for (const Example &e : examples) {
            const ControlValue &v = controlEntry(e.control);
            if (v.unit != unit) continue;
            // The chained arg() calls fill the lowest numbers still open: first section and key,
            // then the value, then the converted number, its suffix, the text shown and the
            // control showing it.
            line += QStringLiteral(" {%1.%2=%3} is %4%5 and shows as {%6} in {%7}.")
                        .arg(QLatin1String(v.section), QLatin1String(v.key))
                        .arg(e.value)
                        .arg(number(e.value / unitWords(unit).perShown), shownUnit(unit),
                             QString::fromStdString(shownText(e.control, e.value, ".")),
                             QLatin1String(controlName(v.shows)));
        }
        out << line;
    };
    for (const ControlValue &v : controlTable())
        if (v.section) add(v.unit);
    // Last, for the keys that set no control; add() drops it if a control has already brought it
    // in.
    add(Unit::Pixels);
    return out;
}

// Shared by both outputs as plain text without {name} markup. markdown() finds "[section]",
// "key=value" and "--settings" by their exact spelling, so rewording them here loses their code
// formatting there.
const char *const introduction[] = {
    "The settings file of quelm, and the files that quelm-render reads with --settings, are INI files: "
    "a line [section] opens each section, and each value is a line key=value. Section and key names "
    "are matched without regard to ASCII case. A missing key takes its default, and so does an integer "
    "or boolean whose value is not an integer; texts are taken as they stand. A position beyond its "
    "scroll bar's range is moved to its end.",
    "Scroll bars hold integers in units of their own; the text beside each shows the value in the "
    "larger unit, and that text is what the pictures are drawn from.",
};

// Turns {name} into code between backticks. A bar is escaped even inside a name, because a table
// row is split into cells at bars before code is recognised: "{a|b}" gives `a\|b`. A "{" within an
// open name, or a "}" outside one, is kept as a character.
QString markdownCode(QString text)
{
    QString out;
    bool inName = false;
    for (QChar c : text) {
        if (c == '{' && !inName) {
            out += '`';
            inName = true;
        } else if (c == '}' && inName) {
            out += '`';
            inName = false;
        } else {
            out += (c == '|' ? QStringLiteral("\\|") : QString(c));
        }
    }
    return out;
}

QString markdown()
{
    QStringList out;
    out << "# Settings keys"
        << ""
        << "<!-- Made by quelm-keys from the table of controls (chain/control_table.h); "
           "`quelm-keys --update packaging/quelm-render.1 docs/settings.md` writes it again. -->"
        << "";
    for (const char *paragraph : introduction) {
        QString p = QString::fromUtf8(paragraph);
        p.replace("[section]", "`[section]`")
            .replace("key=value", "`key=value`")
            .replace("--settings", "`--settings`");
        out << p << "";
    }
    out << "## Units"
        << "";
    for (const QString &line : unitLines()) out << "- " + markdownCode(line);
    out << "";
    for (const Section &s : sections()) {
        out << QStringLiteral("## [%1]").arg(s.name) << "";
        out << "| key | kind | unit | range | default | what it sets |"
            << "|---|---|---|---|---|---|";
        for (const Key &k : s.keys)
            out << QStringLiteral("| `%1` | %2 | %3 | %4 | %5 | %6 |")
                       .arg(k.name, markdownCode(k.kind), k.unit, markdownCode(k.range),
                            markdownCode(k.defaultValue), markdownCode(k.control));
        out << "";
    }
    // Each section ends with an empty line; the last is dropped so that the text ends in exactly
    // one newline.
    out.removeLast();
    return out.join('\n') + '\n';
}

// Text for a manual page: names in bold, the minus and the backslash escaped, no line that starts
// as a request.
QString roff(const QString &text)
{
    QString out;
    bool inName = false;
    for (QChar c : text) {
        // The same {name} rule as markdownCode(), with a switch to bold and back to roman: "{a-b}"
        // becomes \fBa\-b\fR.
        if (c == '{' && !inName) {
            out += QStringLiteral("\\fB");
            inName = true;
        } else if (c == '}' && inName) {
            out += QStringLiteral("\\fR");
            inName = false;
        } else if (c == '\\') {
            out += QStringLiteral("\\e");
        } else if (c == '-') {
            out += QStringLiteral("\\-");
        } else if (c == QChar(0x00B0)) {
            out += QStringLiteral("\\(de");
        } else {
            out += c;
        }
    }
    // A line starting with a dot or an apostrophe would be read as a request. The zero-width \& in
    // front prevents that without printing anything. Just the start of the text is tested, so
    // callers pass one output line at a time.
    if (out.startsWith('.') || out.startsWith('\'')) out.prepend(QStringLiteral("\\&"));
    return out;
}

QString manual()
{
    QStringList out;
    out << ".SH \"SETTINGS KEYS\"";
    bool first = true;
    for (const char *paragraph : introduction) {
        // The first paragraph follows the section heading directly; the later ones need a request
        // to be set apart.
        if (!first) out << ".PP";
        first = false;
        out << roff(QString::fromUtf8(paragraph));
    }
    out << ".SS Units";
    for (const QString &line : unitLines()) {
        // Undoes the "name: meaning" form of unitLines(): the name becomes the tag, and the +2
        // skips the colon and the space.
        const qsizetype colon = line.indexOf(':');
        out << ".TP"
            << ".I " + roff(line.left(colon)) << roff(line.mid(colon + 2));
    }
    for (const Section &s : sections()) {
        out << QStringLiteral(".SS \"[%1]\"").arg(s.name);
        for (const Key &k : s.keys) {
            // The request is written outside roff(), which would otherwise shield its leading dot
            // and print it as text.
            out << ".TP"
                << ".B " + roff(k.name);
            const QString unit = k.unit.isEmpty() ? QString() : ", " + k.unit;
            out << roff(QStringLiteral("%1%2; %3; default %4.").arg(k.kind, unit, k.range, k.defaultValue));
            QString control = k.control;
            // Capitalises the descriptions from the placement table. A control's text starts with
            // "{", which has no upper case, so its name keeps its spelling.
            control[0] = control[0].toUpper();
            out << roff(control + '.');
        }
    }
    return out.join('\n') + '\n';
}

// An unreadable file and an empty one both give no bytes; ok tells them apart.
QByteArray readFile(const QString &path, bool &ok)
{
    QFile f(path);
    ok = f.open(QIODevice::ReadOnly);
    return ok ? f.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// The manual page with its section of the keys replaced by this one; a page without the section
// gets it before FILES.
QByteArray withSection(const QByteArray &page, const QByteArray &section)
{
    // A page ending in a newline splits into its lines and one empty last element. Joining puts no
    // newline after the last element, so the text around the section comes back byte for byte, as
    // --check needs.
    QList<QByteArray> lines = page.split('\n');
    qsizetype begin = -1, end = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (begin < 0 && lines[i].startsWith(".SH \"SETTINGS KEYS\"")) {
            begin = i;
        } else if (begin >= 0 && lines[i].startsWith(".SH ")) {
            // The section runs to the next .SH; its .SS subsections do not match and are replaced
            // with it.
            end = i;
            break;
        }
    }
    if (begin < 0) {
        // With begin equal to end nothing is removed and the section is inserted there. Without
        // FILES it goes before the last element, which is empty when the page ends in a newline.
        for (qsizetype i = 0; i < lines.size() && begin < 0; ++i)
            if (lines[i].startsWith(".SH FILES")) begin = end = i;
        if (begin < 0) begin = end = lines.size() - 1;
    } else if (end < 0) {
        end = lines.size() - 1;
    }
    QByteArray out;
    for (qsizetype i = 0; i < begin; ++i) out += lines[i] + '\n';
    // The section must end in a newline, as manual() makes it, or the next heading would join its
    // last line.
    out += section;
    for (qsizetype i = end; i < lines.size(); ++i) out += lines[i] + (i + 1 < lines.size() ? "\n" : "");
    return out;
}

int usage()
{
    std::fputs("usage: quelm-keys --man | --markdown | --check MANUAL MARKDOWN | --update MANUAL MARKDOWN\n",
               stderr);
    return 2;
}

} // namespace

// Exit status: 0 when done or up to date, 1 for a failed read or write or a difference, 2 for
// wrong usage.
int main(int argc, char **argv)
{
    // The reference is the same under every locale.
    QLocale::setDefault(QLocale::c());
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (argc == 2 && mode == "--man") return std::fputs(manual().toUtf8().constData(), stdout) < 0;
    if (argc == 2 && mode == "--markdown") return std::fputs(markdown().toUtf8().constData(), stdout) < 0;
    if (argc != 4 || (mode != "--check" && mode != "--update")) return usage();

    const QString manualPath = QString::fromLocal8Bit(argv[2]),
                  markdownPath = QString::fromLocal8Bit(argv[3]);
    bool readManual = false, readMarkdown = false;
    const QByteArray page = readFile(manualPath, readManual);
    const QByteArray doc = readFile(markdownPath, readMarkdown);
    // The manual page must be readable in both modes, since its other sections are kept. The
    // Markdown file is generated whole, so --update can also create it.
    if (!readManual) {
        std::fprintf(stderr, "quelm-keys: cannot read %s\n", qPrintable(manualPath));
        return 1;
    }
    const QByteArray wantedPage = withSection(page, manual().toUtf8());
    const QByteArray wantedDoc = markdown().toUtf8();
    if (mode == "--update") {
        const bool ok = writeFile(manualPath, wantedPage) && writeFile(markdownPath, wantedDoc);
        if (!ok) std::fputs("quelm-keys: cannot write the reference\n", stderr);
        return ok ? 0 : 1;
    }
    int status = 0;
    for (const auto &[path, have, wanted] :
         {std::tuple{manualPath, page, wantedPage}, {markdownPath, doc, wantedDoc}}) {
        // Goes on after a difference, so one run names both files if both are out of date.
        if (have == wanted) continue;
        std::fprintf(stderr,
                     "%s does not hold the settings keys of the table of controls; "
                     "quelm-keys --update %s %s writes them again\n",
                     qPrintable(path), qPrintable(manualPath), qPrintable(markdownPath));
        status = 1;
    }
    if (!readMarkdown) status = 1;
    return status;
}
