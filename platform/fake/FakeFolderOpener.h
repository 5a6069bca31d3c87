#pragma once

#include "platform/FolderOpener.h"

#include <QStringList>

namespace tavrinox {

// Records the folders it was asked to open; answers `succeeds`.
class FakeFolderOpener final : public FolderOpener {
public:
    QStringList opened;
    bool succeeds = true;

    bool openFolder(const QString& absolutePath) override
    {
        opened.append(absolutePath);
        return succeeds;
    }
};

} // namespace tavrinox
