#include "app/color/DesignedColorPage.h"

#include "app/color/ColorContrastRow.h"
#include "app/foundation/program/PageLinks.h"
#include "app/ui/components/DesignedPage.h"
#include "app/ui/components/KeycapPill.h"

#include <QAbstractButton>
#include <QFontMetricsF>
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

// The picker bar's hints (a key cap and what it does) keep their whole words at any width the
// page can have and in every language: the bar takes more lines rather than squeeze them.
TEST(DesignedColorPage, PickerBarHintsAreNeverCut)
{
    for (AppLanguage language : {AppLanguage::english, AppLanguage::simplifiedChinese, AppLanguage::japanese,
                                 AppLanguage::spanish, AppLanguage::korean}) {
        test::AppStateHarness h({{QStringLiteral("general.language.v1"), rawValue(language)}});
        AppState& state = h.build();
        DesignedColorPage page(colorPageLinks(state), state.services().pasteboard.get());
        for (int width : {400, 470, 560, 900}) {
            page.resize(width, 1300);
            page.show();
            test::AppStateHarness::settle();
            QList<const KeycapPill*> caps;
            // Key caps carry no meta-object of their own: found among the widgets by their type.
            for (const QWidget* widget : page.findChildren<QWidget*>()) {
                const auto* cap = dynamic_cast<const KeycapPill*>(widget);
                if (cap && QStringList{"Alt", "Shift / Enter", "Esc"}.contains(cap->title())) {
                    caps.append(cap);
                }
            }
            ASSERT_EQ(caps.size(), 3);
            for (const KeycapPill* cap : caps) {
                const std::string where = rawValue(language).toStdString() + " " + std::to_string(width) + " " +
                                          cap->title().toStdString();
                EXPECT_FALSE(cap->isTextElided()) << where;
                for (const QLabel* label : cap->parentWidget()->findChildren<QLabel*>()) {
                    EXPECT_LE(QFontMetricsF(label->font()).horizontalAdvance(label->text()), label->width() + 0.5)
                        << where << " " << label->text().toStdString();
                }
            }
        }
    }
}

} // namespace
} // namespace tavrinox
