#pragma once

// A primary or secondary button whose label is a symbol followed by its text ("folder" + "Open"),
// or the symbol alone while the text is empty (then the owner gives it a tooltip and an
// accessible name).

#include "app/foundation/design/TavrinoxButton.h"

namespace tavrinox {

class TavrinoxSymbolButton : public TavrinoxButton {
    Q_OBJECT
public:
    static constexpr int kSymbolPointSize = 13;
    static constexpr int kGap = 6;
    static constexpr int kSymbolOnlyPadding = 9;

    TavrinoxSymbolButton(Kind kind, const QString& systemImage, const QString& text, QWidget* parent = nullptr);

    const QString& systemImage() const { return systemImage_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // Whether the text beside the symbol does not fit the current width.
    bool isLabelElided() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The width left to the text beside the symbol.
    qreal availableTextWidth() const;

    QString systemImage_;
};

} // namespace tavrinox
