/*
 * Turns settings given on the command line into checked changes and sweeps, works out the values
 * of each frame, and records a run as a CSV table that can be split into shards and joined again.
 * Arguments are parsed one by one, then checkSettingArguments tests them together, and the frame
 * arithmetic relies on that test. FrameAxes::changes gives a frame's values to the radio button
 * check, the tables and the join alike, so these agree. A table's first line names its run and a
 * digest of its rows, and joining reads that line back. Once found, keys are compared by address,
 * so they must point into settingKeys().
 */
#include "tools/sweep.h"

#include "chain/control_values.h"
#include "desktop/locale_numbers.h"
#include "format/ini_name.h"
#include "format/number_parse.h"
#include "format/settings_document.h"
#include "tools/usage_error.h"

#include <QCryptographicHash>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>

using namespace quelm::format;
using namespace quelm::chain;
using namespace quelm::desktop;

namespace {

// Matched as the settings file's reader matches names.
bool sameName(const QString &given, const char *name)
{
    return sameIniName(given.toStdString(), name);
}

QString withoutBlanks(const QString &text)
{
    // Kept in a variable because a string_view owns nothing: the characters must live until they
    // are copied back into a QString.
    const std::string bytes = text.toStdString();
    const std::string_view trimmed = trimmedIniName(bytes);
    return QString::fromUtf8(trimmed.data(), qsizetype(trimmed.size()));
}

QString quotedList(const QStringList &names)
{
    QStringList quoted;
    for (const QString &n : names) quoted << QLatin1Char('\'') + n + QLatin1Char('\'');
    return quoted.join(QLatin1String(", "));
}

// A key found in the table of settings and the raw text after the first '='. The pointer leads
// into settingKeys(), not to a copy, which lets later checks compare keys by address.
struct Named {
    const SettingKey *key;
    QString value;
};

// Splits SECTION.KEY=VALUE and looks the names up. The value is passed on untouched, since --set
// and the sweeps read it differently; a malformed argument or an unknown name throws UsageError.
Named parseNamed(const char *option, const QString &argument, const char *form)
{
    const QString refused = QStringLiteral("%1 '%2'").arg(QLatin1String(option), argument);
    const qsizetype eq = argument.indexOf('=');
    // Only the text before the first '=' is searched, so a point in the value does not count. In
    // "A.B=0.5" the '=' is at 3 and the point at 1, which gives the section "A" and the key "B".
    // Without an '=' the argument counts as having no point and is refused.
    const qsizetype dot = eq < 0 ? -1 : argument.left(eq).lastIndexOf('.');
    if (dot < 0)
        throw UsageError(QStringLiteral("%1: it needs the form %2").arg(refused, QLatin1String(form)));
    const QString section = withoutBlanks(argument.left(dot));
    const QString key = withoutBlanks(argument.mid(dot + 1, eq - dot - 1));

    // Collected along the way for the refusals below: every section of the table, but only the
    // keys of the section that was named.
    QStringList sections, keys;
    const char *sectionName = nullptr;
    for (const SettingKey &k : settingKeys()) {
        if (!sections.contains(QLatin1String(k.section))) sections << QLatin1String(k.section);
        if (!sameName(section, k.section)) continue;
        // Noted before the key is compared, so that after the loop a null pointer means an unknown
        // section and anything else an unknown key. The message then spells the section as the
        // table does.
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

} // namespace

// Decides whether sweepValue rounds a key's values: true for each key not stored as text, and for
// a text key whose control holds a whole number. A key without a control entry is judged by its
// type alone.
bool takesInteger(const SettingKey &key)
{
    const ControlValue *v = valueOf(key);
    return key.type != SettingType::Text || (v && v->kind == ValueKind::WholeNumber);
}

namespace {

// The values a key takes, in words.
QString kindText(const SettingKey &key)
{
    // The tests here follow those of taken(), so a refusal describes what would have been
    // accepted; a new kind of value needs a case in both.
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
    // An empty value must be let through before the parsing, which is about numbers only. A key
    // without a control entry skips this and the next test and has to be an integer.
    if (v && v->mayBeEmpty && value.isEmpty()) return true;
    if (v && v->kind == ValueKind::Number) return tryParseFloat(value).has_value();
    const std::optional<int> n = tryParseInt(value);
    return n && integerTaken(key, *n);
}

// What the reader will find: the value as the document writes it and reads it back.
QString asRead(const SettingKey &key, const QString &value)
{
    SettingsDocument written;
    written.setValue(key.section, key.key, value.toStdString());
    return QString::fromStdString(written.value(key.section, key.key).value_or(""));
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
    // Scientific notation with 14 places gives one digit before the point and 14 after it, the 15
    // wanted. The sign is left out here and put back at the end, which keeps the digit positions
    // fixed; the longest such text, with a three-digit exponent, is 21 characters.
    const std::to_chars_result r =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(v), std::chars_format::scientific, 14);
    const std::string scientific(buffer, r.ptr);
    const std::size_t e = scientific.find('e');
    // Drops the point: 12.5 is written as "1.25000000000000e+01", which gives the digits
    // "125000000000000" and the exponent 1.
    std::string digits = scientific.substr(0, 1) + scientific.substr(2, e - 2);
    const int exponent = std::stoi(scientific.substr(e + 1));
    // For zero there is no digit other than '0', so find_last_not_of returns npos, npos + 1 wraps
    // to 0 and the whole string is erased. That is the empty case tested next.
    digits.erase(digits.find_last_not_of('0') + 1);
    if (digits.empty()) return "0"; // not "-0"
    // The number of digits before the point, used only when the exponent is not negative. 12.5 has
    // the digits "125" and the width 2, giving "12.5"; 1500 has "15" and the width 4, so two zeros
    // are added; 0.025 has "25" and the exponent -2, so one zero goes between the point and the
    // digits.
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

// The value is judged as the settings reader will find it, but the text as given is what is
// returned and later written by applySettingChanges.
SettingChange parseSettingChange(const QString &argument)
{
    const Named named = parseNamed("--set", argument, "SECTION.KEY=VALUE");
    if (!taken(*named.key, asRead(*named.key, named.value)))
        throw UsageError(QStringLiteral("--set '%1': %2 takes %3, not '%4'")
                             .arg(argument, settingName(*named.key), kindText(*named.key), named.value));
    return {named.key, named.value};
}

// Reads FROM and TO in the user's number format and COUNT as a whole number. TO may be less than
// FROM, which sweeps downwards. What depends on other arguments, such as a key given twice, is
// left to checkSettingArguments.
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
    // Pointers to the two ends let one loop parse them and a later one check them, with the names
    // in ends[] at the same index.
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
    // This is the largest product sweepNumber forms, so no frame in between can overflow. It also
    // refuses an infinite end or one that is no number, even with a COUNT of 1, because infinity
    // times zero is not finite.
    if (!std::isfinite((sweep.to - sweep.from) * (sweep.count - 1)))
        throw UsageError(QStringLiteral("%1: the values lie too far apart").arg(refused));
    // Keys that take any number need no range check, so the sweep is complete here.
    if (!takesInteger(*sweep.key)) return sweep;
    // The frames' values lie between the two ends.
    for (int i = 0; i < 2; ++i) {
        // Rounded exactly as sweepValue will round it, so the test is on the value that gets
        // written. For a range ending at 100, a TO of 100.4 becomes 100 and is taken, while 100.5
        // becomes 101 and is refused.
        const double r = rounded(decimalText(*values[i]));
        if (integerTaken(*sweep.key, r)) continue;
        // Without a range the only limit integerTaken applies is that of 32 bits, so the message
        // names that one.
        if (!rangeOf(*sweep.key))
            throw UsageError(QStringLiteral("%1: %2 takes %3 within 32 bits")
                                 .arg(refused, settingName(*sweep.key), kindText(*sweep.key)));
        QString given = QStringLiteral("%1 '%2'").arg(QLatin1String(ends[i]), parts[i]);
        // Tells the user where the integer came from when the end given was a fraction; an end
        // that was already whole is shown alone.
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
        // The values are tried frame by frame because two swept buttons may be 1 in turn: one
        // going 0 to 1 and the other 1 to 0 over two frames never meet, though both are 1 at some
        // time.
        for (qint64 k = 1; k <= frames; ++k) {
            std::vector<SettingChange> frame = changes;
            // Without axes the loop runs once, for the fixed changes alone.
            if (!axes.empty()) {
                const std::vector<SettingChange> swept = axes.changes(k, QLatin1Char('.'));
                frame.insert(frame.end(), swept.begin(), swept.end());
            }
            // A missing key yields nullopt, which is also unequal to true, so only two buttons
            // that are both given and both 1 get past this line.
            if (selectedIn(key, frame) != true || selectedIn(partner, frame) != true) continue;
            QString where = axes.empty() ? QString() : QStringLiteral(" in frame %1").arg(k);
            throw UsageError(QStringLiteral("%1 and %2 are a pair of radio buttons, only one of which "
                                            "can be selected, and both are 1%3")
                                 .arg(settingName(*key), settingName(*partner), where));
        }
    }
}

} // namespace

// The grid's counts multiply, while the sweeps vary together and count once. Without any axis the
// result is 1. Above the limit it is not the true number but maxRunFrames + 1, enough for callers
// to see that there are too many.
qint64 FrameAxes::frames() const
{
    qint64 n = 1;
    // Capped after each factor, not at the end, so that a long grid cannot overflow the product.
    for (const SettingSweep &g : grid) n = std::min(n * g.count, maxRunFrames + 1);
    if (!sweeps.empty()) n = std::min(n * sweeps.front().count, maxRunFrames + 1);
    return n;
}

// Frames count from 1. The values come out in the order of keys(), the grid first and then the
// sweeps, which is what puts them under the right columns of headerRow.
std::vector<SettingChange> FrameAxes::changes(qint64 frame, QChar separator) const
{
    std::vector<SettingChange> out;
    // The frame's place on each axis, the last varying fastest.
    qint64 rest = frame - 1;
    const int tied = sweeps.empty() ? 1 : sweeps.front().count;
    const int tiedAt = static_cast<int>(rest % tied) + 1;
    rest /= tied;
    std::vector<int> at(grid.size());
    // Runs from the last axis to the first, as the last varies fastest; the decrement in the
    // condition lets the unsigned index stop at 0.
    for (std::size_t a = grid.size(); a-- > 0;) {
        at[a] = static_cast<int>(rest % grid[a].count) + 1;
        rest /= grid[a].count;
    }
    for (std::size_t a = 0; a < grid.size(); ++a)
        out.push_back({grid[a].key, sweepValue(grid[a], at[a], separator)});
    for (const SettingSweep &s : sweeps) out.push_back({s.key, sweepValue(s, tiedAt, separator)});
    return out;
}

// The pointers lead into the two vectors of this object and hold only as long as it lives and
// neither vector changes.
std::vector<const SettingSweep *> FrameAxes::keys() const
{
    std::vector<const SettingSweep *> out;
    for (const SettingSweep &g : grid) out.push_back(&g);
    for (const SettingSweep &s : sweeps) out.push_back(&s);
    return out;
}

// Checks what no single argument can show, in an order that matters: duplicates first, then equal
// counts, then the number of frames, and the radio buttons last, because checkPairs computes every
// frame and needs the rest to hold.
void checkSettingArguments(const std::vector<SettingChange> &changes, const FrameAxes &axes)
{
    QSet<const SettingKey *> set;
    QHash<const SettingKey *, bool> swept; // on the grid, or swept
    for (const SettingChange &c : changes) {
        if (set.contains(c.key)) throw UsageError(QStringLiteral("%1 is set twice").arg(settingName(*c.key)));
        set.insert(c.key);
    }
    for (const SettingSweep *s : axes.keys()) {
        // keys() points into the vectors themselves, so the address tells whether an axis is one
        // of the sweeps or belongs to the grid.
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
    // FrameAxes takes the count of the first sweep for all of them; with another count, a sweep
    // would stop short of its end or stay there for several frames.
    for (const SettingSweep &s : axes.sweeps)
        if (s.count != axes.sweeps.front().count)
            throw UsageError(QStringLiteral("the sweeps vary together and need the same COUNT: %1 has %2 "
                                            "frames, %3 has %4")
                                 .arg(settingName(*axes.sweeps.front().key))
                                 .arg(axes.sweeps.front().count)
                                 .arg(settingName(*s.key))
                                 .arg(s.count));
    // frames() stops counting just above the limit, so the message can name the limit but not the
    // number asked for.
    if (axes.frames() > maxRunFrames)
        throw UsageError(QStringLiteral("the grid has more than %1 frames, the most one run may have; "
                                        "split it into runs of their own")
                             .arg(maxRunFrames));
    checkPairs(changes, axes);
}

// Evenly spaced values, both ends included: from 0 to 1 with a count of 5, frame 2 is 0 + 1 * 1 /
// 4 = 0.25. The ends are returned as given, free of rounding noise, and a count of 1 gives the
// first end without dividing by zero.
double sweepNumber(const SettingSweep &sweep, int frame)
{
    if (frame <= 1 || sweep.count <= 1) return sweep.from;
    if (frame >= sweep.count) return sweep.to;
    return sweep.from + (frame - 1) * (sweep.to - sweep.from) / (sweep.count - 1);
}

// The separator matters only for keys that take fractions: tables pass a point so that they read
// the same everywhere, and a caller may pass another for values meant for the settings.
QString sweepValue(const SettingSweep &sweep, int frame, QChar separator)
{
    const std::string text = decimalText(sweepNumber(sweep, frame));
    // Both ends are integers within 32 bits, and so is every value between them.
    if (takesInteger(*sweep.key))
        return QString::number(static_cast<int>(std::clamp(rounded(text), double{INT_MIN}, double{INT_MAX})));
    return QString::fromLatin1(text.c_str()).replace(QLatin1Char('.'), separator);
}

// Writes all the changes first and then clears the radio buttons they displace. A button set to 0
// leaves its partner as the document has it.
void applySettingChanges(SettingsDocument &document, const std::vector<SettingChange> &changes)
{
    for (const SettingChange &c : changes)
        document.setValue(c.key->section, c.key->key, c.value.toStdString());
    // As a click on a radio button does; the file's own value of the other one would otherwise
    // select it again, since the two are applied one after the other.
    for (const SettingChange &c : changes) {
        const SettingKey *partner = partnerOf(*c.key);
        // A partner that was given keeps its own value; checkSettingArguments refuses the case in
        // which both are 1.
        const bool partnerGiven = std::any_of(
            changes.begin(), changes.end(), [&](const SettingChange &other) { return other.key == partner; });
        if (partner && !partnerGiven && tryParseInt(asRead(*c.key, c.value)) == 1)
            document.setValue(partner->section, partner->key, "0");
    }
}

// Each shard starts right after the last frame of the one before, so together they cover the run
// without gap or overlap. Of 10 frames, three shards get 1 to 3, 4 to 6 and 7 to 10. Multiplying
// in 64 bits before dividing spreads the remainder; with more shards than frames, some are empty,
// their first frame lying after their last.
std::pair<qint64, qint64> shardFrames(int index, int count, qint64 frames)
{
    return {qint64{index - 1} * frames / count + 1, qint64{index} * frames / count};
}

// An explicit range of frames takes precedence over the shard.
std::pair<qint64, qint64> SweepRun::part() const
{
    return frameRange ? *frameRange : shardFrames(shard, shards, axes.frames());
}

namespace {

QByteArray sha256(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// The shortest text that reads back as the same double, with a point.
QByteArray exactText(double v)
{
    char buffer[32];
    const std::to_chars_result r = std::to_chars(buffer, buffer + sizeof buffer, v);
    return QByteArray(buffer, r.ptr - buffer);
}

QByteArray sizeText(QSize size)
{
    return QByteArray::number(size.width()) + 'x' + QByteArray::number(size.height());
}

// The identity's fields that two tables of one run share, in the identity's words; apart, so that
// a refusal can say which differs.
QByteArray axesText(const FrameAxes &axes)
{
    QByteArray out;
    for (const SettingSweep *s : axes.keys()) {
        const bool onGrid = s < axes.sweeps.data() || s >= axes.sweeps.data() + axes.sweeps.size();
        out += (onGrid ? "; grid " : "; sweep ") + settingName(*s->key).toUtf8() + '=' + exactText(s->from) +
               ':' + exactText(s->to) + ':' + QByteArray::number(s->count);
    }
    return out;
}

QByteArray sizesText(const SweepRun &run)
{
    const IndexRanges &r = run.indices;
    return "; display " + (run.displaySize ? sizeText(*run.displaySize) : QByteArray("from the settings")) +
           "; eyes " + sizeText(run.eyesSize) + "; dots " + QByteArray::number(r.across) + 'x' +
           QByteArray::number(r.down) + "; planes " + QByteArray::number(r.planesPerSide) + "; samples " +
           QByteArray::number(r.samplesPerSide);
}

// The order and wording of the fields are a format that parseIdentity reads back field by field,
// so a change here needs the same change there. The digest comes last and covers the header and
// the rows, not this line.
QByteArray identityLine(const SweepRun &run, const QByteArray &rowsDigest)
{
    QByteArray part =
        run.frameRange ? "; frames " + QByteArray::number(run.frameRange->first) + " to " +
                             QByteArray::number(run.frameRange->second)
                       : "; shard " + QByteArray::number(run.shard) + " of " + QByteArray::number(run.shards);
    return "quelm-render sweep; settings sha256:" + run.settingsDigest + axesText(run.axes) + sizesText(run) +
           part + "; rows sha256:" + rowsDigest;
}

// Which of its run's frames a table is for, in a message's words.
QString partText(const SweepRun &run)
{
    if (run.frameRange)
        return QStringLiteral("frames %1 to %2").arg(run.frameRange->first).arg(run.frameRange->second);
    if (run.shards == 1) return QStringLiteral("the whole run");
    return QStringLiteral("shard %1 of %2").arg(run.shard).arg(run.shards);
}

QByteArray headerRow(const FrameAxes &axes)
{
    QByteArray out("frame");
    for (const SettingSweep *s : axes.keys()) out += ',' + settingName(*s->key).toUtf8();
    return out;
}

QByteArray frameRow(const FrameAxes &axes, qint64 frame)
{
    QByteArray out = QByteArray::number(frame);
    for (const SettingChange &c : axes.changes(frame, QLatin1Char('.'))) out += ',' + c.value.toUtf8();
    return out;
}

// What follows the identity: the header and the rows.
QByteArray tableRows(const FrameAxes &axes, qint64 first, qint64 last)
{
    QByteArray out = headerRow(axes) + "\r\n";
    for (qint64 k = first; k <= last; ++k) out += frameRow(axes, k) + "\r\n";
    return out;
}

// Capital letters are refused because toHex() writes small ones, and digests are compared as text.
bool isDigest(QByteArrayView text)
{
    return text.size() == 64 && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// The whole text must be the number: from_chars accepts neither leading blanks nor a plus sign,
// the end pointer rules out anything after the digits, and a number too large for T gives an
// error. Leading zeros do get through; parseIdentity catches them.
template <class T> std::optional<T> wholeNumber(QByteArrayView text)
{
    T v{};
    const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
    return v;
}

std::optional<QSize> parseSize(QByteArrayView text)
{
    const qsizetype x = text.indexOf('x');
    // Without an 'x' the position is -1, so an empty piece is taken here and the whole text below;
    // both calls stay within bounds and the test after them refuses the size.
    const auto w = wholeNumber<int>(text.first(std::max<qsizetype>(x, 0)));
    const auto h = wholeNumber<int>(text.sliced(x + 1));
    if (x < 0 || !w || !h) return std::nullopt;
    return QSize(*w, *h);
}

// Reads back one axis as axesText writes it. The name must match settingName exactly, without the
// leniency that parseNamed shows towards what a user types.
std::optional<SettingSweep> parseAxis(QByteArrayView text)
{
    const qsizetype eq = text.lastIndexOf('=');
    if (eq < 0) return std::nullopt;
    const QByteArrayView name = text.first(eq);
    const QList<QByteArray> parts = text.sliced(eq + 1).toByteArray().split(':');
    if (parts.size() != 3) return std::nullopt;
    SettingSweep axis;
    for (const SettingKey &k : settingKeys())
        if (settingName(k).toUtf8() == name) axis.key = &k;
    double ends[2];
    for (int i = 0; i < 2; ++i) {
        const auto r = std::from_chars(parts[i].data(), parts[i].data() + parts[i].size(), ends[i]);
        if (r.ec != std::errc() || r.ptr != parts[i].data() + parts[i].size()) return std::nullopt;
    }
    const std::optional<int> count = wholeNumber<int>(parts[2]);
    // The limits of parseSettingSweep, repeated because the text comes from a file: the last test
    // also refuses "inf" and "nan", which from_chars accepts as numbers.
    if (!axis.key || !count || *count < 1 || *count > maxSweepFrames ||
        !std::isfinite((ends[1] - ends[0]) * (*count - 1)))
        return std::nullopt;
    axis.from = ends[0];
    axis.to = ends[1];
    axis.count = *count;
    return axis;
}

// The run and the rows' digest an identity line names, or nothing for a line that is none, as
// this program writes it.
std::optional<std::pair<SweepRun, QByteArray>> parseIdentity(const QByteArray &line)
{
    const QList<QByteArray> fields = line.split(';');
    auto field = fields.begin();
    // Takes the next field if it has the given prefix and returns what follows it. The position
    // moves only on a match, so a caller can try one kind of field and then another, as the loop
    // over axes and the choice between shard and frames do. The results are views into fields,
    // which outlives them.
    auto next = [&](const char *prefix) -> std::optional<QByteArrayView> {
        if (field == fields.end()) return std::nullopt;
        QByteArrayView f(*field);
        if (field != fields.begin()) {
            if (!f.startsWith(' ')) return std::nullopt;
            f = f.sliced(1);
        }
        if (!f.startsWith(prefix)) return std::nullopt;
        ++field;
        return f.sliced(qstrlen(prefix));
    };
    SweepRun run;
    // Only an empty rest will do: a missing prefix gives nullopt, which differs from "" too.
    if (next("quelm-render sweep") != QByteArrayView("")) return std::nullopt;
    const auto settings = next("settings sha256:");
    if (!settings || !isDigest(*settings)) return std::nullopt;
    run.settingsDigest = settings->toByteArray();
    // Grid axes come before sweeps, as the writer puts them. One in the wrong order stays unread
    // and makes the search for the display field fail.
    for (const char *kind : {"grid ", "sweep "})
        while (const auto text = next(kind)) {
            const std::optional<SettingSweep> axis = parseAxis(*text);
            if (!axis) return std::nullopt;
            (qstrcmp(kind, "grid ") == 0 ? run.axes.grid : run.axes.sweeps).push_back(*axis);
        }
    // A line without axes is no sweep. The limit on frames and the equal counts are those of
    // checkSettingArguments, which the frame arithmetic needs here as well.
    if (run.axes.empty() || run.axes.frames() > maxRunFrames) return std::nullopt;
    for (const SettingSweep &s : run.axes.sweeps)
        if (s.count != run.axes.sweeps.front().count) return std::nullopt;
    const auto display = next("display ");
    if (!display) return std::nullopt;
    // The assignment inside the condition stores the size; for "from the settings" it is skipped
    // and displaySize stays empty, which is what sizesText writes as those words.
    if (*display != QByteArrayView("from the settings") && !(run.displaySize = parseSize(*display)))
        return std::nullopt;
    const auto eyes = next("eyes ");
    const std::optional<QSize> eyesSize = eyes ? parseSize(*eyes) : std::nullopt;
    if (!eyesSize) return std::nullopt;
    run.eyesSize = *eyesSize;
    const auto dots = next("dots ");
    const std::optional<QSize> plane = dots ? parseSize(*dots) : std::nullopt;
    const auto planes = next("planes ");
    const std::optional<int> planesPerSide = planes ? wholeNumber<int>(*planes) : std::nullopt;
    const auto samples = next("samples ");
    const std::optional<int> samplesPerSide = samples ? wholeNumber<int>(*samples) : std::nullopt;
    if (!plane || !planesPerSide || !samplesPerSide) return std::nullopt;
    run.indices = {plane->width(), plane->height(), *planesPerSide, *samplesPerSide};
    const qint64 frames = run.axes.frames();
    if (const auto shard = next("shard ")) {
        const qsizetype of = shard->indexOf(" of ");
        const auto k = wholeNumber<int>(shard->first(std::max<qsizetype>(of, 0)));
        const auto n = wholeNumber<int>(shard->sliced(of < 0 ? 0 : of + 4));
        // No more shards than frames, so that each shard has at least one frame.
        if (of < 0 || !k || !n || *k < 1 || *k > *n || *n > frames) return std::nullopt;
        run.shard = *k;
        run.shards = *n;
    } else if (const auto range = next("frames ")) {
        const qsizetype to = range->indexOf(" to ");
        const auto a = wholeNumber<qint64>(range->first(std::max<qsizetype>(to, 0)));
        const auto b = wholeNumber<qint64>(range->sliced(to < 0 ? 0 : to + 4));
        if (to < 0 || !a || !b || *a < 1 || *a > *b || *b > frames) return std::nullopt;
        run.frameRange = {*a, *b};
    } else {
        return std::nullopt;
    }
    const auto rows = next("rows sha256:");
    if (!rows || !isDigest(*rows) || field != fields.end()) return std::nullopt;
    // One way of writing each run: whatever this reader let through that the writer would write
    // otherwise is no identity.
    if (identityLine(run, rows->toByteArray()) != line) return std::nullopt;
    return std::pair{run, rows->toByteArray()};
}

} // namespace

QByteArray documentDigest(std::string_view document)
{
    return QCryptographicHash::hash(QByteArrayView(document.data(), qsizetype(document.size())),
                                    QCryptographicHash::Sha256)
        .toHex();
}

// The rows are made first because the first line carries their digest. The range written comes
// from first and last, while the line names the run's own part, so the caller has to pass the two
// in agreement.
QByteArray sweepCsv(const SweepRun &run, qint64 first, qint64 last)
{
    const QByteArray rows = tableRows(run.axes, first, last);
    return identityLine(run, sha256(rows)) + "\r\n" + rows;
}

// Works in two passes: each table is first checked by itself, against its own digest, and then
// against the first table's run and the shard its place calls for. The tables must therefore be
// given in the order of their shards, complete and without repeats. Any mismatch throws
// UsageError.
JoinedTables joinSweepTables(const std::vector<std::pair<QString, QByteArray>> &tables)
{
    struct Table {
        QString name;
        SweepRun run;
        QByteArray header;
        QList<QByteArray> rows;
    };
    std::vector<Table> read;
    for (const auto &[name, bytes] : tables) {
        auto refuse = [&](const QString &why) {
            return UsageError(QStringLiteral("'%1' is not a sweep's table: %2").arg(name, why));
        };
        if (!bytes.endsWith("\r\n")) throw refuse(QStringLiteral("it does not end with a line end"));
        QList<QByteArray> lines = bytes.split('\n');
        // The text ends in a line feed, so split() leaves an empty piece at the end. Since that
        // ending was checked, at least one line remains for front() below.
        lines.removeLast();
        for (QByteArray &l : lines) {
            if (!l.endsWith('\r')) throw refuse(QStringLiteral("a line does not end in CR LF"));
            l.chop(1);
        }
        const auto identity = parseIdentity(lines.front());
        if (!identity) throw refuse(QStringLiteral("its first line does not name the run it is of"));
        // The two bytes added are the CR LF of the first line, whose CR was chopped above, so the
        // digest is taken over exactly what sweepCsv hashed.
        if (sha256(bytes.sliced(lines.front().size() + 2)) != identity->second)
            throw UsageError(QStringLiteral("'%1' was changed after it was written: its rows are not those "
                                            "its first line's digest names")
                                 .arg(name));
        lines.removeFirst();
        if (lines.isEmpty() || !lines.front().startsWith("frame"))
            throw refuse(QStringLiteral("it has no header"));
        // Initializers in braces are evaluated from left to right, so the header is taken off the
        // list before the rest is moved in as the rows.
        Table t{name, identity->first, lines.takeFirst(), std::move(lines)};
        read.push_back(std::move(t));
    }
    if (read.empty()) throw UsageError(QStringLiteral("there is no table to join"));
    // The number of tables given is taken as the number of shards, so a missing or surplus table
    // shows up as a shard that does not fit.
    const int shards = static_cast<int>(read.size());
    const Table &one = read.front();
    for (int k = 1; k <= shards; ++k) {
        const Table &t = read[static_cast<std::size_t>(k - 1)];
        const QString &name = t.name;
        auto differs = [&](const char *what) {
            return UsageError(QStringLiteral("'%1' is of another run than '%2': %3 differ")
                                  .arg(name, one.name, QLatin1String(what)));
        };
        if (t.run.settingsDigest != one.run.settingsDigest) throw differs("the settings");
        if (axesText(t.run.axes) != axesText(one.run.axes)) throw differs("the axes (keys, from, to, count)");
        if (sizesText(t.run) != sizesText(one.run)) throw differs("the picture sizes");
        SweepRun expected = one.run;
        expected.frameRange.reset();
        expected.shard = k;
        expected.shards = shards;
        // A table of an explicit range of frames is refused even if its frames would fit, because
        // only shards divide the run in a known way.
        if (t.run.frameRange || t.run.shard != k || t.run.shards != shards)
            throw UsageError(QStringLiteral("'%1' is the table of %2, where that of %3 was expected")
                                 .arg(name, partText(t.run), partText(expected)));
        const FrameAxes &axes = one.run.axes;
        if (t.header != headerRow(axes))
            throw UsageError(QStringLiteral("'%1' has the columns '%2', where its run's axes give '%3'")
                                 .arg(name, QString::fromUtf8(t.header), QString::fromUtf8(headerRow(axes))));
        // A last of 0 stands for no row read so far, which works because frames count from 1.
        qint64 first = 0, last = 0;
        for (const QByteArray &r : t.rows) {
            bool ok = false;
            const qint64 frame = r.left(r.indexOf(',')).toLongLong(&ok);
            if (!ok || (last && frame != last + 1))
                throw UsageError(QStringLiteral("'%1' does not list consecutive frames: '%2'")
                                     .arg(name, QString::fromUtf8(r)));
            if (!last) first = frame;
            last = frame;
        }
        if (t.rows.isEmpty()) throw UsageError(QStringLiteral("'%1' lists no frame").arg(name));
        const auto [from, to] = expected.part();
        if (first != from || last != to) {
            const QString should = shards == 1
                                       ? QStringLiteral("the run has frames %1 to %2").arg(from).arg(to)
                                       : QStringLiteral("%1 of a run of %2 frames has frames %3 to %4")
                                             .arg(partText(expected))
                                             .arg(axes.frames())
                                             .arg(from)
                                             .arg(to);
            // One arg() for the texts from the file, whose own "%1" would be taken for a place.
            throw UsageError(QStringLiteral("'%1' lists frames %2 to %3, where %4")
                                 .arg(name, QString::number(first), QString::number(last), should));
        }
        // The digest shows only that the rows belong to their first line; this compares them with
        // what the axes give. The row's index is its distance from the first frame, as the frames
        // were found to be consecutive.
        for (qint64 frame = first; frame <= last; ++frame) {
            const QByteArray &row = t.rows[frame - first];
            if (const QByteArray values = frameRow(axes, frame); row != values)
                throw UsageError(
                    QStringLiteral("'%1' lists '%2' for frame %3, where its run's axes give '%4'")
                        .arg(name, QString::fromUtf8(row), QString::number(frame),
                             QString::fromUtf8(values)));
        }
    }
    SweepRun whole = one.run;
    // The first table's run becomes shard 1 of 1. Its rows are computed afresh rather than copied
    // together, so the result is, byte for byte, what sweepCsv gives for the undivided run.
    whole.shard = whole.shards = 1;
    return {whole, sweepCsv(whole, 1, whole.axes.frames())};
}
