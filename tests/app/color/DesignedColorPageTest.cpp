/*
 * Checks the colour page from outside: tests change the history model or the settings, then read
 * the page's child widgets, found by object name, type, tooltip or text. The page catches up with
 * its models later, so most checks after a change poll with waitUntil. Clicks go the other way,
 * into the history, the actions or a fake pasteboard. The fixture owns these objects and the page
 * refers to them, so the fixture has to be created first.
 */
#include "app/color/DesignedColorPage.h"

#include "app/color/ColorContrastRow.h"
#include "app/foundation/models/CaptureActions.h"
#include "app/foundation/models/ColorHistoryModel.h"
#include "app/settings/AppSettings.h"
#include "app/ui/components/DesignedPage.h"
#include "app/ui/components/KeycapPill.h"
#include "core/color/RecentColorSamples.h"
#include "platform/fake/FakePasteboard.h"
#include "platform/fake/InMemoryUserDefaults.h"

#include <QAbstractButton>
#include <QFontMetricsF>
#include <QLabel>
#include <QSignalSpy>
#include <QToolButton>

#include <gtest/gtest.h>

#include "tests/support/QtPrinters.h"
#include "tests/support/Eventually.h"

namespace tavrinox {
namespace {

ColorSample sampleOf(int r, int g, int b, ColorEncoding encoding = ColorEncoding::sRGB)
{
    // The name is "Blue" whatever the channels are, so tests tell samples apart by hex text and
    // encoding.
    return ColorSample{RGBColor::make(r / 255.0, g / 255.0, b / 255.0), encoding, "Blue"};
}

// The page over its own colour history, actions and settings.
struct ColorPageFixture {
    // The language is placed in the store before the settings are built over it, so a page starts
    // in that language without a later change.
    explicit ColorPageFixture(AppLanguage language = AppLanguage::english)
        : defaults({{QStringLiteral("general.language.v1"), rawValue(language)}})
    {
    }
    // As a confirmed pick records it: current, and first among the recent colours.
    void record(const ColorSample& sample)
    {
        history.setColorEncoding(sample.encoding);
        history.setLastColorSample(sample);
        // The new list is computed from the current one and capped at the limit, then set as a
        // whole.
        history.setRecentColorSamples(
            insertingRecentColorSample(sample, history.recentColorSamples(), kRecentColorSampleLimit));
    }

