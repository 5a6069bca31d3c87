#pragma once

// The clickable tiles: a full-width action tile (badge, title, detail, chevron) and a selection
// tile, one choice of a set of which the page marks one selected. Both draw themselves so that
// their pressed scale and colour animations apply to the whole tile.

#include <QAbstractButton>

#include <optional>

namespace tavrinox {

class MotionValue;

class DesignedActionTile : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kMinimumHeight = 76;
    static constexpr qreal kPressedScale = 0.985;

    DesignedActionTile(const QString& title, const QString& detail, const QString& systemImage,
                       QWidget* parent = nullptr);

    bool isHovered() const { return isHovered_; }
    qreal currentScale() const;
    QColor currentChevronColor() const;
    qreal hoverProgress() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int textWidth(int tileWidth) const;

    QString detail_;
    QString systemImage_;
    bool isHovered_ = false;
    MotionValue* hover_;
    MotionValue* press_;
};

class SelectionTile : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kCompactHeight = 80;
    static constexpr int kDetailedHeight = 100;

    SelectionTile(const QString& title, const std::optional<QString>& detail, const QString& systemImage,
                  bool isSelected, QWidget* parent = nullptr);

    bool isCompact() const { return !detail_.has_value(); }
    bool isSelected() const { return isChecked(); }
    // The page marks the selection; clicking only runs the action.
    void setSelected(bool selected);

    QColor currentBackground() const;
    QColor currentBorderColor() const;
    qreal currentBorderWidth() const;
    QColor currentSymbolColor() const;
    // The title's lines as drawn at the current width (at most two).
    QStringList titleLines() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;
    void nextCheckState() override {}

private:
    std::optional<QString> detail_;
    QString systemImage_;
    MotionValue* selection_;
};

} // namespace tavrinox
