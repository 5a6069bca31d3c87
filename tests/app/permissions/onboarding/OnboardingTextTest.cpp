// The words and key caps of the setup: counters and titles by language, the keyboard picture's
// caps and widths, the shortcut in words, its status line, and the confetti's two seconds.

#include <QFontMetricsF>

#include <gtest/gtest.h>

#include "app/foundation/shortcuts/ShortcutConflictMessages.h"
#include "app/permissions/onboarding/OnboardingConfetti.h"
#include "app/permissions/onboarding/OnboardingShortcutText.h"
#include "app/permissions/onboarding/OnboardingWidgets.h"
#include "app/permissions/onboarding/OnboardingTexts.h"
#include "core/shortcuts/ShortcutStore.h"
#include "tests/support/QtPrinters.h"

namespace tavrinox {
namespace {

// The counter takes the current step and the total as arguments, and the language decides their
// order: for step 2 of 4, Japanese and Korean name the 4 first, the other three languages the 2.
TEST(OnboardingText, StepCounterAndDotLabelsFollowTheLanguage)
{
    struct Case {
        AppLanguage language;
        const char* counter;
        const char* dot;
    };
    const Case cases[] = {
        {AppLanguage::english, "Step 2 of 4", "Step 2"},
        {AppLanguage::simplifiedChinese, "第 2 步，共 4 步", "第 2 步"},
        {AppLanguage::japanese, "4 ステップ中 2", "ステップ 2"},
        {AppLanguage::spanish, "Paso 2 de 4", "Paso 2"},
        {AppLanguage::korean, "4단계 중 2", "2단계"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OnboardingTexts::stepCounter(2, 4, c.language), QString::fromUtf8(c.counter));
        EXPECT_EQ(OnboardingTexts::stepDotAccessibilityLabel(2, c.language), QString::fromUtf8(c.dot));
    }
    EXPECT_EQ(OnboardingTexts::stepCounter(4, 4, AppLanguage::english), "Step 4 of 4");
    // The total is not fixed at four: the setup counts three steps when the screen-capture step
    // drops out.
    EXPECT_EQ(OnboardingTexts::stepCounter(1, 3, AppLanguage::japanese), QString::fromUtf8("3 ステップ中 1"));
    const AppStrings english{AppLanguage::english};
    // The step checks the screen access again; no settings program grants it.
    EXPECT_EQ(OnboardingTexts::primaryButtonTitle(OnboardingStep::permissions, english), "Check again");
    // The desktop's notification service never asks: the step says what really happens.
    EXPECT_FALSE(OnboardingTexts::notificationsExplanation.in(AppLanguage::english).contains(QStringLiteral("ask")));
    EXPECT_EQ(OnboardingTexts::primaryButtonTitle(OnboardingStep::launchAtLogin, english), "Allow & finish");
    EXPECT_EQ(OnboardingTexts::stepTitle(OnboardingStep::saveLocation, AppLanguage::korean),
              QString::fromUtf8("캡처 저장 위치 선택"));
}

// The width depends on the label's length and on the number of keys beside it. Short labels keep
// 62 even with four keys. The longer ones pair up in the table: Home 84 and Space 74, Escape 90
// and PageDown 80, Left Arrow 96 and Right Arrow 86, where the second of each pair is ten narrower
// because it has four keys.
TEST(OnboardingText, TargetKeyWidthByLabelLengthAndCrowding)
{
    struct Case {
        const char* label;
        int keyCount;
        qreal width;
    };
    const Case cases[] = {
        {"S", 0, 62},      {"Esc", 4, 62},     {"Home", 2, 84},      {"Space", 4, 74},
        {"Escape", 1, 90}, {"PageDown", 4, 80}, {"Left Arrow", 3, 96}, {"Right Arrow", 4, 86},
    };
    for (const Case& c : cases) {
        // Names the label in the output of a failed row, since the compared widths alone would not
        // tell which one it was.
        SCOPED_TRACE(c.label);
        EXPECT_EQ(targetKeyWidth(QString::fromUtf8(c.label), c.keyCount), c.width);
    }
}

TEST(OnboardingText, KeyboardPictureAndDescriptionNameTheKeysAsThePagesDo)
{
    const QList<ShortcutVisualKey> defaults = keyboardVisualKeys(Shortcut::defaultRegionCapture);
    ASSERT_EQ(defaults.size(), 3);
    // The first number is not the place in the list: Super has 3 and the S has 4, though they are
    // the second and third caps. The last value marks the key that is pressed with the modifiers;
    // only S has it.
    EXPECT_EQ(defaults[0], (ShortcutVisualKey{0, "Ctrl", std::nullopt, 62, false}));
    EXPECT_EQ(defaults[1], (ShortcutVisualKey{3, "Super", std::nullopt, 70, false}));
    EXPECT_EQ(defaults[2], (ShortcutVisualKey{4, "S", std::nullopt, 62, true}));

    // Without modifiers the picture is the target key alone.
    const Shortcut bare(96, QStringLiteral("F5"), {});
    ASSERT_EQ(keyboardVisualKeys(bare).size(), 1);
    EXPECT_TRUE(keyboardVisualKeys(bare).first().isTarget);

    const Shortcut all(KeyCode::space, QStringLiteral("Space"),
                       {ShortcutModifiers::control, ShortcutModifiers::option, ShortcutModifiers::shift,
                        ShortcutModifiers::command});
    // Four modifiers and the target make five caps, and Space gets the narrower 74 in place of 84.
    ASSERT_EQ(keyboardVisualKeys(all).size(), 5);
    EXPECT_EQ(keyboardVisualKeys(all).last().width, 74);

    // The caps and the words say what the Shortcuts page and the dashboard say.
    for (const Shortcut& shortcut : {Shortcut::defaultRegionCapture, bare, all,
                                     Shortcut(KeyCode::k, QStringLiteral("K"),
                                              {ShortcutModifiers::option, ShortcutModifiers::shift})}) {
        // Collected in the order of the caps, so the comparison with displayKeys checks the order
        // as well as the wording.
        QStringList labels;
        for (const ShortcutVisualKey& key : keyboardVisualKeys(shortcut)) {
            labels.append(key.label);
            EXPECT_FALSE(key.sublabel.has_value());
        }
        EXPECT_EQ(labels, shortcut.displayKeys());
        EXPECT_EQ(shortcutDescription(shortcut), shortcut.displayKeys().join(QStringLiteral(" + ")));
    }
    EXPECT_EQ(shortcutDescription(Shortcut::defaultRegionCapture), "Ctrl + Super + S");
}

// The width in the key's data is a minimum. The drawn cap may be wider, so that a long label keeps
// its padding in whatever font the system supplies; for that reason the test checks bounds and not
// exact widths.
TEST(OnboardingText, EveryCapLeavesRoomAroundItsLabel)
{
    const Shortcut all(KeyCode::space, QStringLiteral("Space"),
                       {ShortcutModifiers::control, ShortcutModifiers::option, ShortcutModifiers::shift,
                        ShortcutModifiers::command});
    // Measured with the font the caps themselves use; another font would give advances that say
    // nothing about the picture.
    const QFontMetricsF metrics(KeyboardVisual::labelFont());
    for (const ShortcutVisualKey& key : keyboardVisualKeys(all) + keyboardVisualKeys(Shortcut::defaultRegionCapture)) {
        // The padding counts once on each side of the label, less one pixel of tolerance.
        EXPECT_GE(KeyboardVisual::capWidth(key) - metrics.horizontalAdvance(key.label), 2 * KeyboardVisual::kLabelPadding - 1)
            << key.label.toStdString();
        EXPECT_GE(KeyboardVisual::capWidth(key), key.width);
    }
}

TEST(OnboardingText, EffectiveShortcutFallsBackToTheDefaults)
{
    const Shortcut stored(KeyCode::k, QStringLiteral("K"), {ShortcutModifiers::control});
    EXPECT_EQ(effectiveShortcut({{QStringLiteral("region"), stored}}, CaptureAction::region), stored);
    EXPECT_EQ(effectiveShortcut({}, CaptureAction::region), Shortcut::defaultRegionCapture);
    // The expected value is looked up in the store's own defaults. An action without an entry
    // there is expected to get the region shortcut, which is the second argument of value().
    EXPECT_EQ(effectiveShortcut({}, CaptureAction::window),
              ShortcutStore::defaultShortcuts().value(QStringLiteral("window"), Shortcut::defaultRegionCapture));
    EXPECT_EQ(effectiveShortcut({}, CaptureAction::openRecentCapture),
              ShortcutStore::defaultShortcuts().value(QStringLiteral("openRecentCapture"),
                                                      Shortcut::defaultRegionCapture));
}

TEST(OnboardingText, StatusMessagePrecedence)
{
    const AppStrings strings{AppLanguage::english};
    // The last field holds a marker text. The expected messages are built from severity and kind
    // alone, so neither "x" nor "y" may appear in the status line.
    const ShortcutConflict blocking{ShortcutConflictSeverity::blocking, ShortcutConflictKind::duplicate, "x"};
    const ShortcutConflict warning{ShortcutConflictSeverity::warning, ShortcutConflictKind::reserved, "y"};
    const QString blockingText =
        shortcutConflictMessage(ShortcutConflictSeverity::blocking, ShortcutConflictKind::duplicate, AppLanguage::english);
    const QString warningText =
        shortcutConflictMessage(ShortcutConflictSeverity::warning, ShortcutConflictKind::reserved, AppLanguage::english);
    // The key under which errors, probe texts and conflict reports are all looked up for the
    // region action.
    const QString region = QStringLiteral("region");
    struct Case {
        const char* name;
        QHash<QString, QString> errors;
        QHash<QString, QString> probes;
        QList<ShortcutConflict> conflicts;
        QString message;
        bool problem;
    };
    // The order of precedence, weakest first: "Not verified" when nothing is known, then the probe
    // text, then a warning joined to the probe text by a space, then a blocking conflict alone,
    // then the update error alone. In the fourth row the warning comes first in the list and the
    // blocking conflict still wins. A mere warning already counts as a problem.
    const Case cases[] = {
        {"never probed", {}, {}, {}, QStringLiteral("Not verified"), false},
        {"probe text", {}, {{region, "Available"}}, {}, QStringLiteral("Available"), false},
        {"warning then probe", {}, {{region, "Available"}}, {warning}, warningText + " Available", true},
        {"blocking hides the probe", {}, {{region, "Available"}}, {warning, blocking}, blockingText, true},
        {"update error hides everything", {{region, "Refused"}}, {{region, "Available"}}, {blocking}, "Refused", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QHash<QString, ShortcutConflictReport> reports;
        // Rows without conflicts leave the report out altogether, so they cover a missing entry
        // and not an empty report.
        if (!c.conflicts.isEmpty()) {
            reports.insert(region, ShortcutConflictReport{Shortcut::defaultRegionCapture, c.conflicts});
        }
        const ShortcutStatusInputs inputs{c.errors, c.probes, reports, strings};
        EXPECT_EQ(shortcutStatusMessage(inputs, CaptureAction::region), c.message);
        EXPECT_EQ(showsShortcutProblem(inputs, CaptureAction::region), c.problem);
    }
}

TEST(OnboardingText, ConfettiLivesForTwoSecondsAndFadesInTheLastHalf)
{
    const QSizeF size(620, 780);
    EXPECT_TRUE(confettiPieces(size, -0.01).isEmpty());
    // The end is exclusive: at exactly 2.0 seconds no piece is left, while time 0 already has all
    // forty.
    EXPECT_TRUE(confettiPieces(size, 2.0).isEmpty());
    const QList<ConfettiPiece> start = confettiPieces(size, 0);
    ASSERT_EQ(start.size(), 40);
    // The pieces start from the middle of the width, 620 / 2 = 310, and at 32 percent of the
    // height, 780 * 0.32 = 249.6.
    EXPECT_EQ(start.first().center, QPointF(310, 780 * 0.32));
    EXPECT_EQ(start[7].colorIndex, 2);
    EXPECT_DOUBLE_EQ(confettiPieces(size, 1.0).first().opacity, 1.0);
    // The last half means the last half second: the opacity is still full at 1.0, and at 1.75 it
    // is (2 - 1.75) / 0.5 = 0.5. A fade over the whole second second would give 0.25 here.
    EXPECT_DOUBLE_EQ(confettiPieces(size, 1.75).first().opacity, 0.5);
    // Falls under a constant pull: the first piece (angle 0) only drops.
    EXPECT_DOUBLE_EQ(confettiPieces(size, 1.0).first().center.y(), 780 * 0.32 + 120);
}

} // namespace
} // namespace tavrinox
