/*
 * Implements the FileSystemCalls interface on Linux without adding fields, reporting failure as
 * the system calls do, with -1 and a reason in errno that has to be read before another call
 * changes it.
 */
#pragma once

#include "platform/FileSystemCalls.h"

namespace tavrinox {

// Direct system calls; the exclusive rename is renameat2 with RENAME_NOREPLACE.
class LinuxFileSystemCalls : public FileSystemCalls {
public:
    int open(const char* path, int flags, mode_t mode) override;
    int close(int fd) override;
    ssize_t read(int fd, void* buffer, size_t size) override;
    ssize_t write(int fd, const void* buffer, size_t size) override;
    int fsync(int fd) override;
    int fstat(int fd, struct stat* info) override;
    int lstat(const char* path, struct stat* info) override;
    int unlink(const char* path) override;
    int mkdir(const char* path, mode_t mode) override;
    int renameNoReplace(const char* from, const char* to) override;
    int rename(const char* from, const char* to) override;
    int link(const char* from, const char* to) override;
    int lockExclusively(int fd) override;
    // Copies from both descriptors' current positions to the end of `fromFd`, rewinding neither; 0
    // means all of it was written.
    int copyData(int fromFd, int toFd) override;
};

} // namespace tavrinox
