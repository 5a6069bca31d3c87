/*
 * Turns one stored bookmark into a folder path and, when a target folder lies within it, into an
 * object whose lifetime bounds the access. saveBookmark writes the data under defaultsKey_;
 * resolveBookmarkedURL reads it back and may delete or rewrite it, so even these const calls
 * change the shared defaults. beginSecurityScopedAccess resolves first, then compares link-free
 * paths, then starts access.
 */
#include "app/foundation/SecurityScopedBookmarkStore.h"
#include "app/foundation/settings/SettingsKeys.h"

#include <QDir>
#include <QFileInfo>

namespace tavrinox {

QString SecurityScopedBookmarkStore::saveDirectoryKey() { return SettingsKeys::saveDirectoryBookmark; }

std::optional<QString> SecurityScopedBookmarkStore::resolveBookmarkedURL() const
{
    const std::optional<QByteArray> data = defaults_->dataForKey(defaultsKey_);
    if (!data) {
        return std::nullopt;
    }
    const std::optional<ResolvedFolderBookmark> resolved = bookmarks_->resolveBookmark(*data);
    if (!resolved) {
        // With the data gone, the next call stops at the missing-data check instead of resolving
        // it again.
        defaults_->removeObject(defaultsKey_);
        return std::nullopt;
    }
    if (resolved->isStale) {
        // If no new bookmark can be made, the stale data stays stored and the resolved path is
        // still returned.
        if (const std::optional<QByteArray> fresh = bookmarks_->createBookmark(resolved->path)) {
            defaults_->setData(defaultsKey_, *fresh);
        }
    }
    return resolved->path;
}

std::shared_ptr<SecurityScopedResourceAccess> SecurityScopedBookmarkStore::beginSecurityScopedAccess(
    const QString& folder) const
{
    const std::optional<QString> bookmarked = resolveBookmarkedURL();
    if (!bookmarked || !isDirectoryCoveredBy(folder, *bookmarked)) {
        return nullptr;
    }
    if (!bookmarks_->startAccessing(*bookmarked)) {
        throw SecurityScopedBookmarkError(SecurityScopedBookmarkError::Code::accessDenied, *bookmarked);
    }
    // Access has started by now, and the object's destructor makes the matching stop call; it
    // keeps a reference to bookmarks_, which must outlive it.
    return std::make_shared<SecurityScopedResourceAccess>(*bookmarked, *bookmarks_);
}

void SecurityScopedBookmarkStore::saveBookmark(const QString& folder) const
{
    const std::optional<QByteArray> data = bookmarks_->createBookmark(folder);
    if (!data) {
        throw SecurityScopedBookmarkError(SecurityScopedBookmarkError::Code::couldNotCreate, folder);
    }
    defaults_->setData(defaultsKey_, *data);
}

QString resolvedFolderPath(const QString& path)
{
    const QString clean = QDir::cleanPath(QDir(path).absolutePath());
    // Resolve the longest existing prefix; the rest cannot contain links.
    QString existing = clean;
    QString rest;
    while (!existing.isEmpty() && existing != QLatin1String("/") && !QFileInfo::exists(existing)) {
        const qsizetype slash = existing.lastIndexOf(QLatin1Char('/'));
        rest = existing.mid(slash) + rest;
        existing = slash <= 0 ? QStringLiteral("/") : existing.left(slash);
    }
    const QString canonical = QFileInfo(existing).canonicalFilePath();
    const QString base = canonical.isEmpty() ? existing : canonical;
    // For /new/a with no /new, existing ends as / and rest as /new/a; joining them would give
    // //new/a.
    return base == QLatin1String("/") && !rest.isEmpty() ? rest : base + rest;
}

bool isDirectoryCoveredBy(const QString& target, const QString& bookmarked)
{
    const QString t = resolvedFolderPath(target);
    const QString b = resolvedFolderPath(bookmarked);
    if (t == b) {
        return true;
    }
    // The added slash keeps /data/shots2 from counting as inside /data/shots; the root already
    // ends in one.
    return t.startsWith(b.endsWith(QLatin1Char('/')) ? b : b + QLatin1Char('/'));
}

} // namespace tavrinox
