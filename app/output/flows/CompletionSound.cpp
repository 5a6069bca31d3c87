#include "app/output/flows/CompletionSound.h"

#include <QApplication>
#include <QProcess>
#include <QStandardPaths>

namespace tavrinox {

namespace {
CompletionSound::Backend systemBackend()
{
    return {[] { return QStandardPaths::findExecutable(QStringLiteral("canberra-gtk-play")); },
            [] { QApplication::beep(); }};
}
} // namespace

CompletionSound::CompletionSound(QObject* parent) : CompletionSound(systemBackend(), parent) {}

CompletionSound::CompletionSound(Backend backend, QObject* parent) : QObject(parent), backend_(std::move(backend)) {}

CompletionSound::~CompletionSound()
{
    if (playing_) {
        playing_->kill();
        playing_->waitForFinished(200);
    }
}

QStringList CompletionSound::playerArguments()
{
    // 20 log10(0.42) dB.
    return {QStringLiteral("--id=screen-capture"), QStringLiteral("--volume=-7.5")};
}

void CompletionSound::play()
{
    if (player_.isEmpty() && backend_.findPlayer) {
        player_ = backend_.findPlayer();
    }
    if (player_.isEmpty()) {
        if (backend_.bell) {
            backend_.bell();
        }
        return;
    }
    if (playing_) {
        playing_->kill();
    }
    auto* process = new QProcess(this);
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->setStandardOutputFile(QProcess::nullDevice());
    connect(process, &QProcess::finished, process, &QObject::deleteLater);
    connect(process, &QProcess::errorOccurred, process, [this, process](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            // Removed since it was found: look again next time, ring the bell now.
            player_.clear();
            process->deleteLater();
            if (backend_.bell) {
                backend_.bell();
            }
        }
    });
    playing_ = process;
    process->start(player_, playerArguments());
}

void playCompletionSound(const UserDefaults& defaults, const std::function<void()>& play)
{
    if (defaults.boolForKey(kCompletionSoundKey) && play) {
        play();
    }
}

} // namespace tavrinox
