#pragma once

// A save folder that belongs to another user and that this test can still write into, reached
// through a link as a user's may be: run as root (as CI runs), a folder of the test's own given to
// "nobody" (65534); otherwise the system's temporary folder, which root owns and anyone may write
// to. Files a test saves there are its own to remove.

#include <QDir>
#include <QFile>
#include <QString>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/TempDir.h"

namespace tavrinox::test {

class ForeignFolder {
public:
    ForeignFolder()
    {
        QString target = QStringLiteral("/tmp");
        if (::geteuid() == 0) {
            target = dir_.file(QStringLiteral("nobody's"));
            QDir().mkpath(target);
            ::chown(QFile::encodeName(target).constData(), 65534, 65534);
            ::chmod(QFile::encodeName(target).constData(), 0777);
        }
        QFile::link(target, link());
        struct stat info {};
        if (::stat(QFile::encodeName(target).constData(), &info) == 0) {
            const struct passwd* entry = ::getpwuid(info.st_uid);
            owner_ = entry ? QString::fromLocal8Bit(entry->pw_name) : QString::number(info.st_uid);
        }
    }

    // The link to the folder, in a folder of this test.
    QString link() const { return dir_.file(QStringLiteral("Captures")); }
    // The login name of the folder's owner.
    const QString& owner() const { return owner_; }

private:
    TempDir dir_;
    QString owner_;
};

} // namespace tavrinox::test
