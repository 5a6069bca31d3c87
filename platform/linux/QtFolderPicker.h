#pragma once

#include "platform/FolderPicker.h"

class QWidget;

namespace tavrinox {

// A Qt directory dialog, window-modal to the given parent, else to the active window (a dialog of
// the window it was asked from), else application-modal.
class QtFolderPicker final : public FolderPicker {
public:
    explicit QtFolderPicker(QWidget* parent = nullptr) : parent_(parent) {}
    QCoro::Task<std::optional<QString>> chooseFolder(FolderPickerRequest request) override;

private:
    QWidget* parent_;
};

} // namespace tavrinox
