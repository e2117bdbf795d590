#include "format/replace_file.h"

#include "format/file_error.h"

#include <QFile>
#include <QRandomGenerator>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quelm::format {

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
void writeAll(int fd, const QByteArray &bytes, off_t offset)
{
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = offset < 0 ? ::write(fd, data, left) : pwrite(fd, data, left, offset);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail(errno);
        }
        data += n;
        left -= n;
        if (offset >= 0) offset += n;
    }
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
            fd_.reset(::open(folderOf(target).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode));
            return fd_.valid() ? 0 : errno;
        }
        for (int attempt = 0; attempt < 100; ++attempt) {
            const QByteArray name = besideName(target);
            fd_.reset(::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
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

// false where the target, `existing`, is better written in place.
bool writeThroughNewFile(const QByteArray &target, const QByteArray &bytes, const struct stat *existing)
{
    for (const bool nameless : {true, false}) {
        NewFile file;
        // An existing file's mode is given once the owner is; until then nobody else reads it.
        const int error = file.open(target, existing ? 0600 : 0666, nameless);
        if (nameless && unsupported(error)) continue;
        if (error != 0) {
            if (existing && folderRefuses(error)) return false;
            fail(error);
        }
        if (existing && !takeOver(file.fd(), *existing)) return false;
        writeAll(file.fd(), bytes, 0);
        if (existing) {
            restoreMode(file.fd(), existing->st_mode);
            if (!hasMode(file.fd(), existing->st_mode)) return false;
        }
        syncData(file.fd());
        if (!file.name()) continue;
        file.replaceTarget();
        return true;
    }
    fail(EOPNOTSUPP);
}

void writeFile(const QByteArray &path, const QByteArray &bytes)
{
    const QByteArray target = followLinks(path);
    struct stat st {};
    if (stat(target.constData(), &st) != 0) {
        if (errno != ENOENT) fail(errno);
        // A link whose text names nothing and which still leads somewhere is one of the system's
        // (/proc/self/fd/N for a pipe or an open file): it is written through as it stands.
        if (target != path && stat(path.constData(), &st) == 0) return writeInPlace(path, bytes);
        writeThroughNewFile(target, bytes, nullptr);
        return;
    }
    if (S_ISDIR(st.st_mode)) fail(EISDIR);
    // A file the user may not write is not replaced either, even in a folder they may write.
    if (faccessat(AT_FDCWD, target.constData(), W_OK, AT_EACCESS) != 0) fail(errno);
    if (S_ISREG(st.st_mode) && st.st_nlink == 1 && writeThroughNewFile(target, bytes, &st)) return;
    writeInPlace(target, bytes);
}

} // namespace

void replaceFile(const QString &path, const QByteArray &bytes)
{
    try {
        writeFile(QFile::encodeName(path), bytes);
    } catch (const Failure &f) {
        throw FileError(QStringLiteral("Cannot write the file '%1': %2").arg(path, qt_error_string(f.error)));
    }
}

} // namespace quelm::format
