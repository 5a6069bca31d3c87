/*
 * Turns the options of a second start into an ordered list of requests, and such lists into
 * strings and back. Both directions rest on rawValue, so a spelling is changed in one place.
 */
#include "app/foundation/program/LaunchRequest.h"

namespace tavrinox {

QString rawValue(LaunchRequest request)
{
    switch (request) {
    case LaunchRequest::openMainWindow: return QStringLiteral("openMainWindow");
    case LaunchRequest::resetOnboarding: return QStringLiteral("resetOnboarding");
    }
    return {};
}

std::optional<LaunchRequest> launchRequestFromRawValue(const QString& raw)
{
    // A new request must be listed here too, or its string is taken for unknown.
    for (const LaunchRequest request : {LaunchRequest::openMainWindow, LaunchRequest::resetOnboarding}) {
        if (raw == rawValue(request)) {
            return request;
        }
    }
    return std::nullopt;
}

QList<LaunchRequest> launchRequests(const LaunchOptions& options)
{
    QList<LaunchRequest> requests;
    // With the switch the list is resetOnboarding, openMainWindow; without it, openMainWindow
    // alone.
    if (options.resetOnboarding) {
        requests.append(LaunchRequest::resetOnboarding);
    }
    requests.append(LaunchRequest::openMainWindow);
    return requests;
}

std::optional<QList<LaunchRequest>> parseLaunchRequests(const QStringList& raw)
{
    QList<LaunchRequest> requests;
    for (const QString& entry : raw) {
        const auto request = launchRequestFromRawValue(entry);
        if (!request) {
            return std::nullopt;
        }
        requests.append(*request);
    }
    // Empty input gives an empty list, not none.
    return requests;
}

QStringList rawValues(const QList<LaunchRequest>& requests)
{
    QStringList raw;
    for (const LaunchRequest request : requests) {
        raw.append(rawValue(request));
    }
    return raw;
}

} // namespace tavrinox
