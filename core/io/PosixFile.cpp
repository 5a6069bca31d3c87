#include "core/io/PosixFile.h"

#include <cerrno>
#include <unistd.h>

namespace tavrinox {

bool writeAll(int fd, const QByteArray& data)
{
    const char* p = data.constData();
    qsizetype left = data.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, p, std::size_t(left));
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        p += written;
        left -= written;
    }
    return true;
}

} // namespace tavrinox
