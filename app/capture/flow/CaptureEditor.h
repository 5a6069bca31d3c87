#pragma once

// The annotation editor as the capture flows see it: open it over a capture, wait for how the
// user finished, end its session. The program installs the real editor; without one the flows
// take the direct output road whatever "export.openAnnotation.v1" says.

#include "app/annotation/AnnotationEditRequest.h"
#include "app/capture/overlay/OverlaySessionRegistry.h"

#include <QCoro/QCoroTask>

namespace tavrinox {

class CaptureEditor {
public:
    virtual ~CaptureEditor() = default;
    // Throws when the user cancels or a new capture ends the session.
    virtual QCoro::Task<AnnotationOverlayResult> edit(AnnotationEditRequest request) = 0;
    // The editor's one session; a new capture takes it out and cancels it.
    virtual OverlaySessionRegistry& sessions() = 0;
    virtual void closeWindows(bool animated) = 0;
};

} // namespace tavrinox
