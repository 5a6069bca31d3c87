#pragma once

// Opens a folder in the desktop's default handler for folders (its file manager).

#include <QString>

namespace tavrinox {

class FolderOpener {
public:
    virtual ~FolderOpener() = default;
    // The path is handed over as one argument, never through a shell. False when no handler
    // took it. GUI thread only.
    virtual bool openFolder(const QString& absolutePath) = 0;
};

} // namespace tavrinox
