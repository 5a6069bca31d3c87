#pragma once

// The scaffold of a main-window page: a header (title, optional subtitle) above the page body,
// in a column at most 450 wide, padded 20/26/20/20, scrolling vertically without scrollers over
// the page background.

#include <QScrollArea>

#include <optional>

class QLabel;

namespace tavrinox {

class TokenLabel;
class TavrinoxScrollConfigurationView;

class DesignedPage : public QScrollArea {
public:
    static constexpr int kMaximumColumnWidth = 450;

    DesignedPage(const QString& title, const std::optional<QString>& subtitle, QWidget* content,
                 QWidget* parent = nullptr);

    QWidget* column() const { return column_; }
    QLabel* titleLabel() const { return title_; }
    TokenLabel* subtitleLabel() const { return subtitle_; }
    TavrinoxScrollConfigurationView* scrollConfiguration() const { return configuration_; }

protected:
    bool viewportEvent(QEvent* event) override;

private:
    QWidget* column_;
    QLabel* title_;
    TokenLabel* subtitle_ = nullptr;
    TavrinoxScrollConfigurationView* configuration_;
};

} // namespace tavrinox
