#include "format/settings_file.h"

#include "format/huge_pages.h"
#include "format/utf8.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <optional>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace quelm::format {

namespace {

using Outcome = SettingsFileRead::Outcome;

SettingsFileRead outcome(Outcome o, std::string reason)
{
    SettingsFileRead r;
    r.outcome = o;
    r.reason = std::move(reason);
    return r;
}

// The C library's GNU and POSIX forms of strerror_r give their text differently.
[[maybe_unused]] const char *errorTextOf(int, const char *buffer)
{
    return buffer;
}
[[maybe_unused]] const char *errorTextOf(const char *text, const char *)
{
    return text;
}

// The system's words for an error as the program has always given them: four in the same English
// whatever the locale, the C library's for the rest, without blanks around them.
std::string errorText(int error)
{
    switch (error) {
    case 0:
        return {};
    case EACCES:
        return "Permission denied";
    case EMFILE:
        return "Too many open files";
    case ENOENT:
        return "No such file or directory";
    case ENOSPC:
        return "No space left on device";
    default:
        break;
    }
    char buffer[1024] = {};
    std::string text = readUtf8(errorTextOf(strerror_r(error, buffer, sizeof buffer), buffer));
    const auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!text.empty() && blank(text.back())) text.pop_back();
    std::size_t first = 0;
    while (first < text.size() && blank(text[first])) ++first;
    return text.substr(first);
}

SettingsFileRead failure(int error)
{
    if (error == ENOENT || error == ENOTDIR) return outcome(Outcome::Missing, "no such file");
    return outcome(Outcome::Unreadable, errorText(error));
}

SettingsFileRead tooLarge()
{
    return outcome(Outcome::Refused,
                   "it is larger than " + std::to_string(settingsFileLimit / (1024 * 1024)) + " MiB");
}

// What the kind of the file says before a byte is read; nothing when it is to be read.
std::optional<SettingsFileRead> byKind(const struct stat &st)
{
    if (S_ISFIFO(st.st_mode)) return outcome(Outcome::Refused, "it is a named pipe, not a file");
    if (S_ISSOCK(st.st_mode)) return outcome(Outcome::Refused, "it is a socket, not a file");
    if (S_ISDIR(st.st_mode)) return outcome(Outcome::Unreadable, "it is a folder");
    if (S_ISREG(st.st_mode) && st.st_size > settingsFileLimit) return tooLarge();
    return std::nullopt;
}

// Text that starts with the byte-order mark of a wider encoding: read as bytes, every other byte
// would be a NUL, and values written into it would be another encoding's in the middle of it.
// UTF-32's little-endian mark begins with UTF-16's, so it is looked for first.
const char *wideEncoding(std::string_view bytes)
{
    struct Mark {
        std::string_view bytes;
        const char *name;
    };
    static const Mark marks[] = {
        {std::string_view("\xFF\xFE\0\0", 4), "UTF-32 (little-endian)"},
        {std::string_view("\0\0\xFE\xFF", 4), "UTF-32 (big-endian)"},
        {std::string_view("\xFF\xFE", 2), "UTF-16 (little-endian)"},
        {std::string_view("\xFE\xFF", 2), "UTF-16 (big-endian)"},
    };
    for (const Mark &m : marks)
        if (bytes.starts_with(m.bytes)) return m.name;
    return nullptr;
}

SettingsFileRead read(Bytes bytes, bool regular)
{
    if (bytes.size() > std::size_t(settingsFileLimit)) return tooLarge();
    if (const char *encoding = wideEncoding(bytes))
        return outcome(Outcome::Refused, std::string("it is in ") + encoding + ", not UTF-8");
    SettingsFileRead r;
    r.outcome = Outcome::Read;
    r.regular = regular;
    r.bytes = std::move(bytes);
    return r;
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

// A block of bytes not yet written, which grows in place where it can. It starts on a cache line:
// at the offset malloc gives a block this large, the system copied a file's pages into it at half
// the speed (64 MiB of comments read and indexed in 48 ms, against 28 ms here).
class Buffer {
  public:
    explicit Buffer(std::size_t size) : data_(allocate(size)), size_(size)
    {
        if (!data_) throw std::bad_alloc();
    }
    ~Buffer() { std::free(data_); }
    Buffer(const Buffer &) = delete;
    Buffer &operator=(const Buffer &) = delete;

    char *data() const { return data_; }
    std::size_t size() const { return size_; }
    void resize(std::size_t size)
    {
        void *grown = std::realloc(data_, size);
        if (!grown) throw std::bad_alloc();
        data_ = static_cast<char *>(grown);
        size_ = size;
    }
    // The first SIZE bytes, which the copies share from now on.
    Bytes release(std::size_t size)
    {
        std::shared_ptr<const void> owner(data_, std::free);
        const char *data = data_;
        data_ = nullptr;
        return Bytes(std::string_view(data, size), std::move(owner));
    }

  private:
    static constexpr std::size_t line = 64;
    static char *allocate(std::size_t size)
    {
        return static_cast<char *>(std::aligned_alloc(line, (size + line - 1) / line * line));
    }
    char *data_;
    std::size_t size_;
};

} // namespace

SettingsFileRead readSettingsBytes(Bytes bytes)
{
    return read(std::move(bytes), true);
}

SettingsFileRead readSettingsFile(const std::string &path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return failure(errno);
    if (std::optional<SettingsFileRead> r = byKind(st)) return *r;

    // Without blocking: a pipe put in the file's place since it was looked at would wait for a
    // writer, a terminal for a line.
    const Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0) return failure(errno);
    if (::fstat(fd.get(), &st) != 0) return failure(errno);
    if (std::optional<SettingsFileRead> r = byKind(st)) return *r;

    const bool regular = S_ISREG(st.st_mode);
    // One byte beyond the limit tells a file that is too long; a device has no size to go by.
    constexpr std::int64_t most = settingsFileLimit + 1;
    Buffer bytes(
        std::size_t(regular ? std::min<std::int64_t>(st.st_size + 1, most) : std::int64_t{64} * 1024));
    adviseHugePages(bytes.data(), bytes.size());
    std::size_t size = 0;
    for (;;) {
        if (size == bytes.size())
            bytes.resize(std::size_t(std::min<std::int64_t>(most, std::int64_t(bytes.size()) * 2)));
        const ssize_t n = ::read(fd.get(), bytes.data() + size, bytes.size() - size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return failure(errno);
        }
        if (n == 0) break;
        size += std::size_t(n);
        if (size > std::size_t(settingsFileLimit)) return tooLarge();
    }
    return read(bytes.release(size), regular);
}

} // namespace quelm::format
