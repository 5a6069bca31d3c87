#pragma once

#include <QString>

namespace tavrinox::SafeFileNamer {

// A file-name stem of letters, marks and digits of any script, "-" and "_": every other
// character becomes "-", runs of "-" collapse and leading or trailing "-" go. An empty result
// gives the fallback ("file" when the fallback is empty). A longer stem is cut to maxLength
// user-perceived characters and stripped of "-" and "_" at both ends; should that leave nothing,
// the fallback is used so a file is never named by its extension alone.
QString stem(const QString& raw, const QString& fallback, int maxLength);

} // namespace tavrinox::SafeFileNamer
