#pragma once

// The 34 × 34 icon badge that starts rows and tiles: a named symbol (16 px, medium, secondary
// text colour) on the inset background with a radius 8 card-border outline.

#include <QWidget>

namespace tavrinox {

class DesignedIcon : public QWidget {
public:
    static constexpr int kSide = 34;

    explicit DesignedIcon(const QString& systemImage, QWidget* parent = nullptr);

    const QString& systemImage() const { return systemImage_; }

    // Draws a badge into `rect` (used by the tiles, which draw themselves).
    static void paintBadge(QPainter& painter, const QRectF& rect, const QString& systemImage, const QWidget* widget);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString systemImage_;
};

} // namespace tavrinox
