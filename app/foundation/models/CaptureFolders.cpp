#include "app/foundation/models/CaptureFolders.h"

#include <QDir>

namespace tavrinox {

QString CaptureFolders::homeFolder() const
{
    const std::optional<UserFolders> folders = userFolders();
    return folders ? folders->home : QDir::homePath();
}

} // namespace tavrinox
