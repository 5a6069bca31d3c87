#pragma once

#include "platform/FolderPicker.h"

class QWidget;

namespace tavrinox {

// A Qt directory dialog, window-modal to the given parent (or application-modal without one).
class QtFolderPicker final : public FolderPicker {
public:
    explicit QtFolderPicker(QWidget* parent = nullptr) : parent_(parent) {}
    QCoro::Task<std::optional<QString>> chooseFolder(FolderPickerRequest request) override;

private:
    QWidget* parent_;
};

} // namespace tavrinox
