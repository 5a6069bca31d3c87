#pragma once

// The texts of a pinned panel's controls, context menu and accessibility, in one language.

#include "app/foundation/localization/AppStrings.h"

#include <QString>

namespace tavrinox {

struct PinnedOverlayTexts {
    QString dragTitle;
    QString menuTitle;
    QString replaceTitle;
    QString replaceButtonTitle;
    QString addTitle;
    QString addButtonTitle;
    QString closeTitle;

    // The Menu toggle's tooltip: Replace and Add joined.
    QString menuToolTip() const { return replaceTitle + QStringLiteral(" / ") + addTitle; }

    // For the resolved language of `strings`.
    static PinnedOverlayTexts forStrings(const AppStrings& strings);
    static PinnedOverlayTexts forLanguage(AppLanguage concreteLanguage);
};

} // namespace tavrinox
