/*
 * Checks what the application state does when it is built, what waits until bootstrap(), and which
 * settings a new account starts with. Each test builds the state through a harness of fakes:
 * values placed in the fakes before build() are what the state reads at construction, and values
 * changed afterwards show what bootstrap() refreshes. Results are read from the state, from the
 * stored defaults and from the log, whose order also proves the order of the steps.
 */
#include "app/capture/FrontmostApplicationRestorer.h"
#include "tests/app/foundation/state/AppStateHarness.h"
#include "tests/support/Eventually.h"
#include "tests/support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <gtest/gtest.h>

using namespace tavrinox;
using test::AppStateHarness;

TEST(AppStateBootstrap, BuildingRegistersNothingAndBootstrapRunsItsStepsOnce)
{
    AppStateHarness h({{"general.language.v1", QStringLiteral("english")}});
    // Set before build() so that the constructed state reads it as on; it is switched off again
    // between build() and bootstrap(), which makes the later false value proof that bootstrap()
    // asked the login item anew.
    h.fakes.loginItem->current = LoginItemStatus::enabled;
    AppState& state = h.build();

    EXPECT_FALSE(state.didBootstrap());
    EXPECT_FALSE(state.areHotkeysRegistered());
    EXPECT_FALSE(state.frontmostApplicationRestorer().isStarted());
    EXPECT_EQ(state.lastStatus(), "Ready");
    EXPECT_TRUE(state.launchAtLogin());
    EXPECT_TRUE(state.launchAtLoginSilently());  // no stored quiet-start setting reads as on

    h.fakes.loginItem->current = LoginItemStatus::notRegistered;
    state.bootstrap();
    // The second call must change nothing: the counts below stay at one bootstrap event and four
    // hotkeys, not two and eight.
    state.bootstrap();
    AppStateHarness::settle();

    EXPECT_TRUE(state.didBootstrap());
    EXPECT_EQ(h.messages().count("App bootstrap"), 1);
    EXPECT_EQ(h.messages().count("Hotkey registered"), 4);
    EXPECT_EQ(h.fakes.hotkeys->acquired().size(), 4);
    EXPECT_TRUE(state.frontmostApplicationRestorer().isStarted());
    EXPECT_FALSE(state.launchAtLogin());  // refreshed from the login item
    EXPECT_EQ(state.shortcutReports().size(), 4);
    EXPECT_EQ(state.hotkeyProbeMessages().value("region"), "Available for global registration.");
    EXPECT_TRUE(h.entry("Permission snapshot"));
    EXPECT_EQ(state.notificationAuthorizationStatus(), h.fakes.notifications->status);
    // In order: the bootstrap event before the registrations and the snapshot.
    const QStringList messages = h.messages();
    // indexOf gives -1 for a missing message, which would pass as "earlier". The exact counts and
    // the snapshot entry checked above rule that out, so these comparisons really speak of order.
    EXPECT_LT(messages.indexOf("App bootstrap"), messages.indexOf("Hotkey registered"));
    EXPECT_LT(messages.indexOf("Hotkey registered"), messages.indexOf("Permission snapshot"));
}

TEST(AppStateBootstrap, FreshAccountDefaults)
{
    AppStateHarness h;
    AppState& state = h.build();
    EXPECT_EQ(state.language(), AppLanguage::system);
    EXPECT_EQ(state.style(), ScreenshotStyle::unmodified);
    EXPECT_FALSE(state.showsDockIcon());
    EXPECT_TRUE(state.isOnboardingPresented());
    EXPECT_EQ(state.onboardingStep(), OnboardingStep::permissions);
    ASSERT_TRUE(state.lastColorSample());
    EXPECT_EQ(state.lastColorSample()->color.hexString(), "#000000");
    EXPECT_EQ(state.colorEncoding(), ColorEncoding::sRGB);
    EXPECT_TRUE(state.recentColorSamples().isEmpty());
    EXPECT_EQ(state.selectedRegion(), Rect(200, 200, 900, 600));
    EXPECT_EQ(state.saveDirectory(), h.dir.file("home/Pictures/Tavrinox"));
    // The harness's own folder stands for the home directory, so the full path lies inside it
    // while the display path shortens that part to a tilde.
    EXPECT_EQ(state.saveDirectoryDisplayPath(), "~/Pictures/Tavrinox");
    EXPECT_EQ(state.lastStatus(), state.strings().text(AppStringKey::ready));
    EXPECT_EQ(state.shortcuts().size(), 4);
}

