#include "app/color/DesignedColorPage.h"

#include "app/color/ColorContrastRow.h"
#include "app/foundation/program/PageLinks.h"
#include "app/ui/components/DesignedPage.h"

#include <QAbstractButton>
#include <QLabel>
#include <QToolButton>

#include <gtest/gtest.h>

#include "tests/app/foundation/state/AppStateHarness.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/Eventually.h"

namespace tavrinox {
namespace {

ColorSample sampleOf(int r, int g, int b, ColorEncoding encoding = ColorEncoding::sRGB)
{
    return ColorSample{RGBColor::make(r / 255.0, g / 255.0, b / 255.0), encoding, "Blue"};
}

QStringList labelTexts(const QWidget& root)
{
    QStringList texts;
    for (const QLabel* label : root.findChildren<QLabel*>()) {
        texts.append(label->text());
    }
    return texts;
}

TEST(DesignedColorPage, ShowsTheCurrentColourRecentsAndCopiesValues)
{
    test::AppStateHarness h({{QStringLiteral("general.language.v1"), QStringLiteral("english")}});
    AppState& state = h.build();
    DesignedColorPage page(colorPageLinks(state), state.services().pasteboard.get());
    EXPECT_TRUE(page.findChild<QWidget*>(QStringLiteral("recentColorsEmpty")));

    const ColorSample blue = sampleOf(0x33, 0x66, 0xCC, ColorEncoding::adobeRGB1998);
    state.recordColorSample(sampleOf(0, 255, 0));
    state.recordColorSample(blue);
    state.setRecentColorSamples(state.recentColorSamples() + QList<ColorSample>{sampleOf(0x33, 0x66, 0xCC)});
    ASSERT_TRUE(test::waitUntil([&] { return !page.findChild<QWidget*>(QStringLiteral("recentColorsEmpty")); }));
    test::AppStateHarness::settle();

    // To look at the page: TAVRINOX_COLOR_PAGE_IMAGE=file.png.
    if (const QString file = qEnvironmentVariable("TAVRINOX_COLOR_PAGE_IMAGE"); !file.isEmpty()) {
        page.resize(500, 1300);
        page.grab().save(file);
    }
    const QStringList texts = labelTexts(page);
    EXPECT_TRUE(texts.contains("RGB(51, 102, 204)"));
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
    copyRgb->click();
    EXPECT_EQ(h.fakes.pasteboard->contents.value(Pasteboard::textType()), QByteArray("RGB(51, 102, 204)"));
    copyHex->click();
    EXPECT_EQ(h.fakes.pasteboard->contents.value(Pasteboard::textType()), QByteArray("#3366CC"));
    EXPECT_EQ(h.fakes.pasteboard->contents.size(), 1);

    // A swatch selects its colour without copying.
    QAbstractButton* green = nullptr;
    for (QAbstractButton* b : page.findChildren<QAbstractButton*>()) {
        if (b->toolTip() == "Select #00FF00") {
            green = b;
        }
    }
    ASSERT_TRUE(green);
    green->click();
    EXPECT_EQ(state.lastColorSample()->color.hexString(), "#00FF00");
    EXPECT_EQ(h.fakes.pasteboard->contents.value(Pasteboard::textType()), QByteArray("#3366CC"));
    ASSERT_TRUE(test::waitUntil([&] {
        const auto rows = page.findChildren<ColorContrastRow*>();
        return !rows.isEmpty() && rows.first()->sample().color.hexString() == "#00FF00";
    }));
}

} // namespace
} // namespace tavrinox
