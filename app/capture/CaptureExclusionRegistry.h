#pragma once

// The windows of this program that must stay out of its own captures, grouped by the part of
// the program that owns them. The X server cannot hide a window from other programs; this only
// keeps our own grabs free of them. GUI thread only.

#include <QList>
#include <QMap>
#include <QString>

#include <cstdint>

namespace tavrinox {

class CaptureExclusionRegistry {
public:
    // Replaces everything `owner` listed before; an empty list removes the owner.
    void setExcludedWindows(const QString& owner, QList<std::uint32_t> windowIDs);
    // Every listed window, each once, owners in name order.
    QList<std::uint32_t> excludedWindowIDs() const;

private:
    QMap<QString, QList<std::uint32_t>> byOwner_;
};

} // namespace tavrinox
