#include "desktop/replace_file.h"

#include "format/file_error.h"

#include <QByteArray>
#include <QRandomGenerator>
#include <QString>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace quelm::desktop {

using namespace quelm::format;

// Two ways to write a file, as editors have them.
//
// Through a new file: the text goes to a file of its own in the target's folder, which, written
// whole, is renamed over the target. Until the rename the target is as it was, after it the new
// text stands whole, and a kill at any point leaves one or the other (the new file has no name
// until it is complete, where the file system allows that, so nothing is left over either). The
// new file gets the target's owner, group and mode, set-group-id included, before it takes its
// place.
//
// In place: the target itself is overwritten, so it keeps what it is: its links, owner, group and
// mode. This is the way when the folder takes no new file (a file of the user's in a folder that
// is not), when the owner, group or mode could not be given to a new file (a file of another
// user's in a shared folder), when the file has other names (hard links), and for what is not a
// plain file (a device, a FIFO). The room for the whole new text is taken before the first byte
// of the old one is overwritten, so that a full disk (or a limit on the file's size) fails before
// anything is lost. A kill during the overwriting itself is the one case no writer can cover: the
// file then holds the beginning of the new text followed by the rest of what was there, that is
// the rest of the old text, then zeros up to the new length where the new text is longer (or,
// where the file system reserves no room, the rest of the old text followed by the whole new
// one). A kill before the overwriting leaves the old text whole, followed by those zeros or by
// part of the new text where the reservation had already made the file longer.

namespace {

// An errno on its way to the one message of the writer.
struct Failure {
    int error;
};

[[noreturn]] void fail(int error)
{
    throw Failure{error};
}

class Descriptor {
  public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    void reset(int fd)
    {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }
    // Closing is where some file systems (NFS) report that the text did not reach the disk.
    void close()
    {
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0 && errno != EINTR) fail(errno);
    }

  private:
    int fd_;
};

QByteArray folderOf(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0) return ".";
    if (slash == 0) return "/";
    return path.left(slash);
}

