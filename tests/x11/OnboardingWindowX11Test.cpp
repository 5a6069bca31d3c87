// The setup window inside a real X session, driven by xdotool: the four steps walked with
// clicks, the capture method chosen, a shortcut recorded through the real recorder, the
// session's notification server seen by the permission step, the login item registered.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QWidget>

#include <gtest/gtest.h>

#include "app/foundation/design/TavrinoxButton.h"
#include "app/foundation/shortcuts/ShortcutRecorderView.h"
#include "app/foundation/models/CaptureFolders.h"
#include "app/foundation/models/CaptureStatusModel.h"
#include "app/foundation/models/LaunchAtLoginModel.h"
#include "app/foundation/shortcuts/ShortcutBindings.h"
#include "app/permissions/PermissionStatusController.h"
#include "app/permissions/onboarding/OnboardingProgress.h"
#include "app/permissions/onboarding/OnboardingService.h"
#include "app/settings/AppSettings.h"
#include "app/permissions/onboarding/OnboardingFlow.h"
#include "app/permissions/onboarding/OnboardingView.h"
#include "app/ui/components/DesignedTiles.h"
#include "platform/LoginItemService.h"
#include "platform/fake/FakeFolderPicker.h"
#include "platform/fake/FakeScreenCaptureAccess.h"
#include "platform/fake/FakeScreenCaptureProvider.h"
#include "program/ProgramAppServices.h"
#include "tests/support/EnvironmentScope.h"
#include "tests/support/Eventually.h"
#include "tests/support/PageDependenciesFixture.h"
#include "tests/support/TempDir.h"
#include "tests/x11/TavrinoxProgramSupport.h"

using namespace std::chrono_literals;

namespace tavrinox {
namespace {

using test::xdotool;

// A real pointer click in the middle of a widget.
bool click(QWidget* widget)
{
    if (!widget) {
        return false;
    }
    // Relative to the X window itself, whatever frame the window manager put around it.
    QWidget* window = widget->window();
    const QPoint centre = widget->mapTo(window, widget->rect().center());
    return xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), QString::number(window->winId()),
                    QString::number(centre.x()), QString::number(centre.y())}) &&
           xdotool({QStringLiteral("click"), QStringLiteral("1")});
}

