#pragma once

// The system's folder chooser.

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace tavrinox {

// How the chooser is set up before it is shown.
struct FolderPickerRequest {
    QString directory;  // where it starts
    QString prompt;     // text of the confirming button
    bool canChooseFiles = false;
    bool canChooseDirectories = true;
    bool canCreateDirectories = true;
    bool allowsMultipleSelection = false;

    friend bool operator==(const FolderPickerRequest&, const FolderPickerRequest&) = default;
};

class FolderPicker {
public:
    virtual ~FolderPicker() = default;
    // The chosen folder, or none when the user cancelled.
    virtual QCoro::Task<std::optional<QString>> chooseFolder(FolderPickerRequest request) = 0;
};

} // namespace tavrinox
