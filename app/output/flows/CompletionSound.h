#pragma once

// The short sound after a finished capture, when "general.completionSound.v1" is on. The sound
// theme's "screen-capture" event is played through canberra-gtk-play when that tool is
// installed (looked up again at each sound until found); otherwise the display's bell rings.
// A sound still playing from the previous capture starts again from the beginning. GUI thread.

#include "platform/UserDefaults.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QProcess;

namespace tavrinox {

inline const QString kCompletionSoundKey = QStringLiteral("general.completionSound.v1");

class CompletionSound : public QObject {
    Q_OBJECT
public:
    struct Backend {
        // The player's path, or empty when it is not installed.
        std::function<QString()> findPlayer;
        std::function<void()> bell;
    };

    explicit CompletionSound(QObject* parent = nullptr);
    CompletionSound(Backend backend, QObject* parent = nullptr);
    ~CompletionSound() override;

    void play();

    // The player's arguments: the event and a volume of about 0.42 of full scale.
    static QStringList playerArguments();

private:
    Backend backend_;
    QString player_;
    QPointer<QProcess> playing_;
};

// Plays `play` when the setting is on (absent reads as off).
void playCompletionSound(const UserDefaults& defaults, const std::function<void()>& play);

} // namespace tavrinox
