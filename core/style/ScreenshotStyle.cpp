/*
 * Converts screenshot styles to and from JSON and switches the presentation card on or off.
 * Writing emits the four fields as they stand. Reading fills absent fields, makes the radius
 * non-negative, and only then compares radius and shadow with known presets to replace older
 * combinations. That order matters, because the card effect is derived from the shadow as stored
 * and not from its replacement.
 */
#include "core/style/ScreenshotStyle.h"

namespace tavrinox {

namespace {

// Serves as the preset radius, the value for an absent key and the number `fromJson` matches
// against. Changing it therefore also changes which stored styles count as the preset.
constexpr double kPresentationRadius = 36;
constexpr double kLegacyRadius = 22;
// The default shadow of earlier versions, rewritten on reading.
constexpr ShadowStyle kLegacyDefaultShadow{36, 0, 22, 0.3, RGBAColor{0, 0, 0, 1}};

template <typename Enum>
Enum readEnum(const JsonValueReader& value, const char* typeName,
              std::optional<Enum> (*fromRaw)(const QString&))
{
    const QString raw = value.toString();
    if (const std::optional<Enum> e = fromRaw(raw)) {
        return *e;
    }
    // The two-argument `arg` fills both places in one pass, so a stored string that itself
    // contains "%1" is quoted unchanged.
    throw DecodingError::dataCorrupted(
        QStringLiteral("Cannot initialize %1 from invalid String value %2").arg(QLatin1String(typeName), raw),
        value.path());
}

} // namespace

// The strings must stay in step with `backgroundStyleFromRawValue`, or a saved style can no longer
// be read.
QString rawValue(BackgroundStyle value)
{
    return value == BackgroundStyle::white ? QStringLiteral("white") : QStringLiteral("transparent");
}

QString rawValue(ScreenshotCardEffect value)
{
    return value == ScreenshotCardEffect::presentation ? QStringLiteral("presentation") : QStringLiteral("none");
}

// The match is exact and case-sensitive: "White" gives no value, which `readEnum` turns into an
// exception.
std::optional<BackgroundStyle> backgroundStyleFromRawValue(const QString& raw)
{
    if (raw == QLatin1String("transparent")) {
        return BackgroundStyle::transparent;
    }
    if (raw == QLatin1String("white")) {
        return BackgroundStyle::white;
    }
    return std::nullopt;
}

std::optional<ScreenshotCardEffect> screenshotCardEffectFromRawValue(const QString& raw)
{
    if (raw == QLatin1String("none")) {
        return ScreenshotCardEffect::none;
    }
    if (raw == QLatin1String("presentation")) {
        return ScreenshotCardEffect::presentation;
    }
    return std::nullopt;
}

constinit const ScreenshotStyle ScreenshotStyle::unmodified{
    0, ShadowStyle{0, 0, 0, 0, RGBAColor{0, 0, 0, 1}}, BackgroundStyle::transparent, ScreenshotCardEffect::none};
// The shadow numbers repeat `ShadowStyle::presentationCard`, since `constinit` cannot read a
// constant whose value is defined in another source file. Keep the two equal.
constinit const ScreenshotStyle ScreenshotStyle::presentationCard{
    kPresentationRadius, ShadowStyle{40, 0, 0, 0.3, RGBAColor{0, 0, 0, 1}}, BackgroundStyle::white,
    ScreenshotCardEffect::presentation};

ScreenshotStyle ScreenshotStyle::make(double cornerRadius, const ShadowStyle& shadow, BackgroundStyle background,
                                      ScreenshotCardEffect cardEffect)
{
    return ScreenshotStyle{cornerRadius < 0 ? 0 : cornerRadius, shadow, background, cardEffect};
}

void ScreenshotStyle::setPresentationCardEnabled(bool enabled)
{
    if (!enabled) {
        // Radius, shadow and background stay, so switching the card on again finds the same shape.
        cardEffect = ScreenshotCardEffect::none;
        return;
    }
    background = BackgroundStyle::white;
    cardEffect = ScreenshotCardEffect::presentation;
    // The radius is replaced only along with an empty shadow: a visible shadow keeps radius 0, and
    // an empty one keeps a radius of 12.
    if (shadow.isEmpty()) {
        if (cornerRadius == 0) {
            cornerRadius = kPresentationRadius;
        }
        shadow = ShadowStyle::presentationCard;
    }
}

QJsonObject ScreenshotStyle::toJson() const
{
    return QJsonObject{{"cornerRadius", cornerRadius},
                       {"shadow", shadow.toJson()},
                       {"background", rawValue(background)},
                       {"cardEffect", rawValue(cardEffect)}};
}

ScreenshotStyle ScreenshotStyle::fromJson(const JsonValueReader& value)
{
    const JsonObjectReader o(value);
    ScreenshotStyle s;
    const auto shadowValue = o.optional(QStringLiteral("shadow"));
    s.shadow = shadowValue ? ShadowStyle::fromJson(*shadowValue) : ShadowStyle::presentationCard;
    s.cornerRadius = o.optionalDouble(QStringLiteral("cornerRadius")).value_or(kPresentationRadius);
    if (const auto v = o.optional(QStringLiteral("background"))) {
        s.background = readEnum<BackgroundStyle>(*v, "BackgroundStyle", backgroundStyleFromRawValue);
    }
    if (const auto v = o.optional(QStringLiteral("cardEffect"))) {
        s.cardEffect = readEnum<ScreenshotCardEffect>(*v, "ScreenshotCardEffect", screenshotCardEffectFromRawValue);
    } else {
        // With both keys absent, the preset shadow's opacity of 0.3 selects the presentation
        // effect.
        s.cardEffect = s.shadow.opacity > 0 ? ScreenshotCardEffect::presentation : ScreenshotCardEffect::none;
    }
    if (s.cornerRadius < 0) {
        s.cornerRadius = 0;
    }

    // Radius 22 with shadow 36/0/22/0.3 in black becomes radius 36 with shadow 40/0/0/0.3 on
    // white. The card effect is left alone, so a style read as `none` stays off.
    if (s.cornerRadius == kLegacyRadius && (s.shadow == kLegacyDefaultShadow || s.shadow == ShadowStyle::none)) {
        s.cornerRadius = kPresentationRadius;
        s.shadow = ShadowStyle::presentationCard;
        s.background = BackgroundStyle::white;
    } else if (s.cornerRadius == kPresentationRadius && s.shadow == ShadowStyle::presentationCard) {
        s.background = BackgroundStyle::white;
    }
    return s;
}

} // namespace tavrinox
