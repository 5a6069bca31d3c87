#include "app/foundation/design/TavrinoxFont.h"

#include <QFontDatabase>

namespace tavrinox::TavrinoxFont {
namespace {

constexpr int kTitle2 = 17;
constexpr int kBody = 13;
constexpr int kLargeTitle = 26;

QFont monospacedFont(int pixelSize, QFont::Weight weight)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    font.setStyleHint(QFont::Monospace);
    return font;
}

} // namespace

QFont systemFont(int pixelSize, QFont::Weight weight)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

#define TAVRINOX_FONT(name, expression)                                                                                \
    const QFont& name()                                                                                                \
    {                                                                                                                  \
        static const QFont font = expression;                                                                          \
        return font;                                                                                                   \
    }

TAVRINOX_FONT(pageTitle, systemFont(kTitle2, QFont::DemiBold))
TAVRINOX_FONT(pageSubtitle, systemFont(13))
TAVRINOX_FONT(sectionTitle, systemFont(11, QFont::DemiBold))
TAVRINOX_FONT(rowTitle, systemFont(13, QFont::Medium))
TAVRINOX_FONT(body, systemFont(13))
TAVRINOX_FONT(label, systemFont(13))
TAVRINOX_FONT(button, systemFont(13, QFont::DemiBold))
TAVRINOX_FONT(footnote, systemFont(12))
TAVRINOX_FONT(detail, systemFont(12))
TAVRINOX_FONT(footnoteSemibold, systemFont(12, QFont::DemiBold))
TAVRINOX_FONT(caption, systemFont(11))
TAVRINOX_FONT(captionSemibold, systemFont(11, QFont::DemiBold))
TAVRINOX_FONT(monospaced, monospacedFont(kBody, QFont::Normal))
TAVRINOX_FONT(monospacedSemibold, monospacedFont(kBody, QFont::DemiBold))
TAVRINOX_FONT(keyVisual, monospacedFont(25, QFont::DemiBold))
TAVRINOX_FONT(hero, systemFont(58, QFont::DemiBold))
TAVRINOX_FONT(largeTitle, systemFont(kLargeTitle, QFont::DemiBold))

#undef TAVRINOX_FONT

} // namespace tavrinox::TavrinoxFont
