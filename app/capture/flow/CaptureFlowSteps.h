#pragma once

// The two steps that open every interactive capture flow: the delay the user chose, announced
// once on the status line, and the frozen screen of every display. It signals the status line
// and writes the log; GUI thread only.

#include "app/capture/FrozenScreenCaptureService.h"
#include "app/foundation/AppSettingsStore.h"
#include "app/foundation/DebugLogStore.h"
#include "app/foundation/localization/AppLanguage.h"
#include "app/output/CaptureAction.h"

#include <QCoro/QCoroTask>
#include <QObject>

#include <chrono>
#include <functional>
#include <memory>
#include <stop_token>

namespace tavrinox {

class AppSettings;

class CaptureFlowSteps : public QObject {
    Q_OBJECT
public:
    struct Hooks {
        // The screen-layout log fields; absent means the toolkit's current screens.
        std::function<LogMetadata()> screenLayout;
        // The wait itself; absent means a timer that a stop request ends.
        std::function<QCoro::Task<>(std::chrono::nanoseconds, std::stop_token)> sleep;
    };

    // Everything passed must outlive the steps.
    CaptureFlowSteps(const AppSettingsStore& settingsStore, const AppSettings& settings, DebugLogStore& log,
                     const FrozenScreenCaptureService& frozenScreen, Hooks hooks, QObject* parent = nullptr);

    // No delay set (or 0): returns at once. Otherwise shows the countdown text once, logs
    // "Capture delay started" and waits; throws TaskCancelledError when the stop comes first.
    QCoro::Task<> waitForCaptureDelay(CaptureAction action, std::stop_token stopToken);

    // Applies the pinned-panel exclusion, freezes every display and logs "Frozen screen capture
    // succeeded". A failed freeze is thrown unchanged and logs nothing. With `seenBeforeMenu`
    // (the screen frozen as a menu that started the capture opened) nothing is frozen again:
    // that one is logged and returned.
    QCoro::Task<FrozenScreenCapture> captureFrozenScreen(
        QString context, std::shared_ptr<const FrozenScreenCapture> seenBeforeMenu = nullptr) const;

    // The freeze for a menu about to open, made while the GUI thread waits, so that the menu is
    // not on it; none when a capture delay is set (the capture then freezes after the delay) or
    // the freeze fails.
    std::shared_ptr<const FrozenScreenCapture> freezeBeforeMenu() const;

signals:
    // The status line's text.
    void statusChanged(const QString& status);
    // Before each freeze: whether the pinned panels stay out of it ("capture.excludePinnedImages.v1").
    void pinnedCaptureExclusionRequested(bool excluded) const;

private:
    const AppSettingsStore& settingsStore_;
    const AppSettings& settings_;
    DebugLogStore& log_;
    const FrozenScreenCaptureService& frozenScreen_;
    Hooks hooks_;
    // Expires with the steps; a freeze answering later sees it.
    std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
};

} // namespace tavrinox
