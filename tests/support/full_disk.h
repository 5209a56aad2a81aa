#pragma once

// A small file system that is full, for tests that prove a save fails cleanly when the disk
// is full. It is a tmpfs mounted on a temporary folder, which needs root (or the capability
// to mount); where mounting is not allowed the test skips with the reason.
//
//   FullDisk disk;
//   if (!disk.mounted()) GTEST_SKIP() << disk.whyNot();
//   disk.Fill();  // after putting the files the test needs there

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace kvr::test {

class FullDisk {
public:
    FullDisk() {
        if (!folder_.isValid()) {
            whyNot_ = "no temporary folder to mount on";
            return;
        }
        const QByteArray target = QFile::encodeName(folder_.path());
        if (::mount("tmpfs", target.constData(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k") != 0) {
            whyNot_ = std::string("a small file system cannot be mounted here (") +
                      std::strerror(errno) + "; mounting needs root)";
            return;
        }
        mounted_ = true;
    }
    ~FullDisk() {
        if (mounted_) ::umount2(QFile::encodeName(folder_.path()).constData(), MNT_DETACH);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    bool mounted() const { return mounted_; }
    const std::string& whyNot() const { return whyNot_; }
    QString filePath(const QString& name) const { return QDir(folder_.path()).filePath(name); }

    // Takes every free byte; true when the file system is then full.
    bool Fill() {
        QFile filler(filePath(".filler"));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return false;
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size()) {
        }
        const QByteArray byte(1, 'x');
        while (filler.write(byte) == 1) {
        }
        return true;
    }

private:
    QTemporaryDir folder_;
    bool mounted_ = false;
    std::string whyNot_;
};

}  // namespace kvr::test
