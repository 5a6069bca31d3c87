/*
 * Drives a ShortcutRuntimeController over in-memory defaults and a fake registrar, then checks the
 * wording of conflicts by severity, kind and language. registerAll takes registrations and reports
 * the outcome through signals, which the fixture gathers in lists, while
 * refreshShortcutRegistrations returns conflict reports and availability texts and keeps no
 * registration of its own. The fake registrar is the state both work on: a test sets held keys,
 * queued statuses or availability before the call and reads its counters afterwards.
 */
#include "app/foundation/shortcuts/ShortcutRuntimeController.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include "app/foundation/shortcuts/ShortcutConflictMessages.h"
#include "core/shortcuts/KeyCode.h"
#include "platform/UserDefaultsShortcutStorage.h"
#include "platform/fake/FakeGlobalHotkeyRegistrar.h"
#include "platform/fake/InMemoryUserDefaults.h"
#include "tests/support/QtPrinters.h"

namespace tavrinox {
namespace {

// The same two modifiers in two forms: this mask is what the registrar is given, and the set below
// is what a Shortcut holds. The two have to be changed together.
constexpr quint32 kControlCommand = 0x1100;
const ShortcutModifiers kControlCommandSet{ShortcutModifiers::control, ShortcutModifiers::command};

// These are the English wordings, so the calls compared with them have to pass
// AppLanguage::english.
const QString kAvailable = QStringLiteral("Available for global registration.");
const QString kTaken = QStringLiteral("Already registered by the desktop or another app.");

// The controller is built from defaults and registrar, so both are declared before it; that order
// also makes them outlive it.
struct ControllerFixture : ::testing::Test {
    InMemoryUserDefaults defaults;
    FakeGlobalHotkeyRegistrar registrar;
    ShortcutRuntimeController controller{
        std::make_unique<ShortcutStore>(std::make_unique<UserDefaultsShortcutStorage>(defaults)), registrar};
    QList<CaptureAction> fired;
    QList<CaptureAction> succeeded;
    QList<std::pair<CaptureAction, qint32>> failed;

    void SetUp() override
    {
        // The connections are made before a test can register anything, so no outcome of a first
        // pass is missed.
        QObject::connect(&controller, &ShortcutRuntimeController::hotkeyPressed,
                         [this](CaptureAction action) { fired.append(action); });
        QObject::connect(&controller, &ShortcutRuntimeController::registered,
                         [this](CaptureAction action, const Shortcut&) { succeeded.append(action); });
        QObject::connect(&controller, &ShortcutRuntimeController::registrationFailed,
                         [this](CaptureAction action, const Shortcut&, const HotkeyError& error) {
                             // Only the numeric status is kept, which lets a test compare whole
                             // lists of failures in one step.
                             failed.append({action, error.status()});
                         });
    }

