#pragma once

// Capture files never replace an existing file and never appear half written under their final
// name: the bytes go to a hidden staging file in the destination folder first, which is then
// moved under its final name by an operation that fails instead of overwriting.

#include <QByteArray>
#include <QString>

#include <sys/types.h>

#include "platform/FileSystemCalls.h"

namespace tavrinox {

class StagedImageExport {
public:
    // Creates the folder (with intermediate folders) when needed, then writes and syncs the
    // bytes into a new hidden file ".tavrinox-<UUID>.tmp" in it. Throws FileSystemError and
    // leaves no staging file behind on failure.
    StagedImageExport(const QByteArray& data, const QString& directory,
                      FileSystemCalls& calls = systemFileSystemCalls());

    // The staging file's path.
    const QString& url() const { return url_; }

    // Removes the staging file if it is still the one this object created; never fails.
    void discard() const noexcept;

    static constexpr const char* kNamePrefix = ".tavrinox-";
    static constexpr const char* kNameSuffix = ".tmp";

private:
    QString url_;
    dev_t device_ = 0;
    ino_t inode_ = 0;
    FileSystemCalls* calls_;
};

// Moves the staged file to `destination` only if that name is free. Returns 0, or -1 with errno:
// EEXIST when the name is taken, ENOTSUP when the file system cannot rename exclusively (the
// caller then uses copyFileExclusively). Never replaces an entry.
int renameStagedFileExclusively(const StagedImageExport& staged, const QString& destination,
                                FileSystemCalls& calls = systemFileSystemCalls());

// Copies the contents of `source` (never through a symbolic link) into a new file `destination`
// created exclusively. Returns 0 or the errno of the failed step; a file it created is removed
// again on failure, but only while it is still that very file.
int copyFileExclusively(const QString& source, const QString& destination,
                        FileSystemCalls& calls = systemFileSystemCalls());

} // namespace tavrinox
