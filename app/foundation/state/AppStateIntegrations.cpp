// The parts built beside the capture flows, joined to them: the pinned panels share one
// exclusion list with the screen freeze, so a panel never shows up in our own captures.

#include "app/foundation/state/AppState.h"

#include "app/capture/CaptureExclusionRegistry.h"
#include "app/output/ExportPreferences.h"
#include "app/output/pinned/PinnedOverlayController.h"

namespace tavrinox {

void AppState::setUpPinnedPanels()
{
    captureExclusions_ = std::make_shared<CaptureExclusionRegistry>();
    const UserDefaults& defaults = *services_.userDefaults;
    pinnedOverlayController_ = std::make_unique<PinnedOverlayController>(PinnedOverlayController::Dependencies{
        .excludesPanelsFromCaptures = [&defaults] { return loadExcludePinnedImagesPreference(defaults); },
        .captureExclusions = captureExclusions_,
        .windowHints = services_.floatingWindowHints,
    });
}

void AppState::setUpProgramIntegrations()
{
    CaptureIntegrations integrations;
    QPointer<PinnedOverlayController> pinned(pinnedOverlayController_.get());
    integrations.showPinnedImage = [this, pinned](const QImage& image, const QString& title) {
        if (pinned) {
            pinned->showPinnedImage(image, title, strings_);
        }
    };
    integrations.setPinnedCaptureExclusion = [pinned](bool excluded) {
        if (pinned) {
            pinned->setCaptureExclusion(excluded);
        }
    };
    programCaptureIntegrations_ = integrations;
    setCaptureIntegrations(std::move(integrations));
}

} // namespace tavrinox
