/*
 * Saves a folder as compact JSON with a kind, a version and a path, and turns that back into a
 * folder that exists now. createBookmark writes the canonical path; resolveBookmark checks the
 * record before looking at the disk, then canonicalises the path again to notice changed links.
 * Bad input gives nullopt in both.
 */
#include "platform/linux/PathFolderBookmarks.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

namespace tavrinox {

namespace {
const QString kKind = QStringLiteral("tavrinox.folderBookmark");
constexpr int kVersion = 1;
}

std::optional<QByteArray> PathFolderBookmarks::createBookmark(const QString& folder)
{
    const QFileInfo info(folder);
    const QString canonical = info.canonicalFilePath();
    if (folder.isEmpty() || canonical.isEmpty() || !info.isDir()) {
        return std::nullopt;
    }
    const QJsonObject object{{QStringLiteral("kind"), kKind},
                             {QStringLiteral("version"), kVersion},
                             {QStringLiteral("path"), canonical}};
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<ResolvedFolderBookmark> PathFolderBookmarks::resolveBookmark(const QByteArray& data)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        return std::nullopt;
    }
    const QJsonObject object = document.object();
    const QString path = object.value(QStringLiteral("path")).toString();
    // A missing or mistyped field reads as an empty string or 0 and so fails here; a relative path
    // would depend on the working directory.
    if (object.value(QStringLiteral("kind")).toString() != kKind
        || object.value(QStringLiteral("version")).toInt() != kVersion || !path.startsWith(QLatin1Char('/'))) {
        return std::nullopt;
    }
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    if (canonical.isEmpty() || !info.isDir()) {
        return std::nullopt;
    }
    // If /srv/work has become a link to /mnt/work, this returns /mnt/work and true.
    return ResolvedFolderBookmark{canonical, canonical != path};
}

FolderBookmarks& systemFolderBookmarks()
{
    static PathFolderBookmarks bookmarks;
    return bookmarks;
}

} // namespace tavrinox
