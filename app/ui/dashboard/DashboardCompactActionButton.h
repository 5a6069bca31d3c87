#pragma once

// A capture button of the dashboard's grid: a symbol above a one-line title on a bordered tile;
// hovering turns the symbol to the accent colour and the tile to the inset background.

#include <QAbstractButton>

namespace tavrinox {

class DashboardCompactActionButton : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kMinimumHeight = 68;

    DashboardCompactActionButton(const QString& title, const QString& systemImage, QWidget* parent = nullptr);

    const QString& systemImage() const { return systemImage_; }
    bool isHovered() const { return isHovered_; }
    QColor currentSymbolColor() const;
    QColor currentBackground() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QString systemImage_;
    bool isHovered_ = false;
};

} // namespace tavrinox
