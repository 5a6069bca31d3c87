/*
 * Passes each file operation to its system call, so results and errno reach the caller as the
 * kernel gave them and a single call cut short by EINTR is the caller's to retry. The exception is
 * copyData, which loops until end of file and retries interrupted calls itself. No state is held
 * between calls, so systemFileSystemCalls can hand one shared object to every caller.
 */
#include "platform/linux/LinuxFileSystemCalls.h"

#include <cerrno>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <array>

#ifndef RENAME_NOREPLACE
#define RENAME_NOREPLACE (1 << 0)
#endif

namespace tavrinox {

int LinuxFileSystemCalls::open(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
int LinuxFileSystemCalls::close(int fd) { return ::close(fd); }
ssize_t LinuxFileSystemCalls::read(int fd, void* buffer, size_t size) { return ::read(fd, buffer, size); }
ssize_t LinuxFileSystemCalls::write(int fd, const void* buffer, size_t size) { return ::write(fd, buffer, size); }
int LinuxFileSystemCalls::fsync(int fd) { return ::fsync(fd); }
int LinuxFileSystemCalls::fstat(int fd, struct stat* info) { return ::fstat(fd, info); }
int LinuxFileSystemCalls::lstat(const char* path, struct stat* info) { return ::lstat(path, info); }
int LinuxFileSystemCalls::unlink(const char* path) { return ::unlink(path); }
int LinuxFileSystemCalls::mkdir(const char* path, mode_t mode) { return ::mkdir(path, mode); }

// Fails with EEXIST when `to` is taken. The kernel checks and renames in one step, so a file
// created in between cannot be overwritten.
int LinuxFileSystemCalls::renameNoReplace(const char* from, const char* to)
{
    // Through syscall() so that it works with a C library that has no renameat2 wrapper.
    return static_cast<int>(::syscall(SYS_renameat2, AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE));
}

int LinuxFileSystemCalls::rename(const char* from, const char* to) { return ::rename(from, to); }
int LinuxFileSystemCalls::link(const char* from, const char* to) { return ::link(from, to); }
// Does not wait: a lock held elsewhere gives -1 with EWOULDBLOCK.
int LinuxFileSystemCalls::lockExclusively(int fd) { return ::flock(fd, LOCK_EX | LOCK_NB); }

int LinuxFileSystemCalls::copyData(int fromFd, int toFd)
{
    // copy_file_range lets the file system share or offload the data; a plain read/write loop
    // covers kernels and file systems that refuse it.
    for (;;) {
        // Null offsets make the kernel use and advance both descriptors' own positions, so the
        // fallback below resumes where this loop stopped. One call moves at most 1 GiB: 2.5 GiB
        // takes at least three, plus the one that returns 0.
        const ssize_t n = ::copy_file_range(fromFd, nullptr, toFd, nullptr, 1 << 30, 0);
        if (n == 0) {
            return 0;
        }
        if (n > 0) {
            continue;
        }
        if (errno == EINTR) {
            continue;
        }
        if (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP) {
            break;
        }
        return -1;
    }
    std::array<char, 1 << 16> buffer;
    for (;;) {
        const ssize_t n = ::read(fromFd, buffer.data(), buffer.size());
        if (n == 0) {
            return 0;
        }
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return -1;
        }
        // A write may take less than asked: with n = 65536 and 40000 written, the next starts at
        // byte 40000 with 25536 left.
        ssize_t done = 0;
        while (done < n) {
            const ssize_t w = ::write(toFd, buffer.data() + done, size_t(n - done));
            if (w < 0) {
                if (errno == EINTR) {
                    continue;
                }
                return -1;
            }
            done += w;
        }
    }
}

FileSystemCalls& systemFileSystemCalls()
{
    static LinuxFileSystemCalls calls;
    return calls;
}

} // namespace tavrinox
