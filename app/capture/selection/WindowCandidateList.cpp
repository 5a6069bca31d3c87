#include "app/capture/selection/WindowCandidateList.h"

namespace tavrinox {

QList<WindowCandidate> windowCandidates(const QList<CaptureWindow>& windows, const Rect& desktopFrame,
                                        std::optional<std::int32_t> ownProcessID)
{
    QList<WindowCandidate> result;
    if (desktopFrame.isNull()) {
        return result;
    }
    for (const CaptureWindow& window : windows) {
        if (ownProcessID && window.ownerPID == *ownProcessID) {
            continue;
        }
        const Rect f = window.frame.standardized();
        if (!isFinite(f) || f.width() < kMinimumPickableWindowSize.width
            || f.height() < kMinimumPickableWindowSize.height) {
            continue;
        }
        const Rect flipped = Rect(f.minX(), desktopFrame.maxY() - f.maxY(), f.width(), f.height()).integral();
        const QString owner = window.ownerName.isEmpty() ? QStringLiteral("Unknown") : window.ownerName;
        result.append(WindowCandidate(window.windowID, flipped, window.title, owner, window.ownerPID));
    }
    return result;
}

} // namespace tavrinox
