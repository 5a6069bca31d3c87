/*
 * Drives shortcut changes, recording and registration through AppState, with a fake hot key
 * service in place of the system's. Bootstrapped prepares the fakes, builds the state and
 * bootstraps it, after which four hot keys are held. From there updateShortcut either refuses a
 * combination or stores it and registers the set again; the tests compare the status line, the
 * error maps, the store and the number of keys held. An active recorder releases the hot keys
 * until the last one ends. Language tests check that the same outcomes are worded in the interface
 * language.
 */
#include "app/foundation/shortcuts/ShortcutConflictMessages.h"
#include "app/foundation/shortcuts/ShortcutRuntimeController.h"
#include "app/foundation/shortcuts/ShortcutActionTexts.h"
#include "core/shortcuts/KeyCode.h"
#include "core/shortcuts/ShortcutStore.h"
#include "tests/app/foundation/state/AppStateHarness.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace tavrinox;
using test::AppStateHarness;

namespace {

constexpr quint32 kControl = 0x1000;
// The fake hot key service takes modifiers as one number, while Shortcut takes a set. This value
// and kControlCommandSet below must describe the same pair, or the tests would block or look up a
// different combination from the one they assign.
constexpr quint32 kControlCommand = 0x1100;
const ShortcutModifiers kControlCommandSet{ShortcutModifiers::control, ShortcutModifiers::command};

// Gives a test a bootstrapped state in English, so that status texts can be compared word for
// word. The state is a pointer because it comes into being in the constructor body, after
// configure has run; a reference member would have to be bound earlier.
struct Bootstrapped {
    AppStateHarness h{{{"general.language.v1", QStringLiteral("english")}}};
    AppState* state = nullptr;

    explicit Bootstrapped(std::function<void(test::FakeAppServices&)> configure = {})
    {
        // Runs before build(), so the fakes are already in their special condition when
        // bootstrap() first registers. The check is needed because calling an empty std::function
        // throws.
        if (configure) {
            configure(h.fakes);
        }
        state = &h.build();
        state->bootstrap();
    }
    int held() const { return int(h.fakes.hotkeys->acquired().size()); }
};

} // namespace

TEST(AppStateShortcuts, DuplicateIsRefusedAndLeavesEverythingAsItWas)
{
    Bootstrapped b;
    AppState& state = *b.state;
    // The baseline for the rest of the test: four keys held, which must be the same number after
    // the refusal.
    ASSERT_EQ(b.held(), 4);
    const ShortcutMap before = state.shortcuts();

    // The combination already belongs to the region capture, so giving it to the window action
    // makes a duplicate.
    state.updateShortcut("window", Shortcut::defaultRegionCapture);

    const QString refusal = "Could not set shortcut Ctrl+Super+S: Already used by another Tavrinox action.";
    EXPECT_EQ(state.lastStatus(), refusal);
    EXPECT_EQ(state.shortcutUpdateErrors().value("window"), refusal);
    EXPECT_EQ(state.shortcuts(), before);
    // Checked in the store as well as in the state. A refusal that reached the store would
    // otherwise come to light only after a restart.
    EXPECT_EQ(state.shortcutRuntime().shortcutStore().loadShortcuts(), before);
    EXPECT_EQ(b.held(), 4);
    const auto blocked = b.h.entry("Shortcut update blocked");
    ASSERT_TRUE(blocked);
    EXPECT_EQ(blocked->level, DebugLogLevel::warning);
    EXPECT_EQ(blocked->metadata.value("action"), "window");
}

