#pragma once

// The colour page of the main window: the current colour large with its values and copy
// buttons, a loupe-style preview with the colour-space label, the recent colours as swatches,
// the contrast check, and a bar that starts the picker and recalls its keys. It holds no state:
// it rebuilds from AppState whenever the colour, the recent colours, the encoding or the
// language change.

#include "core/color/ColorModel.h"

#include <QWidget>

class QVBoxLayout;

namespace tavrinox {

class AppState;
class DesignedPage;

class DesignedColorPage : public QWidget {
    Q_OBJECT
public:
    explicit DesignedColorPage(AppState& appState, QWidget* parent = nullptr);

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

    AppState& appState_;
    QVBoxLayout* layout_;
    DesignedPage* page_ = nullptr;
};

} // namespace tavrinox
