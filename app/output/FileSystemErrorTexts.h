#pragma once

// What a user reads about a failed file-system step of a save: what is wrong and where, then
// what to do about it, in the five interface languages; any other resolved language reads English.

#include "app/foundation/localization/AppLanguage.h"
#include "app/output/FileSystemError.h"

#include <QString>

namespace tavrinox {

QString fileSystemErrorStatus(const FileSystemError& error, AppLanguage language);

} // namespace tavrinox