TEST(OnboardingWindowX11, WalksTheFourStepsWithRealClicksAndKeys)
{
    test::TempDir temp;
    test::EnvironmentScope config("XDG_CONFIG_HOME"), state("XDG_STATE_HOME");
    qputenv("XDG_CONFIG_HOME", temp.file("config").toUtf8());
    qputenv("XDG_STATE_HOME", temp.file("state").toUtf8());

    // The session's own services; the screen access and the folder panel are stand-ins, so the
    // test can withhold access first and answer the panel.
    auto access = std::make_shared<FakeScreenCaptureAccess>();
    access->granted = false;
    auto provider = std::make_shared<FakeScreenCaptureProvider>();
    const QString chosen = temp.file("Pictures");
    ASSERT_TRUE(QDir().mkpath(chosen));
    UserDefaults* defaults = nullptr;
    LoginItemService* loginItem = nullptr;
    test::PageDependenciesFixture program;
    MainWindowDependencies& app = program.build([&](AppServices& services) {
        services = makeProgramAppServices(temp.file("config/settings.json"));
        services.screenCaptureAccess = access;
        services.screenCaptureProvider = provider;
        auto picker = std::make_unique<FakeFolderPicker>();
        picker->answer = chosen;
        services.folderPicker = std::move(picker);
        defaults = services.userDefaults.get();
        loginItem = services.loginItem.get();
    });
    DetailPageDependencies& pages = app.pages;
    OnboardingProgress& progress = pages.onboarding.progress();
    pages.settings.setLanguage(AppLanguage::english);
    OnboardingView view(pages.settings, pages.permissions, app.notifications, app.onboarding);
    view.show();
    view.activateWindow();
    ASSERT_TRUE(test::waitUntil([&] { return view.isActiveWindow(); }, 5s, "the setup window to be active"));
    const auto onCard = [&](OnboardingStep step) {
        // The button must be the one that stays (no new card queued) and the one the pointer
        // will meet where the test clicks.
        ::testing::AssertionResult shown = test::waitUntil(
            [&] {
                const TavrinoxButton* primary = view.primaryButton();
                if (view.cardStep() != step || view.isRebuildScheduled() || !primary || !primary->isVisible() ||
                    !primary->isEnabled()) {
                    return false;
                }
                const QWidget* hit = QApplication::widgetAt(primary->mapToGlobal(primary->rect().center()));
                return hit && (hit == primary || primary->isAncestorOf(hit));
            },
            10s, "the step's card");
        if (!shown) {
            shown << "; card " << int(view.cardStep()) << ", step " << int(progress.step()) << ", performing "
                  << view.flow().isPerformingAction() << ", status \""
                  << pages.captureStatus.lastStatus().toStdString() << "\"";
        }
        return shown;
    };
    ASSERT_TRUE(onCard(OnboardingStep::permissions));

    // Step 1 without access: the notification status comes from the session's server (dunst
    // owns org.freedesktop.Notifications, so posting is allowed and nothing is asked), then
    // the guidance opens and the relaunch is awaited.
    ASSERT_TRUE(click(view.primaryButton()));
    ASSERT_TRUE(test::waitUntil([&] { return program.guidanceRequests() == 1; }, 10s, "the guidance request"))
        << "visible " << view.primaryButton()->isVisible()
        << pages.captureStatus.lastStatus().toStdString() << " step " << int(progress.step()) << " performing "
        << view.flow().isPerformingAction() << " at " << view.primaryButton()->mapToGlobal(QPoint()).x() << ","
        << view.primaryButton()->mapToGlobal(QPoint()).y() << " window " << view.geometry().x() << ","
        << view.geometry().y();
    EXPECT_TRUE(test::eventuallyEqual([&] { return pages.permissions.notificationAuthorizationStatus(); },
                                      NotificationAuthorizationStatus::authorized));
    EXPECT_TRUE(progress.permissionRestartPending());
    EXPECT_EQ(progress.step(), OnboardingStep::permissions);

    // Access arrives (an X11 session): the next press verifies it and moves on.
    access->granted = true;
    provider->content.displays.append(CaptureDisplay{1, Rect{0, 0, 1920, 1080}, 1});
    ASSERT_TRUE(onCard(OnboardingStep::permissions));
    ASSERT_TRUE(click(view.primaryButton()));
    ASSERT_TRUE(onCard(OnboardingStep::shortcuts));
    EXPECT_FALSE(progress.permissionRestartPending());

    // Step 2: the chooser writes the capture method; the real recorder takes a key combination.
    ASSERT_TRUE(click(view.defaultCaptureTile(CaptureAction::window)));
    EXPECT_TRUE(test::eventuallyEqual(
        [&] { return defaults->stringForKey("capture.defaultMethod.v1").value_or(QString()); },
        QStringLiteral("window")));
    ASSERT_TRUE(click(view.shortcutRecorder()->button()));
    ASSERT_TRUE(test::waitUntil([&] { return view.shortcutRecorder()->keyCapture()->hasFocus(); }, 5s,
                                "the recorder to listen"));
    EXPECT_EQ(pages.shortcuts.activeRecorderCount(), 1);
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+shift+k")}));
    const Shortcut recorded(KeyCode::k, QStringLiteral("K"), {ShortcutModifiers::control, ShortcutModifiers::shift});
    EXPECT_TRUE(test::eventuallyEqual(
        [&] { return pages.shortcuts.shortcuts().value(QStringLiteral("region")); }, recorded));
    EXPECT_EQ(pages.shortcuts.activeRecorderCount(), 0);
    ASSERT_TRUE(test::waitUntil([&] { return !view.shortcutRecorder()->isRecording(); }, 5s, "the recording's end"));
    ASSERT_TRUE(click(view.primaryButton()));
    ASSERT_TRUE(onCard(OnboardingStep::saveLocation));

    // Step 3: the folder panel's choice gets a Tavrinox folder.
    ASSERT_TRUE(click(view.primaryButton()));
    ASSERT_TRUE(onCard(OnboardingStep::launchAtLogin));
    EXPECT_EQ(pages.captureFolders.saveDirectory(), chosen + "/Tavrinox");

    // Step 4: the login item is written into the session's autostart folder.
    ASSERT_TRUE(click(view.primaryButton()));
    ASSERT_TRUE(test::waitUntil([&] { return view.showsCompletion() && view.finishButton() &&
                                             view.finishButton()->isVisible(); },
                                5s, "the completion screen"));
    EXPECT_TRUE(pages.launchAtLogin.launchAtLogin());
    EXPECT_EQ(loginItem->status(), LoginItemStatus::enabled);
    ASSERT_TRUE(click(view.finishButton()));
    ASSERT_TRUE(test::waitUntil([&] { return !progress.isPresented(); }, 5s, "onboarding to end"));
    EXPECT_TRUE(defaults->boolForKey("onboarding.completed.v1"));
    EXPECT_EQ(defaults->stringForKey("selectedNavigationSection"), QStringLiteral("dashboard"));
    pages.launchAtLogin.setLaunchAtLogin(false);
}

} // namespace
} // namespace tavrinox
