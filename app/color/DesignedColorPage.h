#pragma once

// The colour page of the main window: the current colour large with its values and copy
// buttons, a loupe-style preview with the colour-space label, the recent colours as swatches,
// the contrast check, and a bar that starts the picker and recalls its keys. It holds no state:
// it rebuilds from the program's colour state whenever the colour, the recent colours, the
// encoding or the language change.

#include "app/foundation/ChangeNotice.h"
#include "app/foundation/localization/AppStrings.h"
#include "core/color/ColorModel.h"

#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace tavrinox {

class DesignedPage;
class Pasteboard;

// What the colour page reads of the program and the actions it starts there.
struct ColorPageLinks {
    std::function<const AppStrings&()> strings;
    std::function<const std::optional<ColorSample>&()> lastColorSample;
    std::function<ColorEncoding()> colorEncoding;
    // Newest first.
    std::function<const QList<ColorSample>&()> recentColorSamples;
    // Makes a recent colour current without reordering the recent colours.
    std::function<void(const ColorSample&)> selectRecentColorSample;
    std::function<void()> requestColorPicker;
    // The current colour, the recent colours, the encoding or the language changed.
    ChangeNotice changed;
};

class DesignedColorPage : public QWidget {
    Q_OBJECT
public:
    // The copy buttons write to `pasteboard` (none: they do nothing); it must outlive the page.
    DesignedColorPage(ColorPageLinks links, Pasteboard* pasteboard, QWidget* parent = nullptr);

    // The current colour, or black in the current encoding when there is none.
    ColorSample displayedSample() const;
    // The recent colours as shown: one per hex text, at most eight.
    QList<ColorSample> displayedRecentSamples() const;

    DesignedPage* page() const { return page_; }

private:
    void rebuild();
    QWidget* buildColourCard(const ColorSample& sample);
    QWidget* buildValuesCard(const ColorSample& sample);
    QWidget* buildRecentCard(const ColorSample& sample);
    QWidget* buildPickerBar();
    void copy(const QString& text);

    ColorPageLinks links_;
    Pasteboard* pasteboard_;
    QVBoxLayout* layout_;
    DesignedPage* page_ = nullptr;
};

} // namespace tavrinox
