/*
 * Drives the permission status controller over faked system access and checks the signals,
 * statuses and log entries that come out. One fixture wires the fakes into the real permission
 * service, notification controller, settings and log, and stores what three controller signals
 * report. A test sets the fakes first, calls the controller, processes pending events where
 * results may be queued, and then reads the fixture. The last test leaves the controller aside and
 * puts the permission service itself through empty, listed and failing displays.
 */
#include "app/permissions/PermissionStatusController.h"

#include "app/capture/CaptureLogMetadata.h"
#include "app/permissions/SystemPermissionService.h"
#include "app/settings/AppSettings.h"
#include "platform/fake/FakeFileRevealer.h"
#include "platform/fake/FakeScreenCaptureAccess.h"
#include "platform/fake/FakeScreenCaptureProvider.h"
#include "platform/fake/FakeUserNotificationCenter.h"
#include "platform/fake/InMemoryUserDefaults.h"
#include "tests/support/AwaitTask.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TempDir.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace tavrinox;
using Status = NotificationAuthorizationStatus;

namespace {

// Declaration order matters, since members are built from top to bottom and destroyed in reverse.
// The access and provider fakes must exist before permissions, and defaults before settings. The
// controller comes last, so it is destroyed while the objects handed to it are still alive.
struct Fixture {
    test::TempDir dir;
    std::shared_ptr<FakeScreenCaptureAccess> access = std::make_shared<FakeScreenCaptureAccess>();
    std::shared_ptr<FakeScreenCaptureProvider> provider = std::make_shared<FakeScreenCaptureProvider>();
    SystemPermissionService permissions{access, provider};
    std::shared_ptr<FakeUserNotificationCenter> center = std::make_shared<FakeUserNotificationCenter>();
    NotificationDeliveryController notifications{center, std::make_shared<FakeFileRevealer>()};
    DebugLogStore log{dir.path(), [] { return true; }};
    InMemoryUserDefaults defaults;
    AppSettings settings{defaults};
    QStringList statuses;
    int grantConfirmations = 0;
    // Empty until guidanceRequested arrives, so a value here proves that the signal was sent. A
    // later signal replaces the earlier request.
    std::optional<PermissionGuidanceRequest> guidance;
    std::unique_ptr<PermissionStatusController> controller;

    Fixture()
    {
        // The empty sink swallows what would go to the system log; the tests read log.entries()
        // instead.
        log.setSystemLogSink([](DebugLogLevel, const QString&) {});
        // Pins the language because a status text is compared word for word, as with "Needs
        // setup".
        settings.setLanguage(AppLanguage::english);
        // The last argument supplies the pointer position. It is fixed at 500, 300 so that the
        // guidance rectangle can be worked out by hand.
        controller = std::make_unique<PermissionStatusController>(permissions, notifications, log, settings,
                                                                  [] { return Point{500, 300}; });
        QObject::connect(controller.get(), &PermissionStatusController::statusReported,
                         [this](const QString& s) { statuses.append(s); });
        QObject::connect(controller.get(), &PermissionStatusController::screenCaptureGrantConfirmed,
                         [this] { ++grantConfirmations; });
        QObject::connect(controller.get(), &PermissionStatusController::guidanceRequested,
                         [this](const PermissionGuidanceRequest& r) { guidance = r; });
    }
    // Call this only after something has been logged, because last() needs a list that is not
    // empty.
    const DebugLogEntry& lastLog() const { return log.entries().last(); }
    // Runs the events already waiting in this thread, so that queued notification results reach
    // the controller before the checks.
    static void settle() { QCoreApplication::processEvents(); }
};

} // namespace

TEST(PermissionStatusController, ProbeRequestsOnlyWhenMissingAndLogsTheOutcome)
{
    struct Case {
        bool granted;
        bool requestGrants;
        int requests;
        DebugLogLevel level;
        // Holds just the probe's own four entries; the loop adds the context and the screen layout
        // before comparing.
        LogMetadata probe;
    };
    // Access already there means no request and "notRequested". A refused request leaves after at
    // false and logs a warning. A successful one moves from before false to after true and logs at
    // info level.
    const Case cases[] = {
        {true, false, 0, DebugLogLevel::info,
         {{"before", "true"}, {"didRequest", "false"}, {"requestResult", "notRequested"}, {"after", "true"}}},
        {false, false, 1, DebugLogLevel::warning,
         {{"before", "false"}, {"didRequest", "true"}, {"requestResult", "false"}, {"after", "false"}}},
        {false, true, 1, DebugLogLevel::info,
         {{"before", "false"}, {"didRequest", "true"}, {"requestResult", "true"}, {"after", "true"}}},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.access->granted = c.granted;
        f.access->requestGrants = c.requestGrants;
        f.controller->probeScreenCapturePermission(QStringLiteral("region"));
        EXPECT_EQ(f.access->requests, c.requests);
        // Compared with the fake's present state and not with c.granted, because a request can
        // change it: the third row starts at false and ends with after true.
        EXPECT_EQ(f.controller->permissionSnapshot().screenCaptureGranted, f.access->granted);
        EXPECT_EQ(f.lastLog().message, "Screen capture permission probe");
        EXPECT_EQ(f.lastLog().level, c.level);
        LogMetadata expected = c.probe;
        expected.insert("context", "region");
        // Taken from the same function at run time, so the expected entries fit whatever screens
        // the test machine has.
        expected.insert(screenLayoutLogMetadata());
        EXPECT_EQ(f.lastLog().metadata, expected);
    }
}

