// How the permission pieces meet over fake services: every button that asks for screen capture
// (the setup's permission step, the Permissions page, a permission button) reaches the one
// guidance of AppState; a permission button reads the status registry; the page's notifications
// button opens the desktop's notification settings; access that arrives ends the guidance.

#include <QAbstractButton>

#include <gtest/gtest.h>

#include "app/foundation/program/MainWindowComposition.h"
#include "app/foundation/program/PermissionRoutes.h"
#include "app/foundation/state/AppState.h"
#include "app/permissions/PermissionFlow/FloatingDropPanel.h"
#include "app/permissions/PermissionFlow/PermissionStatusRegistry.h"
#include "app/permissions/PermissionFlowButtonGuidance.h"
#include "app/permissions/onboarding/OnboardingFlow.h"
#include "app/ui/settings/DesignedPermissionsPage.h"
#include "platform/fake/FakePrivacyAccessProbe.h"
#include "platform/fake/FakeProgramLauncher.h"
#include "tests/app/foundation/state/AppStateHarness.h"
#include "tests/support/EnvironmentScope.h"
#include "tests/support/Eventually.h"
#include "tests/support/TempDir.h"

#include <QDir>
#include <QFile>

using namespace std::chrono_literals;

namespace tavrinox {
namespace {

using Authorization = PermissionFlowButton::Authorization;

// An AppState on a GNOME session whose settings program starts, screen capture not granted. The
// settings program has the camera and notifications pages, as GNOME 43 installs them.
struct RoutingHarness : test::AppStateHarness {
    // The harness changes both variables for the whole process, so each has a scope object that
    // lives as long as the harness.
    test::EnvironmentScope desktop{"XDG_CURRENT_DESKTOP"};
    test::EnvironmentScope dataDirs{"XDG_DATA_DIRS"};
    test::TempDir data;
    // Shared with AppState, so a test can still read the launches and set answers after the
    // services have been moved away.
    std::shared_ptr<FakeProgramLauncher> launcher = std::make_shared<FakeProgramLauncher>();
    std::shared_ptr<FakePrivacyAccessProbe> probe = std::make_shared<FakePrivacyAccessProbe>();

    // The state is built at the end of the body and not by the base class, because the
    // environment, the desktop entries and the replaced services must all be in place before it is
    // constructed.
    RoutingHarness() : AppStateHarness({{"general.language.v1", QStringLiteral("english")}})
    {
        qputenv("XDG_CURRENT_DESKTOP", "GNOME");
        // Points the system data directories at the temporary one, so that the panels found there
        // are the two created below and not those of the machine running the tests.
        qputenv("XDG_DATA_DIRS", data.path().toUtf8());
        QDir().mkpath(data.file(QStringLiteral("applications")));
        for (const char* entry : {"gnome-camera-panel.desktop", "gnome-notifications-panel.desktop"}) {
            // Opening for writing creates an empty file, and the temporary QFile closes it at
            // once. The file's presence is what counts, and the folder must exist already since
            // open() does not create it.
            QFile(data.file(QStringLiteral("applications/") + QLatin1String(entry))).open(QIODevice::WriteOnly);
        }
        fakes.access->granted = false;
        // The fakes fill in every service first; then two are replaced by the harness's own
        // objects before the whole set moves into the state.
        AppServices services = fakes.take();
        services.programLauncher = launcher;
        services.privacyAccessProbe = probe;
        state = std::make_unique<AppState>(std::move(services), AppStateOptions{});
    }
    // The active controller, the probe, the status registry and the page's handler are shared by
    // the whole process, so they are put back here or they would reach into the next test. This
    // runs before the base class destroys the state, while the controller still exists.
    ~RoutingHarness()
    {
        if (PermissionFlowController* active = PermissionFlowController::activeController()) {
            active->endGuidance(false);
        }
        setPrivacyAccessProbe(nullptr);
        PermissionStatusRegistry::resetToDefaults();
        DesignedPermissionsPage::setOpenNotificationSettingsHandler({});
    }

