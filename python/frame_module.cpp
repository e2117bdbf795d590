// Frames drawn inside the Python process, on the program's core: the store, the pages' reactions,
// the settings applier and the refreshes, as quelm-render draws them. The interpreter's lock is let
// go while a frame is drawn, so that frames of several threads are drawn at once, each on its share
// of the cores; nothing of the process (its locale, its signals, its streams) is touched.
#include "python/frame_module.h"

#include "desktop/picture_file.h"
#include "desktop/qt_text.h"
#include "format/file_error.h"
#include "python/kept_pages.h"
#include "python/store_chunks.h"
#include "render/parallel.h"
#include "tools/frame_arrays.h"
#include "tools/render_frame.h"
#include "tools/render_options.h"

#include <QFile>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <malloc.h>
#include <memory>
#include <optional>
#include <pybind11/numpy.h>
#include <pybind11/stl.h>
#include <string>
#include <utility>
#include <vector>

using namespace quelm::chain;
using namespace quelm::desktop;
using namespace quelm::format;
using namespace quelm::render;

namespace py = pybind11;

namespace {

// How a frame ended, as the Python side tells it apart.
enum Status { Done = 0, Failed = 1, Refused = 2 };

// A picture's pixels as height × width × (red, green, blue) bytes.
struct Pixels {
    int width = 0;
    int height = 0;
    OwnedPages rgb;
};

Pixels pixelsOf(const Bitmap &bitmap)
{
    Pixels out;
    if (bitmap.isNull()) return out;
    out.width = bitmap.width();
    out.height = bitmap.height();
    out.rgb = OwnedPages(std::size_t(out.width) * std::size_t(out.height) * 3);
    // A picture of megapixels is copied in bands of rows on the pool.
    constexpr int bandRows = 64;
    const auto bands = static_cast<std::size_t>((out.height + bandRows - 1) / bandRows);
    const std::size_t rowBytes = std::size_t(out.width) * 3;
    parallel::forEachIndex(bands, parallel::usableCores(), [&](std::size_t band) {
        const int first = static_cast<int>(band) * bandRows;
        for (int y = first; y < std::min(out.height, first + bandRows); ++y) {
            const Rgb *row = bitmap.row(y);
            std::uint8_t *to = out.rgb.data() + std::size_t(y) * rowBytes;
            for (int x = 0; x < out.width; ++x) {
                *to++ = static_cast<std::uint8_t>(redOf(row[x]));
                *to++ = static_cast<std::uint8_t>(greenOf(row[x]));
                *to++ = static_cast<std::uint8_t>(blueOf(row[x]));
            }
        }
    });
    return out;
}

// Memory handed to numpy as the array's own, in `owner`, which goes when numpy frees the array:
// kept pages are kept for the next frame.
template <class Owner>
py::array ownedArray(Owner owner, const std::uint8_t *data, std::vector<py::ssize_t> shape)
{
    auto owned = std::make_unique<Owner>(std::move(owner));
    py::capsule gone(owned.get(), [](void *p) { delete static_cast<Owner *>(p); });
    owned.release();
    return py::array_t<std::uint8_t>(std::move(shape), data, gone);
}

py::array keptArray(OwnedPages pages, std::vector<py::ssize_t> shape)
{
    const std::uint8_t *data = pages.data();
    return ownedArray(std::move(pages), data, std::move(shape));
}

py::object pixelArray(Pixels &pixels)
{
    if (!pixels.rgb) return py::none();
    return keptArray(std::move(pixels.rgb), {pixels.height, pixels.width, 3});
}

py::object byteArray(MappedBytes::Mapping memory)
{
    auto *mapping = new MappedBytes::Mapping(memory);
    py::capsule owner(mapping, [](void *p) {
        auto *m = static_cast<MappedBytes::Mapping *>(p);
        MappedBytes::freeMapped(*m);
        delete m;
    });
    // An empty mapping has no memory; numpy is given a place to point at all the same.
    static char nothing = 0;
    char *data = mapping->data ? mapping->data : &nothing;
    return py::array_t<std::uint8_t>({static_cast<py::ssize_t>(mapping->size)},
                                     reinterpret_cast<std::uint8_t *>(data), owner);
}

QString pathOf(const std::string &p)
{
    if (p.find('\0') != std::string::npos) throw py::value_error("embedded null byte");
    return QFile::decodeName(QByteArray(p.data(), static_cast<qsizetype>(p.size())));
}

struct Drawn {
    int status = Done;
    QString message;
    Pixels display, eyes;
    MappedBytes epipolar;
};

void drawFrame(Drawn &out, const FrameRequest &request, bool pictures, const QString &displayPath,
               const QString &eyesPath)
{
    ExportOutputs *outputs = request.outputs;
    const Frame frame = renderFrame(request);
    if (!frame.error.isEmpty()) {
        out.status = Failed;
        out.message = frame.error;
        out.display = pixelsOf(frame.display.bitmap);
        out.eyes = pixelsOf(frame.eyes.bitmap);
        return;
    }
    try {
        for (const auto &[path, picture] :
             {std::pair{displayPath, &frame.display}, std::pair{eyesPath, &frame.eyes}})
            if (!path.isEmpty()) savePicture(path, picture->list, picture->bitmap, picture->title);
    } catch (const FileError &e) {
        out.status = Refused;
        out.message = QString::fromStdString(e.what());
        return;
    }
    if (outputs) {
        if (const QStringList failures = qStrings(outputs->commit()); !failures.isEmpty()) {
            out.status = Refused;
            out.message = failures.join('\n');
            return;
        }
    }
    if (pictures) {
        out.display = pixelsOf(frame.display.bitmap);
        out.eyes = pixelsOf(frame.eyes.bitmap);
    }
}

// A grid of places for a table's rows from Python: {column: 2-D array}, every array of the same
// shape, int64 for the indices and float64 for the rest; a column not named is not kept.
template <auto &table> struct GridArrays {
    std::vector<py::array> held; // the arrays, alive while the frame is drawn
    std::vector<ColumnTarget> targets;
    long long extentA = 0, extentB = 0;

    explicit GridArrays(const py::dict &columns)
    {
        targets.resize(table.size());
        bool first = true;
        for (const auto &[name, value] : columns) {
            const std::string column = py::cast<std::string>(name);
            std::size_t c = 0;
            while (c < table.size() && column != table[c].name) ++c;
            if (c == table.size()) throw py::key_error("no column " + column);
            py::array array = py::reinterpret_borrow<py::array>(value);
            const bool index = table[c].value == CsvValue::I || table[c].value == CsvValue::J;
            const py::dtype type = array.dtype();
            const bool typed = type.kind() == (index ? 'i' : 'f') && type.itemsize() == 8 &&
                               type.attr("isnative").cast<bool>();
            if (!typed || array.ndim() != 2 || !array.writeable())
                throw py::value_error("the column " + column + " needs a writeable 2-D array of " +
                                      (index ? "int64" : "float64"));
            if (first) {
                extentA = array.shape(0);
                extentB = array.shape(1);
                first = false;
            } else if (array.shape(0) != extentA || array.shape(1) != extentB) {
                throw py::value_error("the columns' arrays differ in shape");
            }
            targets[c] = {static_cast<char *>(array.mutable_data()), array.strides(0), array.strides(1)};
            held.push_back(std::move(array));
        }
    }
};

// One frame: (status, message, display, eyes, plane rows placed, plane misfit, epipolar rows
// placed, epipolar misfit, epipolar records). The pictures are height × width × 3 arrays or None.
// An export puts the plane's rows into `plane`
// ({column: array of dots across × down}), the epipolar ones into `epipolar` ({column: array}, planes
// on each side, samples on each side) and, with `epipolar_records`, into an array of bytes of records
// of the table's columns, in the file's order.
py::tuple draw(const py::bytes &settings, std::optional<std::pair<int, int>> displaySize,
               std::pair<int, int> eyesSize, bool pictures, bool exported, const std::string &displayPath,
               const std::string &eyesPath, std::optional<py::dict> plane,
               std::optional<std::tuple<py::dict, int, int>> epipolar, bool epipolarRecords)
{
    FrameRequest request;
    {
        request.settings = std::string(std::string_view(settings));
    }
    if (displaySize) request.displaySize = QSize(displaySize->first, displaySize->second);
    request.eyesSize = QSize(eyesSize.first, eyesSize.second);
    const QString display = pathOf(displayPath), eyes = pathOf(eyesPath);
    std::optional<GridArrays<planeCsvTable>> planeArrays;
    std::optional<GridArrays<epipolarCsvTable>> epipolarArrays;
    std::optional<GridRows> planeGrid, epipolarGrid;
    if (plane) {
        planeArrays.emplace(*plane);
        planeGrid.emplace(GridRows::Table::Plane, planeArrays->extentA, planeArrays->extentB, 0, 0,
                          planeArrays->targets);
    }
    if (epipolar) {
        const auto &[columns, planes, samples] = *epipolar;
        epipolarArrays.emplace(columns);
        epipolarGrid.emplace(GridRows::Table::Epipolar, epipolarArrays->extentA, epipolarArrays->extentB,
                             planes, samples, epipolarArrays->targets);
    }
    auto out = std::make_unique<Drawn>();
    {
        py::gil_scoped_release unlocked;
        const parallel::SharedCores share;
        for (const QSize size : {request.displaySize.value_or(QSize(1, 1)), request.eyesSize}) {
            if (const QString problem = pictureSizeProblem(size); !problem.isEmpty()) {
                out->status = Refused;
                out->message = problem;
            }
        }
        if (out->status == Done) {
            ExportOutputs outputs;
            if (exported) {
                request.exportRows = true;
                request.outputs = &outputs;
                if (planeGrid) outputs.pla.addPlacer(*planeGrid);
                if (epipolarGrid) outputs.epi.addPlacer(*epipolarGrid);
                if (epipolarRecords) addEpipolarRecords(outputs, out->epipolar);
            }
            drawFrame(*out, request, pictures, display, eyes);
        }
    }
    const std::string message = out->message.toStdString();
    const auto placed = [](const std::optional<GridRows> &g) { return g ? g->placed() : 0LL; };
    const auto misfit = [](const std::optional<GridRows> &g) { return g && g->misfit(); };
    return py::make_tuple(out->status, message, pixelArray(out->display), pixelArray(out->eyes),
                          placed(planeGrid), misfit(planeGrid), placed(epipolarGrid), misfit(epipolarGrid),
                          byteArray(out->epipolar.release()));
}

// The ".pla" or ".epi" text of rows from their four fields' columns, byte for byte the export's:
// the same numbers through the same writer, in blocks on the pool.
py::bytes exportText(const py::array_t<double> &a, const py::array_t<double> &b, const py::array_t<double> &c,
                     const py::array_t<double> &d)
{
    const std::array<const py::array_t<double> *, 4> columns{&a, &b, &c, &d};
    const py::ssize_t rows = a.ndim() == 1 ? a.shape(0) : -1;
    for (const auto *column : columns)
        if (column->ndim() != 1 || column->shape(0) != rows)
            throw py::value_error("the fields must be four 1-D arrays of one length");
    std::array<std::pair<const char *, py::ssize_t>, 4> at;
    for (std::size_t k = 0; k < 4; ++k)
        at[k] = {reinterpret_cast<const char *>(columns[k]->data()), columns[k]->strides(0)};
    constexpr py::ssize_t blockRows = 16384;
    const auto blocks = static_cast<std::size_t>((rows + blockRows - 1) / blockRows);
    std::vector<RowText> texts(blocks);
    {
        py::gil_scoped_release unlocked;
        const parallel::SharedCores share;
        const RowFormat format = exportRowFormat(".");
        parallel::forEachIndex(blocks, parallel::usableCores(), [&](std::size_t block) {
            const py::ssize_t first = static_cast<py::ssize_t>(block) * blockRows;
            const py::ssize_t last = std::min(rows, first + blockRows);
            std::vector<ExportRow> made(static_cast<std::size_t>(last - first));
            for (py::ssize_t r = first; r < last; ++r)
                for (std::size_t k = 0; k < 4; ++k)
                    std::memcpy(&made[std::size_t(r - first)].fields[k], at[k].first + r * at[k].second,
                                sizeof(double));
            format(texts[block], made);
        });
    }
    std::size_t size = 0;
    for (const RowText &t : texts) size += t.size();
    std::string out;
    out.reserve(size);
    for (const RowText &t : texts) out.append(t.view());
    return py::bytes(out);
}

// A chunk of a Zarr array as numcodecs' Blosc codec compresses it: its bytes.
py::array compressedChunk(const py::array &values, const std::string &cname, int clevel, int shuffle,
                          std::size_t blocksize)
{
    if (!(values.flags() & py::array::c_style))
        throw py::value_error("a chunk's values must be C-contiguous");
    const BloscCodec codec{cname, clevel, shuffle, blocksize};
    const auto bytes = static_cast<std::size_t>(values.nbytes());
    const auto typesize = static_cast<std::size_t>(values.itemsize());
    CompressedChunk chunk;
    {
        py::gil_scoped_release unlocked;
        chunk = CompressedChunk(values.data(), bytes, typesize, codec);
    }
    const std::uint8_t *data = chunk.data();
    const auto size = static_cast<py::ssize_t>(chunk.size());
    return ownedArray(std::move(chunk), data, {size});
}

// The indices a frame's rows may have (frameIndexRanges): (dots across, dots down, epipolar planes on
// each side of the middle one, samples on each side of the middle one).
py::tuple indexRanges(const py::bytes &settings)
{
    const quelm::format::Bytes data = std::string(std::string_view(settings));
    IndexRanges r;
    {
        py::gil_scoped_release unlocked;
        r = frameIndexRanges(data);
    }
    return py::make_tuple(r.across, r.down, r.planesPerSide, r.samplesPerSide);
}

} // namespace

