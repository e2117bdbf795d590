// quelm-worker: the Python module's renderer. It reads requests on standard input and answers each
// on standard output, one frame at a time, until its input ends. Frames are drawn as quelm-render
// draws them; the module starts it under the C locale.
//
// Every integer is little-endian; a "bytes" is a 64-bit length and that many bytes.
//   request:  "QLMQ", u32 what (1: pictures, 2: the export's rows, 4: with them the export's
//             texts), i32 display width, height (0, 0: the size the settings give), i32 eyes
//             width, height, bytes settings, bytes display picture path, bytes eyes picture path
//             (empty: none; the extension says PNG or SVG)
//   response: "QLMS", u32 status (0 done, 1 the program's failure, 2 refused), bytes message,
//             the display and the eyes picture (i32 width, height, bytes of RGB32 words; 0, 0 and
//             nothing when not asked), bytes ".pla", bytes ".epi" (empty when not asked), the
//             plane's and the epipolar rows (u64 rows, u64 columns, then float64 values row by
//             row)
#include "python/worker_frame.h"
#include "tools/export_csv.h"

#include <QCoreApplication>
#include <QFile>
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

static_assert(std::endian::native == std::endian::little, "the protocol is little-endian");

namespace {

// The protocol's stream, kept apart from standard output, so that nothing else printed there can
// end up in the middle of a frame.
FILE *answers = nullptr;

class EndOfInput : public std::exception {};

void readExactly(void *to, std::size_t n)
{
    if (n && std::fread(to, 1, n, stdin) != n) throw EndOfInput();
}

template <class T> T read()
{
    T v;
    readExactly(&v, sizeof v);
    return v;
}

QByteArray readBytes()
{
    const auto n = read<std::uint64_t>();
    if (n > (std::uint64_t{1} << 40)) throw std::runtime_error("a request too long to be one");
    QByteArray out;
    out.resize(static_cast<qsizetype>(n));
    readExactly(out.data(), static_cast<std::size_t>(n));
    return out;
}

void writeExactly(const void *from, std::size_t n)
{
    if (n && std::fwrite(from, 1, n, answers) != n) throw EndOfInput();
}

template <class T> void write(T v)
{
    writeExactly(&v, sizeof v);
}

void writeBytes(const char *data, std::size_t n)
{
    write<std::uint64_t>(n);
    writeExactly(data, n);
}

void writeBytes(const QByteArray &b)
{
    writeBytes(b.constData(), static_cast<std::size_t>(b.size()));
}

void writePicture(const QImage &picture)
{
    if (picture.isNull()) {
        write<std::int32_t>(0);
        write<std::int32_t>(0);
        write<std::uint64_t>(0);
        return;
    }
    const QImage image =
        picture.format() == QImage::Format_RGB32 ? picture : picture.convertToFormat(QImage::Format_RGB32);
    write<std::int32_t>(image.width());
    write<std::int32_t>(image.height());
    const auto row = static_cast<std::size_t>(image.width()) * 4;
    write<std::uint64_t>(row * static_cast<std::size_t>(image.height()));
    for (int y = 0; y < image.height(); ++y) writeExactly(image.constScanLine(y), row);
}

// A file of the response's opened for reading, and its length; no file (an empty path): none.
std::uint64_t openFile(QFile &file)
{
    if (file.fileName().isEmpty()) return 0;
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + file.fileName().toStdString());
    return static_cast<std::uint64_t>(file.size());
}

// The file's bytes, a piece at a time.
void copyFile(QFile &file, std::uint64_t size)
{
    std::vector<char> piece(std::min<std::uint64_t>(size, 1 << 20));
    for (std::uint64_t done = 0; done < size;) {
        const qint64 n =
            file.read(piece.data(), static_cast<qint64>(std::min<std::uint64_t>(piece.size(), size - done)));
        if (n <= 0) throw std::runtime_error("cannot read " + file.fileName().toStdString());
        writeExactly(piece.data(), static_cast<std::size_t>(n));
        done += static_cast<std::uint64_t>(n);
    }
}

// A text file as a "bytes".
void writeText(const QString &path)
{
    QFile file(path);
    const std::uint64_t size = openFile(file);
    write<std::uint64_t>(size);
    copyFile(file, size);
}

// A file of rows: their count and columns, then their values.
void writeRows(const QString &path, std::size_t columns)
{
    QFile file(path);
    const std::uint64_t size = openFile(file), row = columns * sizeof(double);
    if (size % row != 0) throw std::runtime_error("a file of rows that ends within a row");
    write<std::uint64_t>(size / row);
    write<std::uint64_t>(columns);
    copyFile(file, size);
}

WorkerRequest readRequest()
{
    char magic[4];
    readExactly(magic, sizeof magic);
    if (std::memcmp(magic, "QLMQ", 4) != 0) throw std::runtime_error("not a request");
    WorkerRequest r;
    const auto what = read<std::uint32_t>();
    r.pictures = what & 1;
    r.exportRows = what & 2;
    r.exportTexts = r.exportRows && (what & 4);
    const auto dw = read<std::int32_t>(), dh = read<std::int32_t>();
    if (dw > 0 && dh > 0) r.displaySize = QSize(dw, dh);
    const auto ew = read<std::int32_t>(), eh = read<std::int32_t>();
    r.eyesSize = QSize(ew, eh);
    r.settings = readBytes();
    r.displayPath = QFile::decodeName(readBytes());
    r.eyesPath = QFile::decodeName(readBytes());
    return r;
}

void writeResponse(const WorkerResponse &r)
{
    writeExactly("QLMS", 4);
    write<std::uint32_t>(static_cast<std::uint32_t>(r.status));
    writeBytes(r.message.toUtf8());
    writePicture(r.display);
    writePicture(r.eyes);
    // Without an export, each is empty (an empty path: no file).
    const WorkerFiles *files = r.files.get();
    writeText(files ? files->pla : QString());
    writeText(files ? files->epi : QString());
    writeRows(files ? files->planeRows : QString(), planeCsvColumns.size());
    writeRows(files ? files->epipolarRows : QString(), epipolarCsvColumns.size());
    if (std::fflush(answers) != 0) throw EndOfInput();
}

} // namespace

int main()
{
    // The worker ends with the process that started it: its input ends then, and an answer to it
    // has nobody to go to. (Not on the death of the thread that started it, which may be any.)
    const int protocol = dup(STDOUT_FILENO);
    if (protocol < 0 || dup2(STDERR_FILENO, STDOUT_FILENO) < 0) return 1;
    answers = fdopen(protocol, "wb");
    if (!answers) return 1;

    QCoreApplication::setApplicationName(QStringLiteral("Quelm"));

    try {
        for (;;) writeResponse(drawRequest(readRequest()));
    } catch (const EndOfInput &) {
        return 0;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "quelm-worker: %s\n", e.what());
        return 1;
    }
}
