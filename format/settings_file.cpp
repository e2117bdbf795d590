#include "format/settings_file.h"

#include "format/huge_pages.h"

#include <QByteArrayView>
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace quelm::format {

namespace {

using Outcome = SettingsFileRead::Outcome;

SettingsFileRead outcome(Outcome o, const QString &reason)
{
    SettingsFileRead r;
    r.outcome = o;
    r.reason = reason;
    return r;
}

SettingsFileRead failure(int error)
{
    if (error == ENOENT || error == ENOTDIR) return outcome(Outcome::Missing, QStringLiteral("no such file"));
    return outcome(Outcome::Unreadable, qt_error_string(error));
}

SettingsFileRead tooLarge()
{
    return outcome(Outcome::Refused,
                   QStringLiteral("it is larger than %1 MiB").arg(settingsFileLimit / (1024 * 1024)));
}

// What the kind of the file says before a byte is read; nothing when it is to be read.
std::optional<SettingsFileRead> byKind(const struct stat &st)
{
    if (S_ISFIFO(st.st_mode))
        return outcome(Outcome::Refused, QStringLiteral("it is a named pipe, not a file"));
    if (S_ISSOCK(st.st_mode)) return outcome(Outcome::Refused, QStringLiteral("it is a socket, not a file"));
    if (S_ISDIR(st.st_mode)) return outcome(Outcome::Unreadable, QStringLiteral("it is a folder"));
    if (S_ISREG(st.st_mode) && st.st_size > settingsFileLimit) return tooLarge();
    return std::nullopt;
}

// Text that starts with the byte-order mark of a wider encoding: read as bytes, every other byte
// would be a NUL, and values written into it would be another encoding's in the middle of it.
// UTF-32's little-endian mark begins with UTF-16's, so it is looked for first.
std::optional<QString> wideEncoding(const QByteArray &bytes)
{
    struct Mark {
        QByteArrayView bytes;
        const char *name;
    };
    static const Mark marks[] = {
        {QByteArrayView("\xFF\xFE\0\0", 4), "UTF-32 (little-endian)"},
        {QByteArrayView("\0\0\xFE\xFF", 4), "UTF-32 (big-endian)"},
        {QByteArrayView("\xFF\xFE", 2), "UTF-16 (little-endian)"},
        {QByteArrayView("\xFE\xFF", 2), "UTF-16 (big-endian)"},
    };
    for (const Mark &m : marks)
        if (bytes.startsWith(m.bytes)) return QString::fromLatin1(m.name);
    return std::nullopt;
}

class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
};

} // namespace

SettingsFileRead readSettingsFile(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    if (::stat(native.constData(), &st) != 0) return failure(errno);
    if (std::optional<SettingsFileRead> r = byKind(st)) return *r;

    // Without blocking: a pipe put in the file's place since it was looked at would wait for a
    // writer, a terminal for a line.
    const Descriptor fd(::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0) return failure(errno);
    if (::fstat(fd.get(), &st) != 0) return failure(errno);
    if (std::optional<SettingsFileRead> r = byKind(st)) return *r;

    SettingsFileRead r;
    r.regular = S_ISREG(st.st_mode);
    // One byte beyond the limit tells a file that is too long; a device has no size to go by.
    constexpr qint64 most = settingsFileLimit + 1;
    QByteArray bytes(r.regular ? std::min<qint64>(st.st_size + 1, most) : qint64{64} * 1024,
                     Qt::Uninitialized);
    adviseHugePages(bytes.data(), bytes.size());
    qint64 size = 0;
    for (;;) {
        if (size == bytes.size()) bytes.resize(std::min<qint64>(most, bytes.size() * 2));
        const ssize_t n = ::read(fd.get(), bytes.data() + size, size_t(bytes.size() - size));
        if (n < 0) {
            if (errno == EINTR) continue;
            return failure(errno);
        }
        if (n == 0) break;
        size += n;
        if (size > settingsFileLimit) return tooLarge();
    }
    bytes.truncate(size);
    if (const std::optional<QString> encoding = wideEncoding(bytes))
        return outcome(Outcome::Refused, QStringLiteral("it is in %1, not UTF-8").arg(*encoding));
    r.outcome = Outcome::Read;
    r.bytes = std::move(bytes);
    return r;
}

} // namespace quelm::format
