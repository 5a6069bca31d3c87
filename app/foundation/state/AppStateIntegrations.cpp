// The parts built beside the capture flows, joined to them: the pinned panels share one
// exclusion list with the screen freeze, so a panel never shows up in our own captures, and the
// annotation editor opens after a capture when "export.openAnnotation.v1" asks for it.

#include "app/foundation/state/AppState.h"

#include "app/annotation/panels/StandardAnnotationEditorPanels.h"
#include "app/capture/CaptureExclusionRegistry.h"
#include "app/capture/CaptureLogMetadata.h"
#include "app/capture/selection/ScreenshotOverlayController.h"
#include "app/capture/selection/ScreenshotOverlayError.h"
#include "app/color/ColorPickerOverlayController.h"
#include "app/capture/flow/AnnotationCaptureEditor.h"
#include "app/foundation/state/AnnotationEditorColorPicker.h"
#include "app/output/ExportPreferences.h"
#include "app/output/SaveDirectoryPicker.h"
#include "app/output/pinned/PinnedOverlayController.h"
#include "platform/FloatingWindowHints.h"
#include "app/settings/Settings.h"

namespace tavrinox {

void AppState::setUpPinnedPanels()
{
    captureExclusions_ = std::make_shared<CaptureExclusionRegistry>();
    const UserDefaults& defaults = *services_.userDefaults;
    pinnedOverlayController_ = std::make_unique<PinnedOverlayController>(PinnedOverlayController::Dependencies{
        .excludesPanelsFromCaptures = [&defaults] { return readSetting(defaults, Settings::excludePinnedImages); },
        .chooserFolder =
            [this] {
                const UserFolders folders = services_.userFolders ? *services_.userFolders : UserFolders::current();
                return SaveDirectoryPicker(folders).chooserStartFolder(saveDirectory());
            },
        .captureExclusions = captureExclusions_,
        .windowHints = services_.floatingWindowHints,
    });
    connect(pinnedOverlayController_.get(), &PinnedOverlayController::panelClosed, this,
            [this] { idleMemoryRelease_->schedule(); });
}

void AppState::setUpProgramIntegrations()
{
    CaptureIntegrations integrations;
    QPointer<PinnedOverlayController> pinned(pinnedOverlayController_.get());
    integrations.showPinnedImage = [this, pinned](const QImage& image, const QString& title,
                                                  const std::optional<Rect>& capturePlace) {
        if (pinned) {
            std::optional<QRect> place;
            if (capturePlace) {
                place = toolkitRect(*capturePlace).toAlignedRect();
            }
            pinned->showPinnedImage(image, title, strings(), place);
        }
    };
    integrations.setPinnedCaptureExclusion = [pinned](bool excluded) {
        if (pinned) {
            pinned->setCaptureExclusion(excluded);
        }
    };

    // The editor covers the screens the selection overlay covers, with the capture layer's
    // frames and display numbers, so the frozen snapshots land on their own screens.
    AnnotationOverlayController::Environment editor;
    if (overlayController()) {
        QPointer<ScreenshotOverlayController> overlay(overlayController());
        editor.screens = [overlay] {
            if (!overlay) {
                return AnnotationOverlayController::qtScreens();
            }
            QList<AnnotationOverlayScreen> screens;
            for (const ScreenshotOverlayController::PanelScreen& screen : overlay->panelScreens()) {
                screens.append({screen.windowSystem, screen.screen->geometry()});
            }
            return screens;
        };
    }
    // The capture flows count the overlay's cancellation as the user's.
    editor.cancellationError = [] { return std::make_exception_ptr(ScreenshotOverlayError::cancelled()); };
    editor.hotkeyRegistrar = services_.hotkeyRegistrar.get();
    editor.keyboardLayout = services_.keyboardLayout;
    if (const std::shared_ptr<FloatingWindowHints> hints = services_.floatingWindowHints) {
        editor.translucencyComposited = [hints] { return hints->translucencyComposited(); };
    }
    if (services_.hotkeyRegistrar) {
        editorColorPickerOverlayController_ = std::make_shared<ColorPickerOverlayController>(
            services_.screenCaptureProvider, *services_.hotkeyRegistrar);
        editor.colorPicker = std::make_shared<AnnotationEditorColorPicker>(editorColorPickerOverlayController_);
    }
    editor.panels = standardAnnotationEditorPanels(services_.pasteboard.get());
    integrations.editor = std::make_shared<AnnotationCaptureEditor>(std::move(editor));

    programCaptureIntegrations_ = integrations;
    setCaptureIntegrations(std::move(integrations));
}

} // namespace tavrinox
