/*
 * Checks which provider the pane registry returns, and what capability and authorization state
 * that provider reports for scripted privacy answers. The fixture installs a fake probe and resets
 * the registry before a test, then removes the probe and resets again, because both are reached
 * through process-wide calls and would carry over into the next test. A test writes an answer for
 * a resource into the probe, looks up a provider by pane and asks it for its state. The closing
 * test uses no fixture, as it covers just the text forms of the two enums.
 */
#include "app/permissions/PermissionFlow/PermissionStatusRegistry.h"
#include "platform/fake/FakePrivacyAccessProbe.h"

#include <gtest/gtest.h>

namespace tavrinox {
namespace {

using State = PermissionAuthorizationState;

class PermissionStatusRegistryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        probe = std::make_shared<FakePrivacyAccessProbe>();
        // Ownership is shared between the global setter and the fixture, so a test can go on
        // changing answers after the probe is installed.
        setPrivacyAccessProbe(probe);
        PermissionStatusRegistry::resetToDefaults();
    }
    void TearDown() override
    {
        setPrivacyAccessProbe(nullptr);
        PermissionStatusRegistry::resetToDefaults();
    }

    std::shared_ptr<FakePrivacyAccessProbe> probe;
};

TEST_F(PermissionStatusRegistryTest, FirstTableAnswersFivePanesFromTheProbe)
{
    // No resource called accessibility is set here. Of these answers windowList is the one without
    // a pane of the same name, and the accessibility row expects granted.
    probe->set(PrivacyResource::windowList, PrivacyAccessAnswer::granted);
    probe->set(PrivacyResource::calendars, PrivacyAccessAnswer::granted);
    probe->set(PrivacyResource::reminders, PrivacyAccessAnswer::notGranted);
    probe->set(PrivacyResource::microphone, PrivacyAccessAnswer::notGranted);
    // Granted on purpose: the screenRecording row still has to read unknown, which shows that the
    // registry decides there and not the probe.
    probe->set(PrivacyResource::screen, PrivacyAccessAnswer::granted);
    struct Case {
        PermissionFlowPane pane;
        PermissionStatusCapability capability;
        State state;
    };
    const Case cases[] = {
        {PermissionFlowPane::accessibility, PermissionStatusCapability::preflightSupported, State::granted},
        {PermissionFlowPane::calendars, PermissionStatusCapability::preflightSupported, State::granted},
        {PermissionFlowPane::reminders, PermissionStatusCapability::preflightSupported, State::notGranted},
        {PermissionFlowPane::microphone, PermissionStatusCapability::preflightSupported, State::notGranted},
        // Unknown from the probe: full disk access is never unknown.
        {PermissionFlowPane::fullDiskAccess, PermissionStatusCapability::preflightSupported, State::notGranted},
        // Not registered until asked for, even though the probe knows it.
        {PermissionFlowPane::screenRecording, PermissionStatusCapability::unsupported, State::unknown},
        {PermissionFlowPane::camera, PermissionStatusCapability::unsupported, State::unknown},
        {PermissionFlowPane::bluetooth, PermissionStatusCapability::unsupported, State::unknown},
    };
    for (const Case& c : cases) {
        const PermissionStatusProviderPointer provider = PermissionStatusRegistry::provider(c.pane);
        // Panes without a registered provider, such as camera, must also give a non-null provider,
        // one that reports unsupported and unknown. Callers in this test dereference the result
        // without a further check.
        ASSERT_TRUE(provider);
        EXPECT_EQ(provider->capability(), c.capability) << rawValue(c.pane).toStdString();
        EXPECT_EQ(provider->authorizationState(), c.state) << rawValue(c.pane).toStdString();
    }
}

