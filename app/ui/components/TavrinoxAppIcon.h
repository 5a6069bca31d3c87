#pragma once

// The application icon: drawn once per process (a viewfinder and shutter mark on an indigo tile)
// and copied for each use, and the view that shows it with rounded corners.

#include <QImage>
#include <QWidget>

#include <optional>

namespace tavrinox {

// The icon at its master size, drawn on first use; none if it could not be drawn.
const std::optional<QImage>& loadAppIconImage();
// A copy of the icon for one use, `width` × `height` at the given pixel ratio; none without an icon.
std::optional<QImage> appIconImage(int width, int height, qreal devicePixelRatio = 1.0);

class TavrinoxAppIcon : public QWidget {
public:
    explicit TavrinoxAppIcon(qreal size, std::optional<qreal> cornerRadius = std::nullopt, QWidget* parent = nullptr);

    qreal iconSize() const { return size_; }
    qreal effectiveCornerRadius() const { return cornerRadius_.value_or(0.24 * size_); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal size_;
    std::optional<qreal> cornerRadius_;
};

} // namespace tavrinox
