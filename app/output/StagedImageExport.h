#pragma once

// Capture files never replace an existing file and never appear half written under their final
// name: the bytes go to a hidden staging file in the destination folder first, which is then
// moved under its final name by an operation that fails instead of overwriting.

#include <QByteArray>
#include <QString>

#include <sys/types.h>

#include <functional>
#include <memory>

#include "core/io/UniqueFd.h"
#include "platform/FileSystemCalls.h"

namespace tavrinox {

// What a staged write tells as it goes on, from the thread that writes.
struct StagingProgress {
    std::function<void(const QString& path)> created;  // the staging file exists, still empty
    std::function<void()> written;                     // every byte is in it; the sync follows
};

class StagedImageExport {
public:
    // Creates the folder (with intermediate folders) when needed, then writes and syncs the
    // bytes into a new hidden file ".tavrinox-<UUID>.tmp" in it. Throws FileSystemError and
    // leaves no staging file behind on failure. While the object (or a copy) lives, the file is
    // held by an exclusive lock, which tells a later start of the program that it is in use.
    StagedImageExport(const QByteArray& data, const QString& directory,
                      FileSystemCalls& calls = systemFileSystemCalls(), const StagingProgress& progress = {});

    // The staging file's path.
    const QString& url() const { return url_; }

    // Removes the staging file if it is still the one this object created; never fails.
    void discard() const noexcept;

    static constexpr const char* kNamePrefix = ".tavrinox-";
    static constexpr const char* kNameSuffix = ".tmp";
    // The record of a final name reserved by the exclusive copy (see copyFileExclusively).
    static constexpr const char* kRecordSuffix = ".reserved";

    // Whether `name` is a staging file's name: the prefix, an upper-case UUID, the suffix.
    static bool isStagingFileName(const QString& name);
    // The same with the record's suffix.
    static bool isReservationRecordName(const QString& name);

private:
    QString url_;
    dev_t device_ = 0;
    ino_t inode_ = 0;
    FileSystemCalls* calls_;
    std::shared_ptr<const UniqueFd> lock_;
};

// Removes the staging file at `path` while it is still the file with that device and inode, never
// one that took its name since; whether it did.
bool removeStagingFile(const QString& path, dev_t device, ino_t inode, FileSystemCalls& calls);

// Moves the staged file (its path, `staged`) to `destination` only if that name is free. Returns 0, or -1 with errno:
// EEXIST when the name is taken, ENOTSUP when the file system cannot rename exclusively (the
// caller then uses linkStagedFileExclusively). Never replaces an entry.
int renameStagedFileExclusively(const QString& staged, const QString& destination,
                                FileSystemCalls& calls = systemFileSystemCalls());

// Gives the staged file `destination` as a second name (a hard link) only if that name is free;
// the staging name goes with the discard. Returns 0, or -1 with errno: EEXIST when the name is
// taken, ENOTSUP when the file system has no hard links (the caller then uses
// copyFileExclusively). Never replaces an entry and never shows a partial file.
int linkStagedFileExclusively(const QString& staged, const QString& destination,
                              FileSystemCalls& calls = systemFileSystemCalls());

// Copies the contents of `source` (never through a symbolic link) into a new file `destination`
// that did not exist before. The bytes go to a hidden staging file beside `destination` first;
// only when they are all written and synced is `destination` created exclusively and, at once,
// replaced by the finished copy, so the name never holds a partial file. While the name holds the
// empty placeholder, a hidden record beside it ("<prefix><UUID>.reserved") names it, so that the
// placeholder of a process killed at that moment is removed by the next sweep. Returns 0 or the
// errno of the failed step; a destination it created is removed again on failure, but only while
// it is still that very file.
int copyFileExclusively(const QString& source, const QString& destination,
                        FileSystemCalls& calls = systemFileSystemCalls());

// Removes what a process which ended during a save left in `folder` (not in its subfolders):
// regular files of this user with a staging file's name that no running save holds locked, and
// the exclusive copy's stale records with the empty placeholder each names. Returns how many
// files were removed. Blocking; never fails.
int removeStaleStagingFiles(const QString& folder, FileSystemCalls& calls = systemFileSystemCalls());

} // namespace tavrinox
