#pragma once

#include <QFile>
#include <QTemporaryDir>
#include <sched.h>
#include <sys/mount.h>

// A file system of a few pages that a test can fill up: a tmpfs (or another kind, such as a ramfs,
// which has no size and reserves no room) in a mount namespace of this process's own, so that
// nothing outside the test sees it. It needs the right to mount.
class SmallDisk {
  public:
    explicit SmallDisk(const char *type = "tmpfs")
    {
        static const bool privateMounts =
            unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
        if (!privateMounts || !dir_.isValid()) return;
        path_ = dir_.path().toLocal8Bit();
        mounted_ = mount(type, path_.constData(), type, MS_NOSUID | MS_NODEV, "size=64k,mode=0755") == 0;
    }
    ~SmallDisk()
    {
        if (mounted_) umount2(path_.constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool mounted() const { return mounted_; }
    QString filePath(const QString &name) const { return dir_.filePath(name); }

    // Takes every byte that is left.
    void fill()
    {
        QFile filler(filePath(".filler"));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return;
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size()) {
        }
        while (filler.write("x", 1) == 1) {
        }
    }
    void makeRoom() { QFile::remove(filePath(".filler")); }

  private:
    QTemporaryDir dir_;
    QByteArray path_;
    bool mounted_ = false;
};
