#pragma once

// Hidden, uniquely named PNG files written when a capture goes to the clipboard, so that
// applications which paste files find one; pruned once older than their lifetime.
//
// /tmp is shared on Linux, so the store lives under a private per-user root and refuses a
// preview folder that is a link, is owned by someone else or cannot be kept at mode 0700.
// Files are created exclusively with mode 0600 and pruning never follows links.

#include "core/error/TypedError.h"
#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <exception>

namespace tavrinox {

class TemporaryPreviewFileError : public TypedError {
public:
    enum class Code { cannotCreateDirectory, unsafeDirectory, cannotListDirectory, cannotReadDate, cannotWriteFile };

    TemporaryPreviewFileError(Code code, QString path, int systemError = 0);
    Code code() const { return kind<Code>(); }
    const QString& path() const { return path_; }

private:
    static QString describe(Code code, const QString& path, int systemError);

    QString path_;
    int systemError_;
};

class TemporaryPreviewFileStore {
public:
    TemporaryPreviewFileStore(QString rootDirectory, double expirationInterval);

    // $XDG_RUNTIME_DIR, or the user's cache folder when it is not set.
    static QString defaultRootDirectory();

    const QString& rootDirectory() const { return rootDirectory_; }
    double expirationInterval() const { return expirationInterval_; }
    // rootDirectory + "/.TavrinoxPreviews"
    QString directory() const;

    // Writes the bytes to ".Tavrinox-<stem>-<seconds>-<UUID>.png" in the preview folder, after
    // pruning it; returns the file's absolute path. Throws TemporaryPreviewFileError.
    QString write(const QByteArray& data, const QString& fileStem, const QDateTime& now) const;

    // Deletes items of the preview folder modified more than expirationInterval seconds before
    // now. A missing folder is fine; listing and date failures throw; deletion failures do not.
    void pruneExpired(const QDateTime& now) const;

private:
    QString rootDirectory_;
    double expirationInterval_;
};

} // namespace tavrinox
