#include "tools/sweep.h"

#include "chain/control_values.h"
#include "format/ini_name.h"
#include "format/number_format.h"
#include "format/number_parse.h"
#include "format/settings_document.h"
#include "tools/usage_error.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>

using namespace quelm::format;
using namespace quelm::chain;

namespace {

// Matched as the settings file's reader matches names.
bool sameName(const QString &given, const char *name)
{
    return sameIniName(given.toUtf8(), QByteArrayView(name));
}

QString withoutBlanks(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    return QString::fromUtf8(trimmedIniName(bytes));
}

QString quotedList(const QStringList &names)
{
    QStringList quoted;
    for (const QString &n : names) quoted << QLatin1Char('\'') + n + QLatin1Char('\'');
    return quoted.join(QLatin1String(", "));
}

struct Named {
    const SettingKey *key;
    QString value;
};

Named parseNamed(const char *option, const QString &argument, const char *form)
{
    const QString refused = QStringLiteral("%1 '%2'").arg(QLatin1String(option), argument);
    const qsizetype eq = argument.indexOf('=');
    const qsizetype dot = eq < 0 ? -1 : argument.left(eq).lastIndexOf('.');
    if (dot < 0)
        throw UsageError(QStringLiteral("%1: it needs the form %2").arg(refused, QLatin1String(form)));
    const QString section = withoutBlanks(argument.left(dot));
    const QString key = withoutBlanks(argument.mid(dot + 1, eq - dot - 1));

    QStringList sections, keys;
    const char *sectionName = nullptr;
    for (const SettingKey &k : settingKeys()) {
        if (!sections.contains(QLatin1String(k.section))) sections << QLatin1String(k.section);
        if (!sameName(section, k.section)) continue;
        sectionName = k.section;
        keys << QLatin1String(k.key);
        if (sameName(key, k.key)) return {&k, argument.mid(eq + 1)};
    }
    if (!sectionName)
        throw UsageError(QStringLiteral("%1: there is no section '%2'; the sections are %3")
                             .arg(refused, section, quotedList(sections)));
    throw UsageError(QStringLiteral("%1: there is no key '%2' in the section '%3'; its keys are %4")
                         .arg(refused, key, QLatin1String(sectionName), keys.join(QLatin1String(", "))));
}

// What a key's value goes to: a control's entry, or none for a window's placement, which takes
// any integer.
const ControlValue *valueOf(const SettingKey &key)
{
    return key.target == SettingTarget::Control ? controlValue(key.control) : nullptr;
}

// A key whose value is written as an integer: also a text that the program reads as one.
bool takesInteger(const SettingKey &key)
{
    const ControlValue *v = valueOf(key);
    return key.type != SettingType::Text || (v && v->kind == ValueKind::WholeNumber);
}

// The values a key takes, in words.
QString kindText(const SettingKey &key)
{
    const ControlValue *v = valueOf(key);
    if (!v) return QStringLiteral("an integer");
    const QString orNothing = v->mayBeEmpty ? QStringLiteral(" or nothing") : QString();
    switch (v->kind) {
    case ValueKind::Position:
        return QStringLiteral("an integer from %1 to %2 (the range of its scroll bar)")
            .arg(v->minimum)
            .arg(v->maximum);
    case ValueKind::Tick:
    case ValueKind::Choice:
        return QStringLiteral("0 or 1");
    case ValueKind::Number:
        return QStringLiteral("a number") + orNothing;
    case ValueKind::WholeNumber:
        return QStringLiteral("a whole number") + orNothing;
    }
    return {};
}

// The entry of a key that takes integers within a range: a scroll bar's, or 0 and 1 for a box or
// a radio button.
const ControlValue *rangeOf(const SettingKey &key)
{
    const ControlValue *v = valueOf(key);
    return v && v->kind != ValueKind::Number && v->kind != ValueKind::WholeNumber ? v : nullptr;
}

// The integers a key takes: those of its range, else any within 32 bits.
bool integerTaken(const SettingKey &key, double value)
{
    if (const ControlValue *v = rangeOf(key)) return value >= v->minimum && value <= v->maximum;
    return value >= INT_MIN && value <= INT_MAX;
}

// Whether the value, as the reader finds it in the file, is one the key's control takes as it
// stands: the program itself would clamp a position, read a tick of 7 as ticked, and meet a text
// that is not a number only when it draws.
bool taken(const SettingKey &key, const QString &value)
{
    const ControlValue *v = valueOf(key);
    if (v && v->mayBeEmpty && value.isEmpty()) return true;
    if (v && v->kind == ValueKind::Number) return tryParseFloat(value).has_value();
    const std::optional<int> n = tryParseInt(value);
    return n && integerTaken(key, *n);
}

// What the reader will find: the value as the document writes it and reads it back.
QString asRead(const SettingKey &key, const QString &value)
{
    SettingsDocument written;
    written.setValue(key.section, key.key, value.toUtf8());
    return QString::fromUtf8(written.value(key.section, key.key).value_or(""));
}

// The settings key of a control.
const SettingKey *keyOf(Ctl control)
{
    for (const SettingKey &k : settingKeys())
        if (k.target == SettingTarget::Control && k.control == control) return &k;
    return nullptr;
}

// The key of the other radio button of a pair, or nullptr for a key that is none.
const SettingKey *partnerOf(const SettingKey &key)
{
    const ControlValue *v = valueOf(key);
    return v && v->kind == ValueKind::Choice ? keyOf(v->partner) : nullptr;
}

// A value to the 15 significant digits that a double holds faithfully, in fixed notation with a
// point: the sweep's arithmetic leaves its noise beyond them (0.1 + (0.3 - 0.1) / 2 is
// 0.19999999999999998 as a double), and a number given with no more digits comes back as given.
std::string decimalText(double v)
{
    char buffer[32];
    const std::to_chars_result r =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(v), std::chars_format::scientific, 14);
    const std::string scientific(buffer, r.ptr);
    const std::size_t e = scientific.find('e');
    std::string digits = scientific.substr(0, 1) + scientific.substr(2, e - 2);
    const int exponent = std::stoi(scientific.substr(e + 1));
    digits.erase(digits.find_last_not_of('0') + 1);
    if (digits.empty()) return "0"; // not "-0"
    const auto width = static_cast<std::size_t>(exponent + 1);
    std::string out;
    if (exponent < 0)
        out = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    else if (digits.size() <= width)
        out = digits + std::string(width - digits.size(), '0');
    else
        out = digits.substr(0, width) + '.' + digits.substr(width);
    return std::signbit(v) ? '-' + out : out;
}

