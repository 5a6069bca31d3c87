#pragma once

// The Capture page: the default capture method, whether the editor opens after a capture, and
// in a collapsible card the image format, the delay, the pointer, the window shadow, the extra
// presentation shadow and the hiding of pinned images. Most controls write a setting that the
// capture reads when it runs; the extra shadow goes through the program's state (which logs it)
// and the pin hiding also tells the pinned panels at once.

#include <functional>

#include "app/ui/components/ObservingPage.h"

namespace tavrinox {

class PinnedOverlayController;

class DesignedCapturePage : public ObservingPage {
public:
    // `setPresentationCardEnabled`: turns the extra presentation shadow of the screenshot style on
    // or off.
    DesignedCapturePage(AppSettings& settings, PinnedOverlayController& pinnedPanels,
                        std::function<void(bool)> setPresentationCardEnabled, QWidget* parent = nullptr);

protected:
    QWidget* build() override;

private:
    QWidget* buildMethodTiles();
    QWidget* buildMoreOptions();

    PinnedOverlayController& pinnedPanels_;
    std::function<void(bool)> setPresentationCardEnabled_;
};

} // namespace tavrinox
