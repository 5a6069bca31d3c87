/*
 * Compares the owner of a folder with the effective user and, when they differ, looks up a name
 * for that owner.
 */
#include "app/output/SaveFolderOwner.h"

#include <QFile>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace tavrinox {

std::optional<QString> foreignSaveFolderOwner(const QString& folder)
{
    struct stat info {};
    if (folder.isEmpty() || ::stat(QFile::encodeName(folder).constData(), &info) != 0 || !S_ISDIR(info.st_mode)
        || info.st_uid == ::geteuid()) {
        return std::nullopt;
    }
    const long suggested = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when the system sets no limit, so a fixed size is used.
    std::vector<char> buffer(suggested > 0 ? size_t(suggested) : 16384);
    struct passwd entry {};
    struct passwd* found = nullptr;
    if (::getpwuid_r(info.st_uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name
        && *found->pw_name != '\0') {
        return QString::fromLocal8Bit(found->pw_name);
    }
    // Also reached when the lookup itself fails, so a foreign owner is still reported.
    return QString::number(info.st_uid);
}

} // namespace tavrinox
