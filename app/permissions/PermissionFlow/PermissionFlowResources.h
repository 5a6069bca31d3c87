#pragma once

// The guidance texts: keys beginning with "permission_flow.", one table per localisation, all
// compiled into the program (never read from files beside it). A text is looked up for an
// explicit locale with an English fallback given by the caller; a translation whose "%@"
// placeholders do not match the fallback's is not used.

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

namespace tavrinox {

// Localisation name ("en", "es", "zh-Hans", "ja", "ko") -> key -> text.
using PermissionFlowTextTable = QHash<QString, QHash<QString, QString>>;

namespace PermissionFlowResources {

inline const QString bundleName = QStringLiteral("PermissionFlow_PermissionFlow");
inline const QString accessibilityKey = QStringLiteral("permission_flow.pane.accessibility");
inline const QString deviceControlKey = QStringLiteral("permission_flow.pane.device_control_and_data_access");

// The program's own table; built once.
const PermissionFlowTextTable& builtInTable();

// The localisation of `table` for a locale identifier: the identifier with "-" for "_", then
// language-script, then the language alone; none for an empty identifier or no match.
std::optional<QString> localizationFor(const PermissionFlowTextTable& table, const QString& localeIdentifier);

// No fallback: the English table's text, else the key. No locale: the first preferred language
// of `preferredLanguages` (the user's when none are given). A locale without a localisation
// uses the user's languages, then English.
QString localizedString(const PermissionFlowTextTable* table, const QString& key,
                        const std::optional<QString>& defaultValue, const std::optional<QString>& localeIdentifier,
                        const QStringList& preferredLanguages);
QString localizedString(const QString& key, const std::optional<QString>& defaultValue = std::nullopt,
                        const std::optional<QString>& localeIdentifier = std::nullopt);

// "permission_flow.pane.accessibility" below 27, the device-control key from 27 on.
QString accessibilityTitleKey(int majorVersion);

// Fills "%@" placeholders in turn (and "%N$@" by position) with `arguments`.
QString format(const QString& format, const QStringList& arguments);
// How many placeholders a text holds.
int placeholderCount(const QString& text);

} // namespace PermissionFlowResources

} // namespace tavrinox