// An integer key's value: the decimal rounded half away from zero.
double rounded(const std::string &decimal)
{
    double v = 0;
    std::from_chars(decimal.data(), decimal.data() + decimal.size(), v);
    return std::round(v);
}

} // namespace

QString settingName(const SettingKey &key)
{
    return QLatin1String(key.section) + QLatin1Char('.') + QLatin1String(key.key);
}

SettingChange parseSettingChange(const QString &argument)
{
    const Named named = parseNamed("--set", argument, "SECTION.KEY=VALUE");
    if (!taken(*named.key, asRead(*named.key, named.value)))
        throw UsageError(QStringLiteral("--set '%1': %2 takes %3, not '%4'")
                             .arg(argument, settingName(*named.key), kindText(*named.key), named.value));
    return {named.key, named.value};
}

SettingSweep parseSettingSweep(const QString &argument, const char *option)
{
    const Named named = parseNamed(option, argument, "SECTION.KEY=FROM:TO:COUNT");
    const QString refused = QStringLiteral("%1 '%2'").arg(QLatin1String(option), argument);
    const QStringList parts = named.value.split(':');
    if (parts.size() != 3)
        throw UsageError(QStringLiteral("%1: it needs the form SECTION.KEY=FROM:TO:COUNT").arg(refused));
    SettingSweep sweep;
    sweep.key = named.key;
    const char *ends[] = {"FROM", "TO"};
    double *values[] = {&sweep.from, &sweep.to};
    for (int i = 0; i < 2; ++i) {
        const std::optional<double> v = tryParseFloat(parts[i]);
        if (!v)
            throw UsageError(
                QStringLiteral("%1: %2 '%3' is not a number (with the decimal separator '%4')")
                    .arg(refused, QLatin1String(ends[i]), parts[i], QString(decimalSeparator())));
        *values[i] = *v;
    }
    const std::optional<int> count = tryParseInt(parts[2]);
    if (!count || *count < 1 || *count > maxSweepFrames)
        throw UsageError(QStringLiteral("%1: COUNT must be a whole number from 1 to %2, not '%3'")
                             .arg(refused)
                             .arg(maxSweepFrames)
                             .arg(parts[2]));
    sweep.count = *count;
    if (!std::isfinite((sweep.to - sweep.from) * (sweep.count - 1)))
        throw UsageError(QStringLiteral("%1: the values lie too far apart").arg(refused));
    if (!takesInteger(*sweep.key)) return sweep;
    // The frames' values lie between the two ends.
    for (int i = 0; i < 2; ++i) {
        const double r = rounded(decimalText(*values[i]));
        if (integerTaken(*sweep.key, r)) continue;
        if (!rangeOf(*sweep.key))
            throw UsageError(QStringLiteral("%1: %2 takes %3 within 32 bits")
                                 .arg(refused, settingName(*sweep.key), kindText(*sweep.key)));
        QString given = QStringLiteral("%1 '%2'").arg(QLatin1String(ends[i]), parts[i]);
        if (r != *values[i]) given += QStringLiteral(" (which rounds to %1)").arg(QString::number(r, 'f', 0));
        throw UsageError(QStringLiteral("%1: %2 takes %3, not %4")
                             .arg(refused, settingName(*sweep.key), kindText(*sweep.key), given));
    }
    return sweep;
}

