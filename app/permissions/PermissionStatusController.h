#pragma once

// What the application tells the user about its two permissions: the screen-capture probe run
// before every screen-reading action, the published permission snapshot, the screen-capture
// guidance, and the notification authorisation (refresh, request, delivery). Lives on the GUI
// thread; the notification operations start tasks and return at once. What it tells the status
// line and the guidance goes out through its signals.

#include "app/foundation/DebugLogStore.h"
#include "app/foundation/localization/AppLanguage.h"
#include "app/foundation/notifications/NotificationDeliveryController.h"
#include "app/permissions/PermissionService.h"
#include "core/geometry/Geometry.h"

#include <QObject>
#include <QStringList>

#include <functional>

namespace tavrinox {

class AppSettings;

// Where and how the screen-capture guidance opens.
struct PermissionGuidanceRequest {
    QString pane;                   // "Privacy_ScreenCapture"
    QStringList applicationPaths;   // the running program
    std::optional<QString> localeIdentifier;
    Rect sourceRect;                // window-system coordinates; the panel animates from here
};

class PermissionStatusController : public QObject {
    Q_OBJECT
    // What the permission rows, the setup and the pages show.
    Q_PROPERTY(tavrinox::PermissionSnapshot permissionSnapshot READ permissionSnapshot WRITE setPermissionSnapshot
                   NOTIFY permissionSnapshotChanged)
    Q_PROPERTY(bool screenCaptureGranted READ screenCaptureGranted NOTIFY permissionSnapshotChanged)
    Q_PROPERTY(tavrinox::NotificationAuthorizationStatus notificationAuthorizationStatus READ
                   notificationAuthorizationStatus NOTIFY notificationAuthorizationStatusChanged)
public:
    // References must outlive the controller. Texts follow the interface language of `settings`;
    // `mouseLocation` (window-system coordinates) is where the guidance flies in from, the origin
    // when not given. Takes the first snapshot.
    PermissionStatusController(PermissionService& permissions, NotificationDeliveryController& notifications,
                               DebugLogStore& log, const AppSettings& settings,
                               std::function<Point()> mouseLocation, QObject* parent = nullptr);

    const PermissionSnapshot& permissionSnapshot() const { return snapshot_; }
    bool screenCaptureGranted() const { return snapshot_.screenCaptureGranted; }
    // Replaced from outside too (onboarding checks).
    void setPermissionSnapshot(const PermissionSnapshot& snapshot);
    NotificationAuthorizationStatus notificationAuthorizationStatus() const { return notificationStatus_; }

    void probeScreenCapturePermission(const QString& context);
    void refreshPermissionSnapshot();
    // `logs` off: the caller logs its own event instead.
    void openPermissionFlowGuidance(bool logs = true);
    void refreshNotificationAuthorizationStatus();
    void requestNotificationPermission();
    // A click on a notification with a file reveals that file.
    void deliverNotification(const QString& title, const QString& body,
                             const std::optional<QString>& revealFile = std::nullopt);
    // Deliveries started and not yet answered (the program waits for them before it quits).
    int deliveriesInFlight() const { return deliveriesInFlight_; }

signals:
    void permissionSnapshotChanged();
    void notificationAuthorizationStatusChanged();
    void deliveriesInFlightChanged();
    // A text for the status line.
    void statusReported(const QString& status);
    // A refresh found screen capture granted: a permission the status line still asks for is
    // no longer missing.
    void screenCaptureGrantConfirmed();
    // The screen-capture guidance should open.
    void guidanceRequested(const tavrinox::PermissionGuidanceRequest& request);

private:
    QCoro::Task<void> refreshNotificationStatusTask();
    QCoro::Task<void> requestNotificationPermissionTask();
    QCoro::Task<void> deliverNotificationTask(QString title, QString body, std::optional<QUrl> revealURL);
    void setNotificationStatus(NotificationAuthorizationStatus status);

    PermissionService* permissions_;
    NotificationDeliveryController* notifications_;
    DebugLogStore* log_;
    const AppSettings& settings_;
    std::function<Point()> mouseLocation_;
    PermissionSnapshot snapshot_;
    NotificationAuthorizationStatus notificationStatus_ = NotificationAuthorizationStatus::notDetermined;
    int deliveriesInFlight_ = 0;
};

} // namespace tavrinox
