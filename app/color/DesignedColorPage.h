#pragma once

// The colour page of the main window: the current colour large with its values and copy
// buttons, a loupe-style preview with the colour-space label, the recent colours as swatches,
// the contrast check, and a bar that starts the picker and recalls its keys. It holds no state:
// it rebuilds from the colour history whenever the colour, the recent colours, the encoding or
// the language change.

#include "app/foundation/localization/AppStrings.h"
#include "core/color/ColorModel.h"

#include <QWidget>

class QVBoxLayout;

namespace tavrinox {

class AppSettings;
class CaptureActions;
class ColorHistoryModel;
class DesignedPage;
class Pasteboard;

class DesignedColorPage : public QWidget {
    Q_OBJECT
public:
    // The page shows `history` in the language of `settings` and starts the picker through
    // `actions`. The copy buttons write to `pasteboard` (none: they do nothing). All must outlive
    // the page.
    DesignedColorPage(ColorHistoryModel& history, CaptureActions& actions, AppSettings& settings,
                      Pasteboard* pasteboard, QWidget* parent = nullptr);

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
    void scheduleRebuild();
    AppStrings strings() const;

    ColorHistoryModel& history_;
    CaptureActions& actions_;
    AppSettings& settings_;
    Pasteboard* pasteboard_;
    QVBoxLayout* layout_;
    DesignedPage* page_ = nullptr;
};

} // namespace tavrinox