// The file a path names once its symbolic links are followed, so that the file is written and
// the links stay links; a link to nothing names the file it would name, which is then made.
QByteArray followLinks(QByteArray path)
{
    for (int depth = 0; depth < 40; ++depth) {
        struct stat st {};
        if (lstat(path.constData(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
        QByteArray target(st.st_size > 0 ? st.st_size + 1 : 4096, Qt::Uninitialized);
        ssize_t n;
        while ((n = readlink(path.constData(), target.data(), target.size())) == target.size())
            target.resize(target.size() * 2);
        if (n < 0) fail(errno);
        target.truncate(n);
        path = target.startsWith('/') ? target : folderOf(path) + '/' + target;
    }
    fail(ELOOP);
}

// offset < 0: at the file's position (a FIFO or a device has no other).
void writeAll(int fd, const char *data, std::size_t left, off_t offset)
{
    while (left > 0) {
        const ssize_t n = offset < 0 ? ::write(fd, data, left) : pwrite(fd, data, left, offset);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail(errno);
        }
        data += n;
        left -= static_cast<std::size_t>(n);
        if (offset >= 0) offset += n;
    }
}

void writeAll(int fd, const QByteArray &bytes, off_t offset)
{
    writeAll(fd, bytes.constData(), static_cast<std::size_t>(bytes.size()), offset);
}

// The text read back from the start of a file this writer has just written.
QByteArray readBack(int fd, off_t size)
{
    QByteArray bytes(static_cast<qsizetype>(size), Qt::Uninitialized);
    off_t done = 0;
    while (done < size) {
        const ssize_t n = pread(fd, bytes.data() + done, static_cast<std::size_t>(size - done), done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) fail(errno);
        if (n == 0) fail(EIO);
        done += n;
    }
    return bytes;
}

void syncData(int fd)
{
    // Some file systems and devices have nothing to flush; that is no failure.
    if (fdatasync(fd) != 0 && errno != EINVAL && errno != EROFS) fail(errno);
}

void truncateTo(int fd, off_t size)
{
    while (ftruncate(fd, size) != 0)
        if (errno != EINTR) fail(errno);
}

// Makes sure the file has room for `bytes` from its start before any of its bytes change. Where
// the file system reserves no room, the new text is written after the old end, which takes the
// room the same way and is moved to the start afterwards. On failure the file is as it was.
void reserve(int fd, off_t oldSize, const QByteArray &bytes)
{
    const off_t newSize = bytes.size();
    if (newSize == 0) return;
    int error;
    do error = fallocate(fd, 0, 0, newSize) == 0 ? 0 : errno;
    while (error == EINTR);
    if (error == EOPNOTSUPP || error == ENOSYS) {
        try {
            writeAll(fd, bytes, oldSize);
            return;
        } catch (const Failure &f) {
            error = f.error;
        }
    }
    if (error == 0) return;
    // A reservation or a write that failed half way may have made the file longer.
    ftruncate(fd, oldSize);
    fail(error);
}

void restoreMode(int fd, mode_t mode)
{
    struct stat now {};
    if (fstat(fd, &now) == 0 && (now.st_mode & 07777) != (mode & 07777)) fchmod(fd, mode & 07777);
}

void writeInPlace(const QByteArray &path, const QByteArray &bytes)
{
    // A FIFO nobody reads is refused at once (ENXIO) rather than waited on.
    Descriptor fd(open(path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
    if (!fd.valid()) fail(errno);
    struct stat st {};
    if (fstat(fd.get(), &st) != 0) fail(errno);
    if (!S_ISREG(st.st_mode)) {
        fcntl(fd.get(), F_SETFL, fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK);
        writeAll(fd.get(), bytes, -1);
        fd.close();
        return;
    }
    reserve(fd.get(), st.st_size, bytes);
    writeAll(fd.get(), bytes, 0);
    // Where the text is shorter than the old one, or was first written after it.
    truncateTo(fd.get(), bytes.size());
    // Writing drops the set-user-id and set-group-id bits; the owner (or root) may set them again.
    restoreMode(fd.get(), st.st_mode);
    syncData(fd.get());
    fd.close();
}

// Gives the new file the target's owner, group and mode, where this process may; false where it
// may not (another user's file, a group the user is not in). The mode is set again once the text
// is written, as writing drops the set-user-id and set-group-id bits.
bool takeOver(int fd, const struct stat &target)
{
    struct stat now {};
    if (fstat(fd, &now) != 0) return false;
    // Changing the owner drops the set-user-id and set-group-id bits: the mode comes after.
    if ((now.st_uid != target.st_uid || now.st_gid != target.st_gid) &&
        fchown(fd, target.st_uid, target.st_gid) != 0)
        return false;
    if (fchmod(fd, target.st_mode & 07777) != 0 || fstat(fd, &now) != 0) return false;
    return now.st_uid == target.st_uid && now.st_gid == target.st_gid &&
           (now.st_mode & 07777) == (target.st_mode & 07777);
}

bool hasMode(int fd, mode_t mode)
{
    struct stat now {};
    return fstat(fd, &now) == 0 && (now.st_mode & 07777) == (mode & 07777);
}

QByteArray besideName(const QByteArray &path)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QByteArray name = path + '.';
    for (int i = 0; i < 6; ++i) name += letters[QRandomGenerator::global()->bounded(62)];
    return name;
}

// The new file beside the target: nameless while it is written where the file system allows,
// else under a name of its own that is taken away again unless it ends up as the target.
class NewFile {
  public:
    ~NewFile()
    {
        if (!name_.isEmpty()) unlink(name_.constData());
    }

    // 0, or the errno of the folder's refusal.
    int open(const QByteArray &target, mode_t mode, bool nameless)
    {
        target_ = target;
        if (nameless) {
            fd_.reset(::open(folderOf(target).constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode));
            return fd_.valid() ? 0 : errno;
        }
        for (int attempt = 0; attempt < 100; ++attempt) {
            const QByteArray name = besideName(target);
            fd_.reset(::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode));
            if (fd_.valid()) {
                name_ = name;
                return 0;
            }
            if (errno != EEXIST) return errno;
        }
        return EEXIST;
    }
    int fd() const { return fd_.get(); }

    // false where a nameless file cannot be given a name (no /proc).
    bool name()
    {
        if (!name_.isEmpty()) return true;
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd_.get());
        for (int attempt = 0; attempt < 100; ++attempt) {
            const QByteArray name = besideName(target_);
            if (linkat(AT_FDCWD, self.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) == 0) {
                name_ = name;
                return true;
            }
            if (errno != EEXIST) return false;
        }
        return false;
    }

    void replaceTarget()
    {
        fd_.close();
        if (rename(name_.constData(), target_.constData()) != 0) fail(errno);
        name_.clear();
    }

  private:
    Descriptor fd_;
    QByteArray target_;
    QByteArray name_;
};

bool unsupported(int error)
{
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

// Refusals of the folder after which the file itself may still be written.
bool folderRefuses(int error)
{
    return error == EACCES || error == EPERM || error == ENOSPC || error == EDQUOT || error == ENAMETOOLONG;
}

} // namespace

// The replacement as it goes: the new file the text streams into, or, where the target is written
// in place, the text held until the commit.
struct FileReplacement::State {
    std::string path;
    QByteArray target; // the file the text goes to, its links followed
    // The target as it was, where it is a plain file of one name.
    std::optional<struct stat> existing;
    std::optional<NewFile> file; // none: written in place
    off_t length = 0;
    off_t sentToDisk = 0; // the text before this is on its way to the disk
    QByteArray held;
    std::optional<FileError> failure;
    bool committed = false;

    void start(const QByteArray &given)
    {
        target = followLinks(given);
        struct stat st {};
        if (stat(target.constData(), &st) != 0) {
            if (errno != ENOENT) fail(errno);
            // A link whose text names nothing and which still leads somewhere is one of the system's
            // (/proc/self/fd/N for a pipe or an open file): it is written through as it stands.
            if (target != given && stat(given.constData(), &st) == 0) {
                target = given;
                return;
            }
            openNewFile(true);
            return;
        }
        if (S_ISDIR(st.st_mode)) fail(EISDIR);
        // A file the user may not write is not replaced either, even in a folder they may write.
        if (faccessat(AT_FDCWD, target.constData(), W_OK, AT_EACCESS) != 0) fail(errno);
        if (S_ISREG(st.st_mode) && st.st_nlink == 1) {
            existing = st;
            openNewFile(true);
        }
    }

    // The new file beside the target; none where the target is better written in place.
    void openNewFile(bool namelessFirst)
    {
        length = 0;
        sentToDisk = 0;
        for (const bool nameless : {true, false}) {
            if (nameless && !namelessFirst) continue;
            file.emplace();
            // An existing file's mode is given once the owner is; until then nobody else reads it.
            const int error = file->open(target, existing ? 0600 : 0666, nameless);
            if (nameless && unsupported(error)) continue;
            if (error != 0) {
                file.reset();
                if (existing && folderRefuses(error)) return;
                fail(error);
            }
            if (existing && !takeOver(file->fd(), *existing)) file.reset();
            return;
        }
        file.reset();
        fail(EOPNOTSUPP);
    }

    void write(const char *data, std::size_t size)
    {
        if (!file) {
            held.append(data, static_cast<qsizetype>(size));
            return;
        }
        writeAll(file->fd(), data, size, length);
        length += static_cast<off_t>(size);
        startWriteBack();
    }

    // The commit makes the new text stand on the disk before it takes the target's place. A long
    // text is sent on its way to the disk as it is written, a few megabytes at a time, so that the
    // disk writes while the rest of the text is made and the commit waits only for the last of
    // it. Only a request: what fails is reported by the commit's sync.
    void startWriteBack()
    {
        constexpr off_t batch = off_t{2} << 20;
        if (length - sentToDisk < batch) return;
        sync_file_range(file->fd(), sentToDisk, length - sentToDisk, SYNC_FILE_RANGE_WRITE);
        sentToDisk = length;
    }

    void commit()
    {
        if (!file) return writeInPlace(target, held);
        if (existing) {
            restoreMode(file->fd(), existing->st_mode);
            if (!hasMode(file->fd(), existing->st_mode)) {
                const QByteArray text = readBack(file->fd(), length);
                file.reset();
                return writeInPlace(target, text);
            }
        }
        syncData(file->fd());
        if (!file->name()) {
            // Where a nameless file cannot be given a name (no /proc), once more under a name of its
            // own, from the text as it was written.
            const QByteArray text = readBack(file->fd(), length);
            openNewFile(false);
            write(text.constData(), static_cast<std::size_t>(text.size()));
            return commit();
        }
        file->replaceTarget();
        file.reset();
    }

    // Runs one step; a failure ends the replacement, which gives back the room the new text took
    // at once, and is thrown again by every later step.
    template <class Step> void guarded(Step step)
    {
        if (failure) throw *failure;
        try {
            step();
        } catch (const Failure &f) {
            failure.emplace("Cannot write the file '" + path +
                            "': " + qt_error_string(f.error).toStdString());
            file.reset();
            held.clear();
            throw *failure;
        }
    }
};

FileReplacement::FileReplacement(const std::string &path) : d_(std::make_unique<State>())
{
    d_->path = path;
    d_->guarded([&] { d_->start(QByteArray(path.data(), qsizetype(path.size()))); });
}

FileReplacement::~FileReplacement() = default;

void FileReplacement::write(const char *data, std::size_t size)
{
    if (d_->committed) d_->guarded([] { fail(EINVAL); });
    d_->guarded([&] { d_->write(data, size); });
}

void FileReplacement::commit()
{
    if (d_->committed) d_->guarded([] { fail(EINVAL); });
    d_->guarded([&] { d_->commit(); });
    d_->committed = true;
}

std::unique_ptr<TextTarget> openReplacement(const std::string &path)
{
    return std::make_unique<FileReplacement>(path);
}

void replaceFile(const std::string &path, std::string_view bytes)
{
    FileReplacement file(path);
    file.write(bytes.data(), bytes.size());
    file.commit();
}

void replaceFile(const std::string &path, const std::function<void(const TextWriter &write)> &produce)
{
    FileReplacement file(path);
    produce([&](const char *data, std::size_t size) { file.write(data, size); });
    file.commit();
}

} // namespace quelm::desktop
