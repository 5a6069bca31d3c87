#pragma once

#include "platform/FolderBookmarks.h"

#include <QMap>
#include <QSet>
#include <QStringList>

namespace tavrinox {

// Bookmarks of a confined system, in memory: the data names the folder, and tests decide which
// folders are gone, which bookmarks are stale, whether creating or starting access fails.
// Records every start and stop of access.
class FakeFolderBookmarks final : public FolderBookmarks {
public:
    QSet<QString> missingFolders;
    QSet<QString> staleFolders;
    bool failCreate = false;
    bool denyAccess = false;
    QStringList accessLog;  // "start <path>" and "stop <path>" in order
    int createCount = 0;
    int resolveCount = 0;

    static QByteArray dataFor(const QString& folder) { return "fake-bookmark:" + folder.toUtf8(); }

    int openAccessCount() const
    {
        int open = 0;
        for (const QString& entry : accessLog) {
            open += entry.startsWith(QLatin1String("start ")) ? 1 : -1;
        }
        return open;
    }

    std::optional<QByteArray> createBookmark(const QString& folder) override
    {
        ++createCount;
        if (failCreate || missingFolders.contains(folder)) {
            return std::nullopt;
        }
        return dataFor(folder);
    }
    std::optional<ResolvedFolderBookmark> resolveBookmark(const QByteArray& data) override
    {
        ++resolveCount;
        if (!data.startsWith("fake-bookmark:")) {
            return std::nullopt;
        }
        const QString folder = QString::fromUtf8(data.mid(14));
        if (missingFolders.contains(folder)) {
            return std::nullopt;
        }
        return ResolvedFolderBookmark{folder, staleFolders.contains(folder)};
    }
    bool startAccessing(const QString& folder) override
    {
        if (denyAccess) {
            return false;
        }
        accessLog.append(QStringLiteral("start ") + folder);
        return true;
    }
    void stopAccessing(const QString& folder) override { accessLog.append(QStringLiteral("stop ") + folder); }
};

} // namespace tavrinox
