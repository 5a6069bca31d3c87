/*
 * These tests pin how a shortcut's modifier bits, key label and key code are combined, shown,
 * compared and stored as JSON. Modifiers are a 64-bit set in which bits without a name are carried
 * along rather than dropped, so display, equality and the JSON round trip are each checked with
 * such bits. Display text is derived from the stored fields on demand and does not change them.
 * Reading JSON is strict: a bad or absent field throws instead of falling back to a default.
 */
#include "core/shortcuts/Shortcut.h"

#include <QJsonDocument>

#include <limits>

#include <gtest/gtest.h>

#include "tests/support/QtPrinters.h"

namespace tavrinox {
namespace {

// Text that does not parse gives a null document, whose object() is empty. Such a typo therefore
// reaches fromJson as an object with no keys, not as a parse error.
Shortcut decode(const char* json)
{
    return Shortcut::fromJson(JsonValueReader(QJsonDocument::fromJson(json).object()));
}

TEST(ShortcutModifiers, SetAlgebraKeepsUnknownBits)
{
    // Traced by bits: command 8 and control 1 give 9, inserting shift 4 gives 13, and removing
    // command leaves 5.
    ShortcutModifiers m{ShortcutModifiers::command, ShortcutModifiers::control};
    EXPECT_EQ(m.rawValue(), 9);
    EXPECT_TRUE(m.contains(ShortcutModifiers::control));
    EXPECT_FALSE(m.contains(ShortcutModifiers::shift));
    m.insert(ShortcutModifiers::shift);
    m.remove(ShortcutModifiers::command);
    EXPECT_EQ(m.rawValue(), 5);
    EXPECT_EQ((m & ShortcutModifiers::shift).rawValue(), 4);

    const ShortcutModifiers unknown(16);
    EXPECT_EQ(unknown.rawValue(), 16);
    // A set holding just an unnamed bit is not empty, although it has no name to show.
    EXPECT_NE(unknown, ShortcutModifiers());
    EXPECT_TRUE(unknown.displayNames().isEmpty());
}

// Shown texts name the keys as PC keyboards print them; the stored label stays as it is.
TEST(Shortcut, DisplayStringNamesPCKeys)
{
    // Names come out in the order Ctrl, Alt, Shift, Super, so 15 = 1+2+4+8 shows all four. In 16|2
    // the 16 adds no text and no stray plus sign, which leaves "Alt+Q".
    struct Case {
        qint64 modifiers;
        const char* label;
        const char* expected;
    } cases[] = {
        {9, "S", "Ctrl+Super+S"},
        {15, "K", "Ctrl+Alt+Shift+Super+K"},
        {0, "S", "S"},
        {16, "S", "S"},
        {16 | 2, "Q", "Alt+Q"},
        {4, "1", "Shift+1"},
        {2 | 8, "Down Arrow", "Alt+Super+↓"},
        {1, "Escape", "Ctrl+Esc"},
    };
    for (const Case& c : cases) {
        const Shortcut s(1, QString::fromUtf8(c.label), ShortcutModifiers(c.modifiers));
        EXPECT_EQ(s.displayString(), QString::fromUtf8(c.expected)) << c.modifiers;
        EXPECT_EQ(s.keyLabel, QString::fromUtf8(c.label));
    }
    EXPECT_EQ(ShortcutModifiers({ShortcutModifiers::command, ShortcutModifiers::control}).displayNames(),
              (QStringList{QStringLiteral("Ctrl"), QStringLiteral("Super")}));
    // Labels are matched exactly, including case: "Escape" is shortened but "escape" passes
    // through unchanged, as does a label with no special form.
    const struct {
        const char* label;
        const char* shown;
    } labels[] = {{"Left Arrow", "←"}, {"Right Arrow", "→"}, {"Up Arrow", "↑"},
                  {"Down Arrow", "↓"}, {"Escape", "Esc"},        {"escape", "escape"},
                  {"Space", "Space"},       {"left arrow", "left arrow"}};
    for (const auto& l : labels) {
        EXPECT_EQ(Shortcut::displayKeyLabel(QString::fromUtf8(l.label)), QString::fromUtf8(l.shown));
    }
}

TEST(Shortcut, DefaultsAndKeyCodes)
{
    struct Case {
        Shortcut shortcut;
        quint16 keyCode;
        const char* display;
    } cases[] = {
        {Shortcut::defaultRegionCapture, 1, "Ctrl+Super+S"},
        {Shortcut::defaultWindowCapture, 7, "Ctrl+Super+X"},
        {Shortcut::defaultFullDisplayCapture, 8, "Ctrl+Super+C"},
        {Shortcut::defaultColorPicker, 11, "Ctrl+Super+B"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.shortcut.keyCode, c.keyCode);
        EXPECT_EQ(c.shortcut.modifiers.rawValue(), 9);
        EXPECT_EQ(c.shortcut.displayString(), QString::fromUtf8(c.display));
    }
    // Digit codes do not rise with the digits: 5 is 23 while 6 is 22. A code cannot be computed
    // from its neighbour.
    EXPECT_EQ(KeyCode::digit5, 23);
    EXPECT_EQ(KeyCode::digit6, 22);
    EXPECT_EQ(KeyCode::digit9, 25);
    EXPECT_EQ(KeyCode::tab, 48);
    EXPECT_EQ(KeyCode::space, 49);
    EXPECT_EQ(KeyCode::escape, 53);
    EXPECT_EQ(KeyCode::comma, 43);
}

TEST(Shortcut, EqualityAndHashIncludeTheLabel)
{
    const Shortcut upper(1, QStringLiteral("S"), ShortcutModifiers(9));
    const Shortcut lower(1, QStringLiteral("s"), ShortcutModifiers(9));
    EXPECT_NE(upper, lower);
    EXPECT_EQ(upper, Shortcut::defaultRegionCapture);
    EXPECT_EQ(qHash(upper), qHash(Shortcut::defaultRegionCapture));
    // The label has to feed the hash too, because these two shortcuts differ in nothing else.
    EXPECT_NE(qHash(upper), qHash(lower));
}

TEST(Shortcut, JsonForm)
{
    // QJsonObject keeps its keys sorted, so the compact text is stable and can be compared byte
    // for byte.
    EXPECT_EQ(QJsonDocument(Shortcut::defaultRegionCapture.toJson()).toJson(QJsonDocument::Compact),
              QByteArray(R"({"keyCode":1,"keyLabel":"S","modifiers":9})"));
    EXPECT_EQ(decode(R"({"modifiers":9,"keyLabel":"S","keyCode":1,"note":"x"})"), Shortcut::defaultRegionCapture);
    // 65535 is the largest key code a quint16 can hold. The empty label equals a null QString, and
    // negative modifiers are accepted as a raw bit pattern.
    EXPECT_EQ(decode(R"({"keyCode":65535,"keyLabel":"","modifiers":-3})"),
              Shortcut(65535, QString(), ShortcutModifiers(-3)));

    const Shortcut unknownBit = decode(R"({"keyCode":1,"keyLabel":"S","modifiers":16})");
    EXPECT_EQ(unknownBit.modifiers.rawValue(), 16);
    EXPECT_EQ(unknownBit.displayString(), QStringLiteral("S"));

    // Unknown bits survive a round trip through stored text, also beyond a double's 53-bit mantissa.
    for (const qint64 raw : {qint64(16 | 8), (qint64(1) << 62) | 9, std::numeric_limits<qint64>::max(),
                             std::numeric_limits<qint64>::min() | 1}) {
        // (1 << 62) | 9 shows the risk: doubles of that size are 1024 apart, so passing through
        // one would lose the 9.
        const Shortcut odd(40, QStringLiteral("K"), ShortcutModifiers(raw));
        const QByteArray text = QJsonDocument(odd.toJson()).toJson(QJsonDocument::Compact);
        EXPECT_EQ(Shortcut::fromJson(JsonValueReader(QJsonDocument::fromJson(text).object())), odd) << text.constData();
    }
}

TEST(Shortcut, JsonRejects)
{
    // The number cases fall outside quint16 or have a fraction. The others drop one key at a time
    // or give it the wrong type, since "1" is not converted to 1 and a null label is not an empty
    // one.
    const char* cases[] = {
        R"({"keyCode":70000,"keyLabel":"S","modifiers":9})",
        R"({"keyCode":-1,"keyLabel":"S","modifiers":9})",
        R"({"keyCode":1.5,"keyLabel":"S","modifiers":9})",
        R"({"keyCode":1,"modifiers":9})",
        R"({"keyLabel":"S","modifiers":9})",
        R"({"keyCode":1,"keyLabel":"S"})",
        R"({"keyCode":"1","keyLabel":"S","modifiers":9})",
        R"({"keyCode":1,"keyLabel":5,"modifiers":9})",
        R"({"keyCode":1,"keyLabel":"S","modifiers":"9"})",
        R"({"keyCode":1,"keyLabel":null,"modifiers":9})",
    };
    for (const char* json : cases) {
        EXPECT_THROW(decode(json), DecodingError) << json;
    }
}

} // namespace
} // namespace tavrinox
