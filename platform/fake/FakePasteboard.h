#pragma once

#include "platform/Pasteboard.h"

#include <QMap>
#include <QSet>
#include <QStringList>

namespace tavrinox {

// An in-memory clipboard. Tests choose which representations it refuses and read back what
// was written, in order.
class FakePasteboard final : public Pasteboard {
public:
    QMap<QString, QByteArray> contents;
    QSet<QString> refusedTypes;
    QStringList writeLog;  // "clear" and the type of every accepted write
    int clearCount = 0;

    void clearContents() override
    {
        contents.clear();
        ++clearCount;
        writeLog.append(QStringLiteral("clear"));
    }
    bool setData(const QByteArray& data, const QString& type) override
    {
        if (type.isEmpty() || refusedTypes.contains(type)) {
            return false;
        }
        contents.insert(type, data);
        writeLog.append(type);
        return true;
    }
    bool setString(const QString& text) override { return setData(text.toUtf8(), textType()); }
};

} // namespace tavrinox
