#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <sys/types.h>

namespace tavrinox {

// write(2): the count written, or -1 with errno set.
using WriteCall = std::function<ssize_t(int fd, const void* data, size_t size)>;

// Writes every byte to the descriptor (through `write` when given), retrying short and
// interrupted writes. False on any other error, with errno set by the failing write (EIO when a
// write makes no progress).
bool writeAll(int fd, const QByteArray& data, const WriteCall& write = {});

// Puts `data` at `path` in one step: written to a hidden temporary file beside it, synced, given
// `mode` (whatever the umask), then renamed over `path`, so readers see the old file or the whole
// new one. Returns 0, or the errno of the failed step; the temporary file never stays behind.
int replaceFileAtomically(const QString& path, const QByteArray& data, mode_t mode);

// mkdir(2): 0 or -1 with errno set.
using MakeFolderCall = std::function<int(const char* path, mode_t mode)>;

// Creates each missing folder of `path` (relative paths from the working folder) with mode 0700
// from the start, whatever the umask, so no folder the program makes is ever open to others, not
// even for a moment. Existing folders, links to folders included, are kept as they are.
// Returns 0, or the errno of the first failure (ENOTDIR when something else is in the way).
int makePrivateFolders(const QString& path, const MakeFolderCall& makeFolder = {});

// Whether files can be saved into the folder at `path`: it is a folder this process may write
// and enter, or it is missing and its nearest existing ancestor is such a folder (so
// makePrivateFolders can create it). False for an empty path, for a file in the way, and on a
// read-only file system.
bool canWriteFolder(const QString& path);

} // namespace tavrinox
