/*
 * Reduces the capture layer's window list to the ones a pick may offer and converts their frames,
 * keeping the order of the input.
 */
#include "app/capture/selection/WindowCandidateList.h"

#include "core/geometry/DesktopCoordinates.h"

namespace tavrinox {

QList<WindowCandidate> windowCandidates(const QList<CaptureWindow>& windows, const Rect& desktopFrame,
                                        std::optional<std::int32_t> ownProcessID)
{
    QList<WindowCandidate> result;
    // Without a desktop frame there is nothing to flip against, so no window is offered.
    if (desktopFrame.isNull()) {
        return result;
    }
    for (const CaptureWindow& window : windows) {
        // With no process ID given, no window is left out for its owner.
        if (ownProcessID && window.ownerPID == *ownProcessID) {
            continue;
        }
        const Rect f = window.frame.standardized();
        // The finite test is needed besides the size tests: a NaN size compares false with `<` and
        // would otherwise pass.
        if (!isFinite(f) || f.width() < kMinimumPickableWindowSize.width
            || f.height() < kMinimumPickableWindowSize.height) {
            continue;
        }
        const Rect flipped = flippedInDesktop(f, desktopFrame);
        const QString owner = window.ownerName.isEmpty() ? QStringLiteral("Unknown") : window.ownerName;
        result.append(WindowCandidate(window.windowID, flipped, window.title, owner, window.ownerPID));
    }
    return result;
}

} // namespace tavrinox
