/*
 * Gives stop reasons and errors of a scrolling capture their text, the reasons as enumerator names
 * and the errors as English sentences. The error's constructor calls description() and stores the
 * result as UTF-8 for what(), so the base class must hold the kind and the maximum by then.
 */
#include "app/capture/scrolling/ScrollingCaptureTypes.h"

namespace tavrinox {

QString stopReasonName(ScrollingCaptureStopReason reason)
{
    switch (reason) {
    case ScrollingCaptureStopReason::finishedByUser: return QStringLiteral("finishedByUser");
    case ScrollingCaptureStopReason::endOfContent: return QStringLiteral("endOfContent");
    case ScrollingCaptureStopReason::maximumFrames: return QStringLiteral("maximumFrames");
    case ScrollingCaptureStopReason::maximumHeight: return QStringLiteral("maximumHeight");
    case ScrollingCaptureStopReason::ambiguousShift: return QStringLiteral("ambiguousShift");
    }
    // A value that is no enumerator is named like the ordinary end, so the name is not empty.
    return QStringLiteral("finishedByUser");
}

QString ScrollingCaptureServiceError::description() const
{
    switch (code()) {
    case Code::regionExceedsMaximumHeight:
        // With a maximum of 32768 this reads "the 32768-pixel scrolling capture limit".
        return QStringLiteral("The selected region is taller than the %1-pixel scrolling capture limit.")
            .arg(maximumHeight());
    case Code::regionTooSmall:
        return QStringLiteral("Scrolling capture region is too small.");
    case Code::couldNotAlignFrames:
        return QStringLiteral(
            "Scrolling content changed too much to align reliably. Try a smaller region or scroll more slowly.");
    }
    return {};
}

} // namespace tavrinox
