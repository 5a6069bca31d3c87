#pragma once

// Lookup of the built-in interface texts in the user's chosen language.

#include "app/foundation/localization/AppLanguage.h"
#include "app/foundation/localization/AppStringKey.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace tavrinox {

// One text written out in every concrete language; for texts composed at run time.
struct LocalizedText {
    const char* english;
    const char* simplifiedChinese;
    const char* japanese;
    const char* spanish;
    const char* korean;

    // The wording of the resolved language; English serves anything else.
    QString in(AppLanguage language) const;
};

// The chosen language (possibly `system`, resolved on every lookup) and its lookup.
struct AppStrings {
    AppLanguage language = AppLanguage::system;

    // Resolved language's table, then English, then the key's raw value.
    QString text(AppStringKey key) const;
    // Asked for when onboarding's save-location step is left without a folder.
    QString saveFolderRequiredMessage() const;
    // Title of a capture action: the text of the key named like the action's identifier
    // ("region", "fullDisplay", ...); the identifier itself when no key bears that name.
    QString actionTitle(const QString& actionIdentifier) const;

    friend bool operator==(const AppStrings&, const AppStrings&) = default;
};

// The text of `key` in one concrete language's own table, without any fallback; none when
// that table lacks the key or `language` is `system`.
std::optional<QString> tableText(AppLanguage language, AppStringKey key);

// Fills the "%@" placeholders of a looked-up text, in order; extra placeholders stay as they are.
QString formatAppString(const QString& text, const QStringList& arguments);

} // namespace tavrinox
