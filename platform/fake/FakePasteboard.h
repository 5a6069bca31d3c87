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
    // Representations made on request; read() makes them.
    QMap<QString, std::shared_ptr<PasteboardData>> lazyContents;
    QSet<QString> refusedTypes;
    QStringList writeLog;  // "clear" and the type of every accepted write
    int clearCount = 0;

    void clearContents() override
    {
        contents.clear();
        lazyContents.clear();
        ++clearCount;
        writeLog.append(QStringLiteral("clear"));
    }
    bool setData(const QByteArray& data, const QString& type) override
    {
        if (type.isEmpty() || refusedTypes.contains(type)) {
            return false;
        }
        lazyContents.remove(type);
        contents.insert(type, data);
        writeLog.append(type);
        return true;
    }
    bool setString(const QString& text) override { return setData(text.toUtf8(), textType()); }
    bool setLazyData(std::shared_ptr<PasteboardData> data, const QString& type) override
    {
        if (type.isEmpty() || !data || refusedTypes.contains(type)) {
            return false;
        }
        contents.remove(type);
        lazyContents.insert(type, std::move(data));
        writeLog.append(type);
        return true;
    }

    bool has(const QString& type) const { return contents.contains(type) || lazyContents.contains(type); }
    // What a program that pastes this type would get.
    QByteArray read(const QString& type) const
    {
        if (const auto it = lazyContents.constFind(type); it != lazyContents.cend()) {
            return (*it)->bytes();
        }
        return contents.value(type);
    }
};

} // namespace tavrinox
