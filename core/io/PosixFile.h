#pragma once

#include <QByteArray>

namespace tavrinox {

// Writes every byte to the descriptor, retrying short and interrupted writes.
// False on any other error, with errno set by the failing write.
bool writeAll(int fd, const QByteArray& data);

} // namespace tavrinox
