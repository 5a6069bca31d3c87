/*
 * Resolves the settings path, creates its folders, then opens or creates the file and narrows its
 * mode through that same descriptor, so check and change concern one file. Failures are silent.
 */
#include "platform/FileDialogHistory.h"

#include "core/io/PosixFile.h"
#include "core/io/UniqueFd.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavrinox {

void makeFileDialogHistoryPrivate()
{
    // The path Qt's dialogs write to; the object reads the file, writes nothing.
    const QString path = QSettings(QSettings::UserScope, QStringLiteral("QtProject")).fileName();
    if (path.isEmpty() || makePrivateFolders(QFileInfo(path).absolutePath()) != 0) {
        return;
    }
    // O_NONBLOCK keeps a FIFO at this path from stalling the open.
    const UniqueFd fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC,
                             0600));
    // Mode 0644 becomes 0600; 0600 is left untouched.
    struct stat info {};
    if (fd && ::fstat(fd.get(), &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid()
        && (info.st_mode & 077) != 0) {
        ::fchmod(fd.get(), info.st_mode & 0700);
    }
}

} // namespace tavrinox
