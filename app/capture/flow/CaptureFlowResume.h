#pragma once

// The check a capture step makes after every suspension: the controller may be gone and the
// task stopped meanwhile, and then nothing of either may be touched.

#include "app/capture/CaptureTask.h"
#include "app/capture/flow/CaptureFlowController.h"
#include "app/capture/flow/CaptureSessionStart.h"

#include <QPointer>

#include <stop_token>

namespace tavrinox {

template <typename Owner>
void ensureResumable(const QPointer<Owner>& owner, const std::stop_token& stopToken)
{
    if (!owner) {
        throw TaskCancelledError();
    }
    checkCancellation(stopToken);
}

// The same for a capture flow, which also stops once a newer session has begun, unless it has
// reached its output stage.
inline void ensureFlowResumable(const QPointer<CaptureFlowController>& owner, const std::stop_token& stopToken,
                                const QUuid& sessionID)
{
    ensureCaptureMayContinue(owner ? &owner->captureTaskSession() : nullptr, stopToken, sessionID);
}

} // namespace tavrinox
