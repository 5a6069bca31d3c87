/*
 * Holds the current screen-capture snapshot and notification status and announces changes to them
 * through signals. Probes and refreshes take a new snapshot from the permission service, store it
 * through setPermissionSnapshot and then write a log entry. Notification work runs in three
 * coroutines that suspend while the delivery controller or its service answers, then store the
 * status through setNotificationStatus. Since the controller may be destroyed during such a wait,
 * each coroutine checks a QPointer before touching members again.
 */
#include "app/permissions/PermissionStatusController.h"

#include "app/capture/CaptureLogMetadata.h"
#include "app/foundation/notifications/NotificationAuthorizationStatusText.h"
#include "app/settings/AppSettings.h"

#include <QCoreApplication>
#include <QLocale>
#include <QPointer>

namespace tavrinox {

PermissionStatusController::PermissionStatusController(PermissionService& permissions,
                                                       NotificationDeliveryController& notifications,
                                                       DebugLogStore& log, const AppSettings& settings,
                                                       std::function<Point()> mouseLocation, QObject* parent)
    : QObject(parent),
      permissions_(&permissions),
      notifications_(&notifications),
      log_(&log),
      settings_(settings),
      mouseLocation_(std::move(mouseLocation))
{
    // Assigned directly, without a signal, because nothing can be connected to this object before
    // its constructor ends.
    snapshot_ = permissions_->snapshot(false);
}

// Signals even when the new snapshot equals the old one, so a handler that sets the snapshot again
// unconditionally would loop. The value is stored first, so handlers read the new one.
void PermissionStatusController::setPermissionSnapshot(const PermissionSnapshot& snapshot)
{
    snapshot_ = snapshot;
    emit permissionSnapshotChanged();
}

// Asks for access only when the first preflight fails, then trusts a second preflight over the
// request's own result. With before false, a request returning true and a second preflight still
// false, after is false and the entry is logged as a warning.
void PermissionStatusController::probeScreenCapturePermission(const QString& context)
{
    const bool before = permissions_->preflight();
    bool didRequest = false;
    std::optional<bool> requestResult;
    // Correct as it stands when before is true, since no second check is made then.
    bool after = true;
    if (!before) {
        requestResult = permissions_->requestAccess();
        after = permissions_->preflight();
        didRequest = true;
    }
    setPermissionSnapshot(permissions_->snapshot(false));

    LogMetadata metadata{{QStringLiteral("context"), context}};
    metadata.insert(permissionProbeMetadata(before, didRequest, requestResult, after));
    metadata.insert(screenLayoutLogMetadata());
    log_->log(after ? DebugLogLevel::info : DebugLogLevel::warning, QStringLiteral("Screen capture permission probe"),
              metadata);
}

void PermissionStatusController::refreshPermissionSnapshot()
{
    setPermissionSnapshot(permissions_->snapshot(false));
    // Only starts the query; its result may arrive after the log entry below, which covers screen
    // capture alone.
    refreshNotificationAuthorizationStatus();
    if (snapshot_.screenCaptureGranted) {
        emit screenCaptureGrantConfirmed();
    }
    LogMetadata metadata = snapshot_.logMetadata();
    metadata.insert(screenLayoutLogMetadata());
    log_->log(DebugLogLevel::info, QStringLiteral("Permission snapshot"), metadata);
}

void PermissionStatusController::openPermissionFlowGuidance(bool logs)
{
    const QString pane = QStringLiteral("Privacy_ScreenCapture");
    if (logs) {
        log_->log(DebugLogLevel::info, QStringLiteral("Opening PermissionFlow guidance"),
                  {{QStringLiteral("pane"), pane}});
    }
    // This locale comes from the system's first preferred interface language, not from the
    // application settings; an empty list leaves it unset.
    const QStringList preferred = QLocale::system().uiLanguages();
    const Point mouse = mouseLocation_ ? mouseLocation_() : Point{};
    PermissionGuidanceRequest request{
        pane,
        {QCoreApplication::applicationFilePath()},
        preferred.isEmpty() ? std::nullopt : std::optional<QString>(preferred.first()),
        Rect{mouse.x - 16, mouse.y - 16, 32, 32},
    };
    emit guidanceRequested(request);
}

void PermissionStatusController::setNotificationStatus(NotificationAuthorizationStatus status)
{
    notificationStatus_ = status;
    emit notificationAuthorizationStatusChanged();
}

void PermissionStatusController::refreshNotificationAuthorizationStatus()
{
    refreshNotificationStatusTask();
}

void PermissionStatusController::requestNotificationPermission()
{
    requestNotificationPermissionTask();
}

void PermissionStatusController::deliverNotification(const QString& title, const QString& body,
                                                     const std::optional<QString>& revealFile)
{
    // Stays empty without a file, so the delivery carries no URL to reveal.
    std::optional<QUrl> revealURL;
    if (revealFile) {
        revealURL = QUrl::fromLocalFile(*revealFile);
    }
    deliverNotificationTask(title, body, revealURL);
}

// The tasks below outlive their callers; each acts only while the controller still exists.

QCoro::Task<void> PermissionStatusController::refreshNotificationStatusTask()
{
    QPointer<PermissionStatusController> self(this);
    const NotificationAuthorizationStatus status = co_await notifications_->authorizationStatus();
    if (self) {
        setNotificationStatus(status);
    }
}

QCoro::Task<void> PermissionStatusController::requestNotificationPermissionTask()
{
    QPointer<PermissionStatusController> self(this);
    // Fetched before the first suspension, while this object certainly exists. The reference
    // itself must stay valid across both waits.
    UserNotificationService& service = notifications_->notificationService();
    try {
        co_await service.requestAuthorization();
    } catch (...) {
        // The status read next tells the outcome.
    }
    // Checked after each wait separately, as the controller can disappear during either one.
    // Settings, log and signals are members and may be used only past the second check.
    if (!self) {
        co_return;
    }
    const NotificationAuthorizationStatus status = co_await service.authorizationStatus();
    if (!self) {
        co_return;
    }
    setNotificationStatus(status);
    emit statusReported(notificationAuthorizationStatusText(status, settings_.language()));
    log_->log(DebugLogLevel::info, QStringLiteral("Notification permission requested"),
              {{QStringLiteral("status"), notificationAuthorizationStatusName(status)}});
}

// The arguments are taken by value so that they live in the coroutine's frame; references could
// dangle once the caller returns.
QCoro::Task<void> PermissionStatusController::deliverNotificationTask(QString title, QString body,
                                                                     std::optional<QUrl> revealURL)
{
    QPointer<PermissionStatusController> self(this);
    // Raised before the delivery starts, so a reader never sees zero while one is pending. Two
    // overlapping deliveries count 2, then 1 after the first answer.
    ++deliveriesInFlight_;
    emit deliveriesInFlightChanged();
    // Started as a named task: g++ 12 destroys by-value arguments inside a co_await twice.
    QCoro::Task<NotificationAuthorizationStatus> delivery =
        notifications_->deliver(std::move(title), std::move(body), std::move(revealURL));
    const NotificationAuthorizationStatus status = co_await delivery;
    if (self) {
        --deliveriesInFlight_;
        emit deliveriesInFlightChanged();
        setNotificationStatus(status);
    }
}

} // namespace tavrinox
