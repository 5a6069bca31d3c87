#pragma once

// The save folder's bookmark: resolved at each use, refreshed when stale, removed when it no
// longer resolves, and the scoped access that must surround every file operation in the folder.

#include <QString>

#include <memory>
#include <optional>

#include "core/error/TypedError.h"
#include "platform/FolderBookmarks.h"
#include "platform/UserDefaults.h"

namespace tavrinox {

class SecurityScopedBookmarkError : public TypedError {
public:
    enum class Code { accessDenied, couldNotCreate };

    SecurityScopedBookmarkError(Code code, QString url)
        : TypedError(code, (code == Code::accessDenied ? QStringLiteral("Unable to access the selected folder: ")
                                                       : QStringLiteral("Unable to save access for the selected folder: "))
                               + url),
          url_(std::move(url))
    {
    }
    Code code() const { return kind<Code>(); }
    const QString& url() const { return url_; }

private:
    QString url_;
};

class SaveDirectoryRevealError : public TypedError {
public:
    explicit SaveDirectoryRevealError(QString url)
        : TypedError(QStringLiteral("Could not open the save folder: ") + url), url_(std::move(url))
    {
    }
    const QString& url() const { return url_; }
    friend bool operator==(const SaveDirectoryRevealError& a, const SaveDirectoryRevealError& b)
    {
        return a.url_ == b.url_;
    }

private:
    QString url_;
};

// One scoped access to the bookmarked folder; destroying it stops the access.
class SecurityScopedResourceAccess {
public:
    SecurityScopedResourceAccess(QString url, FolderBookmarks& bookmarks) : url_(std::move(url)), bookmarks_(bookmarks) {}
    ~SecurityScopedResourceAccess() { bookmarks_.stopAccessing(url_); }
    SecurityScopedResourceAccess(const SecurityScopedResourceAccess&) = delete;
    SecurityScopedResourceAccess& operator=(const SecurityScopedResourceAccess&) = delete;

    const QString& url() const { return url_; }

private:
    QString url_;
    FolderBookmarks& bookmarks_;
};

class SecurityScopedBookmarkStore {
public:
    static QString saveDirectoryKey();

    SecurityScopedBookmarkStore(UserDefaults& defaults, QString defaultsKey = saveDirectoryKey(),
                                FolderBookmarks& bookmarks = systemFolderBookmarks())
        : defaultsKey_(std::move(defaultsKey)), defaults_(&defaults), bookmarks_(&bookmarks)
    {
    }

    const QString& defaultsKey() const { return defaultsKey_; }

    // The bookmarked folder, or none; never fails. Removes data that no longer resolves and
    // refreshes a stale bookmark.
    std::optional<QString> resolveBookmarkedURL() const;

    // Scoped access to the bookmarked folder when it covers `folder`, else none (callers then
    // work without it). Throws SecurityScopedBookmarkError(accessDenied) when access is refused.
    std::shared_ptr<SecurityScopedResourceAccess> beginSecurityScopedAccess(const QString& folder) const;

    // Stores a new bookmark of `folder` under the key. Throws SecurityScopedBookmarkError(couldNotCreate).
    void saveBookmark(const QString& folder) const;

private:
    QString defaultsKey_;
    UserDefaults* defaults_;
    FolderBookmarks* bookmarks_;
};

// Whether `target` is the bookmarked folder or lies inside it, after making both absolute and
// resolving symbolic links.
bool isDirectoryCoveredBy(const QString& target, const QString& bookmarked);

// The path made absolute and clean, with symbolic links resolved in the part of it that exists.
QString resolvedFolderPath(const QString& path);

} // namespace tavrinox
