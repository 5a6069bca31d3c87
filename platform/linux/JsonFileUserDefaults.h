#pragma once

#include <QString>

#include "platform/UserDefaults.h"

namespace tavrinox {

// User defaults kept in one JSON file (by default $XDG_CONFIG_HOME/Tavrinox/defaults.json).
// Every value carries its type, so a restart reads back exactly what was written. Each change
// rewrites the file atomically (temporary file, fsync, rename) with mode 0600. A file that
// cannot be read or parsed (also a FIFO, a device, or one larger than kMaximumFileBytes) is moved aside as "<name>.corrupt-<time>" and the store starts
// empty, so the damaged data stays available and is never overwritten.
class JsonFileUserDefaults final : public UserDefaults {
public:
    // Files larger than this are treated as damaged.
    static constexpr qint64 kMaximumFileBytes = 16 * 1024 * 1024;

    explicit JsonFileUserDefaults(QString filePath);
    ~JsonFileUserDefaults() override = default;

    // The standard store of the user.
    static QString defaultFilePath();

    const QString& filePath() const { return filePath_; }
    // Where a damaged file was moved at start-up, if one was.
    const QString& quarantinedFilePath() const { return quarantinedFilePath_; }
    // The last write error, empty after a successful write.
    const QString& lastWriteError() const { return lastWriteError_; }

    static QByteArray encode(const Values& values);
    // Throws std::runtime_error when the data is not a store of this format.
    static Values decode(const QByteArray& data);

protected:
    void persist(const Values& values) override;

private:
    void readFile();

    QString filePath_;
    QString quarantinedFilePath_;
    QString lastWriteError_;
};

} // namespace tavrinox
