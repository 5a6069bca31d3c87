#pragma once

// One capture save between its encoding and its file, as the save and the end of the program
// both see it. The save's steps tell what is on disk (from the thread pool); when the program
// ends before the save does, it settles the save: a capture whose bytes are all written is put
// under its final name even while the disk still syncs it, and the part of one still being
// written is removed. Exactly one of the two puts the capture under its name.

#include <QString>

#include <functional>
#include <mutex>
#include <optional>

#include <sys/stat.h>

#include "app/output/StagedImageExport.h"
#include "platform/FileSystemCalls.h"

namespace tavrinox {

class SaveInProgress {
public:
    // Where the save stands: no file yet, bytes being written, all written (the sync may still
    // run), being put under its name, under its name, given up at the end of the program.
    enum class Step { encoding, writing, written, committing, committed, abandoned };

    // `fileName` is the name the capture is meant to get in `folder` (for the log); `commit` puts
    // the staged file at the given path under its final name and returns that path (blocking;
    // throws FileSystemError).
    SaveInProgress(QString folder, QString fileName, std::function<QString(const QString& staged)> commit,
                   FileSystemCalls& calls = systemFileSystemCalls());

    const QString& folder() const { return folder_; }
    const QString& fileName() const { return fileName_; }
    Step step() const;

    // Reports for the staged write; the object must outlive it.
    StagingProgress stagingProgress();

    // The save's own commit, once the staged file is whole: commits it unless the end of the
    // program did already, and returns its path. Throws what `commit` throws, or
    // CancellationError when the save was given up. Blocking.
    QString commit();

    // What the end of the program made of a save.
    struct Settlement {
        QString fileName;
        QString folder;
        std::optional<QString> keptPath;  // the capture is under this name
        Step step = Step::encoding;       // where it stood when it was given up (without keptPath)
        QString error;                    // the commit's failure, if that is why it was not kept
    };

    // At the end of the program: keeps a written capture, gives up any other that is not yet
    // under its name (removing its partial staging file); a save under its name is left as it
    // is. Blocking.
    Settlement settleAtQuit();

private:
    void stagingCreated(const QString& path);
    void stagingWritten();
    // Claims the commit for the caller when the bytes are all written: true once.
    bool claimCommit();
    QString runCommit();

    const QString folder_;
    const QString fileName_;
    const std::function<QString(const QString&)> commit_;
    FileSystemCalls* calls_;

    mutable std::mutex mutex_;
    Step step_ = Step::encoding;
    QString stagingPath_;
    std::optional<struct stat> stagingIdentity_;
    std::optional<QString> committedPath_;
};

// The step's name in the log: "encoding", "writing", "written", "committing", "committed",
// "abandoned".
QString rawValue(SaveInProgress::Step step);

} // namespace tavrinox