void addFrames(py::module_ &m)
{
    m.def("draw", &draw, py::arg("settings"), py::arg("display_size"), py::arg("eyes_size"), py::kw_only(),
          py::arg("pictures") = false, py::arg("export") = false, py::arg("display_path") = "",
          py::arg("eyes_path") = "", py::arg("plane") = py::none(), py::arg("epipolar") = py::none(),
          py::arg("epipolar_records") = false);
    m.def("index_ranges", &indexRanges, py::arg("settings"));
    // Bytes for a frame's array of rows, in pages that are kept for the next frame once it is freed.
    m.def(
        "frame_bytes",
        [](std::size_t size) {
            OwnedPages pages;
            {
                py::gil_scoped_release unlocked;
                pages = OwnedPages(size);
            }
            return keptArray(std::move(pages), {static_cast<py::ssize_t>(size)});
        },
        py::arg("size"));
    // The pages kept for the next frame's arrays and what the process's heaps hold free go back to
    // the system: a sweep's frames were made and let go on threads of their own, whose heaps would
    // keep it.
    m.def("give_back_memory", [] {
        py::gil_scoped_release unlocked;
        giveBackPages();
        malloc_trim(0);
    });
    m.def("kept_bytes", &keptPageBytes);
    m.def("compressed_chunk", &compressedChunk, py::arg("values"), py::arg("cname"), py::arg("clevel"),
          py::arg("shuffle"), py::arg("blocksize"));
    m.def("export_text", &exportText, py::arg("a"), py::arg("b"), py::arg("c"), py::arg("d"));
    m.attr("PLANE_RECORD_BYTES") = planeRecordBytes;
    m.attr("EPIPOLAR_RECORD_BYTES") = epipolarRecordBytes;
}
