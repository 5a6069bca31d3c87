#pragma once

#include <QString>

#include <optional>

namespace tavrinox {

// "1.2" or "1.2 (45)": the short version (trimmed; "1.0.0" when absent or empty) and, when it
// differs and is not empty, the trimmed build number in brackets.
QString versionText(const std::optional<QString>& shortVersion, const std::optional<QString>& build);

// The version of this program as the About page, the sidebar and the diagnostics show it.
QString appVersionText();

} // namespace tavrinox