// In each row, stored is the expected result of comparing the current shortcut with the new one. A
// refused row therefore demands that they differ: after trying K without a modifier, the region
// action must not have K.
TEST(AppStateShortcuts, UpdatesStoreRegisterAndReport)
{
    struct Case {
        const char* name;
        Shortcut shortcut;
        QString status;
        bool stored;
    };
    // Desktops with the same use of a combination share one entry, and different uses are
    // separated by a semicolon. For Alt+Tab the three appear together; for Ctrl+Alt+Esc GNOME
    // stands alone and KDE Plasma and Xfce share the second entry.
    const Case cases[] = {
        {"control only is a warning", Shortcut(KeyCode::s, "S", {ShortcutModifiers::control}),
         "Updated shortcut to Ctrl+S", true},
        {"plain new combination", Shortcut(KeyCode::k, "K", kControlCommandSet), "Updated shortcut to Ctrl+Super+K", true},
        {"no modifier is refused", Shortcut(KeyCode::k, "K", {}),
         "Could not set shortcut K: Global shortcuts must include at least one modifier.", false},
        // The refusal names the desktops that hold the combination and what they do with it.
        {"a desktop's own combination is refused", Shortcut(KeyCode::tab, "Tab", {ShortcutModifiers::option}),
         "Could not set shortcut Alt+Tab: Conflicts with a desktop or common app shortcut (GNOME, KDE Plasma, Xfce: "
         "switch windows).",
         false},
        {"two desktops, two uses", Shortcut(KeyCode::escape, "Escape", {ShortcutModifiers::control, ShortcutModifiers::option}),
         "Could not set shortcut Ctrl+Alt+Esc: Conflicts with a desktop or common app shortcut (GNOME: move the focus "
         "to the panels; KDE Plasma, Xfce: kill a window).",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new state for each row, so a shortcut stored by one cannot cause a conflict in the
        // next.
        Bootstrapped b;
        AppState& state = *b.state;
        state.updateShortcut("region", c.shortcut);
        EXPECT_EQ(state.lastStatus(), c.status);
        EXPECT_EQ(state.shortcutRuntime().shortcutStore().loadShortcuts().value("region") == c.shortcut, c.stored);
        EXPECT_EQ(state.shortcuts().value("region") == c.shortcut, c.stored);
        EXPECT_TRUE(state.areHotkeysRegistered());
        // Four in both outcomes: an accepted combination takes the place of the old one, and a
        // refused one leaves the old one held.
        EXPECT_EQ(b.held(), 4);
        EXPECT_EQ(state.shortcutReports().value("region").shortcut == c.shortcut, c.stored);
    }
}

TEST(AppStateShortcuts, CombinationHeldElsewhereIsStoredReportedAndClearedByTheNextGoodPass)
{
    // The table above accepts this combination, so the conflict rules let it pass. What fails here
    // is the registration, because another program holds the keys.
    Bootstrapped b([](test::FakeAppServices& f) { f.hotkeys->holdByOtherProgram(KeyCode::k, kControlCommand); });
    AppState& state = *b.state;

    state.updateShortcut("region", Shortcut(KeyCode::k, "K", kControlCommandSet));

    const QString failure = "Hotkey Ctrl+Super+K could not be registered: Could not register shortcut (error -9878). Try a "
                            "different key combination.";
    EXPECT_EQ(state.lastStatus(), failure);
    EXPECT_EQ(state.shortcutUpdateErrors().value("region"), failure);
    EXPECT_TRUE(state.shortcutRegistrationFailures().contains("region"));
    // Unlike a refusal, a failed registration keeps the new combination. The region action has no
    // working key for now, which is why three are held and the error stays recorded.
    EXPECT_EQ(state.shortcuts().value("region").keyCode, KeyCode::k);
    EXPECT_EQ(b.held(), 3);  // the others stay registered
    EXPECT_TRUE(b.h.entry("Hotkey registration failed"));

    // A free combination registers, and that success clears both the update error and the
    // registration failure for the action.
    state.updateShortcut("region", Shortcut(KeyCode::j, "J", kControlCommandSet));
    EXPECT_FALSE(state.shortcutUpdateErrors().contains("region"));
    EXPECT_FALSE(state.shortcutRegistrationFailures().contains("region"));
    EXPECT_EQ(b.held(), 4);
}

TEST(AppStateShortcuts, RecorderCounting)
{
    // Each step: a recorder starts (+) or ends (-); then whether hot keys are registered.
    struct Case {
        const char* name;
        QList<std::pair<bool, bool>> steps;
    };
    // The last row checks that the count stops at zero. If an end without a start took it to -1,
    // the following start would bring it back to 0 and leave the hot keys registered, where the
    // row expects them released.
    const Case cases[] = {
        {"one recorder", {{true, false}, {false, true}}},
        {"B starts while A records, A ends first", {{true, false}, {true, false}, {false, false}, {false, true}}},
        {"three recorders", {{true, false}, {true, false}, {true, false}, {false, false}, {false, false}, {false, true}}},
        {"an end without a start changes nothing", {{false, true}, {true, false}, {false, true}, {false, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bootstrapped b;
        AppState& state = *b.state;
        int step = 0;
        for (const auto& [starts, registered] : c.steps) {
            SCOPED_TRACE(step++);
            state.setShortcutRecording(starts);
            EXPECT_EQ(state.areHotkeysRegistered(), registered);
            // All or nothing: while anyone records there must be no key left, since a held
            // combination could trigger its action instead of being recorded.
            EXPECT_EQ(b.held(), registered ? 4 : 0);
        }
        EXPECT_EQ(state.activeShortcutRecorderCount(), 0);
    }
}

TEST(AppStateShortcuts, RecordingShowsTypeShortcutAndAnUpdateWaitsForTheLastRecorder)
{
    Bootstrapped b;
    AppState& state = *b.state;
    state.setShortcutRecording(true);
    EXPECT_EQ(state.lastStatus(), "Type shortcut");
    // Two recorders are now active, so the first end below leaves one and must not register
    // anything.
    state.setShortcutRecording(true);

    // Row A delivers its combination while row B still listens: stored, not yet registered.
    state.updateShortcut("region", Shortcut(KeyCode::k, "K", kControlCommandSet));
    EXPECT_EQ(state.shortcuts().value("region").keyCode, KeyCode::k);
    EXPECT_EQ(b.held(), 0);
    // A refused combination does not register either while a recorder listens.
    state.updateShortcut("window", Shortcut(KeyCode::k, "K", {}));
    EXPECT_EQ(b.held(), 0);

    state.setShortcutRecording(false);
    EXPECT_EQ(b.held(), 0);
    // The count reaches zero and registration runs with what is stored by now. That includes K
    // from row A, although it was delivered while nothing could be registered.
    state.setShortcutRecording(false);
    EXPECT_EQ(b.held(), 4);
    EXPECT_TRUE(b.h.fakes.hotkeys->acquired().contains({KeyCode::k, kControlCommand}));
}

TEST(AppStateShortcuts, PressedHotKeyReachesTheAction)
{
    Bootstrapped b;
    AppState& state = *b.state;
    // The combination is the window action's own, as the log entry below confirms. The returned
    // code tells that the press was handled; what the capture did is read from the log after
    // settling.
    EXPECT_EQ(b.h.fakes.hotkeys->press(KeyCode::x, kControlCommand), HotkeyStatusCode::noError);
    AppStateHarness::settle();
    const auto requested = b.h.entry("Capture requested");
    ASSERT_TRUE(requested);
    EXPECT_EQ(requested->metadata.value("action"), "window");
    // The window capture ran (and, with no screen to freeze, reported why it stopped).
    const auto probe = b.h.entry("Screen capture permission probe");
    ASSERT_TRUE(probe);
    EXPECT_EQ(probe->metadata.value("context"), "window");
    EXPECT_NE(state.lastStatus(), "Window");
    Q_UNUSED(kControl);
}

TEST(AppStateShortcuts, LanguageChangeRelabelsReadyAndShortcutTexts)
{
    Bootstrapped b;
    AppState& state = *b.state;
    const QString englishProbe = state.hotkeyProbeMessages().value("region");
    // The state relabels the status line when it shows the text for ready in the old language. The
    // second half sets a text of another kind, which has to survive a language change untouched.
    state.setLastStatus("Ready");
    state.setLanguage(AppLanguage::japanese);
    EXPECT_EQ(state.lastStatus(), AppStrings{AppLanguage::japanese}.text(AppStringKey::ready));
    EXPECT_EQ(state.hotkeyProbeMessages().value("region"),
              AppStrings{AppLanguage::japanese}.text(AppStringKey::hotkeyAvailable));
    // Guards the check above: if both languages had the same text, a missing relabel would go
    // unnoticed.
    EXPECT_NE(state.hotkeyProbeMessages().value("region"), englishProbe);
    EXPECT_EQ(b.h.fakes.defaults->stringForKey("general.language.v1"), "japanese");

    state.setLastStatus("Something else");
    state.setLanguage(AppLanguage::korean);
    EXPECT_EQ(state.lastStatus(), "Something else");
}

TEST(AppStateShortcuts, ARefusalSaysWhoHoldsTheCombinationInTheInterfaceLanguage)
{
    // Built by hand because Bootstrapped fixes the language to English.
    AppStateHarness h{{{"general.language.v1", QStringLiteral("simplifiedChinese")}}};
    AppState& state = h.build();
    state.bootstrap();
    state.updateShortcut("window", Shortcut(KeyCode::s, "S", {ShortcutModifiers::command}));
    EXPECT_EQ(state.shortcutUpdateErrors().value("window"),
              QStringLiteral("无法设置快捷键 Super+S：与桌面环境或常用应用的快捷键冲突（GNOME：显示概览）。"));
    // The log keeps the table's English sentence.
    EXPECT_EQ(h.entry("Shortcut update blocked")->metadata.value("reason"), "GNOME uses Super+S to show the overview.");
}

TEST(ShortcutActionTexts, FiveLanguages)
{
    const QString d = QStringLiteral("Ctrl+Super+S");
    const QString r = QStringLiteral("R");
    const QString e = QStringLiteral("E");
    // The four strings follow the order of the four calls in the loop, so a new language needs its
    // row filled in that order.
    struct Case {
        AppLanguage language;
        QString refusal, stored, updated, failed;
    };
    const Case cases[] = {
        {AppLanguage::english, "Could not set shortcut Ctrl+Super+S: R", "Shortcut saved but not registered: R",
         "Updated shortcut to Ctrl+Super+S", "Hotkey Ctrl+Super+S could not be registered: E"},
        {AppLanguage::simplifiedChinese, "无法设置快捷键 Ctrl+Super+S：R", "快捷键已保存，但未注册：R", "快捷键已更新为 Ctrl+Super+S",
         "快捷键 Ctrl+Super+S 注册失败：E"},
        {AppLanguage::japanese, "ショートカット Ctrl+Super+S を設定できません：R",
         "ショートカットは保存されましたが登録されていません：R", "ショートカットを Ctrl+Super+S に更新しました",
         "ショートカット Ctrl+Super+S を登録できませんでした: E"},
        {AppLanguage::spanish, "No se pudo establecer el atajo Ctrl+Super+S: R", "Atajo guardado, pero no registrado: R",
         "Atajo actualizado a Ctrl+Super+S", "No se pudo registrar el atajo Ctrl+Super+S: E"},
        {AppLanguage::korean, "단축키 Ctrl+Super+S을 설정할 수 없음: R", "단축키가 저장되었지만 등록되지 않음: R",
         "단축키가 Ctrl+Super+S(으)로 업데이트됨", "단축키 Ctrl+Super+S을 등록할 수 없습니다: E"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(rawValue(c.language).toStdString());
        EXPECT_EQ(ShortcutActionTexts::refusal(d, r, c.language), c.refusal);
        EXPECT_EQ(ShortcutActionTexts::storedButBlocked(r, c.language), c.stored);
        EXPECT_EQ(ShortcutActionTexts::updated(d, c.language), c.updated);
        EXPECT_EQ(ShortcutActionTexts::registrationFailed(d, e, c.language), c.failed);
    }
}
