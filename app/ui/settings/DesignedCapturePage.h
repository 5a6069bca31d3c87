#pragma once

// The Capture page: the default capture method, whether the editor opens after a capture, and
// in a collapsible card the image format, the delay, the pointer, the window shadow, the extra
// presentation shadow and the hiding of pinned images. Most controls write a setting that the
// capture reads when it runs; the extra shadow goes through the program's state (which logs it)
// and the pin hiding also tells the pinned panels at once.

#include "app/ui/components/ObservingPage.h"

namespace tavrinox {

class CaptureActions;
class PinnedOverlayController;

class DesignedCapturePage : public ObservingPage {
public:
    // `actions` switches the extra presentation shadow of the screenshot style; it and
    // `pinnedPanels` must outlive the page.
    DesignedCapturePage(AppSettings& settings, PinnedOverlayController& pinnedPanels, CaptureActions& actions,
                        QWidget* parent = nullptr);

protected:
    QWidget* build() override;

private:
    QWidget* buildMethodTiles();
    QWidget* buildMoreOptions();

    PinnedOverlayController& pinnedPanels_;
    CaptureActions& actions_;
};

} // namespace tavrinox
