/*
 * Builds the displayed version from a version and an optional build; the program's own text passes
 * no build and so has no brackets.
 */
#include "app/foundation/VersionText.h"

#include "app/foundation/ProductInfo.h"

namespace tavrinox {

QString versionText(const std::optional<QString>& shortVersion, const std::optional<QString>& build)
{
    const QString trimmedVersion = shortVersion ? shortVersion->trimmed() : QString();
    const QString version = trimmedVersion.isEmpty() ? QStringLiteral("1.0.0") : trimmedVersion;
    const QString trimmedBuild = build ? build->trimmed() : QString();
    // Both sides are trimmed by now: "1.2" with build " 1.2 " stays "1.2".
    if (!trimmedBuild.isEmpty() && trimmedBuild != version) {
        return version + QStringLiteral(" (") + trimmedBuild + QLatin1Char(')');
    }
    return version;
}

QString appVersionText() { return versionText(ProductInfo::version(), std::nullopt); }

} // namespace tavrinox
