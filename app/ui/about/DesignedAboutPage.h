#pragma once

// The About page: the application's icon, name, version and description, a three-step guide,
// three privacy notes, and quick links that open the built-in help topics or copy the debug
// report. Everything shown is built in; the page opens no browser.

#include <QPointer>

#include <optional>

#include "app/ui/about/AboutInfoSheet.h"
#include "app/ui/about/AboutInfoTopic.h"
#include "app/ui/components/ObservingPage.h"

namespace tavrinox {

class SupportActions;

class DesignedAboutPage : public ObservingPage {
public:
    // `support` (copying the debug report) must outlive the page.
    DesignedAboutPage(AppSettings& settings, SupportActions& support, QWidget* parent = nullptr);

    std::optional<AboutInfoTopic> activeInfoTopic() const { return activeInfoTopic_; }
    // The sheet on screen, or null.
    AboutInfoSheet* infoSheet() const { return sheet_; }
    void openTopic(AboutInfoTopic topic);

protected:
    QWidget* build() override;

private:
    QWidget* buildHeaderCard();
    QWidget* buildQuickLinks();

    SupportActions& support_;
    std::optional<AboutInfoTopic> activeInfoTopic_;
    QPointer<AboutInfoSheet> sheet_;
};

} // namespace tavrinox