TEST_F(PermissionStatusRegistryTest, RegisteringReplacesOnlyTheNamedPanesAndNoneRemoves)
{
    PermissionFlowScreenRecordingStatus::registerProvider();
    // Set after the provider was registered, so the expected notGranted shows that the state is
    // read when asked for and not kept from registration.
    probe->set(PrivacyResource::screen, PrivacyAccessAnswer::notGranted);
    EXPECT_EQ(PermissionStatusRegistry::provider(PermissionFlowPane::screenRecording)->authorizationState(),
              State::notGranted);

    // One call can add and replace: camera was unsupported before and becomes answerable, while
    // microphone loses its preflight. Calendars is not in the map and must keep its default
    // provider.
    PermissionStatusRegistry::registerProviders(
        {{PermissionFlowPane::camera, std::make_shared<CameraPermissionStatusProvider>()},
         {PermissionFlowPane::microphone, std::make_shared<UnsupportedPermissionStatusProvider>()}});
    probe->set(PrivacyResource::camera, PrivacyAccessAnswer::granted);
    EXPECT_EQ(PermissionStatusRegistry::provider(PermissionFlowPane::camera)->authorizationState(), State::granted);
    EXPECT_EQ(PermissionStatusRegistry::provider(PermissionFlowPane::microphone)->capability(),
              PermissionStatusCapability::unsupported);
    EXPECT_EQ(PermissionStatusRegistry::provider(PermissionFlowPane::calendars)->capability(),
              PermissionStatusCapability::preflightSupported);

    // A null provider leaves no null behind. The lookup still returns an object, and the pane is
    // back to unsupported as it was before registerProvider().
    PermissionStatusRegistry::registerProvider(nullptr, PermissionFlowPane::screenRecording);
    EXPECT_EQ(PermissionStatusRegistry::provider(PermissionFlowPane::screenRecording)->capability(),
              PermissionStatusCapability::unsupported);
}

TEST_F(PermissionStatusRegistryTest, WithoutAProbeEveryProviderAnswersUnknownExceptFullDisk)
{
    // SetUp() built the defaults while a probe was installed, so this passes only if providers
    // look for the current probe on each question. Full disk access turns the absent answer into
    // notGranted, the others into unknown.
    setPrivacyAccessProbe(nullptr);
    EXPECT_EQ(PermissionStatusRegistry::provider(PermissionFlowPane::microphone)->authorizationState(), State::unknown);
    EXPECT_EQ(PermissionStatusRegistry::provider(PermissionFlowPane::fullDiskAccess)->authorizationState(),
              State::notGranted);
}

TEST_F(PermissionStatusRegistryTest, RequestsCompleteOnceWithTheStateReadAfresh)
{
    probe->set(PrivacyResource::calendars, PrivacyAccessAnswer::granted);
    probe->set(PrivacyResource::reminders, PrivacyAccessAnswer::notGranted);
    // Collects the states in the order the completions run. No event loop is processed before the
    // comparison, so the three answers must have arrived by then. Microphone was given no answer
    // in the probe, hence the unknown at the end.
    QList<State> answers;
    CalendarPermissionStatusProvider::requestEventKitAccess(CalendarEntityType::event,
                                                            [&](State s) { answers.append(s); });
    CalendarPermissionStatusProvider::requestEventKitAccess(CalendarEntityType::reminder,
                                                            [&](State s) { answers.append(s); });
    MicrophonePermissionStatusProvider().requestAccess([&](State s) { answers.append(s); });
    EXPECT_EQ(answers, (QList<State>{State::granted, State::notGranted, State::unknown}));
    // Full access follows the same answers: granted for events gives true, notGranted for
    // reminders gives false.
    EXPECT_TRUE(CalendarPermissionStatusProvider(CalendarEntityType::event).hasFullAccess());
    EXPECT_FALSE(RemindersPermissionStatusProvider().hasFullAccess());
}

TEST(PermissionAuthorizationState, RawValuesRoundTripAndOthersFail)
{
    for (State state : kAllPermissionAuthorizationStates) {
        EXPECT_EQ(permissionAuthorizationStateFromRawValue(rawValue(state)), state);
    }
    EXPECT_EQ(rawValue(State::notGranted), QStringLiteral("notGranted"));
    // Reading is case-sensitive: one capital letter is enough to get no state instead of a near
    // match.
    EXPECT_EQ(permissionAuthorizationStateFromRawValue(QStringLiteral("NotGranted")), std::nullopt);
    EXPECT_EQ(permissionStatusCapabilityFromRawValue(QStringLiteral("preflightSupported")),
              PermissionStatusCapability::preflightSupported);
    EXPECT_EQ(permissionStatusCapabilityFromRawValue(QStringLiteral("none")), std::nullopt);
}

} // namespace
} // namespace tavrinox
