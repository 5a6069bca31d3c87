// Loaded into the real program by the end-to-end tests (LD_PRELOAD) to give its saves the file
// systems a user may have: slow media, folders without exclusive rename or hard links, and a
// process killed in the middle of a save. Each fault is switched on by an environment variable
// and touches only the program's hidden save files (".tavrinox-…"), so settings and logs are
// written as usual:
//   TAVRINOX_FAULT_HANG_FSYNC      fsync of a hidden save file never returns
//   TAVRINOX_FAULT_HANG_WRITE      a write to a hidden save file never returns
// (a hang first creates the file its variable names, so a test knows the save got there)
//   TAVRINOX_FAULT_NO_EXCLUSIVE    renameat2(RENAME_NOREPLACE) fails with EINVAL, link with EPERM
//   TAVRINOX_FAULT_KILL_AT_RENAME  the process is killed as it renames a hidden save file

#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

bool enabled(const char* name) { return std::getenv(name) != nullptr; }

bool isHiddenSaveFile(const char* path)
{
    const char* slash = std::strrchr(path, '/');
    return std::strncmp(slash ? slash + 1 : path, ".tavrinox-", 10) == 0;
}

bool isHiddenSaveFile(int fd)
{
    char link[64];
    char path[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = ::readlink(link, path, sizeof path - 1);
    if (n <= 0) {
        return false;
    }
    path[n] = '\0';
    return isHiddenSaveFile(path);
}

[[noreturn]] void hangForever(const char* marker)
{
    if (*marker != '\0') {
        ::close(::open(marker, O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
    }
    for (;;) {
        ::pause();
    }
}

template <typename F>
F next(const char* name)
{
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" {

int fsync(int fd)
{
    if (const char* marker = std::getenv("TAVRINOX_FAULT_HANG_FSYNC"); marker && isHiddenSaveFile(fd)) {
        hangForever(marker);
    }
    static const auto real = next<int (*)(int)>("fsync");
    return real(fd);
}

ssize_t write(int fd, const void* buffer, size_t size)
{
    if (const char* marker = std::getenv("TAVRINOX_FAULT_HANG_WRITE"); marker && isHiddenSaveFile(fd)) {
        hangForever(marker);
    }
    static const auto real = next<ssize_t (*)(int, const void*, size_t)>("write");
    return real(fd, buffer, size);
}

int link(const char* from, const char* to)
{
    if (enabled("TAVRINOX_FAULT_NO_EXCLUSIVE") && isHiddenSaveFile(from)) {
        errno = EPERM;
        return -1;
    }
    static const auto real = next<int (*)(const char*, const char*)>("link");
    return real(from, to);
}

int rename(const char* from, const char* to)
{
    if (enabled("TAVRINOX_FAULT_KILL_AT_RENAME") && isHiddenSaveFile(from)) {
        ::raise(SIGKILL);
    }
    static const auto real = next<int (*)(const char*, const char*)>("rename");
    return real(from, to);
}

long syscall(long number, ...)
{
    va_list list;
    va_start(list, number);
    long a[6];
    for (long& argument : a) {
        argument = va_arg(list, long);
    }
    va_end(list);
    if (number == SYS_renameat2 && enabled("TAVRINOX_FAULT_NO_EXCLUSIVE")
        && isHiddenSaveFile(reinterpret_cast<const char*>(a[1]))) {
        errno = EINVAL;
        return -1;
    }
    static const auto real = next<long (*)(long, ...)>("syscall");
    return real(number, a[0], a[1], a[2], a[3], a[4], a[5]);
}
}
