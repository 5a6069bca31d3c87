#pragma once

// A primary or secondary button whose label is a symbol followed by its text ("folder" + "Open").

#include "app/foundation/design/TavrinoxButton.h"

namespace tavrinox {

class TavrinoxSymbolButton : public TavrinoxButton {
    Q_OBJECT
public:
    static constexpr int kSymbolPointSize = 13;
    static constexpr int kGap = 6;

    TavrinoxSymbolButton(Kind kind, const QString& systemImage, const QString& text, QWidget* parent = nullptr);

    const QString& systemImage() const { return systemImage_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString systemImage_;
};

} // namespace tavrinox
