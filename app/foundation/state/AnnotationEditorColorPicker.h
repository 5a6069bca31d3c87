#pragma once

#include <memory>

#include "app/annotation/AnnotationOverlayController.h"

namespace tavrinox {

class ColorPickerOverlayController;

// The editor's "Pick": a colour picker of the editor's own, apart from the application's, so a
// pick from the editor never ends or replaces a pick the user started elsewhere. The picker
// belongs to the application state (its Escape grab needs the state's hot-key registrar); once
// that is gone a pick is cancelled at once.
class AnnotationEditorColorPicker final : public AnnotationColorPicking {
public:
    explicit AnnotationEditorColorPicker(std::weak_ptr<ColorPickerOverlayController> picker);

    QCoro::Task<ColorSample> selectColor(ColorEncoding encoding, AppStrings strings,
                                         std::optional<FrozenScreenCapture> screens) override;
    void cancelActiveSession() override;

private:
    std::weak_ptr<ColorPickerOverlayController> picker_;
};

} // namespace tavrinox
