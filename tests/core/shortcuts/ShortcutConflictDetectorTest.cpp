/*
 * Checks how a candidate keyboard shortcut is judged against shortcuts already assigned,
 * combinations held by Linux desktops and applications, and rules about modifiers. A report lists
 * its conflicts in a fixed order, duplicates first and then reserved or modifier conflicts, and
 * stays usable as long as none of them is blocking. The tests cover the reserved table by itself,
 * then each rule alone, then rules combined. The last test covers the text and JSON forms of a
 * conflict.
 */
#include "core/shortcuts/ShortcutConflictDetector.h"

#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>

#include <optional>

#include <gtest/gtest.h>

#include "tests/support/QtPrinters.h"

namespace tavrinox {
namespace {

using Severity = ShortcutConflictSeverity;
using Kind = ShortcutConflictKind;

// Takes modifiers as raw bits, so tests can also pass bits that stand for no known modifier. The
// label matters as well, because duplicate detection compares it.
Shortcut key(quint16 code, qint64 modifiers, const char* label = "K")
{
    return Shortcut(code, QString::fromLatin1(label), ShortcutModifiers(modifiers));
}

// Bits that combine by OR. Later tests write the sums as plain numbers: 9 is Ctrl+Super, 5 is
// Ctrl+Shift, 3 is Ctrl+Alt and 15 is all four.
constexpr qint64 kCtrl = 1, kAlt = 2, kShift = 4, kSuper = 8;

// The combinations the Linux desktops hold for themselves are refused, the common application
// shortcuts only warned about, and combinations nothing on Linux binds are free.
TEST(ShortcutConflictDetector, ReservedCombinationsAreTheLinuxDesktops)
{
    // An empty severity means the combination is free. Modifiers must match exactly: Ctrl+C draws
    // a warning, while Ctrl+Super+C is not reserved.
    struct Case {
        const char* keys;
        quint16 keyCode;
        qint64 modifiers;
        std::optional<Severity> severity;
    } cases[] = {
        {"Alt+Tab", KeyCode::tab, kAlt, Severity::blocking},
        {"Alt+F4", KeyCode::f4, kAlt, Severity::blocking},
        {"Ctrl+Alt+T", KeyCode::t, kCtrl | kAlt, Severity::blocking},
        {"Ctrl+Alt+Delete", KeyCode::forwardDelete, kCtrl | kAlt, Severity::blocking},
        {"Print Screen", KeyCode::printScreen, 0, Severity::blocking},
        {"Shift+Print Screen", KeyCode::printScreen, kShift, Severity::blocking},
        {"Alt+Print Screen", KeyCode::printScreen, kAlt, Severity::blocking},
        {"Super+Print Screen", KeyCode::printScreen, kSuper, Severity::blocking},
        {"Super+L", KeyCode::l, kSuper, Severity::blocking},
        {"Super+Tab (GNOME, Xfce)", KeyCode::tab, kSuper, Severity::blocking},
        {"Ctrl+C", KeyCode::c, kCtrl, Severity::warning},
        {"Ctrl+Shift+Z", KeyCode::z, kCtrl | kShift, Severity::warning},
        // The other platform's reservations mean nothing here.
        {"Super+Q", KeyCode::q, kSuper, std::nullopt},
        {"Super+W", KeyCode::w, kSuper, std::nullopt},
        {"Super+,", KeyCode::comma, kSuper, std::nullopt},
        {"Shift+Super+3", KeyCode::digit3, kShift | kSuper, std::nullopt},
        {"Ctrl+Super+Q", KeyCode::q, kCtrl | kSuper, std::nullopt},
        {"Ctrl+Super+V", KeyCode::v, kCtrl | kSuper, std::nullopt},
        // The program's own defaults are free.
        {"Ctrl+Super+S", KeyCode::s, kCtrl | kSuper, std::nullopt},
        {"Ctrl+Super+X", KeyCode::x, kCtrl | kSuper, std::nullopt},
        {"Ctrl+Super+C", KeyCode::c, kCtrl | kSuper, std::nullopt},
        {"Ctrl+Super+B", KeyCode::b, kCtrl | kSuper, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        const auto conflict = ShortcutConflictDetector::reservedConflict(c.keyCode, ShortcutModifiers(c.modifiers));
        // Stops here on a mismatch, so the expected severity is not read below when the table
        // gives none.
        ASSERT_EQ(conflict.has_value(), c.severity.has_value());
        if (conflict) {
            EXPECT_EQ(conflict->severity, *c.severity);
            EXPECT_EQ(conflict->kind, Kind::reserved);
        }
    }
}

// Every entry says which desktop holds it and stands for what a report gives.
TEST(ShortcutConflictDetector, EveryReservedEntryNamesItsDesktop)
{
    const QList<ShortcutConflictDetector::ReservedShortcut> entries = ShortcutConflictDetector::reservedShortcuts();
    // An assertion, because the loop below would check too little, or nothing, if the list were
    // short or empty.
    ASSERT_EQ(entries.size(), ShortcutConflictDetector::reservedShortcutCount());
    bool warningsStarted = false;
    QSet<QPair<quint16, qint64>> seen;
    for (const auto& entry : entries) {
        const QString& message = entry.conflict.message;
        SCOPED_TRACE(message.toStdString());
        seen.insert({entry.keyCode, entry.modifiers.rawValue()});
        EXPECT_EQ(entry.conflict.kind, Kind::reserved);
        // Blocking entries come first: a warning never hides a desktop's own binding.
        warningsStarted = warningsStarted || entry.conflict.severity == Severity::warning;
        EXPECT_EQ(entry.conflict.severity, warningsStarted ? Severity::warning : Severity::blocking);
        const bool namesWho = message.startsWith(QLatin1String("GNOME")) || message.startsWith(QLatin1String("KDE Plasma"))
                              || message.startsWith(QLatin1String("Xfce"))
                              || message.startsWith(QLatin1String("Linux applications"));
        EXPECT_TRUE(namesWho);
        EXPECT_TRUE(message.endsWith(QLatin1Char('.')));
        // The holders the interface names are the ones the sentence names, clause by clause.
        const QStringList clauses = message.split(QStringLiteral("; "));
        ASSERT_EQ(entry.uses.size(), clauses.size());
        for (qsizetype i = 0; i < clauses.size(); ++i) {
            // Takes the text before the verb: "GNOME, KDE Plasma and Xfce use Alt+F4 to close
            // windows." gives "GNOME, KDE Plasma and Xfce", hence three holder bits. A name later
            // in the clause, such as the object of the action, does not count as a holder.
            const QString who = clauses[i].section(QRegularExpression(QStringLiteral(" (commonly )?uses? ")), 0, 0);
            quint8 holders = 0;
            holders |= who.contains(QLatin1String("GNOME")) ? ReservedShortcutUse::gnome : 0;
            holders |= who.contains(QLatin1String("KDE Plasma")) ? ReservedShortcutUse::kdePlasma : 0;
            holders |= who.contains(QLatin1String("Xfce")) ? ReservedShortcutUse::xfce : 0;
            holders |= who.contains(QLatin1String("Linux applications")) ? ReservedShortcutUse::applications : 0;
            EXPECT_EQ(entry.uses[i].holders, holders) << clauses[i].toStdString();
        }
        // Looking the combination up must give the same uses as walking the table, so the two ways
        // of reading it cannot drift apart.
        EXPECT_EQ(ShortcutConflictDetector::reservedUses(entry.keyCode, entry.modifiers), entry.uses);
        for (const char* word : {"Command", "Option", "macOS", "Mac ", "Finder", "Spotlight", "Chrome"}) {
            EXPECT_FALSE(message.contains(QLatin1String(word))) << word;
        }

        // The empty map rules out duplicates, which would otherwise come first, so the reserved
        // conflict has to lead the list. A modifier conflict may still follow it.
        const ShortcutConflictReport report = ShortcutConflictDetector::report(key(entry.keyCode, entry.modifiers.rawValue()), {});
        ASSERT_FALSE(report.conflicts.isEmpty());
        EXPECT_EQ(report.conflicts.front(), entry.conflict);
        // A reserved warning alone leaves the shortcut usable, and so must anything else reported
        // with it. A blocking entry makes it unusable.
        EXPECT_EQ(report.isUsable(), entry.conflict.severity == Severity::warning);
    }
    EXPECT_EQ(seen.size(), entries.size());  // one entry per combination
    // Without at least one warning in the table, the order check in the loop would have proved
    // nothing.
    EXPECT_TRUE(warningsStarted);
}

TEST(ShortcutConflictDetector, ModifierRules)
{
    struct Case {
        Shortcut candidate;
        QList<ShortcutConflict> expected;
    } cases[] = {
        {key(1, 0, "S"),
         {{Severity::blocking, Kind::missingModifier, "Global shortcuts must include at least one modifier."}}},
        {key(40, 1, "K"),
         {{Severity::warning, Kind::controlOnly,
           "Control-only shortcuts often conflict with the desktop's focus and accessibility shortcuts."}}},
        {key(40, 5, "K"), {}},
        {key(40, 3, "K"), {}},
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
    // Shared by two actions below, so one report has to list both of them instead of stopping at
    // the first match.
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
    // Sorted so that the test does not depend on the order in which the map is walked.
    messages.sort();
    EXPECT_EQ(messages, (QStringList{QStringLiteral("Already used by region."), QStringLiteral("Already used by window.")}));
    EXPECT_FALSE(withoutCurrent.isUsable());

    // Naming the action being edited leaves its own entry out, so keeping its present shortcut is
    // no conflict with itself. Other actions holding the same shortcut still count.
    const auto replacingRegion = ShortcutConflictDetector::report(candidate, map, QStringLiteral("region"));
    EXPECT_EQ(replacingRegion.conflicts,
              (QList<ShortcutConflict>{{Severity::blocking, Kind::duplicate, "Already used by window."}}));

    // The same candidate is free of conflicts against an empty map, so the blocks above came from
    // the assigned shortcuts alone.
    EXPECT_TRUE(ShortcutConflictDetector::report(key(40, 9, "K"), {}).isUsable());
    EXPECT_TRUE(ShortcutConflictDetector::report(key(40, 9, "K"), {}).conflicts.isEmpty());
}

TEST(ShortcutConflictDetector, DuplicatesComeBeforeReservedAndModifierConflicts)
{
    const Shortcut altF4 = key(KeyCode::f4, kAlt, "F4");
    const ShortcutMap map{{QStringLiteral("window"), altF4}};
    const auto report = ShortcutConflictDetector::report(altF4, map);
    // Checked before indexing. A duplicate does not end the search: the reserved conflict is
    // reported as well, after it.
    ASSERT_EQ(report.conflicts.size(), 2);
    EXPECT_EQ(report.conflicts[0].kind, Kind::duplicate);
    EXPECT_EQ(report.conflicts[0].message, QStringLiteral("Already used by window."));
    EXPECT_EQ(report.conflicts[1],
              (ShortcutConflict{Severity::blocking, Kind::reserved, "GNOME, KDE Plasma and Xfce use Alt+F4 to close windows."}));

    // Reaches the modifier rule by way of a duplicate: the key has no modifier, and the
    // combination is not reserved, so exactly two conflicts remain.
    const Shortcut bareS = key(1, 0, "S");
    const auto both = ShortcutConflictDetector::report(bareS, {{QStringLiteral("region"), bareS}});
    ASSERT_EQ(both.conflicts.size(), 2);
    EXPECT_EQ(both.conflicts[0].kind, Kind::duplicate);
    EXPECT_EQ(both.conflicts[1].kind, Kind::missingModifier);
}

TEST(ShortcutConflict, RawValuesAndJson)
{
    EXPECT_EQ(shortcutConflictKindFromRawValue(QStringLiteral("missingModifier")), Kind::missingModifier);
    // Raw values are case-sensitive, so the capital R matches no kind and gives an empty result,
    // not an error.
    EXPECT_EQ(shortcutConflictKindFromRawValue(QStringLiteral("Reserved")), std::nullopt);
    EXPECT_EQ(shortcutConflictSeverityFromRawValue(QStringLiteral("warning")), Severity::warning);
    EXPECT_EQ(shortcutConflictSeverityFromRawValue(QString()), std::nullopt);

    const ShortcutConflict conflict{Severity::warning, Kind::controlOnly, QStringLiteral("m")};
    // QJsonObject keeps its keys sorted, so the compact text has a fixed order and can be compared
    // as a whole.
    EXPECT_EQ(QJsonDocument(conflict.toJson()).toJson(QJsonDocument::Compact),
              QByteArray(R"({"kind":"controlOnly","message":"m","severity":"warning"})"));
    EXPECT_EQ(ShortcutConflict::fromJson(JsonValueReader(conflict.toJson())), conflict);

    // In order: no severity, an unknown kind, an unknown severity and no message. Each text is
    // well-formed JSON, so the error must come from decoding the fields and not from parsing.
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
