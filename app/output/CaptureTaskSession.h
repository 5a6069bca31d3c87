#pragma once

// The identifier of the one capture session that may still act. Every capture step checks its
// own identifier against it after a suspension; a superseded capture stops without a trace.

#include "app/capture/TaskCancellation.h"

#include <QUuid>

#include <optional>

namespace tavrinox {

struct CaptureTaskSession {
    std::optional<QUuid> activeID;

    // Returns normally for the active session; otherwise throws TaskCancelledError.
    void ensureActiveCaptureSession(const QUuid& id) const
    {
        if (!isActiveCaptureSession(id)) {
            throw TaskCancelledError();
        }
    }
    bool isActiveCaptureSession(const QUuid& id) const { return activeID.has_value() && *activeID == id; }
    // Closes the session when it is the active one; true then.
    bool finishCaptureSession(const QUuid& id)
    {
        if (!isActiveCaptureSession(id)) {
            return false;
        }
        activeID.reset();
        return true;
    }
};

} // namespace tavrinox