TEST(AppStateBootstrap, DockIconSettingAndMainWindowRequests)
{
    AppStateHarness h;
    AppState& state = h.build();
    // Records each activation policy the state asks for. The handler returns true, and that answer
    // is what the log entry reports as activationPolicyApplied.
    QList<bool> policies;
    state.setActivationPolicyHandler([&](bool regular) {
        policies.append(regular);
        return true;
    });
    state.setShowsDockIcon(false);  // unchanged: nothing written, nothing logged
    EXPECT_FALSE(h.fakes.defaults->contains("general.showsDockIcon.v1"));
    EXPECT_FALSE(h.entry("Dock icon preference changed"));

    state.setShowsDockIcon(true);
    EXPECT_EQ(policies, QList<bool>{true});
    EXPECT_TRUE(h.fakes.defaults->boolForKey("general.showsDockIcon.v1"));
    EXPECT_EQ(h.entry("Dock icon preference changed")->metadata.value("activationPolicyApplied"), "true");

    int windowRequests = 0;
    QStringList sections;
    QObject::connect(&state, &AppState::mainWindowRequested, [&] { ++windowRequests; });
    QObject::connect(&state, &AppState::navigationSectionRequested, [&](const QString& s) { sections.append(s); });
    state.performCaptureAction(CaptureAction::openMainWindow);
    state.openHelp();
    // Two requests come from two actions, but only the help action names a section; opening the
    // main window leaves the section as it was.
    EXPECT_EQ(windowRequests, 2);
    EXPECT_EQ(sections, QStringList{"about"});
    EXPECT_EQ(h.fakes.defaults->stringForKey("selectedNavigationSection"), "about");
    EXPECT_TRUE(h.entry("Help requested"));
}

TEST(AppStateBootstrap, BuildingRunsTheExportFormatMigration)
{
    // A stored "jpg" becomes "png" during construction, without bootstrap(), and the flag is
    // stored beside it.
    AppStateHarness h({{"export.format.v1", QStringLiteral("jpg")}});
    h.build();
    EXPECT_EQ(h.fakes.defaults->stringForKey("export.format.v1"), "png");
    EXPECT_TRUE(h.fakes.defaults->boolForKey("export.pngDefaultMigration.v1"));
}

// A save that never ended (the program was killed) left its hidden staging file in the folder
// captures go to; the next start removes it.
TEST(AppStateBootstrap, StagingFilesOfSavesThatNeverEndedAreRemovedAtStart)
{
    AppStateHarness h;
    const QStringList folders{h.dir.file("home/Pictures/Tavrinox"), h.dir.file("home/Desktop")};
    QStringList stale;
    for (const QString& folder : folders) {
        ASSERT_TRUE(QDir().mkpath(folder));
        // The sweep has to recognise this shape: a leading dot, the program's prefix, an
        // upper-case UUID without braces and the .tmp ending. One such file in each of two folders
        // gives the count of "2" in the log.
        stale << folder + "/.tavrinox-" + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() + ".tmp";
        QFile file(stale.last());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'p'));
    }
    const QString capture = folders.first() + "/Tavrinox_capture.png";
    // The temporary QFile creates an empty file and closes it at the end of the statement. It is
    // an ordinary capture beside the stale file, and the sweep must leave it in place.
    QFile(capture).open(QIODevice::WriteOnly);

    AppState& state = h.build();
    EXPECT_TRUE(QFileInfo::exists(stale.first()));  // not before the start-up work
    state.bootstrap();
    // The sweep is waited for through its log entry, because bootstrap() may return before the
    // files are gone.
    EXPECT_TRUE(test::waitUntil([&] { return h.entry("Stale staging files removed").has_value(); },
                                std::chrono::seconds(5), "the sweep of stale staging files"));
    for (const QString& path : stale) {
        EXPECT_FALSE(QFileInfo::exists(path)) << path.toStdString();
    }
    EXPECT_EQ(h.entry("Stale staging files removed")->metadata.value("count"), "2");
    EXPECT_TRUE(QFileInfo::exists(capture));
}
