// The settings document, the checks of quelm-render's --set, the columns of its CSV tables and the
// run its sweep's tables name, for Python. Nothing here touches the process beyond Qt's own default locale,
// which a check sets to C for its duration: the values are read by the renderer under the C locale, whatever
// the caller's.
#include "python/frame_module.h"

#include "chain/control_values.h"
#include "chain/settings_keys.h"
#include "desktop/locale_numbers.h"
#include "desktop/qt_text.h"
#include "desktop/replace_file.h"
#include "format/file_error.h"
#include "format/ini_name.h"
#include "format/number_parse.h"
#include "format/settings_document.h"
#include "format/settings_file.h"
#include "chain/export_csv.h"
#include "tools/render_options.h"
#include "tools/sweep.h"

#include <QFile>
#include <QLocale>
#include <charconv>
#include <mutex>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

using namespace quelm::format;
using namespace quelm::chain;
using namespace quelm::desktop;

namespace py = pybind11;

namespace {

// A number becomes the text a sweep frame gives the key, so that a Python grid and quelm-render's
// --sweep write the same files.
QString sweepText(const SettingKey &key, double value)
{
    SettingSweep sweep;
    sweep.key = &key;
    sweep.from = sweep.to = value;
    return sweepValue(sweep, 1, QLatin1Char('.'));
}

// Qt's default locale is the process's; the checks read numbers as the renderer does, under C.
std::mutex localeLock;

template <class F> auto underCLocale(F &&body)
{
    const std::lock_guard hold(localeLock);
    const QLocale previous;
    QLocale::setDefault(QLocale::c());
    struct Restore {
        const QLocale &locale;
        ~Restore() { QLocale::setDefault(locale); }
    } restore{previous};
    return body();
}

py::bytes toBytes(std::string_view b)
{
    return py::bytes(b.data(), b.size());
}

// The bytes of a Python bytes object where they stand, valid while the object lives.
std::string_view viewOf(const py::bytes &b)
{
    char *data = nullptr;
    Py_ssize_t size = 0;
    if (PyBytes_AsStringAndSize(b.ptr(), &data, &size) != 0) throw py::error_already_set();
    return std::string_view(data, static_cast<std::size_t>(size));
}

// A path's bytes as the program's files take them, through Qt's file names as it always has.
std::string pathOf(const std::string &bytes)
{
    return QFile::decodeName(QByteArray(bytes.data(), qsizetype(bytes.size()))).toStdString();
}

// "SECTION.KEY=TEXT" checked as --set checks it: the key's place in the table and the text the file
// holds. A UsageError becomes the module's SettingsError.
py::tuple check(const std::string &name, const std::string &text)
{
    return underCLocale([&] {
        const QString argument = QString::fromUtf8(name) + QLatin1Char('=') + QString::fromUtf8(text);
        SettingChange change;
        try {
            change = parseSettingChange(argument);
        } catch (const UsageError &e) {
            // The message names the key and the value; the option it came from is not Python's.
            const std::string what = e.what();
            const std::string prefix = "--set '" + argument.toStdString() + "': ";
            if (what.starts_with(prefix))
                throw UsageError(QString::fromStdString(what.substr(prefix.size())));
            throw;
        }
        const SettingKey &k = *change.key;
        return py::make_tuple(k.section, k.key, change.value.toStdString());
    });
}

const SettingKey *findKey(const std::string &section, const std::string &key)
{
    for (const SettingKey &k : settingKeys())
        if (section == k.section && key == k.key) return &k;
    return nullptr;
}

// "SECTION.KEY" as the file's reader matches names; the key is after the last dot, as --set has it.
const SettingKey *keyNamed(const std::string &name)
{
    const std::string_view whole(name);
    const std::size_t dot = whole.rfind('.');
    if (dot == std::string_view::npos) return nullptr;
    const std::string_view section = trimmedIniName(whole.substr(0, dot));
    const std::string_view key = trimmedIniName(whole.substr(dot + 1));
    for (const SettingKey &k : settingKeys())
        if (sameIniName(section, k.section) && sameIniName(key, k.key)) return &k;
    return nullptr;
}

py::tuple entry(const SettingKey &k)
{
    const char *kind = k.type == SettingType::Integer   ? "integer"
                       : k.type == SettingType::Boolean ? "boolean"
                                                        : "text";
    py::object fallback = k.type == SettingType::Text ? py::object(py::str(k.defaultText))
                                                      : py::object(py::int_(k.defaultNumber));
    return py::make_tuple(k.section, k.key, kind, fallback);
}

} // namespace

