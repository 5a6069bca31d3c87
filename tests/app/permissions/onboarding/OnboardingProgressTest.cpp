/*
 * Checks how the setup's progress is built from stored settings and written back to them. The
 * first test fills the settings before it constructs the progress, so its values come from what
 * the constructor reads. The second changes a live object and compares the signals, the settings
 * and the Qt properties. Both run over a store in memory, so no settings file is touched.
 */
#include "app/permissions/onboarding/OnboardingProgress.h"

#include <gtest/gtest.h>

#include "app/settings/AppSettings.h"
#include "platform/fake/InMemoryUserDefaults.h"

namespace tavrinox {
namespace {

TEST(OnboardingProgress, ReadsTheStoredProgress)
{
    struct Case {
        const char* name;
        bool completed;
        OnboardingStep stored;
        // The stored flag wins over the stored step: launchAtLogin with the flag set reads as
        // permissions.
        bool pending;
        OnboardingStep step;
        bool presented;
        // Differs from the stored flag once the setup is completed: a stale true then reads as
        // false, although the step still comes out as permissions.
        bool shownPending;
    };
    const Case cases[] = {
        {"first run", false, OnboardingStep::permissions, false, OnboardingStep::permissions, true, false},
        {"stopped on a later step", false, OnboardingStep::saveLocation, false, OnboardingStep::saveLocation, true, false},
        {"access granted, restart awaited", false, OnboardingStep::launchAtLogin, true, OnboardingStep::permissions, true,
         true},
        {"completed", true, OnboardingStep::shortcuts, false, OnboardingStep::shortcuts, false, false},
        {"completed with a stale pending flag", true, OnboardingStep::shortcuts, true, OnboardingStep::permissions,
         false, false},
    };
    for (const Case& c : cases) {
        InMemoryUserDefaults defaults;
        AppSettings settings(defaults);
        settings.setOnboardingCompleted(c.completed);
        settings.setOnboardingStep(c.stored);
        settings.setOnboardingPermissionRestartPending(c.pending);
        const OnboardingProgress progress(settings);
        EXPECT_EQ(progress.step(), c.step) << c.name;
        EXPECT_EQ(progress.isPresented(), c.presented) << c.name;
        EXPECT_EQ(progress.permissionRestartPending(), c.shownPending) << c.name;
    }
}

TEST(OnboardingProgress, ChangesAreToldOnceAndStored)
{
    InMemoryUserDefaults defaults;
    AppSettings settings(defaults);
    OnboardingProgress progress(settings);
    QStringList told;
    QObject::connect(&progress, &OnboardingProgress::stepChanged, [&] { told << "step"; });
    QObject::connect(&progress, &OnboardingProgress::presentedChanged, [&] { told << "presented"; });
    QObject::connect(&progress, &OnboardingProgress::permissionRestartPendingChanged, [&] { told << "pending"; });

    progress.setStep(OnboardingStep::shortcuts);
    progress.setStep(OnboardingStep::shortcuts);
    progress.setPermissionRestartPending(true);
    progress.setPermissionRestartPending(true);
    progress.setPresented(false);
    progress.setPresented(false);
    // Six calls give three entries, since repeating a value is silent. Setting the pending flag
    // tells nothing about the step, which stays at shortcuts; a stored flag moves the step only
    // when a new progress is built.
    EXPECT_EQ(told, (QStringList{"step", "pending", "presented"}));
    EXPECT_EQ(settings.onboardingStep(), OnboardingStep::shortcuts);
    EXPECT_TRUE(settings.onboardingPermissionRestartPending());

    // The property system sees the same values: what a binding reads.
    EXPECT_EQ(progress.property("step").value<OnboardingStep>(), OnboardingStep::shortcuts);
    EXPECT_FALSE(progress.property("presented").toBool());
}

} // namespace
} // namespace tavrinox
