#pragma once

#include "chain/settings_keys.h"
#include "tools/frame_arrays.h"

#include <QByteArray>
#include <QSize>
#include <QString>
#include <optional>
#include <string_view>
#include <utility>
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

// A key whose value is written as an integer: also a text that the program reads as one.
bool takesInteger(const quelm::chain::SettingKey &key);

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

// The frames a shard of a run of `frames` frames draws, first and last: shard K of N draws frames
// (K - 1) F / N + 1 to K F / N, numbered as in the whole run.
std::pair<qint64, qint64> shardFrames(int index, int count, qint64 frames);

// What a run's frames are drawn from, which each of its tables names in its first line, so that
// tables of different runs are never joined: the settings the frames start from, the axes and the
// picture sizes; and which of the run's frames the table is for.
struct SweepRun {
    QByteArray settingsDigest; // SHA-256 of the settings document after --set, in lower-case hex
    FrameAxes axes;
    std::optional<QSize> displaySize; // none: the size the settings give the display
    QSize eyesSize;
    // Shard K of N (the whole run is shard 1 of 1), or the frames of --frames.
    int shard = 1, shards = 1;
    std::optional<std::pair<qint64, qint64>> frameRange;
    // The indices the run's rows may have, over every frame: the most dots across and down, the
    // most epipolar planes and samples on each side of the middle ones.
    IndexRanges indices;

    // The frames this part of the run draws.
    std::pair<qint64, qint64> part() const;
};

// The SHA-256 of a settings document's bytes, in lower-case hex.
QByteArray documentDigest(std::string_view document);

// The sweep's table, for programs to read like the export's (RFC 4180, CR LF). Its first line is
// the run's identity, a single field without a comma or a quote:
//
//   quelm-render sweep; settings sha256:HEX; grid SECTION.KEY=FROM:TO:COUNT; ...;
//   sweep SECTION.KEY=FROM:TO:COUNT; ...; display WxH; eyes WxH; dots AxD; planes P; samples S;
//   shard K of N; rows sha256:HEX
//
// (on one line; "display from the settings" without --display-size, "frames FIRST to LAST" for
// --frames; FROM and TO as the shortest texts that read back as the same doubles), the last the
// SHA-256 of everything after that line. Then the header "frame" and the keys' names (the grid's
// first), then one row per frame from first to last, the values with a point.
QByteArray sweepCsv(const SweepRun &run, qint64 first, qint64 last);

// The tables of a run's shards, shard K of N the K-th given (N the number given; one table is the
// whole run's), checked and joined into the whole run's table, byte for byte the one the run
// writes drawn as one. Each must name the same run and its own shard, hold the rows written with
// it, and list every frame of its shard with the values the run's axes give it. Throws a
// UsageError naming the table that does not fit.
struct JoinedTables {
    SweepRun run; // that of the whole run
    QByteArray table;
};
JoinedTables joinSweepTables(const std::vector<std::pair<QString, QByteArray>> &tables);
