/*
 * Tracks one save as a small state machine that the saving thread and the end of the program drive
 * together. The writer's reports move it from encoding through writing to written; then commit or
 * settleAtQuit claims the final step. The mutex guards the step and the data set with it, but is
 * not held while the commit callback runs.
 */
#include "app/output/SaveInProgress.h"

#include "core/concurrency/Cancellation.h"

#include <QFile>

#include <utility>

namespace tavrinox {

SaveInProgress::SaveInProgress(QString folder, QString fileName, std::function<QString(const QString&)> commit,
                               FileSystemCalls& calls)
    : folder_(std::move(folder)), fileName_(std::move(fileName)), commit_(std::move(commit)), calls_(&calls)
{
}

SaveInProgress::Step SaveInProgress::step() const
{
    const std::lock_guard lock(mutex_);
    return step_;
}

// Both callbacks capture this object and take its mutex when called.
StagingProgress SaveInProgress::stagingProgress()
{
    return {[this](const QString& path) { stagingCreated(path); }, [this] { stagingWritten(); }};
}

void SaveInProgress::stagingCreated(const QString& path)
{
    // Just made with O_EXCL and locked by the writer: still ours, so its identity is known.
    struct stat identity {};
    // The file is looked up before locking, so this disk access does not hold up the other thread.
    const bool known = calls_->lstat(QFile::encodeName(path).constData(), &identity) == 0;
    const std::lock_guard lock(mutex_);
    // If the save was given up meanwhile, the report changes nothing.
    if (step_ == Step::encoding) {
        step_ = Step::writing;
        stagingPath_ = path;
        stagingIdentity_ = known ? std::optional(identity) : std::nullopt;
    }
}

void SaveInProgress::stagingWritten()
{
    const std::lock_guard lock(mutex_);
    if (step_ == Step::writing) {
        step_ = Step::written;
    }
}

// The test and the change happen under one lock, so two callers cannot both get true.
bool SaveInProgress::claimCommit()
{
    const std::lock_guard lock(mutex_);
    if (step_ != Step::written) {
        return false;
    }
    step_ = Step::committing;
    return true;
}

// Call only after claimCommit returned true. The staging path can be read unlocked here, since it
// is set just on leaving the encoding step.
QString SaveInProgress::runCommit()
{
    try {
        const QString path = commit_(stagingPath_);
        const std::lock_guard lock(mutex_);
        step_ = Step::committed;
        committedPath_ = path;
        return path;
    } catch (...) {
        const std::lock_guard lock(mutex_);
        step_ = Step::abandoned;
        throw;
    }
}

QString SaveInProgress::commit()
{
    if (claimCommit()) {
        return runCommit();
    }
    const std::lock_guard lock(mutex_);
    if (committedPath_) {
        return *committedPath_;  // kept at the end of the program
    }
    throw CancellationError();
}

SaveInProgress::Settlement SaveInProgress::settleAtQuit()
{
    // step() locks and releases the mutex by itself; it must not be called with the lock held, as
    // the mutex is not recursive.
    Settlement settlement{fileName_, folder_, std::nullopt, step(), {}};
    if (claimCommit()) {
        try {
            settlement.keptPath = runCommit();
        } catch (const std::exception& error) {
            // runCommit has set the step to abandoned by now; the report names the step that
            // failed instead.
            settlement.step = Step::committing;
            settlement.error = QString::fromUtf8(error.what());
        }
        return settlement;
    }
    const std::lock_guard lock(mutex_);
    // Read again, because the step may have moved since the first look.
    settlement.step = step_;
    if (step_ == Step::committed) {
        settlement.keptPath = committedPath_;
    } else if (step_ == Step::encoding || step_ == Step::writing) {
        // The writer may still be writing: its file goes, and whatever it does next finds the save
        // given up.
        if (step_ == Step::writing && stagingIdentity_) {
            // The device and inode noted at creation go along with the path, so the file is
            // identified by more than its name. Without them it is left alone.
            removeStagingFile(stagingPath_, stagingIdentity_->st_dev, stagingIdentity_->st_ino, *calls_);
        }
        // From here on the writer's reports and claimCommit find no matching step and do nothing.
        step_ = Step::abandoned;
    }
    return settlement;
}

QString rawValue(SaveInProgress::Step step)
{
    switch (step) {
    case SaveInProgress::Step::encoding:
        return QStringLiteral("encoding");
    case SaveInProgress::Step::writing:
        return QStringLiteral("writing");
    case SaveInProgress::Step::written:
        return QStringLiteral("written");
    case SaveInProgress::Step::committing:
        return QStringLiteral("committing");
    case SaveInProgress::Step::committed:
        return QStringLiteral("committed");
    case SaveInProgress::Step::abandoned:
        return QStringLiteral("abandoned");
    }
    return QStringLiteral("encoding");
}

} // namespace tavrinox
