// The reserved table seen from the keyboard and the screen: every entry is a combination the
// recorder can produce on X11, and what the Shortcuts page says of a row holding it names, in each
// of the five languages, who holds it and for what.

#include <QSet>

#include <gtest/gtest.h>

#include "app/foundation/localization/AppLanguage.h"
#include "app/foundation/shortcuts/ReservedShortcutTexts.h"
#include "app/ui/settings/shortcuts/ShortcutsPageTexts.h"
#include "core/shortcuts/ShortcutConflictDetector.h"
#include "app/foundation/hotkeys/HotkeyService.h"
#include "platform/linux/X11HotkeyKeyMap.h"

namespace tavrinox {
namespace {

constexpr AppLanguage kLanguages[] = {AppLanguage::english, AppLanguage::simplifiedChinese, AppLanguage::japanese,
                                      AppLanguage::spanish, AppLanguage::korean};

TEST(ReservedShortcutTable, EveryEntryCanBeRecordedAndSaysWhoHoldsItInEveryLanguage)
{
    const auto entries = ShortcutConflictDetector::reservedShortcuts();
    ASSERT_FALSE(entries.isEmpty());
    for (const auto& entry : entries) {
        SCOPED_TRACE(entry.conflict.message.toStdString());
        // The recorder stores the key the X server reports; only mapped keys can be pressed.
        const std::optional<quint8> x11Key = X11HotkeyKeyMap::x11KeyCode(entry.keyCode);
        ASSERT_TRUE(x11Key.has_value());
        EXPECT_EQ(X11HotkeyKeyMap::virtualKeyCode(*x11Key), entry.keyCode);
        const quint32 mask = HotkeyService::carbonModifiers(entry.modifiers);
        EXPECT_EQ(X11HotkeyKeyMap::modifierMask(X11HotkeyKeyMap::x11ModifierState(mask)), mask);

        // What the Shortcuts page says of a row holding this combination: the detector's finding
        // for it, worded in each language, and not what the row says without one.
        const Shortcut shortcut(entry.keyCode, QStringLiteral("K"), entry.modifiers);
        const ShortcutConflictReport report = ShortcutConflictDetector::report(shortcut, {});
        EXPECT_TRUE(report.conflicts.contains(entry.conflict));
        const QString action = QStringLiteral("region");
        const ShortcutMap shortcuts{{action, shortcut}};
        QSet<QString> wordings;
        for (AppLanguage language : kLanguages) {
            const AppStrings strings{language};
            const QString text = ShortcutsPageTexts::rowMessage(action, shortcuts, {}, {}, {{action, report}}, strings).text;
            const QString unremarked = ShortcutsPageTexts::rowMessage(action, shortcuts, {}, {}, {}, strings).text;
            EXPECT_NE(text, unremarked) << "the finding does not reach the row";
            EXPECT_TRUE(text.contains(reservedShortcutHolders(entry.uses, language))) << text.toStdString();
            for (const char* desktop : {"GNOME", "KDE Plasma", "Xfce"}) {
                EXPECT_EQ(text.contains(QLatin1String(desktop)), entry.conflict.message.contains(QLatin1String(desktop)))
                    << desktop << ": " << text.toStdString();
            }
            wordings.insert(text);
        }
        EXPECT_EQ(wordings.size(), 5);
    }
}

// Each action has its own name in each language, so two holders never read alike by mistake.
TEST(ReservedShortcutTable, EachActionHasItsOwnNameInEachLanguage)
{
    QSet<ReservedShortcutAction> actions;
    for (const auto& entry : ShortcutConflictDetector::reservedShortcuts()) {
        for (const ReservedShortcutUse& use : entry.uses) {
            actions.insert(use.action);
        }
    }
    for (AppLanguage language : kLanguages) {
        QSet<QString> names;
        for (ReservedShortcutAction action : actions) {
            const QString name = reservedShortcutActionName(action, language);
            EXPECT_FALSE(name.isEmpty()) << int(action);
            EXPECT_FALSE(names.contains(name)) << name.toStdString();
            names.insert(name);
        }
    }
}

TEST(ReservedShortcutTable, HoldersReadAsTheLanguageListsThem)
{
    using U = ReservedShortcutUse;
    const QList<U> twoUses{{U::gnome, ReservedShortcutAction::focusPanels},
                           {U::kdePlasma | U::xfce, ReservedShortcutAction::killWindow}};
    const struct {
        QList<U> uses;
        AppLanguage language;
        const char* expected;
    } cases[] = {
        {{{U::gnome, ReservedShortcutAction::switchApplications}}, AppLanguage::english, "GNOME: switch applications"},
        {twoUses, AppLanguage::english, "GNOME: move the focus to the panels; KDE Plasma, Xfce: kill a window"},
        {twoUses, AppLanguage::simplifiedChinese, "GNOME：将焦点移到面板；KDE Plasma、Xfce：强制关闭窗口"},
        {twoUses, AppLanguage::japanese, "GNOME：パネルへのフォーカス移動／KDE Plasma・Xfce：ウィンドウの強制終了"},
        {{{U::applications, ReservedShortcutAction::copy}}, AppLanguage::spanish, "copiar"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(reservedShortcutHolders(c.uses, c.language), QString::fromUtf8(c.expected));
    }
}

} // namespace
} // namespace tavrinox
