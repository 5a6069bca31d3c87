#pragma once

// The few C-library calls behind staged file commits, behind one interface so that tests can
// make any of them fail (a full disk, a file system without exclusive rename) without touching
// a real disk. Every call follows the C convention: -1 (or a negative count) with errno set.

#include <sys/stat.h>
#include <sys/types.h>

namespace tavrinox {

class FileSystemCalls {
public:
    virtual ~FileSystemCalls() = default;

    virtual int open(const char* path, int flags, mode_t mode) = 0;
    virtual int close(int fd) = 0;
    virtual ssize_t read(int fd, void* buffer, size_t size) = 0;
    virtual ssize_t write(int fd, const void* buffer, size_t size) = 0;
    virtual int fsync(int fd) = 0;
    virtual int fstat(int fd, struct stat* info) = 0;
    virtual int lstat(const char* path, struct stat* info) = 0;
    virtual int unlink(const char* path) = 0;
    virtual int mkdir(const char* path, mode_t mode) = 0;
    // Moves `from` to `to` only when `to` does not exist (EEXIST otherwise); never replaces.
    virtual int renameNoReplace(const char* from, const char* to) = 0;
    // rename(2): replaces `to` when it exists.
    virtual int rename(const char* from, const char* to) = 0;
    // link(2): a second name for `from`; EEXIST when `to` exists, never replaces.
    virtual int link(const char* from, const char* to) = 0;
    // An exclusive advisory lock on the open file (flock), without waiting: EWOULDBLOCK while
    // another open file holds it.
    virtual int lockExclusively(int fd) = 0;
    // Copies the remaining contents of one open file into another (data only, no metadata).
    virtual int copyData(int fromFd, int toFd) = 0;
};

// The calls of the running system.
FileSystemCalls& systemFileSystemCalls();

} // namespace tavrinox