PYBIND11_MODULE(_quelm, m)
{
    m.doc() = "The settings document and its checks, and the frames; quelm's Python side builds on these.";
    addFrames(m);

    py::register_exception<UsageError>(m, "SettingsError", PyExc_ValueError);
    py::register_exception<FileError>(m, "FileError", PyExc_OSError);

    py::class_<SettingsDocument>(m, "Document")
        // The document reads the file's bytes where they stand in the bytes object, which it keeps
        // alive: a file of 64 MiB is not copied.
        .def(py::init([](const py::bytes &b) { return SettingsDocument(Bytes(viewOf(b), nullptr)); }),
             py::keep_alive<1, 2>())
        .def("bytes", [](const SettingsDocument &d) { return toBytes(d.bytes()); })
        .def("value",
             [](const SettingsDocument &d, const std::string &section, const std::string &key) -> py::object {
                 const std::optional<std::string> v = d.value(section, key);
                 if (!v) return py::none();
                 return toBytes(*v);
             })
        .def("set_value", [](SettingsDocument &d, const std::string &section, const std::string &key,
                             const py::bytes &value) { d.setValue(section, key, viewOf(value)); });

    // (section, key, kind, default) of every key, in the file's order; kind is "integer", "boolean"
    // or "text", and the default the value a missing key takes.
    m.def("keys", [] {
        py::list out;
        for (const SettingKey &k : settingKeys()) out.append(entry(k));
        return out;
    });

    // The entry of "SECTION.KEY", or None.
    m.def("find_key", [](const std::string &name) -> py::object {
        const SettingKey *k = keyNamed(name);
        return k ? py::object(entry(*k)) : py::object(py::none());
    });

    m.def("check", &check, py::arg("name"), py::arg("text"));

    // The settings file read as the program reads it, with its bounds (its kind, at most 64 MiB,
    // UTF-8): (outcome, bytes, reason), outcome one of "read", "missing", "unreadable", "refused".
    m.def("read_settings_file", [](const py::bytes &path) {
        const std::string p = path;
        if (p.find('\0') != std::string::npos) throw py::value_error("embedded null byte");
        SettingsFileRead read;
        {
            py::gil_scoped_release unlocked;
            read = readSettingsFile(pathOf(p));
        }
        using Outcome = SettingsFileRead::Outcome;
        const char *outcome = read.outcome == Outcome::Read      ? "read"
                              : read.outcome == Outcome::Missing ? "missing"
                              : read.outcome == Outcome::Refused ? "refused"
                                                                 : "unreadable";
        return py::make_tuple(outcome, toBytes(read.bytes), read.reason);
    });

    // The file written whole as the program writes its files: links followed, hard links, owner,
    // group and mode kept, a failure leaving the old file in place.
    m.def("replace_file", [](const py::bytes &path, const py::bytes &data) {
        const std::string p = path;
        if (p.find('\0') != std::string::npos) throw py::value_error("embedded null byte");
        const std::string d = data;
        py::gil_scoped_release unlocked;
        replaceFile(pathOf(p), d);
    });

    // The other radio button of a pair's key, as "SECTION.KEY", or None for a key that is none.
    m.def("partner", [](const std::string &name) -> py::object {
        const SettingKey *k = keyNamed(name);
        const ControlValue *v = k && k->target == SettingTarget::Control ? controlValue(k->control) : nullptr;
        if (!v || v->kind != ValueKind::Choice) return py::none();
        for (const SettingKey &other : settingKeys())
            if (other.target == SettingTarget::Control && other.control == v->partner)
                return py::str(std::string(other.section) + "." + other.key);
        return py::none();
    });

    // The columns of quelm-render's CSV tables, in their order: the names of the rows' values.
    m.attr("PLANE_COLUMNS") = std::vector<std::string>(planeCsvColumns.begin(), planeCsvColumns.end());
    m.attr("EPIPOLAR_COLUMNS") =
        std::vector<std::string>(epipolarCsvColumns.begin(), epipolarCsvColumns.end());

    // The text a number becomes in the file, as a sweep writes it.
    m.def("number_text", [](const std::string &section, const std::string &key, double value) {
        const SettingKey *k = findKey(section, key);
        if (!k) throw py::key_error(section + "." + key);
        return sweepText(*k, value).toStdString();
    });

    // The run of quelm-render's table BASE-sweep.csv, or else of the tables of its shards
    // BASE-sweep-K-of-N.csv, checked as --merge-tables checks them: its axes as
    // [(dimension, [(key, values)])] in the frames' order (each grid key, then the sweeps' keys
    // together, the dimension named by the first), each value the number the frames were drawn
    // with, and the number of frames. A table that does not fit raises SettingsError naming it.
    m.def("sweep_run", [](const py::bytes &base) {
        const std::string b = base;
        if (b.find('\0') != std::string::npos) throw py::value_error("embedded null byte");
        JoinedTables joined;
        {
            py::gil_scoped_release unlocked;
            joined =
                joinSweepTables(readRunTables(QFile::decodeName(QByteArray(b.data(), qsizetype(b.size())))));
        }
        const FrameAxes &axes = joined.run.axes;
        // (key, values): the values as the frames' settings hold them, read without the locale.
        auto column = [](const SettingSweep &s) {
            py::list values;
            for (int k = 1; k <= s.count; ++k) {
                const std::string text = sweepValue(s, k, QLatin1Char('.')).toStdString();
                const char *end = text.data() + text.size();
                if (takesInteger(*s.key)) {
                    long long v = 0;
                    std::from_chars(text.data(), end, v);
                    values.append(py::int_(v));
                } else {
                    double v = 0;
                    std::from_chars(text.data(), end, v);
                    values.append(py::float_(v));
                }
            }
            return py::make_tuple(settingName(*s.key).toStdString(), values);
        };
        py::list out;
        for (const SettingSweep &g : axes.grid) {
            py::list one;
            one.append(column(g));
            out.append(py::make_tuple(settingName(*g.key).toStdString(), one));
        }
        if (!axes.sweeps.empty()) {
            py::list tied;
            for (const SettingSweep &s : axes.sweeps) tied.append(column(s));
            out.append(py::make_tuple(settingName(*axes.sweeps.front().key).toStdString(), tied));
        }
        const IndexRanges &r = joined.run.indices;
        return py::make_tuple(out, axes.frames(),
                              py::make_tuple(r.across, r.down, r.planesPerSide, r.samplesPerSide));
    });

    // "-0001": frame k's part of its files' names in a run of `count` frames.
    m.def("frame_suffix", [](qint64 frame, qint64 count) { return frameSuffix(frame, count).toStdString(); });

    // What the program reads from a key's text: an integer key's integer (the default when it is
    // none), a text key's text.
    m.def("read_integer", [](const std::string &text) -> py::object {
        return underCLocale([&]() -> py::object {
            const std::optional<int> v = tryParseInt(QString::fromUtf8(text));
            if (!v) return py::none();
            return py::int_(*v);
        });
    });
}