    // The cast is not checked at run time: it relies on AppState using a
    // ScreenRecordingPermissionGuide as its guide. The returned controller belongs to that guide
    // and lives no longer than it.
    PermissionFlowController& guidance()
    {
        return static_cast<ScreenRecordingPermissionGuide&>(state->permissionWorkflowController()->screenRecordingGuide())
            .controller();
    }
};

// Looks up the row by object name and then its child named "action", giving null if either is
// missing. The names used in the tests must therefore match those set by the page.
QAbstractButton* rowButton(QWidget& page, const char* row)
{
    QWidget* found = page.findChild<QWidget*>(QString::fromLatin1(row));
    return found ? found->findChild<QAbstractButton*>(QStringLiteral("action")) : nullptr;
}

TEST(PermissionGuidanceRouting, EveryScreenCaptureButtonReachesTheOneGuidance)
{
    RoutingHarness h;
    AppState& state = *h.state;
    ASSERT_NE(state.permissionWorkflowController(), nullptr);
    // Counts the state's announcements, which shows whether a press went through AppState or
    // straight to the controller.
    int announced = 0;
    QObject::connect(&state, &AppState::permissionGuidanceRequested, [&] { ++announced; });

    OnboardingFlow flow(state.settings(), state.permissionStatusController(), state.notificationDeliveryController(),
                        onboardingSources(state));
    DesignedPermissionsPage page(state.permissionStatusController(), state.texts(), state.captureFolders());
    PermissionFlowButton button(QStringLiteral("screenRecording"), {},
                                permissionFlowButtonSource(QStringLiteral("screenRecording")), state.settings());
    // Connects the button to the same controller that AppState uses, so all three presses can be
    // checked against one object.
    connectPermissionFlowGuidance(button, h.guidance(), state.settings());
    struct Case {
        const char* name;
        std::function<void()> press;
        int announcements;  // the permission button goes to the controller itself
    };
    const Case cases[] = {
        {"the setup's permission step", [&] { flow.performPrimaryAction(); }, 1},
        {"the Permissions page's row", [&] { rowButton(page, "tavrinox.permissions.screenRecording")->click(); }, 1},
        {"a permission button on the guide's controller", [&] { button.click(); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h.launcher->launches.clear();
        // Compared as a difference, since the counter runs on across the rows: after two
        // announcing rows it is 2, and the third must leave it at 2.
        const int before = announced;
        c.press();
        // The guidance may start in a later turn of the event loop, so its arrival is waited for
        // and not expected at once.
        ASSERT_TRUE(test::waitUntil([&] { return PermissionFlowController::activeController() == &h.guidance(); }, 5s,
                                    "the guidance"));
        EXPECT_EQ(h.guidance().currentPane(), PermissionFlowPane::screenRecording);
        ASSERT_NE(h.guidance().panel(), nullptr);
        EXPECT_TRUE(h.guidance().panel()->isVisible());
        // The session grants screen capture: no settings program is started for it.
        EXPECT_TRUE(h.launcher->launches.isEmpty());
        EXPECT_EQ(announced - before, c.announcements);
        // The setup's action can outlast the guidance's appearance. Waiting for it keeps a late
        // result from falling into the next row.
        ASSERT_TRUE(test::waitUntil([&] { return !flow.isPerformingAction(); }, 5s, "the setup's action to end"));
        // Leaves no active controller behind; otherwise the next row's wait would be met before
        // its button had done anything.
        h.guidance().endGuidance(false);
    }
}

TEST(PermissionGuidanceRouting, AccessThatArrivesEndsTheGuidanceButAGrantedOneKeepsIt)
{
    RoutingHarness h;
    AppState& state = *h.state;
    state.openPermissionFlowGuidance();
    ASSERT_NE(h.guidance().panel(), nullptr);

    // Still missing: the guidance stays.
    state.refreshPermissionSnapshot();
    EXPECT_NE(h.guidance().panel(), nullptr);

    // Changing the fake does nothing by itself. The next snapshot sees access go from missing to
    // granted, and that change ends the guidance.
    h.fakes.access->granted = true;
    state.refreshPermissionSnapshot();
    EXPECT_EQ(h.guidance().panel(), nullptr);
    EXPECT_EQ(PermissionFlowController::activeController(), nullptr);
    // The pane stays set after the end, so it cannot tell whether guidance is running; the panel
    // and the active controller can.
    EXPECT_EQ(h.guidance().currentPane(), PermissionFlowPane::screenRecording);

    // Opened while already granted: a later snapshot leaves it alone.
    state.openPermissionFlowGuidance();
    state.refreshPermissionSnapshot();
    EXPECT_NE(h.guidance().panel(), nullptr);
}

// Gives one fixed answer, so a row controls exactly what the registry reports for a pane.
class StubProvider final : public PermissionStatusProviding {
public:
    explicit StubProvider(PermissionAuthorizationState state) : state_(state) {}
    PermissionStatusCapability capability() const override { return PermissionStatusCapability::preflightSupported; }
    PermissionAuthorizationState authorizationState() const override { return state_; }

private:
    PermissionAuthorizationState state_;
};

TEST(PermissionGuidanceRouting, PermissionButtonsReadTheRegistryAndTheirOwnAnswer)
{
    RoutingHarness h;
    const AppSettings& settings = h.state->settings();
    // A button over the registry whose presses reach the guidance.
    const auto guidedButton = [&](const QString& pane) {
        auto button = std::make_unique<PermissionFlowButton>(pane, QStringList{}, permissionFlowButtonSource(pane),
                                                             settings);
        connectPermissionFlowGuidance(*button, h.guidance(), settings);
        return button;
    };
    // One button serves all rows, which proves that refresh() reads the registry anew and does not
    // keep the provider it found first.
    std::unique_ptr<PermissionFlowButton> made = guidedButton(QStringLiteral("accessibility"));
    PermissionFlowButton& accessibility = *made;
    struct Case {
        std::optional<PermissionAuthorizationState> registered;  // none: the entry is removed
        const char* title;
    };
    // An unknown state and a missing entry both read "Open", as neither says whether access is
    // there.
    const Case cases[] = {
        {PermissionAuthorizationState::granted, "Granted"},
        {PermissionAuthorizationState::notGranted, "Grant"},
        {PermissionAuthorizationState::unknown, "Open"},
        {std::nullopt, "Open"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // Registering null removes the entry, which is how the last row gets a pane without a
        // provider.
        PermissionStatusRegistry::registerProvider(
            c.registered ? std::make_shared<StubProvider>(*c.registered) : nullptr, PermissionFlowPane::accessibility);
        accessibility.refresh();
        EXPECT_EQ(accessibility.currentTitle(), c.title);
    }

    // The camera has no registry entry: "Open" until pressed, then the desktop's own answer,
    // and its pane opens without a panel.
    h.probe->set(PrivacyResource::camera, PrivacyAccessAnswer::granted);
    std::unique_ptr<PermissionFlowButton> camera = guidedButton(QStringLiteral("camera"));
    // The probe would already answer granted, yet a refresh keeps "Open": the desktop's answer is
    // shown only after the press.
    camera->refresh();
    EXPECT_EQ(camera->currentTitle(), "Open");
    h.launcher->launches.clear();
    camera->click();
    EXPECT_EQ(camera->currentTitle(), "Granted");
    EXPECT_EQ(h.guidance().currentPane(), PermissionFlowPane::camera);
    EXPECT_EQ(h.guidance().panel(), nullptr);
    ASSERT_EQ(h.launcher->launches.size(), 1);
    EXPECT_EQ(h.launcher->launches[0].second, QStringList{QStringLiteral("camera")});

    // A pane the guidance does not know opens nothing.
    guidedButton(QStringLiteral("printers"))->click();
    // The list was not cleared after the camera press, so a size of 1 means that the unknown pane
    // added nothing.
    EXPECT_EQ(h.launcher->launches.size(), 1);
}

TEST(PermissionGuidanceRouting, DeniedNotificationsOpenTheDesktopsNotificationSettings)
{
    RoutingHarness h;
    AppState& state = *h.state;
    // Gives the page its way to the state's system settings. The handler is static, which is why
    // the harness clears it at the end.
    routePermissionSettings(state.systemSettings());
    h.fakes.notifications->status = NotificationAuthorizationStatus::denied;
    state.refreshNotificationAuthorizationStatus();
    // The status arrives asynchronously. The page is created only after it reads denied, so its
    // button already has to lead to the settings.
    ASSERT_TRUE(test::eventuallyEqual([&] { return state.notificationAuthorizationStatus(); },
                                      NotificationAuthorizationStatus::denied));
    DesignedPermissionsPage page(state.permissionStatusController(), state.texts(), state.captureFolders());
    h.launcher->launches.clear();
    rowButton(page, "tavrinox.permissions.notifications")->click();
    ASSERT_EQ(h.launcher->launches.size(), 1);
    EXPECT_EQ(h.launcher->launches[0],
              (QPair<QString, QStringList>{QStringLiteral("gnome-control-center"), {QStringLiteral("notifications")}}));
    // Once access is denied, the press must go to the settings and not ask the notification
    // service for permission again.
    EXPECT_EQ(h.fakes.notifications->authorizationRequests, 0);
}

} // namespace
} // namespace tavrinox
