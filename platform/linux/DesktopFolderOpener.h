#pragma once

#include "platform/FolderOpener.h"

namespace tavrinox {

// QDesktopServices with a file URL: xdg-open or the desktop portal starts the handler with the
// URL as its one argument.
class DesktopFolderOpener final : public FolderOpener {
public:
    bool openFolder(const QString& absolutePath) override;
};

} // namespace tavrinox
