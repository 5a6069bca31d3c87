#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace tavrinox {

// The slice of the user's settings the shortcut store needs: data values by key. The core
// cannot see the settings layer itself, so the application hands it an adapter.
class ShortcutStorage {
public:
    virtual ~ShortcutStorage() = default;
    // None when the key is missing or holds something other than data.
    virtual std::optional<QByteArray> dataForKey(const QString& key) const = 0;
    virtual void setData(const QString& key, const QByteArray& data) = 0;
};

} // namespace tavrinox
