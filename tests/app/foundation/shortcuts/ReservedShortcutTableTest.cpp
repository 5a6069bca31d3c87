// The reserved table seen from the keyboard and the screen: every entry is a combination the
// recorder can produce on X11, and what the Shortcuts page says of a row holding it is worded in
// the five interface languages.

#include <QSet>

#include <gtest/gtest.h>

#include "app/foundation/localization/AppLanguage.h"
#include "app/ui/settings/shortcuts/ShortcutsPageTexts.h"
#include "core/shortcuts/ShortcutConflictDetector.h"
#include "app/foundation/hotkeys/HotkeyService.h"
#include "platform/linux/X11HotkeyKeyMap.h"

namespace tavrinox {
namespace {

TEST(ReservedShortcutTable, EveryEntryCanBeRecordedAndIsWordedInEveryLanguage)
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
        for (AppLanguage language : {AppLanguage::english, AppLanguage::simplifiedChinese, AppLanguage::japanese,
                                     AppLanguage::spanish, AppLanguage::korean}) {
            const AppStrings strings{language};
            const QString shown = ShortcutsPageTexts::rowMessage(action, shortcuts, {}, {}, {{action, report}}, strings).text;
            const QString unremarked = ShortcutsPageTexts::rowMessage(action, shortcuts, {}, {}, {}, strings).text;
            EXPECT_FALSE(shown.isEmpty());
            EXPECT_NE(shown, unremarked) << "the finding does not reach the row";
            wordings.insert(shown);
        }
        EXPECT_EQ(wordings.size(), 5);
    }
}

} // namespace
} // namespace tavrinox
