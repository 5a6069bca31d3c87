/*
 * Operates the colour palette as a user would and checks what the model, the widgets and the
 * recorded signals make of it. Clicks and colour changes go through the model's colour selection,
 * which moves the selection ring and emits the committed and picked samples that the fixture
 * collects. Two things that normally depend on time are in the test's hands: the delay before a
 * custom colour is committed, and the end of a screen pick. A test therefore sets the pick's
 * answer first, opens the gate, and then waits for the pick button to be enabled again.
 */
#include "app/annotation/AnnotationButtonStyles.h"
#include "app/annotation/panels/AnnotationColorPalette.h"
#include "app/annotation/panels/AnnotationStyleControls.h"
#include "app/annotation/panels/AnnotationStylePanels.h"
#include "app/annotation/panels/AnnotationToolPalette.h"
#include "tests/app/annotation/AnnotationEditorFixture.h"
#include "tests/support/Eventually.h"

#include <gtest/gtest.h>

#include <QColorDialog>

#include <QCoro/QCoroSignal>
#include <QLabel>
#include <QTest>

#include "core/color/ColorSampleConversion.h"
#include "core/color/ColorSampler.h"

using namespace tavrinox;
using namespace tavrinox::testing;

namespace {

// Components run from 0 to 1, and the sample is always opaque sRGB.
ColorSample sampleOf(double r, double g, double b)
{
    return ColorSampler::sample(RGBColor::make(r, g, b, 1), ColorEncoding::sRGB, ColorSampler::defaultNames());
}

// Finishes a pending screen pick when the test says so (by renaming the gate).
struct PickGate : QObject {
    // Read only when the waiting pick resumes, so it must be set before answer_() is called. Empty
    // means a cancelled pick.
    std::optional<ColorSample> answer;
    int calls = 0;
    void answer_()
    {
        // QObject emits objectNameChanged only when the name really differs. The counter gives a
        // new name on each call; a repeated one would leave the pick waiting.
        static int n = 0;
        setObjectName(QString::number(++n));
    }
};

// The host is declared after the model and so destroyed before it, which removes the panels while
// the model they show still exists.
struct ColorPalette {
    std::shared_ptr<EditorFixture::Outputs> outputs = std::make_shared<EditorFixture::Outputs>();
    // Shared with the timer that the model takes over, so the test can still read the delay and
    // run the action from outside.
    std::shared_ptr<ManualDelayTimer::State> timer = std::make_shared<ManualDelayTimer::State>();
    PickGate gate;
    AnnotationOverlayKeyboardCoordinator keyboard;
    std::unique_ptr<AnnotationEditorModel> model;
    QWidget host;
    AnnotationStylePanels panels;

    // `canPick`: the editor has a screen colour picker.
    explicit ColorPalette(AppLanguage language = AppLanguage::english, bool canPick = true)
    {
        AnnotationEditorInputs inputs = EditorFixture::defaultInputs();
        inputs.strings.language = language;
        AnnotationEditorServices services;
        if (canPick) {
            // The coroutine reads its capture from the lambda object and not from a copy in its
            // frame, so the stored callback has to stay alive while a pick is waiting.
            services.onSampleColor = [this](ColorEncoding) -> QCoro::Task<std::optional<ColorSample>> {
                ++gate.calls;
                co_await qCoro(static_cast<QObject*>(&gate), &QObject::objectNameChanged);
                co_return gate.answer;
            };
        }
        model = std::make_unique<AnnotationEditorModel>(std::move(inputs), std::move(services), &keyboard,
                                                        std::make_unique<ManualDelayTimer>(timer));
        // The connections hold their own reference to the record, so they do not depend on the
        // fixture's address.
        auto out = outputs;
        QObject::connect(model.get(), &AnnotationEditorModel::colorSampleCommitted,
                         [out](const ColorSample& s) { out->committed.push_back(s); });
        QObject::connect(model.get(), &AnnotationEditorModel::colorSamplePicked,
                         [out](const ColorSample& s) { out->picked.push_back(s); });
        host.resize(900, 700);
        panels = createAnnotationStylePanels(*model, {}, &host);
        panels.toolPalette->move(600, 40);
        host.show();
    }
    AnnotationColorPalette& palette() { return *panels.colorPalette; }
    AnnotationRecentColors& recent() { return *panels.stylePanel->recentColors(); }
    void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center()); }
    // The action is taken out before it runs, so it runs once at most, and a new one scheduled by
    // the action itself is not lost. Does nothing when no action is waiting.
    void runTimer()
    {
        if (auto action = std::exchange(timer->action, nullptr)) {
            action();
        }
    }
};