namespace {

// A radio button selected in a frame: a set value, or a swept one, of 1.
std::optional<bool> selectedIn(const SettingKey *key, const std::vector<SettingChange> &changes)
{
    for (const SettingChange &c : changes)
        if (c.key == key) return tryParseInt(asRead(*key, c.value)) == 1;
    return std::nullopt;
}

// Selecting one of a pair of radio buttons clears the other, so both cannot be selected.
void checkPairs(const std::vector<SettingChange> &changes, const FrameAxes &axes)
{
    std::vector<const SettingKey *> given;
    for (const SettingChange &c : changes) given.push_back(c.key);
    for (const SettingSweep *s : axes.keys()) given.push_back(s->key);
    for (const SettingKey *key : given) {
        const SettingKey *partner = partnerOf(*key);
        // Each pair once, in the order of the file.
        if (!partner || partner < key || std::find(given.begin(), given.end(), partner) == given.end())
            continue;
        const qint64 frames = axes.frames();
        for (qint64 k = 1; k <= frames; ++k) {
            std::vector<SettingChange> frame = changes;
            if (!axes.empty()) {
                const std::vector<SettingChange> swept = axes.changes(k, QLatin1Char('.'));
                frame.insert(frame.end(), swept.begin(), swept.end());
            }
            if (selectedIn(key, frame) != true || selectedIn(partner, frame) != true) continue;
            QString where = axes.empty() ? QString() : QStringLiteral(" in frame %1").arg(k);
            throw UsageError(QStringLiteral("%1 and %2 are a pair of radio buttons, only one of which "
                                            "can be selected, and both are 1%3")
                                 .arg(settingName(*key), settingName(*partner), where));
        }
    }
}

} // namespace

qint64 FrameAxes::frames() const
{
    qint64 n = 1;
    for (const SettingSweep &g : grid) n = std::min(n * g.count, maxRunFrames + 1);
    if (!sweeps.empty()) n = std::min(n * sweeps.front().count, maxRunFrames + 1);
    return n;
}

