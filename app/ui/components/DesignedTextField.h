#pragma once

// A one-line text field in the design's look: as tall as the buttons beside it, rounded like
// them, on the inset fill with the control border, the accent border while it has focus.

#include <QLineEdit>

namespace tavrinox {

class DesignedTextField : public QLineEdit {
public:
    static constexpr int kHorizontalPadding = 10;

    explicit DesignedTextField(const QString& text = QString(), QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void syncPalette();
};

} // namespace tavrinox
