#pragma once

// The home trash of the freedesktop.org Trash specification: $XDG_DATA_HOME/Trash (default
// ~/.local/share/Trash) with files/ and info/<name>.trashinfo. Items are renamed into it, so
// only files on the trash's file system can be trashed; others are refused, never copied.

#include "platform/FileSystemCalls.h"
#include "platform/Trash.h"

#include <QString>

namespace tavrinox {

class FreedesktopTrash final : public Trash {
public:
    // The home trash of the current user.
    FreedesktopTrash();
    // A trash at the given folder, its info files and moves made through `calls`, which must
    // outlive the trash (tests).
    explicit FreedesktopTrash(QString trashDirectory, FileSystemCalls& calls = systemFileSystemCalls());

    const QString& trashDirectory() const { return trashDirectory_; }

    QString trashItem(const QString& absolutePath) override;

    static QString homeTrashDirectory();

private:
    QString trashDirectory_;
    FileSystemCalls* calls_;
};

} // namespace tavrinox
