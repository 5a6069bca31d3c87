#pragma once

// The look of a permission button: its title (a text key with an English default), its symbol
// and whether the permission is granted (the symbol is then green).

#include <QString>

#include "app/foundation/localization/AppLanguage.h"

namespace tavrinox {

struct PermissionFlowButtonState {
    // What the button knows of the permission.
    enum class Authorization { granted, notGranted, unknown, checking };

    QString titleKey;
    QString defaultTitle;
    QString systemImage;
    bool isGranted = false;

    // The standard look of each authorisation.
    static PermissionFlowButtonState standard(Authorization authorization);
    // From a key: the default title is the English title of that key's row, else the key itself.
    static PermissionFlowButtonState fromKey(const QString& titleKey, const QString& systemImage, bool isGranted);

    // The title in the interface language; a key without translations reads its default title.
    QString title(AppLanguage language) const;

    friend bool operator==(const PermissionFlowButtonState&, const PermissionFlowButtonState&) = default;
};

} // namespace tavrinox
