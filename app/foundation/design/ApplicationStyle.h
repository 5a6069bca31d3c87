#pragma once

// The style every widget of the program is drawn with: the desktop's own style, with disabled
// text drawn as desktops draw theirs, in the one dimmed colour of the palette, never etched with
// a second, offset copy in another shade (which reads as a blurred shadow on a dark menu).

#include <QProxyStyle>

namespace tavrinox {

class ApplicationStyle : public QProxyStyle {
public:
    // Wraps a fresh instance of the style the application uses now.
    ApplicationStyle();

    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;

    // Makes it the application's style, unless it already is.
    static void install();
};

} // namespace tavrinox
