#pragma once

// Moves files to the user's trash, from which the desktop's file manager can restore them.

#include "core/error/TypedError.h"

#include <QString>

namespace tavrinox {

class TrashError : public TypedError {
public:
    enum class Code {
        notFound,          // nothing at the path
        crossDevice,       // the file is on another file system than the trash; it is never copied
        permissionDenied,  // the file or the trash may not be changed
        other,
    };

    TrashError(Code code, QString path, int errorNumber = 0);
    Code code() const { return kind<Code>(); }
    const QString& path() const { return path_; }
    int errorNumber() const { return errno_; }

private:
    static QString describe(Code code, const QString& path, int errorNumber);

    QString path_;
    int errno_;
};

class Trash {
public:
    virtual ~Trash() = default;
    // Moves the item (a symbolic link itself, never its target) into the trash and returns its
    // path there. Throws TrashError. Safe to call from any thread.
    virtual QString trashItem(const QString& absolutePath) = 0;
};

} // namespace tavrinox
