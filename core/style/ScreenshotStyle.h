#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

#include "core/json/JsonDecoding.h"
#include "core/style/ShadowStyle.h"

namespace tavrinox {

enum class BackgroundStyle { transparent, white };
enum class ScreenshotCardEffect { none, presentation };

QString rawValue(BackgroundStyle value);
QString rawValue(ScreenshotCardEffect value);
std::optional<BackgroundStyle> backgroundStyleFromRawValue(const QString& raw);
std::optional<ScreenshotCardEffect> screenshotCardEffectFromRawValue(const QString& raw);

// The presentation applied to an exported capture. Persisted as JSON under "screenshotStyle".
struct ScreenshotStyle {
    double cornerRadius = 0;  // at least 0
    ShadowStyle shadow;
    BackgroundStyle background = BackgroundStyle::transparent;
    ScreenshotCardEffect cardEffect = ScreenshotCardEffect::none;

    // A negative corner radius becomes 0.
    static ScreenshotStyle make(double cornerRadius, const ShadowStyle& shadow, BackgroundStyle background,
                                ScreenshotCardEffect cardEffect);

    static const ScreenshotStyle unmodified;
    static const ScreenshotStyle presentationCard;

    bool presentationCardEnabled() const { return cardEffect == ScreenshotCardEffect::presentation; }
    // Switching the card on gives it a white background and, when the shadow would not show,
    // the presentation shadow (and radius 36 in place of 0). Switching it off changes only the effect.
    void setPresentationCardEnabled(bool enabled);

    // Every key is written. Reading fills absent keys with defaults and rewrites styles stored by
    // earlier versions; it throws DecodingError on wrong types and unknown enumeration strings.
    QJsonObject toJson() const;
    static ScreenshotStyle fromJson(const JsonValueReader& value);

    friend bool operator==(const ScreenshotStyle&, const ScreenshotStyle&) = default;
};

} // namespace tavrinox