std::vector<SettingChange> FrameAxes::changes(qint64 frame, QChar separator) const
{
    std::vector<SettingChange> out;
    // The frame's place on each axis, the last varying fastest.
    qint64 rest = frame - 1;
    const int tied = sweeps.empty() ? 1 : sweeps.front().count;
    const int tiedAt = static_cast<int>(rest % tied) + 1;
    rest /= tied;
    std::vector<int> at(grid.size());
    for (std::size_t a = grid.size(); a-- > 0;) {
        at[a] = static_cast<int>(rest % grid[a].count) + 1;
        rest /= grid[a].count;
    }
    for (std::size_t a = 0; a < grid.size(); ++a)
        out.push_back({grid[a].key, sweepValue(grid[a], at[a], separator)});
    for (const SettingSweep &s : sweeps) out.push_back({s.key, sweepValue(s, tiedAt, separator)});
    return out;
}

std::vector<const SettingSweep *> FrameAxes::keys() const
{
    std::vector<const SettingSweep *> out;
    for (const SettingSweep &g : grid) out.push_back(&g);
    for (const SettingSweep &s : sweeps) out.push_back(&s);
    return out;
}

void checkSettingArguments(const std::vector<SettingChange> &changes, const FrameAxes &axes)
{
    QSet<const SettingKey *> set;
    QHash<const SettingKey *, bool> swept; // on the grid, or swept
    for (const SettingChange &c : changes) {
        if (set.contains(c.key)) throw UsageError(QStringLiteral("%1 is set twice").arg(settingName(*c.key)));
        set.insert(c.key);
    }
    for (const SettingSweep *s : axes.keys()) {
        const bool onGrid = s < axes.sweeps.data() || s >= axes.sweeps.data() + axes.sweeps.size();
        const QString how = onGrid ? QStringLiteral("on the grid") : QStringLiteral("swept");
        if (set.contains(s->key))
            throw UsageError(QStringLiteral("%1 is both set and %2").arg(settingName(*s->key), how));
        if (const auto other = swept.constFind(s->key); other != swept.constEnd())
            throw UsageError(
                *other == onGrid
                    ? QStringLiteral("%1 is %2 twice").arg(settingName(*s->key), how)
                    : QStringLiteral("%1 is both swept and on the grid").arg(settingName(*s->key)));
        swept.insert(s->key, onGrid);
    }
    for (const SettingSweep &s : axes.sweeps)
        if (s.count != axes.sweeps.front().count)
            throw UsageError(QStringLiteral("the sweeps vary together and need the same COUNT: %1 has %2 "
                                            "frames, %3 has %4")
                                 .arg(settingName(*axes.sweeps.front().key))
                                 .arg(axes.sweeps.front().count)
                                 .arg(settingName(*s.key))
                                 .arg(s.count));
    if (axes.frames() > maxRunFrames)
        throw UsageError(QStringLiteral("the grid has more than %1 frames, the most one run may have; "
                                        "split it into runs of their own")
                             .arg(maxRunFrames));
    checkPairs(changes, axes);
}

double sweepNumber(const SettingSweep &sweep, int frame)
{
    if (frame <= 1 || sweep.count <= 1) return sweep.from;
    if (frame >= sweep.count) return sweep.to;
    return sweep.from + (frame - 1) * (sweep.to - sweep.from) / (sweep.count - 1);
}

QString sweepValue(const SettingSweep &sweep, int frame, QChar separator)
{
    const std::string text = decimalText(sweepNumber(sweep, frame));
    // Both ends are integers within 32 bits, and so is every value between them.
    if (takesInteger(*sweep.key))
        return QString::number(static_cast<int>(std::clamp(rounded(text), double{INT_MIN}, double{INT_MAX})));
    return QString::fromLatin1(text.c_str()).replace(QLatin1Char('.'), separator);
}