TEST(PermissionStatusController, RefreshConfirmsTheGrantOnlyOnceGranted)
{
    for (const bool granted : {true, false}) {
        Fixture f;
        f.center->status = Status::denied;
        f.access->granted = granted;
        f.controller->refreshPermissionSnapshot();
        Fixture::settle();
        // The confirmation is sent once for a granted refresh and not at all for a refused one, so
        // listeners can take the signal itself as the answer.
        EXPECT_EQ(f.grantConfirmations, granted ? 1 : 0);
        EXPECT_EQ(f.controller->notificationAuthorizationStatus(), Status::denied);
        EXPECT_EQ(f.lastLog().message, "Permission snapshot");
        EXPECT_EQ(f.lastLog().metadata.value("screenCapture"), granted ? "granted" : "notGranted");
        EXPECT_EQ(f.lastLog().metadata.value("screens"), screenLayoutLogMetadata().value("screens"));
        EXPECT_TRUE(f.lastLog().metadata.contains("bundleID"));
    }
}

TEST(PermissionStatusController, RequestingNotificationsWhileDeniedShowsNeedsSetup)
{
    Fixture f;
    f.center->status = Status::denied;
    f.controller->requestNotificationPermission();
    Fixture::settle();
    // The request goes out even though the status is already denied, and the outcome is then
    // reported as a text. Asking for permission posts no notification, so added stays empty.
    EXPECT_EQ(f.center->authorizationRequests, 1);
    EXPECT_EQ(f.center->added.size(), 0);
    EXPECT_EQ(f.controller->notificationAuthorizationStatus(), Status::denied);
    EXPECT_EQ(f.statuses, QStringList{"Needs setup"});
    EXPECT_EQ(f.lastLog().message, "Notification permission requested");
    EXPECT_EQ(f.lastLog().metadata, (LogMetadata{{"status", "denied"}}));
}

TEST(PermissionStatusController, DeliveryAndRefreshPublishTheStatus)
{
    Fixture f;
    // Delivery asks for authorization by itself: the test makes no request of its own, yet the
    // controller ends up with the status the fake takes on after one.
    f.center->statusAfterRequest = Status::authorized;
    f.controller->deliverNotification(QStringLiteral("Copied"), QStringLiteral("text"));
    Fixture::settle();
    EXPECT_EQ(f.controller->notificationAuthorizationStatus(), Status::authorized);
    ASSERT_EQ(f.center->added.size(), 1);
    EXPECT_TRUE(f.center->added[0].userInfo.isEmpty());

    // Changing the fake is not enough for the controller to know; the refresh reads the status
    // again and publishes it.
    f.center->status = Status::provisional;
    f.controller->refreshNotificationAuthorizationStatus();
    Fixture::settle();
    EXPECT_EQ(f.controller->notificationAuthorizationStatus(), Status::provisional);
}

TEST(PermissionStatusController, GuidanceOpensAtTheScreenCapturePaneAroundThePointer)
{
    Fixture f;
    f.controller->openPermissionFlowGuidance();
    ASSERT_TRUE(f.guidance);
    EXPECT_EQ(f.guidance->pane, "Privacy_ScreenCapture");
    // The rectangle is 32 by 32 with the pointer at its centre: 500 - 16 = 484 and 300 - 16 = 284.
    EXPECT_EQ(f.guidance->sourceRect, (Rect{484, 284, 32, 32}));
    EXPECT_EQ(f.guidance->applicationPaths.size(), 1);
    EXPECT_EQ(f.lastLog().message, "Opening PermissionFlow guidance");
    EXPECT_EQ(f.lastLog().metadata, (LogMetadata{{"pane", "Privacy_ScreenCapture"}}));
    EXPECT_TRUE(f.statuses.isEmpty());
}

TEST(SystemPermissionService, VerifiesAccessByListingDisplays)
{
    Fixture f;
    // An empty display list is an answer, false, and not an error. Failures of the platform are
    // thrown instead, as the next steps show.
    EXPECT_FALSE(test::awaitTask(f.permissions.verifyCaptureAccess()));
    f.provider->content.displays.append(CaptureDisplay{1, Rect{0, 0, 1920, 1080}, 1});
    EXPECT_TRUE(test::awaitTask(f.permissions.verifyCaptureAccess()));
    // Displays listed, but their pixels refused (a Wayland session's XWayland).
    f.provider->captureError = QStringLiteral("Screen capture is not allowed in a Wayland session.");
    EXPECT_THROW(test::awaitTask(f.permissions.verifyCaptureAccess()), ScreenCapturePlatformError);
    // Cleared so that the next exception can come only from listing the content and not from the
    // capture error set before.
    f.provider->captureError.reset();
    f.provider->shareableContentError = QStringLiteral("Cannot connect to the X server.");
    EXPECT_THROW(test::awaitTask(f.permissions.verifyCaptureAccess()), ScreenCapturePlatformError);

    // A verified access outweighs a failing preflight.
    f.access->granted = false;
    EXPECT_FALSE(f.permissions.snapshot(false).screenCaptureGranted);
    EXPECT_TRUE(f.permissions.snapshot(true).screenCaptureGranted);
    // A refusal must come with a reason, since access is still false at this point.
    EXPECT_FALSE(f.permissions.accessState().reason.isEmpty());
}
