#pragma once

// The built-in help topics of the About page: a title, a subtitle and a list of icon rows per
// topic, compiled in for the five languages.

#include <QList>
#include <QString>

#include <array>
#include <optional>

#include "app/foundation/localization/AppLanguage.h"

namespace tavrinox {

enum class AboutInfoTopic { guide, privacy, releaseNotes, support };

inline constexpr std::array<AboutInfoTopic, 4> kAllAboutInfoTopics = {AboutInfoTopic::guide, AboutInfoTopic::privacy,
                                                                     AboutInfoTopic::releaseNotes,
                                                                     AboutInfoTopic::support};

QString rawValue(AboutInfoTopic topic);
// None for anything but the four raw values (exact, case-sensitive).
std::optional<AboutInfoTopic> aboutInfoTopicFromRawValue(const QString& raw);

struct AboutInfoEntry {
    QString systemImage;
    QString title;
    QString detail;

    // The symbol, "-" and the title; distinct within a topic.
    QString id() const { return systemImage + QLatin1Char('-') + title; }
    friend bool operator==(const AboutInfoEntry&, const AboutInfoEntry&) = default;
};

// Each in the resolved language; English for any language but the other four.
QString title(AboutInfoTopic topic, AppLanguage language);
QString subtitle(AboutInfoTopic topic, AppLanguage language);
QList<AboutInfoEntry> entries(AboutInfoTopic topic, AppLanguage language);

} // namespace tavrinox
