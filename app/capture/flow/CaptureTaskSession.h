#pragma once

// The identifier of the one capture session that may still act. Every capture step checks its
// own identifier against it after a suspension; a superseded capture stops without a trace.
//
// A capture that asks nothing more of the user (its picture is taken or being turned into a
// file or clipboard content) is in its output stage: a newer session no longer stops it, so a
// capture the user asked for is never lost to the next one. It still loses the status line and
// everything that waits for the user to the newer session.

#include "app/foundation/concurrency/TaskCancellation.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <algorithm>
#include <optional>

namespace tavrinox {

struct CaptureTaskSession {
    struct Output {
        quint64 order = 0;  // outputs begin in the order their captures began
        QString source;     // "region", "window", "fullDisplay", "scrolling"
    };

    std::optional<QUuid> activeID;
    // The captures in their output stage, by session identifier.
    QHash<QUuid, Output> outputs;
    quint64 outputsBegun = 0;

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

    // Marks the capture as being in its output stage; a capture already there keeps its place.
    void beginOutput(const QUuid& id, const QString& source)
    {
        if (!outputs.contains(id)) {
            outputs.insert(id, Output{++outputsBegun, source});
        }
    }
    // True when the capture was in its output stage.
    bool endOutput(const QUuid& id) { return outputs.remove(id) > 0; }
    bool isOutputRunning(const QUuid& id) const { return outputs.contains(id); }
    // The active session, or a superseded one whose output still runs.
    bool mayContinue(const QUuid& id) const { return isActiveCaptureSession(id) || isOutputRunning(id); }
    // Sources of the running outputs, oldest first.
    QStringList runningOutputSources() const
    {
        QList<Output> running = outputs.values();
        std::sort(running.begin(), running.end(), [](const Output& a, const Output& b) { return a.order < b.order; });
        QStringList sources;
        for (const Output& output : running) {
            sources.append(output.source);
        }
        return sources;
    }
};

} // namespace tavrinox
