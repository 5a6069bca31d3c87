/*
 * Supplies the fonts of the interface, with CJK fallback families ordered for the chosen language.
 * The language is one shared setting that the font builders read, and the named fonts are cached
 * per language. Setting it also updates the application font, but fonts already copied into
 * widgets stay as they are. Choose the language before building widgets, or set their fonts again
 * afterwards.
 */
#include "app/foundation/design/TavrinoxFont.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>

#include <array>
#include <optional>

namespace tavrinox::TavrinoxFont {
namespace {

constexpr int kTitle2 = 17;
constexpr int kBody = 13;
constexpr int kLargeTitle = 26;

// Returns a reference so that the setter can write through it. The local static exists from the
// first call, which keeps it independent of initialisation order between source files. It stays
// empty until a language is set.
std::optional<AppLanguage>& chosenLanguage()
{
    static std::optional<AppLanguage> language;
    return language;
}

AppLanguage interfaceLanguage() { return chosenLanguage().value_or(AppLanguage::english); }

// The family the font resolves to first (Latin text keeps its look), then the CJK families. The
// system font names a generic alias ("Sans Serif"), which a family list would skip.
QFont withCjkFamilies(QFont font)
{
    font.setFamilies(QStringList{QFontInfo(font).family()} + cjkFamilies(interfaceLanguage()));
    return font;
}

QFont monospacedFont(int pixelSize, QFont::Weight weight)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    // The hint guides Qt's substitute if the requested family is missing, so the fallback is still
    // likely to be fixed-width.
    font.setStyleHint(QFont::Monospace);
    return withCjkFamilies(font);
}

} // namespace

// Puts the language's own region first, because the regions draw many shared characters
// differently and the first family that has a glyph supplies it.
QStringList cjkFamilies(AppLanguage language)
{
    // Regional families of the same design, each with a regular and a bold face.
    static const std::array<const char*, 3> regions{"SC", "JP", "KR"};
    int first = 0;  // Simplified Chinese forms for every other interface language
    switch (resolvedLanguage(language)) {
    case AppLanguage::japanese: first = 1; break;
    case AppLanguage::korean: first = 2; break;
    default: break;
    }
    QStringList families;
    // The index wraps around, so the other regions remain as fallbacks: Japanese gives JP, KR, SC
    // and Korean gives KR, SC, JP.
    for (int i = 0; i < int(regions.size()); ++i) {
        const QString region = QLatin1String(regions[(first + i) % regions.size()]);
        for (const QString& family : {QStringLiteral("Noto Sans CJK ") + region, QStringLiteral("Source Han Sans ") + region}) {
            // Only installed families are listed, so the result can be empty. The caller then
            // keeps just the base family.
            if (QFontDatabase::hasFamily(family)) {
                families.append(family);
            }
        }
    }
    return families;
}

void setInterfaceLanguage(AppLanguage language)
{
    // Resolving before comparing means that two settings leading to the same language count as no
    // change.
    const AppLanguage resolved = resolvedLanguage(language);
    // An empty optional equals no language, so the first call goes through even for English and
    // sets the application font.
    if (chosenLanguage() == resolved) {
        return;
    }
    // Must be stored before the application font is built, because the family order is read from
    // this setting.
    chosenLanguage() = resolved;
    // Stock widgets (menus, alerts, file choosers) draw with the application font.
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        QApplication::setFont(withCjkFamilies(QFontDatabase::systemFont(QFontDatabase::GeneralFont)));
    }
}

// Sizes are in pixels, not points, so they do not depend on the font DPI. Starting from the
// platform's general font keeps its other attributes.
QFont systemFont(int pixelSize, QFont::Weight weight)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return withCjkFamilies(font);
}

// Each token is built once per interface language on first use, then shared.
#define TAVRINOX_FONT(name, expression)                                                                                \
    const QFont& name()                                                                                                \
    {                                                                                                                  \
        static std::array<std::optional<QFont>, kAllAppLanguages.size()> fonts;                                       \
        std::optional<QFont>& font = fonts[std::size_t(interfaceLanguage())];                                           \
        if (!font) {                                                                                                   \
            font = expression;                                                                                         \
        }                                                                                                              \
        return *font;                                                                                                  \
    }

// A returned reference stays valid after a language change but still names the old language's
// font, since the new language fills another slot. Call the function again to get the current one.
// The sizes and weights are fixed at first use, so a later change of the system font does not
// reach a filled slot.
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
