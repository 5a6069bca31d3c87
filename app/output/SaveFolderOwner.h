#pragma once

// Whose folder the captures go to. A folder of another user (often reached through a link) lets
// that user read the captures, which follow the umask, and replace or delete them.

#include <QString>

#include <optional>

namespace tavrinox {

// The login name of the user owning `folder` (its number when the system has no name for it),
// when that is not the user running the program; none for this user's folder, or one that is
// missing or cannot be looked at. A link is followed to the folder captures land in. One stat.
std::optional<QString> foreignSaveFolderOwner(const QString& folder);

} // namespace tavrinox
