/*
 * Checks where a request for the screen recording permission leads. With a program launcher among
 * the services, AppState has a permission workflow controller, and the recovery action opens its
 * guidance panel; without one there is no controller and the request goes out as a signal. The
 * first test also covers the status providers' probe, which is shared by the whole process and has
 * to be put back at the end.
 */
#include "app/permissions/PermissionFlow/FloatingDropPanel.h"
#include "app/permissions/PermissionFlow/PermissionStatusProviders.h"
#include "platform/fake/FakePrivacyAccessProbe.h"
#include "platform/fake/FakeProgramLauncher.h"
#include "tests/app/foundation/state/AppStateHarness.h"
#include "tests/support/EnvironmentScope.h"

#include <gtest/gtest.h>

namespace tavrinox {
namespace {

// The session, not a settings page, grants screen capture: the recovery shows the guidance panel
// and starts no settings program.
TEST(AppStatePermissionGuidance, RecoveryOpensTheGuidancePanelWithoutASettingsProgram)
{
    test::EnvironmentScope desktop("XDG_CURRENT_DESKTOP");
    qputenv("XDG_CURRENT_DESKTOP", "GNOME");
    test::AppStateHarness h({{"general.language.v1", QStringLiteral("english")}});
    auto launcher = std::make_shared<FakeProgramLauncher>();
    auto probe = std::make_shared<FakePrivacyAccessProbe>();
    // The services are taken by hand, since the harness's build() would pass them on before the
    // launcher and the probe could be added.
    AppServices services = h.fakes.take();
    services.programLauncher = launcher;
    services.privacyAccessProbe = probe;
    h.state = std::make_unique<AppState>(std::move(services), AppStateOptions{});
    AppState& state = *h.state;
    ASSERT_NE(state.permissionWorkflowController(), nullptr);

    state.performRecoveryAction(AppRecoveryAction::openScreenRecordingSettings);
    EXPECT_TRUE(launcher->launches.isEmpty());
    // The controller hands out the guide by its base type; the cast reaches the panel and holds
    // just while the guide is of this class.
    auto& guide = static_cast<ScreenRecordingPermissionGuide&>(state.permissionWorkflowController()->screenRecordingGuide());
    EXPECT_EQ(guide.controller().currentPane(), PermissionFlowPane::screenRecording);
    ASSERT_NE(guide.controller().panel(), nullptr);
    EXPECT_TRUE(guide.controller().panel()->isVisible());
    // The process's status providers read the session's probe.
    EXPECT_EQ(privacyAccessProbe(), probe);
    guide.controller().endGuidance(false);
    // The probe outlives the state because it is set for the process, so it is taken out before
    // the next test.
    setPrivacyAccessProbe(nullptr);
}

TEST(AppStatePermissionGuidance, WithoutALauncherTheRequestIsOnlyAnnounced)
{
    test::AppStateHarness h({{"general.language.v1", QStringLiteral("english")}});
    AppState& state = h.build();
    bool announced = false;
    QObject::connect(&state, &AppState::permissionGuidanceRequested, [&] { announced = true; });
    state.openPermissionFlowGuidance();
    EXPECT_TRUE(announced);
    EXPECT_EQ(state.permissionWorkflowController(), nullptr);
}

} // namespace
} // namespace tavrinox
