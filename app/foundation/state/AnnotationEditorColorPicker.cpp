/*
 * Lets the annotation editor pick a colour through a picker it does not own. Frozen screens are
 * regrouped by display for the picker, and a picker that is already gone makes the pick end as
 * cancelled.
 */
#include "app/foundation/state/AnnotationEditorColorPicker.h"

#include "app/color/ColorPickerOverlayController.h"
#include "app/color/ColorPickerOverlayError.h"

namespace tavrinox {

namespace {

QCoro::Task<ColorSample> cancelledPick()
{
    // Because this is a coroutine, the exception is kept in the task and appears when it is
    // awaited. The co_return below is never reached, but it is what makes the function a
    // coroutine.
    throw ColorPickerOverlayError::cancelled();
    ColorSample none;
    co_return none;
}

} // namespace

AnnotationEditorColorPicker::AnnotationEditorColorPicker(std::weak_ptr<ColorPickerOverlayController> picker)
    : picker_(std::move(picker))
{
}

QCoro::Task<ColorSample> AnnotationEditorColorPicker::selectColor(ColorEncoding encoding, AppStrings strings,
                                                                   std::optional<FrozenScreenCapture> screens)
{
    std::optional<ColorPickerOverlayController::SnapshotMap> snapshots;
    if (screens) {
        snapshots.emplace();
        for (const FrozenScreenSnapshot& snapshot : screens->snapshots) {
            // The first snapshot of a display wins: with display IDs 1, 2, 1 the third is ignored.
            if (!snapshots->contains(snapshot.displayID)) {
                snapshots->insert(snapshot.displayID, snapshot.image);
            }
        }
    }
    // The picker is only borrowed for the start: its owner may end it while the pick runs.
    QCoro::Task<ColorSample> pick = [&] {
        // This strong reference ends with the lambda, before the wait below begins.
        const std::shared_ptr<ColorPickerOverlayController> picker = picker_.lock();
        return picker ? picker->selectColor(encoding, std::move(strings), std::move(snapshots)) : cancelledPick();
    }();
    co_return co_await pick;
}

void AnnotationEditorColorPicker::cancelActiveSession()
{
    if (const std::shared_ptr<ColorPickerOverlayController> picker = picker_.lock()) {
        picker->cancelActiveSession();
    }
}

} // namespace tavrinox
