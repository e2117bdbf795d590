#pragma once

#include "chain/settings_keys.h"

#include <QByteArray>
#include <QString>
#include <vector>

namespace quelm::format {
class SettingsDocument;
} // namespace quelm::format

// A key's value given on the command line, as the text the settings file would hold.
struct SettingChange {
    const quelm::chain::SettingKey *key = nullptr;
    QString value;
};

// A key varied over a run of frames: from one value to another in COUNT even steps.
struct SettingSweep {
    const quelm::chain::SettingKey *key = nullptr;
    double from = 0;
    double to = 0;
    int count = 1;
};

constexpr int maxSweepFrames = 10000;

// "SECTION.KEY=VALUE" as --set takes it. Section and key are matched as the settings file's reader
// matches them (blanks around them left out, ASCII case ignored); the key is the one after the
// last dot, since keys have none and a section may have blanks. The value must be one the key's
// control takes as it stands (chain/control_values.h): a scroll bar's position within its range,
// 0 or 1 for a check box or a radio button, a number for an edit (a whole number where the program
// reads one), or nothing where an empty edit has a meaning; a window's placement takes any
// integer. Throws a UsageError naming the argument, the key and what it takes.
SettingChange parseSettingChange(const QString &argument);

// "SECTION.KEY=FROM:TO:COUNT" as --sweep and --grid (the option) take it: two numbers with the
// locale's decimal separator and a count of frames from 1 to maxSweepFrames. For a key written as
// an integer both ends must round to integers that the key takes. Throws a UsageError naming the
// argument.
SettingSweep parseSettingSweep(const QString &argument, const char *option = "--sweep");

// The axes of a run's frames: each grid axis on its own, the first given varying slowest, then
// the sweeps, which vary together, as one more axis, the last.
struct FrameAxes {
    std::vector<SettingSweep> grid;
    std::vector<SettingSweep> sweeps;

    bool empty() const { return grid.empty() && sweeps.empty(); }
    // The product of the axes' counts; one without axes.
    qint64 frames() const;
    // Frame k's changes, from 1: every axis's key with its value in that frame.
    std::vector<SettingChange> changes(qint64 frame, QChar separator) const;
    // Every swept key, the grid's first.
    std::vector<const SettingSweep *> keys() const;
};

// The most frames one run may have.
constexpr qint64 maxRunFrames = 1000000;

// Refuses a key given twice (set, swept, on the grid, or more than one of them), sweeps of
// different counts, a grid of more than maxRunFrames frames, and both radio buttons of a pair
// selected in one frame.
void checkSettingArguments(const std::vector<SettingChange> &changes, const FrameAxes &axes);

// "SECTION.KEY" as the file spells them.
QString settingName(const quelm::chain::SettingKey &key);

// Frame k's value, from 1: from + (k − 1)(to − from)/(count − 1), both ends exactly.
double sweepNumber(const SettingSweep &sweep, int frame);

// The value as the settings file holds it: the value of a key written as an integer (also a text
// the program reads as a whole number) rounded half away from zero, another text's number written
// with the given decimal separator, as the shortest text that reads back as the same double,
// without an exponent.
QString sweepValue(const SettingSweep &sweep, int frame, QChar separator);

// Every change in the document, each key in its own place or added where the program writes it. A
// radio button set to 1 clears the other of its pair, unless that is given too.
void applySettingChanges(quelm::format::SettingsDocument &document,
                         const std::vector<SettingChange> &changes);

// The sweep's table, for programs to read like the export's: a header "frame" and the keys' names
// (the grid's first), then one row per frame from first to last, the values with a point
// (RFC 4180, CR LF).
QByteArray sweepCsv(const FrameAxes &axes, qint64 first, qint64 last);

// The tables of a run's shards joined into the whole run's, given them in any order: each must
// have the same header and list the frames of its shard, consecutive, so that together they list
// every frame once. Throws a UsageError naming the table that does not fit.
QByteArray mergeSweepTables(const std::vector<std::pair<QString, QByteArray>> &tables, int shards);
