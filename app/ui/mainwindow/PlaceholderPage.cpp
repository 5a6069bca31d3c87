/*
 * Shows a page made of a section's title and one card, whose message is fixed and whose status
 * line comes and goes. The card is built before the base page, because the base constructor takes
 * it, and the labels inside it are kept so later calls can change them. Language and status may be
 * set in either order: both are stored, and refreshStatus combines them.
 */
#include "app/ui/mainwindow/PlaceholderPage.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "app/foundation/design/TavrinoxColor.h"
#include "app/foundation/design/TavrinoxFont.h"
#include "app/foundation/localization/AppStrings.h"
#include "app/ui/components/ComponentSupport.h"
#include "app/ui/components/DesignedCard.h"
#include "app/ui/components/DesignedIcon.h"
#include "app/ui/mainwindow/SidebarItems.h"

namespace tavrinox {

namespace {

constexpr LocalizedText kUnavailable{
    "This page is not available in this version yet.", "此版本尚未提供此页面。",
    "このページはこのバージョンではまだ利用できません。", "Esta página aún no está disponible en esta versión.",
    "이 페이지는 이 버전에서 아직 사용할 수 없습니다."};

QString title(AppNavigationSection section, AppLanguage language)
{
    return AppStrings{language}.text(sectionTitleKey(section));
}

} // namespace

QString PlaceholderPage::unavailableText(AppLanguage language) { return kUnavailable.in(language); }

// Static, because it runs before the page object exists. It returns the labels along with the card
// so they need not be searched for later.
PlaceholderPage::Parts PlaceholderPage::makeParts(AppNavigationSection section, AppLanguage language)
{
    auto* body = new QWidget;
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(14, 14, 14, 14);
    row->setSpacing(12);
    row->addWidget(new DesignedIcon(sectionSystemImage(section)), 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(6);
    auto* message = new TokenLabel(unavailableText(language), TavrinoxFont::body(), TavrinoxColor::textSecondary());
    message->setWordWrap(true);
    texts->addWidget(message);
    auto* status = new TokenLabel(QString(), TavrinoxFont::detail(), TavrinoxColor::textTertiary());
    status->setWordWrap(true);
    // Hidden explicitly, so it stays hidden when the page around it is shown, until a status is
    // set.
    status->setVisible(false);
    texts->addWidget(status);
    row->addLayout(texts, 1);
    return {new DesignedCard(0, 0, std::nullopt, body), message, status};
}

PlaceholderPage::PlaceholderPage(AppNavigationSection section, AppLanguage language, QWidget* parent)
    : PlaceholderPage(section, language, makeParts(section, language), parent)
{
}

// Taking the parts as one argument lets the base and the members use the same card and labels;
// calling makeParts in each initializer would build separate ones.
PlaceholderPage::PlaceholderPage(AppNavigationSection section, AppLanguage language, Parts parts, QWidget* parent)
    : DesignedPage(title(section, language), std::nullopt, parts.card, parent), section_(section),
      language_(language), message_(parts.message), status_(parts.status)
{
}

void PlaceholderPage::setLanguage(AppLanguage language)
{
    language_ = language;
    titleLabel()->setText(title(section_, language));
    message_->setText(unavailableText(language));
    // The status line starts with a translated word, so it has to be composed again too.
    refreshStatus();
}

void PlaceholderPage::setStatus(const std::optional<QString>& status)
{
    statusText_ = status;
    refreshStatus();
}

void PlaceholderPage::refreshStatus()
{
    // No status hides the line and leaves its old text in the label, while an empty string counts
    // as a status and shows the prefix alone.
    status_->setVisible(statusText_.has_value());
    if (statusText_) {
        status_->setText(AppStrings{language_}.text(AppStringKey::status) + QStringLiteral(": ") + *statusText_);
    }
}

} // namespace tavrinox
