// The capture members AppState forwards reach the very objects their owners hold.

#include "app/capture/ScreenCaptureKitCaptureError.h"
#include "app/capture/flow/CaptureFlowController.h"
#include "app/capture/flow/CaptureFlowSteps.h"
#include "app/capture/flow/AnnotationCaptureEditor.h"
#include "app/foundation/models/LaunchAtLoginModel.h"
#include "app/foundation/models/SupportActions.h"
#include "tests/app/foundation/state/AppStateHarness.h"

#include <gtest/gtest.h>

using namespace tavrinox;
using test::AppStateHarness;

// Compares addresses, not values, so a forwarder that returned an equal copy would fail. The owner
// differs by member: most belong to the capture flow, the renderer to the output pipeline and the
// report builder to the support actions.
TEST(AppStateForwarders, ReachTheObjectsTheirOwnersHold)
{
    AppStateHarness h({{"general.language.v1", QStringLiteral("english")}});
    AppState& state = h.build();
    CaptureFlowController& flow = state.captureFlow();

    // These come first because two null pointers compare equal, and the forwarder checks below
    // would then pass without any object behind them.
    ASSERT_NE(flow.screenCaptureWorkflowController(), nullptr);
    ASSERT_NE(flow.frozenScreenCaptureService(), nullptr);
    ASSERT_NE(flow.scrollingCaptureService(), nullptr);
    EXPECT_EQ(state.screenCaptureWorkflowController(), flow.screenCaptureWorkflowController());
    EXPECT_EQ(state.frozenScreenCaptureService(), flow.frozenScreenCaptureService());
    EXPECT_EQ(state.scrollingCaptureService(), flow.scrollingCaptureService());
    EXPECT_EQ(&state.textRecognitionWorkflowController(), &flow.textRecognitionWorkflowController());
    EXPECT_EQ(&state.captureTask(), &flow.captureTask());
    EXPECT_EQ(&state.scrollingCaptureTask(), &flow.scrollingCaptureTask());
    EXPECT_EQ(&state.scrollingCaptureControl(), &flow.scrollingCaptureControl());
    EXPECT_EQ(&state.annotationRenderer(), &state.captureOutputPipeline().annotationRenderer);
    EXPECT_NE(state.launchAtLoginService(), nullptr);
    EXPECT_EQ(&state.debugReportBuilder(), &state.supportActions().debugReportBuilder());

    // The cast gives null if the integration holds another kind of editor, so the assert must
    // precede the use of controller().
    auto* editor = dynamic_cast<AnnotationCaptureEditor*>(state.programCaptureIntegrations().editor.get());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(state.annotationOverlayController(), &editor->controller());
}

TEST(AppStateForwarders, WithoutACaptureLayerThePartsAreNoneAndTheStepsThrow)
{
    AppStateHarness h({{"general.language.v1", QStringLiteral("english")}});
    // The services are taken from the fakes and the state is constructed here, not by build(), so
    // that the provider can be removed before the state exists.
    AppServices services = h.fakes.take();
    services.screenCaptureProvider = nullptr;
    AppState state(std::move(services));

    EXPECT_EQ(state.screenCaptureWorkflowController(), nullptr);
    EXPECT_EQ(state.frozenScreenCaptureService(), nullptr);
    EXPECT_EQ(state.scrollingCaptureService(), nullptr);
    // The getters above answer null, but a step has no such answer to give and reports the absent
    // layer with an exception.
    EXPECT_THROW(state.waitForCaptureDelay(CaptureAction::region, {}), ScreenCaptureKitCaptureError);
    EXPECT_THROW(state.captureFrozenScreen(QStringLiteral("region")), ScreenCaptureKitCaptureError);
}

// The members the tray and the program call reach the models the pages hold, and their texts
// reach the status line.
TEST(AppStateForwarders, LaunchAtLoginReachesItsModel)
{
    AppStateHarness h({{"general.language.v1", QStringLiteral("english")}});
    AppState& state = h.build();
    EXPECT_EQ(state.launchAtLoginService(), state.launchAtLoginModel().controller());
    // Set through the state, then read from both the model and the state, so a value kept in only
    // one of them would show.
    state.setLaunchAtLogin(true);
    EXPECT_TRUE(state.launchAtLoginModel().launchAtLogin());
    EXPECT_TRUE(state.launchAtLogin());
    EXPECT_EQ(state.lastStatus(), "Tavrinox will open at login.");
    state.setLaunchAtLoginSilently(false);
    EXPECT_FALSE(state.launchAtLoginModel().launchAtLoginSilently());
    EXPECT_FALSE(state.launchAtLoginSilently());
    // The login item changes behind the state's back. Launch at login was true until here, so
    // false after the refresh shows that the item's status was read again.
    h.fakes.loginItem->current = LoginItemStatus::notRegistered;
    state.refreshLaunchAtLoginState();
    EXPECT_FALSE(state.launchAtLogin());
}