    void registerAll(const ShortcutMap& shortcuts) { controller.registerAll(shortcuts); }
};

TEST_F(ControllerFixture, RegistersUsableShortcutsInActionOrderAndDispatchesTheirAction)
{
    // The defaults give four registrations. The two entries added below must leave that number at
    // four, one for want of a modifier and the other because its identifier belongs to no known
    // action.
    ShortcutMap shortcuts = ShortcutStore::defaultShortcuts();
    shortcuts.insert(QStringLiteral("scrolling"), Shortcut(KeyCode::s, QStringLiteral("S"), {}));  // no modifier
    shortcuts.insert(QStringLiteral("unknownAction"), Shortcut(KeyCode::k, QStringLiteral("K"), kControlCommandSet));
    registerAll(shortcuts);

    ASSERT_NE(controller.hotkeyService(), nullptr);
    // List comparison checks the order as well as the content, so registering the same actions in
    // another sequence fails here.
    EXPECT_EQ(succeeded, (QList<CaptureAction>{CaptureAction::region, CaptureAction::window,
                                               CaptureAction::fullDisplay, CaptureAction::colorPicker}));
    EXPECT_TRUE(failed.isEmpty());  // the blocked scrolling shortcut is skipped silently
    EXPECT_EQ(registrar.registrationCount(), 4);

    // X with these modifiers is the default shortcut of the window action. The fake answers with a
    // status at once, while the signal needs a turn of the event loop.
    EXPECT_EQ(registrar.press(KeyCode::x, kControlCommand), HotkeyStatusCode::noError);
    EXPECT_TRUE(fired.isEmpty());  // handed to a later turn of the event loop
    QCoreApplication::processEvents();
    EXPECT_EQ(fired, QList<CaptureAction>{CaptureAction::window});
}

TEST_F(ControllerFixture, AFailedRegistrationIsReportedAndTheOthersGoOn)
{
    registrar.holdByOtherProgram(KeyCode::s, kControlCommand);
    // Queued statuses are used up one per acquisition, in order: region gets the first and fails
    // with -9878, window gets the second and fails with -9879. The queue is then empty, so the
    // remaining two succeed.
    registrar.failNextAcquisitions({HotkeyStatusCode::hotkeyExists, HotkeyStatusCode::hotkeyInvalid});
    registerAll(ShortcutStore::defaultShortcuts());

    EXPECT_EQ(failed, (QList<std::pair<CaptureAction, qint32>>{{CaptureAction::region, -9878},
                                                               {CaptureAction::window, -9879}}));
    EXPECT_EQ(succeeded, (QList<CaptureAction>{CaptureAction::fullDisplay, CaptureAction::colorPicker}));
}

TEST_F(ControllerFixture, DuplicateShortcutsAreBlockedForBothActions)
{
    const Shortcut same(KeyCode::k, QStringLiteral("K"), kControlCommandSet);
    const ShortcutMap shortcuts{{QStringLiteral("region"), same}, {QStringLiteral("window"), same}};
    registerAll(shortcuts);
    // Neither action wins the shared combination. Both are left out before the registrar is asked,
    // so there is no failure signal either, and the reason shows only in the conflict reports read
    // below.
    EXPECT_TRUE(succeeded.isEmpty());
    EXPECT_TRUE(failed.isEmpty());

    const auto reports = controller.refreshShortcutRegistrations(shortcuts, AppLanguage::english);
    for (const QString& action : {QStringLiteral("region"), QStringLiteral("window")}) {
        const auto& conflicts = reports.conflictReports.value(action).conflicts;
        // Fatal because first() must not be called on an empty list.
        ASSERT_FALSE(conflicts.isEmpty()) << action.toStdString();
        EXPECT_EQ(conflicts.first().kind, ShortcutConflictKind::duplicate);
        EXPECT_EQ(shortcutConflictMessage(conflicts.first().severity, conflicts.first().kind, AppLanguage::english),
                  QStringLiteral("Already used by another Tavrinox action."));
    }
}

TEST_F(ControllerFixture, AvailabilityTexts)
{
    const Shortcut free(KeyCode::k, QStringLiteral("K"), kControlCommandSet);
    const Shortcut taken(KeyCode::j, QStringLiteral("J"), kControlCommandSet);
    const Shortcut odd(KeyCode::n, QStringLiteral("N"), kControlCommandSet);
    registrar.holdByOtherProgram(KeyCode::j, kControlCommand);
    const ShortcutMap shortcuts{
        {QStringLiteral("region"), free}, {QStringLiteral("window"), taken}, {QStringLiteral("scrolling"), odd}};

    // region's probe succeeds, window's finds it taken, scrolling's gets an unexpected status.
    registrar.failNextAcquisitions({HotkeyStatusCode::noError, HotkeyStatusCode::hotkeyExists, 42});
    auto reports = controller.refreshShortcutRegistrations(shortcuts, AppLanguage::english);
    EXPECT_EQ(reports.availabilityTexts.value(QStringLiteral("region")), kAvailable);
    EXPECT_EQ(reports.availabilityTexts.value(QStringLiteral("window")), kTaken);
    // A status without a wording of its own is put into the text as a number, here the 42 queued
    // above.
    EXPECT_EQ(reports.availabilityTexts.value(QStringLiteral("scrolling")),
              QStringLiteral("Could not register shortcut (error 42). Try a different key combination."));
    EXPECT_EQ(reports.availabilityTexts.size(), 3);
    EXPECT_EQ(reports.conflictReports.size(), 3);
    // The probe keeps nothing.
    EXPECT_EQ(registrar.registrationCount(), 0);
    // Three shortcuts mean three probes, but only region's obtained a registration that had to be
    // given back. The two refused ones held nothing, hence one release and none left over.
    EXPECT_EQ(registrar.acquireCount(), 3);
    EXPECT_EQ(registrar.releaseCount(), 1);
}

TEST_F(ControllerFixture, OwnLiveRegistrationReportsAvailableWithoutProbing)
{
    const ShortcutMap shortcuts = ShortcutStore::defaultShortcuts();
    registerAll(shortcuts);
    // Read after registerAll, whose own acquisitions would otherwise be counted; an unchanged
    // value later shows that the refresh made no probe.
    const int acquiredBefore = registrar.acquireCount();

    auto reports = controller.refreshShortcutRegistrations(shortcuts, AppLanguage::english);
    for (const QString& action : shortcuts.keys()) {
        EXPECT_EQ(reports.availabilityTexts.value(action), kAvailable) << action.toStdString();
    }
    EXPECT_EQ(registrar.acquireCount(), acquiredBefore);

    // The same key under another action's identifier is probed and collides with our own grab.
    ShortcutMap moved = shortcuts;
    moved.insert(QStringLiteral("openMainWindow"), shortcuts.value(QStringLiteral("region")));
    // With region taken out, the combination stands in the map once. The taken text then comes
    // from the live registration, which is still held because registerAll was not run again, and
    // not from a duplicate.
    moved.remove(QStringLiteral("region"));
    reports = controller.refreshShortcutRegistrations(moved, AppLanguage::english);
    EXPECT_EQ(reports.availabilityTexts.value(QStringLiteral("openMainWindow")), kTaken);
}

TEST_F(ControllerFixture, WithoutAWindowSystemProbesReportTheStatus)
{
    // Every acquisition is now refused with -9890. That must read as an error with its number, not
    // as a combination held by someone else.
    registrar.setAvailable(false);
    const ShortcutMap shortcuts{{QStringLiteral("region"), Shortcut::defaultRegionCapture}};
    const auto reports = controller.refreshShortcutRegistrations(shortcuts, AppLanguage::english);
    EXPECT_EQ(reports.availabilityTexts.value(QStringLiteral("region")),
              QStringLiteral("Could not register shortcut (error -9890). Try a different key combination."));
}

TEST_F(ControllerFixture, ANewPassReplacesTheServiceAndDroppingReleases)
{
    registerAll(ShortcutStore::defaultShortcuts());
    // The second pass asks for the same four combinations, so the first four are given up before
    // it.
    controller.hotkeyService()->unregisterAll();
    registerAll(ShortcutStore::defaultShortcuts());
    // The list keeps the successes of both passes, 4 + 4 = 8, while the registrar holds just the
    // four of the second. One press handler shows that the earlier service is no longer listening;
    // with two, a press could be dispatched twice.
    EXPECT_EQ(succeeded.size(), 8);
    EXPECT_EQ(registrar.registrationCount(), 4);
    EXPECT_EQ(registrar.pressHandlerCount(), 1);

    // Dropping has to undo both things the service set up at the registrar, the registrations and
    // the press handler.
    controller.dropHotkeyService();
    EXPECT_EQ(controller.hotkeyService(), nullptr);
    EXPECT_EQ(registrar.registrationCount(), 0);
    EXPECT_EQ(registrar.pressHandlerCount(), 0);
}

TEST(ShortcutConflictMessage, Texts)
{
    using K = ShortcutConflictKind;
    using S = ShortcutConflictSeverity;
    // Severity matters to the wording, not just the kind: a reserved combination reads as a
    // conflict when blocking, but as one where this program takes priority when it is a warning.
    struct Case {
        S severity;
        K kind;
        AppLanguage language;
        const char* text;
    } cases[] = {
        {S::blocking, K::duplicate, AppLanguage::english, "Already used by another Tavrinox action."},
        {S::warning, K::duplicate, AppLanguage::japanese, "別の Tavrinox アクションですでに使用されています。"},
        {S::warning, K::reserved, AppLanguage::english, "Also used by other apps; Tavrinox takes priority when pressed."},
        {S::blocking, K::reserved, AppLanguage::english, "Conflicts with a desktop or common app shortcut."},
        {S::blocking, K::reserved, AppLanguage::spanish,
         "Entra en conflicto con un atajo del escritorio o de una app habitual."},
        {S::warning, K::reserved, AppLanguage::simplifiedChinese, "也被其他应用使用；按下时将优先触发 Tavrinox。"},
        {S::blocking, K::missingModifier, AppLanguage::korean, "전역 단축키에는 보조 키가 하나 이상 필요합니다."},
        {S::warning, K::controlOnly, AppLanguage::english,
         "Control-only shortcuts may conflict with the desktop's focus or accessibility actions."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shortcutConflictMessage(c.severity, c.kind, c.language), QString::fromUtf8(c.text)) << c.text;
    }
}

// The desktop's language is read by Qt once per process: a test that sets LANGUAGE leaves every
// later test in that language, so this one takes the language the process already has.
TEST(ShortcutConflictMessage, SystemLanguageFollowsThePreferredLanguage)
{
    const AppLanguage preferred = resolvedLanguage(AppLanguage::system);
    // The resolved value must be a concrete language; were it still system, the comparison below
    // would set a call against itself and prove nothing.
    EXPECT_NE(preferred, AppLanguage::system);
    EXPECT_EQ(shortcutConflictMessage(ShortcutConflictSeverity::blocking, ShortcutConflictKind::duplicate,
                                      AppLanguage::system),
              shortcutConflictMessage(ShortcutConflictSeverity::blocking, ShortcutConflictKind::duplicate, preferred));
}

} // namespace
} // namespace tavrinox
