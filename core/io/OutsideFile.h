#pragma once

// Reading files the program does not control: its settings file, desktop entries, the GTK
// settings, model files, images the user opens. Any of them may be a FIFO (an open would wait
// for a writer for ever), a device or a link to one (/dev/zero never ends), or simply huge. Each
// is opened without blocking, refused unless it is a regular file, and read up to a size bound.

#include <QByteArray>
#include <QString>

namespace tavrinox {

struct OutsideFileRead {
    enum class Status {
        read,            // `bytes` holds the whole file
        missing,         // nothing at the path (ENOENT)
        unreadable,      // it exists but cannot be opened or read (`error`: EACCES, EIO, …)
        notRegularFile,  // a FIFO, device, socket or folder
        tooLarge,        // larger than the bound
    };

    Status status = Status::unreadable;
    int error = 0;  // errno behind missing and unreadable
    QByteArray bytes;

    bool isRead() const { return status == Status::read; }
    // What went wrong, in English words for logs; empty when read.
    QString problem() const;
};

// The whole file at `path`, at most `maximumBytes` long. `extraOpenFlags` are added to
// O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC (O_NOFOLLOW, for instance).
OutsideFileRead readOutsideFile(const QString& path, qint64 maximumBytes, int extraOpenFlags = 0);
// The same for `name` inside the open folder `directoryFd`.
OutsideFileRead readOutsideFileAt(int directoryFd, const QByteArray& name, qint64 maximumBytes,
                                  int extraOpenFlags = 0);

} // namespace tavrinox