TEST(AnnotationColorPaletteWidget, SwatchClicksSelectAndCommitEveryTime)
{
    ColorPalette p;
    // The vivid swatches come first, and the Morandi ones start at index 8, which the indices in
    // these tests rely on.
    ASSERT_EQ(p.palette().swatchButtons().size(), 16);
    AnnotationColorSwatchButton* second = p.palette().swatchButtons()[1];
    p.click(second);
    p.click(second);  // already selected: commits again
    EXPECT_EQ(p.outputs->committed.size(), 2u);
    EXPECT_TRUE(second->isSelected());
    EXPECT_EQ(rgbaColor(p.model->colorSelection().sample()).red, vividColorSwatches({})[1].rgba.red);
    EXPECT_TRUE(p.model->colorSelection().recentSamples().isEmpty());  // swatches are no picks
}

TEST(AnnotationColorPaletteWidget, TheRingSitsOnTheMatchingSwatchOrOnTheCustomWell)
{
    ColorPalette p;
    const AnnotationColorSwatch morandi = morandiColorSwatches({})[3];
    // Selected through the model and not by a click: the ring has to follow the model, whoever
    // changes it.
    p.model->colorSelection().select(sampleOf(morandi.rgba.red, morandi.rgba.green, morandi.rgba.blue));
    qsizetype rings = 0;
    for (qsizetype i = 0; i < p.palette().swatchButtons().size(); ++i) {
        // A bool adds 0 or 1, so the sum is the number of selected swatches.
        rings += p.palette().swatchButtons()[i]->isSelected();
    }
    EXPECT_EQ(rings, 1);
    EXPECT_TRUE(p.palette().swatchButtons()[8 + 3]->isSelected());
    EXPECT_FALSE(p.palette().customColorWell()->isSelected());

    // An offset of 0.02 is about five steps on the 0 to 255 scale, enough for the colour to stop
    // matching its swatch.
    p.model->colorSelection().select(sampleOf(morandi.rgba.red + 0.02, morandi.rgba.green, morandi.rgba.blue));
    EXPECT_FALSE(p.palette().swatchButtons()[8 + 3]->isSelected());
    EXPECT_TRUE(p.palette().customColorWell()->isSelected());
}

TEST(AnnotationColorPaletteWidget, ABurstOfCustomColourChangesPreviewsEachAndCommitsOnce)
{
    ColorPalette p;
    p.click(p.palette().customColorWell());
    AnnotationCustomColorEditor* editor = p.palette().customColorEditor();
    ASSERT_TRUE(editor);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->parentWidget(), &p.host);  // a panel of the editor window, not a window of its own
    EXPECT_FALSE(editor->geometry().intersects(p.panels.toolPalette->geometry()));

    for (int i = 1; i <= 5; ++i) {
        // Red goes 40, 80, 120, 160, 200 while green and blue stay put, so each step is a real
        // change of colour.
        editor->chooser()->setCurrentColor(QColor(40 * i, 200, 90));
        EXPECT_EQ(p.palette().customColorWell()->color(), QColor(40 * i, 200, 90));  // shown at once
    }
    // The commit waits for runTimer(), so this check does not depend on how fast the loop above
    // ran.
    EXPECT_TRUE(p.outputs->committed.empty());
    EXPECT_EQ(p.timer->delay, AnnotationColorSelection::commitDelay);
    p.runTimer();
    ASSERT_EQ(p.outputs->committed.size(), 1u);
    // The last colour of the burst, from i = 5: red 200 is C8, green 200 is C8 and blue 90 is 5A.
    EXPECT_EQ(p.outputs->committed[0].color.hexString(), QStringLiteral("#C8C85A"));
    EXPECT_TRUE(p.palette().customColorWell()->isSelected());
}

