#pragma once

#include "core/shortcuts/ShortcutStorage.h"
#include "platform/UserDefaults.h"

namespace tavrinox {

// Gives the core's shortcut store its data values from the user defaults. The defaults must
// outlive the adapter.
class UserDefaultsShortcutStorage final : public ShortcutStorage {
public:
    explicit UserDefaultsShortcutStorage(UserDefaults& defaults) : defaults_(defaults) {}

    std::optional<QByteArray> dataForKey(const QString& key) const override { return defaults_.dataForKey(key); }
    void setData(const QString& key, const QByteArray& data) override { defaults_.setData(key, data); }

private:
    UserDefaults& defaults_;
};

} // namespace tavrinox
