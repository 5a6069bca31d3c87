#pragma once

// The bordered container of the pages (radius 8, card background and hairline border) and the
// expandable card whose header toggles a page-owned flag.

#include <QAbstractButton>
#include <QWidget>

#include <optional>

#include "app/foundation/localization/AppLanguage.h"
#include "app/ui/components/Binding.h"

class QVBoxLayout;

namespace tavrinox {

class TokenLabel;

class DesignedCard : public QWidget {
public:
    DesignedCard(qreal padding, qreal spacing, std::optional<qreal> minHeight, QWidget* content = nullptr,
                 QWidget* parent = nullptr);

    // Further content below what is there.
    void addContent(QWidget* widget);
    QVBoxLayout* contentLayout() const { return stack_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVBoxLayout* stack_;
    QWidget* borderOverlay_;
};

// A card of rows with a divider between each two, none before the first or after the last.
DesignedCard* dividedCard(const QList<QWidget*>& rows);

// "Expanded" or "Collapsed" in the interface language (a concrete one, or system resolved now).
QString disclosureAccessibilityValue(AppLanguage language, bool isExpanded);

class DesignedDisclosureCard : public DesignedCard {
public:
    // `language`: the interface language its accessible state is told in; a page builds its
    // cards again when the language changes.
    DesignedDisclosureCard(AppLanguage language, const QString& title, const QString& summary,
                           Binding<bool> isExpanded, QWidget* content, QWidget* parent = nullptr);

    QAbstractButton* headerButton() const { return header_; }
    QWidget* expandedContent() const { return content_; }
    // Re-reads the binding (call after the page changed the flag).
    void refresh();
    bool isExpanded() const { return isExpanded_.get(); }
    // The chevron's rotation in degrees (0 points right, 90 points down).
    qreal chevronRotation() const;

private:
    AppLanguage language_;
    Binding<bool> isExpanded_;
    QAbstractButton* header_;
    QWidget* divider_;
    QWidget* content_;
};

} // namespace tavrinox