void applySettingChanges(SettingsDocument &document, const std::vector<SettingChange> &changes)
{
    for (const SettingChange &c : changes) document.setValue(c.key->section, c.key->key, c.value.toUtf8());
    // As a click on a radio button does; the file's own value of the other one would otherwise
    // select it again, since the two are applied one after the other.
    for (const SettingChange &c : changes) {
        const SettingKey *partner = partnerOf(*c.key);
        const bool partnerGiven = std::any_of(
            changes.begin(), changes.end(), [&](const SettingChange &other) { return other.key == partner; });
        if (partner && !partnerGiven && tryParseInt(asRead(*c.key, c.value)) == 1)
            document.setValue(partner->section, partner->key, "0");
    }
}

QByteArray sweepCsv(const FrameAxes &axes, qint64 first, qint64 last)
{
    QByteArray out("frame");
    for (const SettingSweep *s : axes.keys()) out += ',' + settingName(*s->key).toUtf8();
    out += "\r\n";
    for (qint64 k = first; k <= last; ++k) {
        out += QByteArray::number(k);
        for (const SettingChange &c : axes.changes(k, QLatin1Char('.'))) out += ',' + c.value.toUtf8();
        out += "\r\n";
    }
    return out;
}

QByteArray mergeSweepTables(const std::vector<std::pair<QString, QByteArray>> &tables, int shards)
{
    struct Table {
        QString name;
        QByteArray header;
        QList<QByteArray> rows;
        qint64 first = 0, last = 0;
    };
    std::vector<Table> read;
    for (const auto &[name, bytes] : tables) {
        Table t{name, {}, bytes.split('\n'), 0, 0};
        if (!bytes.endsWith("\r\n"))
            throw UsageError(
                QStringLiteral("'%1' is not a sweep's table: it does not end with a line end").arg(name));
        t.rows.removeLast();
        for (QByteArray &r : t.rows) {
            if (!r.endsWith('\r'))
                throw UsageError(
                    QStringLiteral("'%1' is not a sweep's table: a line does not end in CR LF").arg(name));
            r.chop(1);
        }
        if (t.rows.isEmpty() || !t.rows.front().startsWith("frame"))
            throw UsageError(QStringLiteral("'%1' is not a sweep's table: it has no header").arg(name));
        t.header = t.rows.takeFirst();
        qint64 previous = 0;
        for (const QByteArray &r : t.rows) {
            bool ok = false;
            const qint64 k = r.left(r.indexOf(',')).toLongLong(&ok);
            if (!ok || (previous && k != previous + 1))
                throw UsageError(QStringLiteral("'%1' does not list consecutive frames: '%2'")
                                     .arg(name, QString::fromUtf8(r)));
            if (!previous) t.first = k;
            previous = t.last = k;
        }
        if (t.rows.isEmpty()) throw UsageError(QStringLiteral("'%1' lists no frame").arg(name));
        read.push_back(std::move(t));
    }
    if (static_cast<int>(read.size()) != shards)
        throw UsageError(QStringLiteral("there are %1 tables of %2 shards").arg(read.size()).arg(shards));
    std::sort(read.begin(), read.end(), [](const Table &a, const Table &b) { return a.first < b.first; });
    // The shards of a run of F frames: K of N lists frames (K - 1) F / N + 1 to K F / N.
    const qint64 frames = read.back().last;
    QByteArray out = read.front().header + "\r\n";
    for (int k = 1; k <= shards; ++k) {
        const Table &t = read[static_cast<std::size_t>(k - 1)];
        const qint64 first = (k - 1) * frames / shards + 1, last = k * frames / shards;
        if (t.header != read.front().header)
            throw UsageError(QStringLiteral("'%1' has other keys than '%2'").arg(t.name, read.front().name));
        if (t.first != first || t.last != last)
            throw UsageError(QStringLiteral("'%1' lists frames %2 to %3, where shard %4 of %5 of a run of %6 "
                                            "frames has frames %7 to %8")
                                 .arg(t.name)
                                 .arg(t.first)
                                 .arg(t.last)
                                 .arg(k)
                                 .arg(shards)
                                 .arg(frames)
                                 .arg(first)
                                 .arg(last));
        for (const QByteArray &r : t.rows) out += r + "\r\n";
    }
    return out;
}