TEST(AnnotationColorPaletteWidget, ScreenPickRunsOnceAndFillsTheRecentColours)
{
    ColorPalette p;
    EXPECT_TRUE(p.recent().hint()->isVisible());
    EXPECT_EQ(p.recent().hint()->text(), QStringLiteral("Picked colors appear here"));

    AnnotationTextButton* pick = p.palette().pickButton();
    p.click(pick);
    p.click(pick);  // a second click while picking does nothing
    EXPECT_EQ(p.gate.calls, 1);
    EXPECT_FALSE(pick->isEnabled());

    p.gate.answer = sampleOf(1, 0, 0);
    p.gate.answer_();
    // The button is disabled for as long as the pick runs, so its return marks the point where the
    // result has been taken in.
    ASSERT_TRUE(test::waitUntil([&] { return pick->isEnabled(); }, std::chrono::seconds(5), "the pick's end"));
    ASSERT_EQ(p.recent().swatchButtons().size(), 1);
    EXPECT_TRUE(p.recent().swatchButtons()[0]->isSelected());
    EXPECT_EQ(p.recent().swatchButtons()[0]->toolTip(), QStringLiteral("Red #FF0000"));
    EXPECT_FALSE(p.recent().hint()->isVisible());
    EXPECT_EQ(p.outputs->picked.size(), 1u);

    // An editor without a picker offers no pick.
    ColorPalette without(AppLanguage::english, false);
    EXPECT_FALSE(without.palette().pickButton()->isEnabled());

    // A cancelled pick changes nothing but the flag.
    p.click(pick);
    // The gate still holds the red of the first pick, which would otherwise be handed out again.
    p.gate.answer.reset();
    p.gate.answer_();
    ASSERT_TRUE(test::waitUntil([&] { return pick->isEnabled(); }, std::chrono::seconds(5), "the pick's end"));
    // Still the one colour from the first pick.
    EXPECT_EQ(p.recent().swatchButtons().size(), 1);
}

TEST(AnnotationColorPaletteWidget, RecentRowShowsEightAtMostAndSelectsWithoutReordering)
{
    ColorPalette p;
    for (int i = 0; i < 10; ++i) {
        // Red runs from 0.0 to 0.9, so the ten samples all differ and the row is cut to eight by
        // its limit, not by repeats.
        p.model->colorSelection().pick(sampleOf(i / 10.0, 0.5, 0.2));
    }
    ASSERT_EQ(p.recent().swatchButtons().size(), 8);
    // A copy from before the click, to compare both the clicked sample and the whole order with.
    const QList<ColorSample> before = p.model->colorSelection().recentSamples();
    p.click(p.recent().swatchButtons()[5]);
    EXPECT_EQ(p.model->colorSelection().sample(), before[5]);
    EXPECT_EQ(p.model->colorSelection().recentSamples(), before);
    EXPECT_TRUE(p.recent().swatchButtons()[5]->isSelected());
    // If selecting moved a sample to the front, the ring would be here instead of at index 5.
    EXPECT_FALSE(p.recent().swatchButtons()[0]->isSelected());
}

// The layout depends on how long the translated texts are: at the same palette width the English
// header fits on one line and the Spanish one does not.
TEST(AnnotationColorPaletteWidget, HeaderTakesTwoLinesWhenTheTitleAndControlsDoNotFit)
{
    ColorPalette english;
    EXPECT_TRUE(english.palette().isHeaderWide());
    ColorPalette spanish(AppLanguage::spanish);
    EXPECT_EQ(spanish.palette().pickButton()->toolTip(), QStringLiteral("Tomar color de la pantalla"));
    EXPECT_FALSE(spanish.palette().isHeaderWide());
    // Both heights are asked for the same width, 206, so the extra height comes from the different
    // header.
    EXPECT_GT(spanish.palette().heightForWidth(206), english.palette().heightForWidth(206));
}

} // namespace
