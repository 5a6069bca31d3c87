#pragma once

// What a second start of the program asks the running one to do. The raw values travel over
// the session bus; anything else that arrives is refused.

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

#include "app/foundation/program/LaunchOptions.h"

namespace tavrinox {

enum class LaunchRequest { openMainWindow, resetOnboarding };

QString rawValue(LaunchRequest request);
std::optional<LaunchRequest> launchRequestFromRawValue(const QString& raw);

// A second start always brings up the main window (as reopening a running program does) and
// passes "--reset-onboarding" on, before the window opens.
QList<LaunchRequest> launchRequests(const LaunchOptions& options);

// All of `raw` or nothing: none when any entry is unknown.
std::optional<QList<LaunchRequest>> parseLaunchRequests(const QStringList& raw);
QStringList rawValues(const QList<LaunchRequest>& requests);

} // namespace tavrinox
