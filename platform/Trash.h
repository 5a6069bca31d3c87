#pragma once

// Moves files to the user's trash, from which the desktop's file manager can restore them.

#include <QByteArray>
#include <QString>

#include <exception>

namespace tavrinox {

class TrashError : public std::exception {
public:
    enum class Code {
        notFound,          // nothing at the path
        crossDevice,       // the file is on another file system than the trash; it is never copied
        permissionDenied,  // the file or the trash may not be changed
        other,
    };

    TrashError(Code code, QString path, int errorNumber = 0);
    Code code() const { return code_; }
    const QString& path() const { return path_; }
    int errorNumber() const { return errno_; }
    QString description() const;
    const char* what() const noexcept override { return what_.constData(); }

private:
    Code code_;
    QString path_;
    int errno_;
    QByteArray what_;
};

class Trash {
public:
    virtual ~Trash() = default;
    // Moves the item (a symbolic link itself, never its target) into the trash and returns its
    // path there. Throws TrashError. Safe to call from any thread.
    virtual QString trashItem(const QString& absolutePath) = 0;
};

} // namespace tavrinox
