#pragma once

// The page shown for a section whose page is not part of this version: the section's title and
// a card that says so plainly. The dashboard's placeholder also shows the status line, the one
// place where the outcome of a tray or hot-key action can be read until the dashboard exists.

#include <optional>

#include "app/foundation/localization/AppLanguage.h"
#include "app/ui/components/DesignedPage.h"
#include "core/navigation/AppNavigation.h"

namespace tavrinox {

class TokenLabel;

class PlaceholderPage : public DesignedPage {
public:
    PlaceholderPage(AppNavigationSection section, AppLanguage language, QWidget* parent = nullptr);

    AppNavigationSection section() const { return section_; }
    void setLanguage(AppLanguage language);
    // Dashboard only; none hides the line.
    void setStatus(const std::optional<QString>& status);

    TokenLabel* messageLabel() const { return message_; }
    TokenLabel* statusLabel() const { return status_; }

    // "This page is not available in this version yet." in the resolved language.
    static QString unavailableText(AppLanguage language);

private:
    struct Parts {
        QWidget* card;
        TokenLabel* message;
        TokenLabel* status;
    };
    static Parts makeParts(AppNavigationSection section, AppLanguage language);
    PlaceholderPage(AppNavigationSection section, AppLanguage language, Parts parts, QWidget* parent);
    void refreshStatus();

    AppNavigationSection section_;
    AppLanguage language_;
    TokenLabel* message_;
    TokenLabel* status_;
    std::optional<QString> statusText_;
};

} // namespace tavrinox
