#pragma once

#include "platform/linux/LinuxFileSystemCalls.h"

#include <cerrno>
#include <functional>
#include <map>
#include <string>

namespace tavrinox {

// The real system calls, with failures injected on demand: a call can be made to fail with a
// chosen errno (a full disk, a file system that refuses exclusive renames) and can run a hook
// first (another process replacing a file at the worst moment). Counts every call by name.
class FaultInjectingFileSystemCalls final : public LinuxFileSystemCalls {
public:
    enum class Call {
        open, close, read, write, fsync, fstat, lstat, unlink, mkdir, renameNoReplace, rename, link, lockExclusively,
        copyData
    };

    // The next `times` calls of this kind fail with `error` (after the hook, without the real call).
    void failCall(Call call, int error, int times = 1) { faults_[call] = {error, times}; }
    // Every call of this kind fails with `error` until cleared.
    void alwaysFail(Call call, int error) { faults_[call] = {error, -1}; }
    void clearFaults() { faults_.clear(); }
    // Runs before each call of this kind, with the path when the call has one.
    void setHook(Call call, std::function<void(const char* path)> hook) { hooks_[call] = std::move(hook); }
    // Writes accept at most this many bytes per call (short writes), 0 for no limit.
    void limitWriteSize(size_t bytes) { writeLimit_ = bytes; }
    int count(Call call) const
    {
        const auto it = counts_.find(call);
        return it == counts_.end() ? 0 : it->second;
    }

    int open(const char* path, int flags, mode_t mode) override
    {
        return enter(Call::open, path) ? LinuxFileSystemCalls::open(path, flags, mode) : -1;
    }
    int close(int fd) override
    {
        // A failed close still releases the descriptor, as on Linux.
        if (!enter(Call::close, nullptr)) {
            const int error = errno;
            LinuxFileSystemCalls::close(fd);
            errno = error;
            return -1;
        }
        return LinuxFileSystemCalls::close(fd);
    }
    ssize_t read(int fd, void* buffer, size_t size) override
    {
        return enter(Call::read, nullptr) ? LinuxFileSystemCalls::read(fd, buffer, size) : -1;
    }
    ssize_t write(int fd, const void* buffer, size_t size) override
    {
        if (!enter(Call::write, nullptr)) {
            return -1;
        }
        return LinuxFileSystemCalls::write(fd, buffer, writeLimit_ > 0 && size > writeLimit_ ? writeLimit_ : size);
    }
    int fsync(int fd) override { return enter(Call::fsync, nullptr) ? LinuxFileSystemCalls::fsync(fd) : -1; }
    int fstat(int fd, struct stat* info) override
    {
        return enter(Call::fstat, nullptr) ? LinuxFileSystemCalls::fstat(fd, info) : -1;
    }
    int lstat(const char* path, struct stat* info) override
    {
        return enter(Call::lstat, path) ? LinuxFileSystemCalls::lstat(path, info) : -1;
    }
    int unlink(const char* path) override
    {
        return enter(Call::unlink, path) ? LinuxFileSystemCalls::unlink(path) : -1;
    }
    int mkdir(const char* path, mode_t mode) override
    {
        return enter(Call::mkdir, path) ? LinuxFileSystemCalls::mkdir(path, mode) : -1;
    }
    int renameNoReplace(const char* from, const char* to) override
    {
        return enter(Call::renameNoReplace, to) ? LinuxFileSystemCalls::renameNoReplace(from, to) : -1;
    }
    int rename(const char* from, const char* to) override
    {
        return enter(Call::rename, to) ? LinuxFileSystemCalls::rename(from, to) : -1;
    }
    int link(const char* from, const char* to) override
    {
        return enter(Call::link, to) ? LinuxFileSystemCalls::link(from, to) : -1;
    }
    int lockExclusively(int fd) override
    {
        return enter(Call::lockExclusively, nullptr) ? LinuxFileSystemCalls::lockExclusively(fd) : -1;
    }
    int copyData(int fromFd, int toFd) override
    {
        return enter(Call::copyData, nullptr) ? LinuxFileSystemCalls::copyData(fromFd, toFd) : -1;
    }

private:
    struct Fault {
        int error = 0;
        int remaining = 0;  // -1: forever
    };

    // False (with errno set) when the call must fail.
    bool enter(Call call, const char* path)
    {
        ++counts_[call];
        if (const auto hook = hooks_.find(call); hook != hooks_.end() && hook->second) {
            hook->second(path);
        }
        const auto fault = faults_.find(call);
        if (fault == faults_.end() || fault->second.remaining == 0) {
            return true;
        }
        if (fault->second.remaining > 0) {
            --fault->second.remaining;
        }
        errno = fault->second.error;
        return false;
    }

    std::map<Call, Fault> faults_;
    std::map<Call, std::function<void(const char*)>> hooks_;
    std::map<Call, int> counts_;
    size_t writeLimit_ = 0;
};

} // namespace tavrinox