    // Members are built in this order: the settings hold on to the store, so the store must come
    // first.
    InMemoryUserDefaults defaults;
    AppSettings settings{defaults};
    ColorHistoryModel history;
    CaptureActions actions;
    FakePasteboard pasteboard;
};

QStringList labelTexts(const QWidget& root)
{
    QStringList texts;
    // The search covers nested children at every depth, hidden labels included.
    for (const QLabel* label : root.findChildren<QLabel*>()) {
        texts.append(label->text());
    }
    return texts;
}

TEST(DesignedColorPage, ShowsTheCurrentColourRecentsAndCopiesValues)
{
    ColorPageFixture f;
    DesignedColorPage page(f.history, f.actions, f.settings, &f.pasteboard);
    EXPECT_TRUE(page.findChild<QWidget*>(QStringLiteral("recentColorsEmpty")));

    const ColorSample blue = sampleOf(0x33, 0x66, 0xCC, ColorEncoding::adobeRGB1998);
    f.record(sampleOf(0, 255, 0));
    f.record(blue);
    // Appended directly, past the insertion helper, so the list holds #3366CC twice, once as Adobe
    // RGB and once as sRGB. With green that makes three samples, of which the page shows two.
    f.history.setRecentColorSamples(f.history.recentColorSamples() + QList<ColorSample>{sampleOf(0x33, 0x66, 0xCC)});
    ASSERT_TRUE(test::waitUntil([&] { return !page.findChild<QWidget*>(QStringLiteral("recentColorsEmpty")); }));

    // To look at the page: TAVRINOX_COLOR_PAGE_IMAGE=file.png.
    if (const QString file = qEnvironmentVariable("TAVRINOX_COLOR_PAGE_IMAGE"); !file.isEmpty()) {
        page.resize(500, 1300);
        page.grab().save(file);
    }
    const QStringList texts = labelTexts(page);
    EXPECT_TRUE(texts.contains("RGB(51, 102, 204)"));
    // For (0.2, 0.4, 0.8) the lightness is (0.8 + 0.2) / 2 = 50%, the saturation 0.6 / 1 = 60%,
    // and the hue 60 x (4 - 0.2 / 0.6) = 220.
    EXPECT_TRUE(texts.contains("HSL(220, 60%, 50%)"));
    EXPECT_TRUE(texts.contains("QColor::fromRgbF(0.200, 0.400, 0.800, 1.0)"));
    EXPECT_TRUE(texts.contains("Adobe RGB"));
    EXPECT_EQ(page.displayedRecentSamples().size(), 2);  // one swatch per hex text

    // The first copy button copies the hex text, the RGB row's its own text, and nothing else.
    QToolButton* copyRgb = nullptr;
    QToolButton* copyHex = nullptr;
    for (QToolButton* b : page.findChildren<QToolButton*>()) {
        if (b->toolTip() == "Copy HEX") {
            copyHex = b;
        } else if (b->toolTip() == "Copy RGB") {
            copyRgb = b;
        }
    }
    ASSERT_TRUE(copyHex && copyRgb);
    // RGB is copied before hex, so the checks below also show that a second copy replaces the
    // first instead of adding to it.
    copyRgb->click();
    EXPECT_EQ(f.pasteboard.contents.value(Pasteboard::textType()), QByteArray("RGB(51, 102, 204)"));
    copyHex->click();
    EXPECT_EQ(f.pasteboard.contents.value(Pasteboard::textType()), QByteArray("#3366CC"));
    EXPECT_EQ(f.pasteboard.contents.size(), 1);

    // A swatch selects its colour without copying.
    QAbstractButton* green = nullptr;
    for (QAbstractButton* b : page.findChildren<QAbstractButton*>()) {
        if (b->toolTip() == "Select #00FF00") {
            green = b;
        }
    }
    ASSERT_TRUE(green);
    QSignalSpy selected(&f.history, &ColorHistoryModel::recentSampleSelected);
    green->click();
    EXPECT_EQ(f.history.lastColorSample()->color.hexString(), "#00FF00");
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.first().first().value<ColorSample>().color.hexString(), "#00FF00");
    EXPECT_EQ(f.pasteboard.contents.value(Pasteboard::textType()), QByteArray("#3366CC"));
    // The model changes during the click, but the page follows later. Rows are looked up afresh in
    // every poll, so no row pointer is kept across an update.
    ASSERT_TRUE(test::waitUntil([&] {
        const auto rows = page.findChildren<ColorContrastRow*>();
        return !rows.isEmpty() && rows.first()->sample().color.hexString() == "#00FF00";
    }));
}

// The picker bar's hints (a key cap and what it does) keep their whole words at any width the
// page can have and in every language: the bar takes more lines rather than squeeze them.
TEST(DesignedColorPage, PickerBarHintsAreNeverCut)
{
    for (AppLanguage language : {AppLanguage::english, AppLanguage::simplifiedChinese, AppLanguage::japanese,
                                 AppLanguage::spanish, AppLanguage::korean}) {
        ColorPageFixture f(language);
        DesignedColorPage page(f.history, f.actions, f.settings, &f.pasteboard);
        for (int width : {400, 470, 560, 900}) {
            page.resize(width, 1300);
            page.show();
            // Delivers the pending layout requests, so that the widths measured below belong to
            // the new page size.
            QCoreApplication::sendPostedEvents();
            QList<const KeycapPill*> caps;
            // Key caps carry no meta-object of their own: found among the widgets by their type.
            for (const QWidget* widget : page.findChildren<QWidget*>()) {
                const auto* cap = dynamic_cast<const KeycapPill*>(widget);
                if (cap && QStringList{"Alt", "Shift / Enter", "Esc"}.contains(cap->title())) {
                    caps.append(cap);
                }
            }
            // Without this count, a page lacking the caps would pass, because the loop below would
            // have nothing to check.
            ASSERT_EQ(caps.size(), 3);
            for (const KeycapPill* cap : caps) {
                const std::string where = rawValue(language).toStdString() + " " + std::to_string(width) + " " +
                                          cap->title().toStdString();
                EXPECT_FALSE(cap->isTextElided()) << where;
                for (const QLabel* label : cap->parentWidget()->findChildren<QLabel*>()) {
                    // Text widths are fractional and label widths whole, hence the half-pixel
                    // allowance: text of 57.4 fits a label of 57, text of 57.6 does not.
                    EXPECT_LE(QFontMetricsF(label->font()).horizontalAdvance(label->text()), label->width() + 0.5)
                        << where << " " << label->text().toStdString();
                }
            }
        }
    }
}

// The page follows its history and language wherever they change, and its picker button asks
// for the picker through the actions.
TEST(DesignedColorPage, FollowsTheHistoryAndLanguageAndRequestsThePicker)
{
    ColorPageFixture f;
    DesignedColorPage page(f.history, f.actions, f.settings, &f.pasteboard);
    // With nothing recorded yet, the page falls back to black.
    EXPECT_EQ(page.displayedSample().color.hexString(), "#000000");
    // The encoding changes without any sample being recorded, and the displayed fallback has to
    // take it over as well.
    f.history.setColorEncoding(ColorEncoding::displayP3);
    EXPECT_TRUE(test::waitUntil([&] { return page.displayedSample().encoding == ColorEncoding::displayP3; }));
    EXPECT_TRUE(test::waitUntil([&] { return labelTexts(page).contains("P3"); }));

    f.record(sampleOf(0xFF, 0x80, 0x00));
    EXPECT_TRUE(test::waitUntil([&] { return labelTexts(page).contains("RGB(255, 128, 0)"); }));

    EXPECT_TRUE(labelTexts(page).contains("Screen color sampler"));
    f.settings.setLanguage(AppLanguage::spanish);
    EXPECT_TRUE(test::waitUntil([&] { return labelTexts(page).contains("Selector de color en pantalla"); }));

    QSignalSpy requested(&f.actions, &CaptureActions::colorPickerRequested);
    // The button is found by its Spanish text, so this search depends on the language change above
    // having reached the page.
    QAbstractButton* start = nullptr;
    for (QAbstractButton* button : page.findChildren<QAbstractButton*>()) {
        if (button->text() == "Iniciar selector") {
            start = button;
        }
    }
    ASSERT_TRUE(start);
    start->click();
    EXPECT_EQ(requested.size(), 1);
}

} // namespace
} // namespace tavrinox
