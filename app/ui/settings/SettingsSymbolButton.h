#pragma once

// A secondary button of the design system with a leading symbol: symbol and label, or the
// symbol alone (then the label serves as tooltip and accessible name).

#include <QAbstractButton>

namespace tavrinox {

class SettingsSymbolButton : public QAbstractButton {
public:
    static constexpr int kHeight = 32;
    static constexpr int kSymbolSize = 13;
    static constexpr int kGap = 6;

    // `text` empty: a square symbol-only button.
    SettingsSymbolButton(const QString& systemImage, const QString& text, QWidget* parent = nullptr);

    const QString& systemImage() const { return systemImage_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    // Whether the label does not fit the button's current width.
    bool isLabelElided() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int contentWidth() const;

    QString systemImage_;
};

} // namespace tavrinox
