#pragma once

// Durable references to folders the user chose, with scoped access around each use. On systems
// that confine applications, access to a bookmarked folder must be started before and stopped
// after every use; elsewhere starting access always succeeds.

#include <QByteArray>
#include <QString>

#include <optional>

namespace tavrinox {

struct ResolvedFolderBookmark {
    QString path;
    // The folder was found, but the bookmark data should be made anew for it.
    bool isStale = false;
};

class FolderBookmarks {
public:
    virtual ~FolderBookmarks() = default;

    // Bookmark data for an existing folder, or none when it cannot be made.
    virtual std::optional<QByteArray> createBookmark(const QString& folder) = 0;
    // The folder behind bookmark data, or none when the data is not a bookmark or the folder is gone.
    virtual std::optional<ResolvedFolderBookmark> resolveBookmark(const QByteArray& data) = 0;
    // False when the system refuses access.
    virtual bool startAccessing(const QString& folder) = 0;
    virtual void stopAccessing(const QString& folder) = 0;
};

FolderBookmarks& systemFolderBookmarks();

} // namespace tavrinox
