#include "core/shortcuts/ShortcutConflictDetector.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

#include "tests/support/QtPrinters.h"

namespace tavrinox {
namespace {

using Severity = ShortcutConflictSeverity;
using Kind = ShortcutConflictKind;

Shortcut key(quint16 code, qint64 modifiers, const char* label = "K")
{
    return Shortcut(code, QString::fromLatin1(label), ShortcutModifiers(modifiers));
}

// Every row of the reserved table, with the entry that stays for its combination.
TEST(ShortcutConflictDetector, ReservedTable)
{
    struct Row {
        quint16 keyCode;
        qint64 modifiers;
        Severity severity;
        const char* message;
    } rows[] = {
        {20, 12, Severity::blocking, "macOS uses Shift+Command+3 for full-screen screenshots."},
        {21, 12, Severity::blocking, "macOS uses Shift+Command+4 for selection screenshots."},
        {23, 12, Severity::blocking, "macOS uses Shift+Command+5 for Screenshot controls."},
        {49, 8, Severity::blocking, "macOS uses Command+Space for Spotlight."},
        {49, 9, Severity::blocking, "macOS uses Control+Command+Space for the Character Viewer."},
        {48, 8, Severity::blocking, "macOS uses Command+Tab for app switching."},
        {43, 8, Severity::blocking, "macOS uses Command+, for app settings."},
        {12, 8, Severity::blocking, "macOS uses Command+Q to quit apps."},
        {13, 8, Severity::blocking, "macOS uses Command+W to close windows."},
        {12, 9, Severity::blocking, "macOS uses Control+Command+Q to lock the screen."},
        {3, 9, Severity::blocking, "macOS uses Control+Command+F to enter or leave full screen."},
        {2, 9, Severity::blocking, "macOS uses Control+Command+D to show a word definition."},
        {18, 8, Severity::warning, "Finder uses Command+1 for Icon view."},
        {19, 8, Severity::warning, "Finder uses Command+2 for List view."},
        {20, 8, Severity::warning, "Finder uses Command+3 for Column view."},
        {21, 8, Severity::warning, "Finder uses Command+4 for Gallery view."},
        {0, 9, Severity::warning, "Finder uses Control+Command+A to create an alias."},
        {45, 9, Severity::warning, "Finder uses Control+Command+N to create a folder from selected items."},
        {17, 9, Severity::warning, "Finder uses Control+Command+T to add an item to the sidebar."},
        {8, 12, Severity::warning,
         "Finder uses Shift+Command+C to open Computer; Microsoft Office uses it to copy formatting."},
        {2, 12, Severity::warning, "Finder uses Shift+Command+D to open the Desktop folder."},
        {3, 12, Severity::warning, "Finder uses Shift+Command+F to open Recents."},
        {5, 12, Severity::warning, "Finder uses Shift+Command+G to open Go to Folder."},
        {4, 12, Severity::warning, "Finder uses Shift+Command+H to open the Home folder."},
        {34, 12, Severity::warning, "Finder uses Shift+Command+I to open iCloud Drive."},
        {40, 12, Severity::warning, "Finder uses Shift+Command+K to open Network."},
        {31, 12, Severity::warning, "Finder uses Shift+Command+O to open Documents."},
        {35, 12, Severity::warning, "Finder uses Shift+Command+P to toggle the Preview pane."},
        {32, 12, Severity::warning, "Finder uses Shift+Command+U to open Utilities."},
        {0, 12, Severity::warning,
         "Chrome uses Shift+Command+A to search open tabs; Codex may also assign this shortcut."},
        {11, 12, Severity::warning, "Chrome uses Shift+Command+B to toggle the bookmarks bar."},
        {38, 12, Severity::warning, "Chrome uses Shift+Command+J to open Downloads."},
        {46, 12, Severity::warning, "Chrome uses Shift+Command+M for profile controls."},
        {45, 12, Severity::warning,
         "Chrome uses Shift+Command+N for a new Incognito window; Finder uses it for a new folder."},
        {15, 12, Severity::warning,
         "Chrome uses Shift+Command+R to reload without cached content; Finder uses it for AirDrop."},
        {17, 12, Severity::warning,
         "Chrome uses Shift+Command+T to reopen a closed tab; Finder uses it for the tab bar."},
        {13, 12, Severity::warning, "Chrome uses Shift+Command+W to close the current window."},
        {1, 12, Severity::warning, "Many Mac apps use Shift+Command+S for Save As."},
        {6, 12, Severity::warning, "Many Mac apps use Shift+Command+Z for Redo."},
        {0, 8, Severity::warning, "Mac apps commonly use this Command-key shortcut for Select All."},
        {8, 8, Severity::warning, "Mac apps commonly use this Command-key shortcut for Copy."},
        {3, 8, Severity::warning, "Mac apps commonly use this Command-key shortcut for Find."},
        {4, 8, Severity::warning, "Mac apps commonly use this Command-key shortcut for Hide."},
        {46, 8, Severity::warning, "Mac apps commonly use this Command-key shortcut for Minimize."},
        {45, 8, Severity::warning, "Mac apps commonly use this Command-key shortcut for New."},
        {31, 8, Severity::warning, "Mac apps commonly use this Command-key shortcut for Open."},
        {35, 8, Severity::warning, "Mac apps commonly use this Command-key shortcut for Print."},
        {1, 8, Severity::warning, "Mac apps commonly use this Command-key shortcut for Save."},
        {17, 8, Severity::warning, "Mac apps commonly use this Command-key shortcut for New Tab."},
        {9, 8, Severity::warning, "Mac apps commonly use this Command-key shortcut for Paste."},
        {7, 8, Severity::warning, "Mac apps commonly use this Command-key shortcut for Cut."},
        {6, 8, Severity::warning, "Mac apps commonly use this Command-key shortcut for Undo."},
        {9, 9, Severity::warning, "Microsoft Office uses Control+Command+V for Paste Special."},
    };
    EXPECT_EQ(std::size(rows), 53u);
    EXPECT_EQ(ShortcutConflictDetector::reservedShortcutCount(), 53);
    for (const Row& row : rows) {
        const auto conflict = ShortcutConflictDetector::reservedConflict(row.keyCode, ShortcutModifiers(row.modifiers));
        ASSERT_TRUE(conflict) << row.message;
        EXPECT_EQ(*conflict, (ShortcutConflict{row.severity, Kind::reserved, QString::fromUtf8(row.message)}));

        const ShortcutConflictReport report = ShortcutConflictDetector::report(key(row.keyCode, row.modifiers), {});
        ASSERT_EQ(report.conflicts.size(), 1) << row.message;
        EXPECT_EQ(report.conflicts.front(), *conflict);
        EXPECT_EQ(report.isUsable(), row.severity == Severity::warning);
    }
}

TEST(ShortcutConflictDetector, ModifierRules)
{
    struct Case {
        Shortcut candidate;
        QList<ShortcutConflict> expected;
    } cases[] = {
        {key(1, 0, "S"),
         {{Severity::blocking, Kind::missingModifier, "Global shortcuts must include at least one modifier."}}},
        {key(1, 1, "S"),
         {{Severity::warning, Kind::controlOnly,
           "Control-only shortcuts often conflict with macOS focus and accessibility shortcuts."}}},
        {key(1, 5, "S"), {}},
        {key(1, 3, "S"), {}},
        {key(40, 16, "K"), {}},  // unknown bits only: neither missing nor control-only
        {key(40, 15, "K"), {}},
    };
    for (const Case& c : cases) {
        const ShortcutConflictReport report = ShortcutConflictDetector::report(c.candidate, {});
        EXPECT_EQ(report.conflicts, c.expected) << c.candidate.displayString().toStdString();
        EXPECT_EQ(report.shortcut, c.candidate);
    }
}

TEST(ShortcutConflictDetector, Duplicates)
{
    const Shortcut candidate = key(40, 9, "K");
    const ShortcutMap map{
        {QStringLiteral("region"), candidate},
        {QStringLiteral("window"), candidate},
        {QStringLiteral("fullDisplay"), key(40, 9, "k")},  // label differs: not a duplicate
        {QStringLiteral("colorPicker"), Shortcut::defaultColorPicker},
    };

    const auto withoutCurrent = ShortcutConflictDetector::report(candidate, map);
    ASSERT_EQ(withoutCurrent.conflicts.size(), 2);
    QStringList messages;
    for (const ShortcutConflict& c : withoutCurrent.conflicts) {
        EXPECT_EQ(c.severity, Severity::blocking);
        EXPECT_EQ(c.kind, Kind::duplicate);
        messages.append(c.message);
    }
    messages.sort();
    EXPECT_EQ(messages, (QStringList{QStringLiteral("Already used by region."), QStringLiteral("Already used by window.")}));
    EXPECT_FALSE(withoutCurrent.isUsable());

    const auto replacingRegion = ShortcutConflictDetector::report(candidate, map, QStringLiteral("region"));
    EXPECT_EQ(replacingRegion.conflicts,
              (QList<ShortcutConflict>{{Severity::blocking, Kind::duplicate, "Already used by window."}}));

    EXPECT_TRUE(ShortcutConflictDetector::report(key(40, 9, "K"), {}).isUsable());
    EXPECT_TRUE(ShortcutConflictDetector::report(key(40, 9, "K"), {}).conflicts.isEmpty());
}

TEST(ShortcutConflictDetector, DuplicatesComeBeforeReservedAndModifierConflicts)
{
    const Shortcut commandW = key(13, 8, "W");
    const ShortcutMap map{{QStringLiteral("window"), commandW}};
    const auto report = ShortcutConflictDetector::report(commandW, map);
    ASSERT_EQ(report.conflicts.size(), 2);
    EXPECT_EQ(report.conflicts[0].kind, Kind::duplicate);
    EXPECT_EQ(report.conflicts[0].message, QStringLiteral("Already used by window."));
    EXPECT_EQ(report.conflicts[1],
              (ShortcutConflict{Severity::blocking, Kind::reserved, "macOS uses Command+W to close windows."}));

    const Shortcut bareS = key(1, 0, "S");
    const auto both = ShortcutConflictDetector::report(bareS, {{QStringLiteral("region"), bareS}});
    ASSERT_EQ(both.conflicts.size(), 2);
    EXPECT_EQ(both.conflicts[0].kind, Kind::duplicate);
    EXPECT_EQ(both.conflicts[1].kind, Kind::missingModifier);
}

TEST(ShortcutConflict, RawValuesAndJson)
{
    EXPECT_EQ(shortcutConflictKindFromRawValue(QStringLiteral("missingModifier")), Kind::missingModifier);
    EXPECT_EQ(shortcutConflictKindFromRawValue(QStringLiteral("Reserved")), std::nullopt);
    EXPECT_EQ(shortcutConflictSeverityFromRawValue(QStringLiteral("warning")), Severity::warning);
    EXPECT_EQ(shortcutConflictSeverityFromRawValue(QString()), std::nullopt);

    const ShortcutConflict conflict{Severity::warning, Kind::controlOnly, QStringLiteral("m")};
    EXPECT_EQ(QJsonDocument(conflict.toJson()).toJson(QJsonDocument::Compact),
              QByteArray(R"({"kind":"controlOnly","message":"m","severity":"warning"})"));
    EXPECT_EQ(ShortcutConflict::fromJson(JsonValueReader(conflict.toJson())), conflict);

    const char* rejected[] = {
        R"({"kind":"controlOnly","message":"m"})",
        R"({"kind":"other","message":"m","severity":"warning"})",
        R"({"kind":"controlOnly","message":"m","severity":"fatal"})",
        R"({"kind":"controlOnly","severity":"warning"})",
    };
    for (const char* json : rejected) {
        EXPECT_THROW(ShortcutConflict::fromJson(JsonValueReader(QJsonDocument::fromJson(json).object())),
                     DecodingError)
            << json;
    }
}

} // namespace
} // namespace tavrinox
