/*
 * Keeps one list of window numbers per owner and merges the lists into one on request.
 */
#include "app/capture/CaptureExclusionRegistry.h"

namespace tavrinox {

void CaptureExclusionRegistry::setExcludedWindows(const QString& owner, QList<std::uint32_t> windowIDs)
{
    if (windowIDs.isEmpty()) {
        byOwner_.remove(owner);
    } else {
        byOwner_.insert(owner, std::move(windowIDs));
    }
}

QList<std::uint32_t> CaptureExclusionRegistry::excludedWindowIDs() const
{
    QList<std::uint32_t> result;
    for (const QList<std::uint32_t>& ids : byOwner_) {
        for (std::uint32_t id : ids) {
            // Two owners may list the same window: {5, 7} and {7, 9} give 5, 7, 9, each in the
            // place where it was first seen.
            if (!result.contains(id)) {
                result.append(id);
            }
        }
    }
    return result;
}

} // namespace tavrinox
