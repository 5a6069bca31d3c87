#pragma once

// The About page: the application's icon, name, version and description, a three-step guide,
// three privacy notes, and quick links that open the built-in help topics or copy the debug
// report. Everything shown is built in; the page opens no browser.

#include <QPointer>

#include <functional>
#include <optional>

#include "app/ui/about/AboutInfoSheet.h"
#include "app/ui/about/AboutInfoTopic.h"
#include "app/ui/components/ObservingPage.h"

namespace tavrinox {


class DesignedAboutPage : public ObservingPage {
public:
    // `copyDebugReport`: puts the debug report on the clipboard and says so.
    DesignedAboutPage(AppSettings& settings, std::function<void()> copyDebugReport, QWidget* parent = nullptr);

    std::optional<AboutInfoTopic> activeInfoTopic() const { return activeInfoTopic_; }
    // The sheet on screen, or null.
    AboutInfoSheet* infoSheet() const { return sheet_; }
    void openTopic(AboutInfoTopic topic);

protected:
    QWidget* build() override;

private:
    QWidget* buildHeaderCard();
    QWidget* buildQuickLinks();

    std::function<void()> copyDebugReport_;
    std::optional<AboutInfoTopic> activeInfoTopic_;
    QPointer<AboutInfoSheet> sheet_;
};

} // namespace tavrinox
