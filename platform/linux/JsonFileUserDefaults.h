#pragma once

#include <QJsonDocument>
#include <QString>

#include <memory>

#include "platform/UserDefaults.h"

class QFileSystemWatcher;

namespace tavrinox {

// User defaults kept in one JSON file (by default $XDG_CONFIG_HOME/Tavrinox/defaults.json).
// Every value carries its type, so a restart reads back exactly what was written. Each change
// rewrites the file atomically (temporary file, fsync, rename) with mode 0600; a change that
// would make the file larger than kMaximumFileBytes is kept in memory only. A file that cannot
// be parsed (also a FIFO, a device, or one larger than kMaximumFileBytes) is moved aside as
// "<name>.corrupt-<time>" and the store starts empty, so the damaged data stays available and is
// never overwritten. A file that cannot be opened or read at all (no permission) is not damage:
// it is left in place and nothing is written over it in this run. loadProblem() tells which.
// Where the thread has an event loop, the file is watched: values another process writes to it
// replace the ones in memory, and their keys are notified like any change.
class JsonFileUserDefaults final : public UserDefaults {
public:
    // Files larger than this are treated as damaged.
    static constexpr qint64 kMaximumFileBytes = kUserDefaultsMaximumFileBytes;

    explicit JsonFileUserDefaults(QString filePath);
    ~JsonFileUserDefaults() override;

    // The standard store of the user.
    static QString defaultFilePath();

    const QString& filePath() const { return filePath_; }
    // Where a damaged file was moved at start-up, if one was.
    const QString& quarantinedFilePath() const { return quarantinedFilePath_; }
    // The last write error, empty after a successful write.
    const QString& lastWriteError() const { return lastWriteError_; }
    std::optional<UserDefaultsLoadProblem> loadProblem() const override { return loadProblem_; }
    std::optional<UserDefaultsWriteProblem> writeProblem() const override { return writeProblem_; }

    static QByteArray encode(const Values& values, QJsonDocument::JsonFormat format = QJsonDocument::Indented);
    // Throws std::runtime_error when the data is not a store of this format.
    static Values decode(const QByteArray& data);

protected:
    void persist(const Values& values) override;

private:
    void readFile();
    // Keeps the folder and the file watched (a file replaced by a rename is a new file).
    void watch();
    void readChangesFromOutside();

    QString filePath_;
    QString quarantinedFilePath_;
    QString lastWriteError_;
    std::optional<UserDefaultsLoadProblem> loadProblem_;
    std::optional<UserDefaultsWriteProblem> writeProblem_;
    QByteArray inStep_;  // the file's contents the values in memory match (read or written)
    std::unique_ptr<QFileSystemWatcher> watcher_;
};

} // namespace tavrinox
