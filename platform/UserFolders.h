#pragma once

#include <QString>

#include <optional>

namespace tavrinox {

// The user's standard folders. A folder the system does not name is none.
struct UserFolders {
    QString home;
    std::optional<QString> pictures;
    std::optional<QString> desktop;
    std::optional<QString> downloads;
    // Per-user application data (the data home on Linux).
    std::optional<QString> applicationSupport;

    // The folders of the current user, read afresh on each call.
    static UserFolders current();
};

} // namespace tavrinox
