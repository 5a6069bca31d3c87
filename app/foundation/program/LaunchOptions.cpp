/*
 * Folds the argument list into three independent flags in one pass.
 */
#include "app/foundation/program/LaunchOptions.h"

namespace tavrinox {

LaunchOptions LaunchOptions::fromArguments(const QStringList& arguments)
{
    LaunchOptions options;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        // Combining with |= keeps a flag once set, since later arguments compare unequal; repeats
        // and order do not matter.
        options.foreground |= argument == QLatin1String(kForeground);
        options.openMainWindow |= argument == QLatin1String(kOpenMainWindow);
        options.resetOnboarding |= argument == QLatin1String(kResetOnboarding);
    }
    return options;
}

} // namespace tavrinox
