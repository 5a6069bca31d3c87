/*
 * Maps each appearance to its stored text and back. The reverse search compares against the
 * forward mapping, so an enumerator left out of kAllAppAppearances would be written but not
 * recognised when read.
 */
#include "app/foundation/AppAppearance.h"

namespace tavrinox {

QString rawValue(AppAppearance appearance)
{
    switch (appearance) {
    case AppAppearance::system:
        return QStringLiteral("system");
    case AppAppearance::light:
        return QStringLiteral("light");
    case AppAppearance::dark:
        return QStringLiteral("dark");
    }
    return {};
}

std::optional<AppAppearance> appAppearanceFromRawValue(const QString& raw)
{
    for (const AppAppearance appearance : kAllAppAppearances) {
        if (rawValue(appearance) == raw) {
            return appearance;
        }
    }
    return std::nullopt;
}

} // namespace tavrinox
