// The reserved table seen from the keyboard and the screen: every entry is a combination the
// recorder can produce on X11, and the page words each in the five interface languages.

#include <QSet>

#include <gtest/gtest.h>

#include "app/foundation/localization/AppLanguage.h"
#include "app/foundation/shortcuts/ShortcutConflictMessages.h"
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

        QSet<QString> wordings;
        for (AppLanguage language : {AppLanguage::english, AppLanguage::simplifiedChinese, AppLanguage::japanese,
                                     AppLanguage::spanish, AppLanguage::korean}) {
            const QString text = shortcutConflictMessage(entry.conflict.severity, entry.conflict.kind, language);
            EXPECT_FALSE(text.isEmpty());
            wordings.insert(text);
        }
        EXPECT_EQ(wordings.size(), 5);
    }
}

} // namespace
} // namespace tavrinox
