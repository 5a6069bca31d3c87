#pragma once

#include "platform/FolderBookmarks.h"

namespace tavrinox {

// A bookmark holds the folder's canonical path. Access needs no grant. A folder that no longer
// exists resolves as missing; one whose canonical path changed (a link in its path now points
// elsewhere) resolves to the new place and is stale.
class PathFolderBookmarks final : public FolderBookmarks {
public:
    std::optional<QByteArray> createBookmark(const QString& folder) override;
    std::optional<ResolvedFolderBookmark> resolveBookmark(const QByteArray& data) override;
    bool startAccessing(const QString&) override { return true; }
    void stopAccessing(const QString&) override {}
};

} // namespace tavrinox
