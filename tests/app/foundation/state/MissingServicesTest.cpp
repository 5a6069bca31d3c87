// A session without a service: the null stand-ins say so, and AppState reports rather than waits.

#include "platform/NullServices.h"
#include "tests/app/foundation/state/AppStateHarness.h"
#include "tests/support/AwaitTask.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace tavrinox;
using test::AppStateHarness;

namespace {
// An exception from add() leaves through the co_await and is thrown again where the returned task
// is awaited, so true comes back only after an add that succeeded.
QCoro::Task<bool> post(UserNotificationCenter& center)
{
    QCoro::Task<void> adding = center.add({});
    co_await adding;
    co_return true;
}
} // namespace

TEST(MissingServices, NoSessionBusMeansNotificationsAreDeniedAndReported)
{
    NullUserNotificationCenter center(QStringLiteral("no session bus"));
    EXPECT_EQ(test::awaitTask(center.authorizationStatus()), NotificationAuthorizationStatus::denied);
    EXPECT_FALSE(test::awaitTask(center.requestAuthorization()));
    EXPECT_THROW(test::awaitTask(post(center)), UserNotificationError);

    AppStateHarness h({{"general.language.v1", QStringLiteral("english")}});
    AppServices services = h.fakes.take();
    services.notificationCenter = std::make_shared<NullUserNotificationCenter>(QStringLiteral("no session bus"));
    // The test supplies this text itself, so the check below covers only its way from
    // startupProblems into the debug log.
    services.startupProblems.append(QStringLiteral("notifications: no session bus"));
    AppState state(std::move(services));
    // Takes the detail of the first matching entry. With no such entry it yields an empty string,
    // and the comparison below fails.
    const auto problem = [&] {
        for (const DebugLogEntry& e : state.debugLogStore().entries()) {
            if (e.message == "Start-up problem") {
                return e.metadata.value("detail");
            }
        }
        return QString();
    }();
    EXPECT_EQ(problem, "notifications: no session bus");

    state.requestNotificationPermission();
    // The outcome of the request is read only after settle() has let pending work run.
    AppStateHarness::settle();
    EXPECT_EQ(state.notificationAuthorizationStatus(), NotificationAuthorizationStatus::denied);
    EXPECT_EQ(state.lastStatus(), state.strings().text(AppStringKey::notGranted));
}

TEST(MissingServices, NoDisplayMeansHotKeysFailVisibly)
{
    // English is fixed because the checks below look for literal English words in the messages.
    AppStateHarness h({{"general.language.v1", QStringLiteral("english")}, {"onboarding.completed.v1", true}});
    AppServices services = h.fakes.take();
    services.hotkeyRegistrar = std::make_unique<NullGlobalHotkeyRegistrar>();
    AppState state(std::move(services));
    state.bootstrap();
    // Bootstrap goes on after a refusal: four shortcuts are reported as failed, not just the
    // first.
    EXPECT_EQ(state.shortcutRegistrationFailures().size(), 4);
    EXPECT_TRUE(state.lastStatus().startsWith("Hotkey ")) << state.lastStatus().toStdString();
    EXPECT_TRUE(state.shortcutUpdateErrors().value("region").contains("could not be registered"));
}
