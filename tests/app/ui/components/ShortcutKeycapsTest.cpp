/*
 * Checks three keycap widgets from the outside: the titles ShortcutKeycapDisplay derives from a
 * shortcut, the size and text scaling of a KeycapPill, and ShortcutRecordingKeycaps, which joins a
 * recorder button with a display. The last group starts a recording through the recorder's button
 * and follows recordingChanged and shortcutRecorded together with the caps shown. The caps take
 * their shortcut from the config, so recording a new one does not change them until the owner
 * passes it back through setConfig.
 */
#include "app/ui/components/KeycapPill.h"
#include "app/ui/components/ShortcutKeycapDisplay.h"
#include "app/ui/components/ShortcutRecordingKeycaps.h"

#include <QAbstractButton>

#include <gtest/gtest.h>

#include "app/foundation/shortcuts/ShortcutRecorderView.h"
#include "tests/support/QtPrinters.h"

namespace tavrinox {
namespace {

using M = ShortcutModifiers;

TEST(ShortcutKeycapDisplay, TitlesNameTheKeysAsPrintedOnPCKeyboards)
{
    const Shortcut ctrlSuperS(1, QStringLiteral("S"), {M::control, M::command});
    // The label is not printed as it stands: "Down Arrow" is expected as the arrow sign, while "S"
    // stays "S".
    const Shortcut down(125, QStringLiteral("Down Arrow"), {M::option, M::shift, M::command});
    const Shortcut bare(1, QStringLiteral("S"), {});
    // The order of the caps is fixed and not taken from the input: the sixth case names the
    // modifiers in reverse and still expects Ctrl, Alt, Shift, Super. Recording wins over a stored
    // shortcut, so the third case expects only the prompt.
    const struct {
        std::optional<Shortcut> shortcut;
        bool recording;
        QStringList expected;
    } cases[] = {
        {std::nullopt, false, {"Set shortcut"}},
        {std::nullopt, true, {"Press"}},
        {ctrlSuperS, true, {"Press"}},
        {ctrlSuperS, false, {"Ctrl", "Super", "S"}},
        {down, false, {"Alt", "Shift", "Super", "↓"}},
        {Shortcut(1, QStringLiteral("S"), {M::command, M::shift, M::option, M::control}), false,
         {"Ctrl", "Alt", "Shift", "Super", "S"}},
        {bare, false, {"S"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ShortcutKeycapDisplay::keycapTitles(c.shortcut, QStringLiteral("Press"), QStringLiteral("Set shortcut"),
                                                      c.recording),
                  c.expected);
    }
}

TEST(KeycapPill, ShortCapsAreSquareAndLongerOnesPadded)
{
    EXPECT_EQ(KeycapPill(QStringLiteral("S")).sizeHint(), QSize(34, 34));
    EXPECT_EQ(KeycapPill(QStringLiteral("↓")).sizeHint(), QSize(34, 34));
    EXPECT_EQ(KeycapPill::characterCount(QStringLiteral("e\u0301")), 1);  // one grapheme, two code units
    for (const char* title : {"Esc", "Set shortcut", "Super"}) {
        const KeycapPill cap(QString::fromUtf8(title));
        EXPECT_TRUE(cap.isWide());
        // A lower bound and not an exact width, because the width of the text depends on the font
        // in use.
        EXPECT_GE(cap.sizeHint().width(), 58) << title;
        EXPECT_EQ(cap.sizeHint().height(), 34);
    }
    KeycapPill wide(QStringLiteral("Set shortcut"));
    wide.resize(wide.sizeHint());
    EXPECT_FALSE(wide.isTextElided());
    EXPECT_DOUBLE_EQ(wide.textScale(), 1.0);
    // Narrower than the title needs at full size, so the text has to shrink, though never below
    // kMinimumTextScale.
    wide.resize(60, 34);
    EXPECT_LT(wide.textScale(), 1.0);
    EXPECT_GE(wide.textScale(), KeycapPill::kMinimumTextScale);
}

TEST(ShortcutRecordingKeycaps, RecordingSwitchesTheCapsAndEndsBeforeTheCallerDecides)
{
    ShortcutRecordingKeycapsConfig config;
    config.shortcut = Shortcut::defaultRegionCapture;
    config.recordingTitle = QStringLiteral("Press new shortcut");
    config.recordingButtonTitle = QStringLiteral("Recording");
    config.emptyTitle = QStringLiteral("Set shortcut");
    config.changeTitle = QStringLiteral("Change");
    ShortcutRecordingKeycaps keycaps(config);
    // isCompact was left at its default here, and these are the compact widths; the last block
    // turns it off and expects 118 and 164 instead.
    EXPECT_EQ(keycaps.recorder()->width(), 94);
    EXPECT_EQ(keycaps.display()->minimumWidth(), 118);
    EXPECT_EQ(keycaps.recorder()->button()->text(), "Change");

    QStringList events;
    QObject::connect(&keycaps, &ShortcutRecordingKeycaps::recordingChanged, [&](bool recording) {
        events << (QStringLiteral("recording ") + (recording ? "on" : "off"));
        EXPECT_EQ(keycaps.isRecording(), recording);  // the caps switched first
    });
    QObject::connect(&keycaps, &ShortcutRecordingKeycaps::shortcutRecorded, [&](const Shortcut& shortcut) {
        events << QStringLiteral("change ") + shortcut.keyLabel;
        EXPECT_FALSE(keycaps.isRecording());
    });

    keycaps.recorder()->button()->click();
    EXPECT_EQ(keycaps.display()->titles(), QStringList{"Press new shortcut"});
    EXPECT_EQ(keycaps.recorder()->button()->text(), "Recording");
    // Emitting the capture object's signal directly needs neither focus nor a key event. The label
    // X differs from the S in force, so the caps show whether the recorded shortcut leaked into
    // them.
    emit keycaps.recorder()->keyCapture()->shortcutRecorded(Shortcut(1, QStringLiteral("X"), {M::control, M::command}));
    EXPECT_EQ(events, (QStringList{"recording on", "recording off", "change X"}));
    // The caller did not pass the new shortcut back: the caps show the one in force.
    EXPECT_EQ(keycaps.display()->titles(), (QStringList{"Ctrl", "Super", "S"}));

    config.shortcut.reset();
    config.forceRecording = true;
    keycaps.setConfig(config);
    // forceRecording changes only what the caps show; isRecording() stays false because no
    // recording was started.
    EXPECT_FALSE(keycaps.isRecording());
    EXPECT_EQ(keycaps.display()->titles(), QStringList{"Press new shortcut"});
    config.forceRecording = false;
    keycaps.setConfig(config);
    EXPECT_EQ(keycaps.display()->titles(), QStringList{"Set shortcut"});
    EXPECT_EQ(keycaps.recorder()->button()->text(), "Change");

    config.isCompact = false;
    ShortcutRecordingKeycaps full(config);
    EXPECT_EQ(full.recorder()->width(), 118);
    EXPECT_EQ(full.display()->minimumWidth(), 164);
}

TEST(ShortcutRecordingKeycaps, DeletedWhileRecordingTheCapsReportTheEndOnce)
{
    // Whoever listens re-arms the global hot keys only when it hears that recording stopped,
    // also when the row goes away in the middle of a recording.
    auto* keycaps = new ShortcutRecordingKeycaps({});
    // Has to outlive both widgets, since the lambdas write to it by reference and the last signal
    // arrives from within delete.
    QList<bool> heard;
    QObject::connect(keycaps, &ShortcutRecordingKeycaps::recordingChanged, [&](bool recording) { heard << recording; });
    keycaps->recorder()->button()->click();
    ASSERT_TRUE(keycaps->isRecording());
    // Qt cuts connections in QObject's own destructor, so a signal sent earlier in the destruction
    // still reaches the lambda.
    delete keycaps;
    EXPECT_EQ(heard, (QList<bool>{true, false}));

    auto* idle = new ShortcutRecordingKeycaps({});
    QObject::connect(idle, &ShortcutRecordingKeycaps::recordingChanged, [&](bool recording) { heard << recording; });
    // A widget that never recorded has no end to report, so the list keeps its two entries.
    delete idle;
    EXPECT_EQ(heard, (QList<bool>{true, false}));
}

} // namespace
} // namespace tavrinox
