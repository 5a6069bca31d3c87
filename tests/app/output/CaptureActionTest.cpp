/*
 * Checks that each capture action turns into a stable text and back, that the list of actions
 * keeps its order, and that two titles read correctly in English.
 */
#include "app/output/CaptureAction.h"

#include <gtest/gtest.h>

#include "tests/support/QtPrinters.h"

namespace tavrinox {
namespace {

TEST(CaptureAction, RawValuesAreCaseNamesInOrderAndTitlesAreLocalised)
{
    const QStringList expected{"region",    "window",         "fullDisplay",      "colorPicker",
                               "scrolling", "openMainWindow", "openRecentCapture"};
    QStringList raw;
    for (const CaptureAction action : kAllCaptureActions) {
        raw.append(rawValue(action));
        EXPECT_EQ(captureActionFromRawValue(rawValue(action)), action);
    }
    EXPECT_EQ(raw, expected);
    // Matching is exact: an empty text, a different case as in "Region" or an unknown name gives
    // no action instead of a default.
    for (const char* other : {"", "Region", "fullscreen"}) {
        EXPECT_EQ(captureActionFromRawValue(QString::fromLatin1(other)), std::nullopt) << other;
    }
    EXPECT_EQ(title(CaptureAction::fullDisplay, AppStrings{AppLanguage::english}), QStringLiteral("Full Display"));
    EXPECT_EQ(title(CaptureAction::colorPicker, AppStrings{AppLanguage::english}), QStringLiteral("Color Picker"));
}

} // namespace
} // namespace tavrinox
