#pragma once

#include <QString>

#include "platform/FolderPicker.h"
#include "platform/UserFolders.h"

namespace tavrinox {

// Where the folder chooser starts, and the capture folder made inside the chosen folder.
class SaveDirectoryPicker {
public:
    explicit SaveDirectoryPicker(const UserFolders& folders = UserFolders::current());

    const QString& picturesDirectory() const { return picturesDirectory_; }

    // Where a chooser starts: the save folder when it exists, else the Pictures folder, else
    // home. A folder that does not exist would leave the chooser in the working directory.
    QString chooserStartFolder(const QString& saveFolder) const;

    // The chosen folder itself when it is named "Tavrinox" or "Brevolin", else its subfolder
    // "Tavrinox", created when missing. Throws FileSystemError.
    QString prepareCaptureDirectory(const QString& chosenFolder) const;

    // A chooser of one folder, able to create folders, starting at `directory`.
    FolderPickerRequest makeOpenPanel(const QString& directory, const QString& prompt) const;

private:
    QString picturesDirectory_;
    QString home_;
};

} // namespace tavrinox
