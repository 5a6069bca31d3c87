/*
 * Injected failures are checked before the list of trashed paths, so a failing attempt is not
 * recorded and the chosen code wins even for a path already trashed.
 */
#pragma once

#include "platform/Trash.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QStringList>

namespace tavrinox {

// Records what was trashed without touching the disk; failures are injected per path.
class FakeTrash final : public Trash {
public:
    QString trashItem(const QString& absolutePath) override
    {
        QMutexLocker lock(&mutex_);
        if (const auto failure = failures_.constFind(absolutePath); failure != failures_.cend()) {
            throw TrashError(*failure, absolutePath);
        }
        // A path can be trashed once; a second attempt finds nothing there.
        if (trashed_.contains(absolutePath)) {
            throw TrashError(TrashError::Code::notFound, absolutePath);
        }
        trashed_.append(absolutePath);
        // Numbered by the list's length after the append: the first item becomes /trash/1.
        return QStringLiteral("/trash/") + QString::number(trashed_.size());
    }

    void failFor(const QString& absolutePath, TrashError::Code code)
    {
        QMutexLocker lock(&mutex_);
        failures_.insert(absolutePath, code);
    }

    QStringList trashed() const
    {
        QMutexLocker lock(&mutex_);
        return trashed_;
    }

private:
    mutable QMutex mutex_;
    QStringList trashed_;
    QHash<QString, TrashError::Code> failures_;
};

} // namespace tavrinox
