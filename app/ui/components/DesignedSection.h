#pragma once

// A titled group of a page, the caption of a card, and the thin separator between rows.

#include <QWidget>

namespace tavrinox {

class TokenLabel;

class DesignedSection : public QWidget {
public:
    DesignedSection(const QString& title, QWidget* content, QWidget* parent = nullptr);
    TokenLabel* titleLabel() const { return title_; }

private:
    TokenLabel* title_;
};

class DesignedCardTitle : public QWidget {
public:
    explicit DesignedCardTitle(const QString& title, QWidget* parent = nullptr);
    TokenLabel* titleLabel() const { return title_; }

private:
    TokenLabel* title_;
};

// A one-pixel horizontal line in the border colour, spanning the width it is given.
class DesignedDivider : public QWidget {
public:
    explicit DesignedDivider(QWidget* parent = nullptr);
    QSize sizeHint() const override { return {0, 1}; }

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace tavrinox
