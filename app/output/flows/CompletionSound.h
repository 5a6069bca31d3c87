#pragma once

// The short sound after a finished capture (the capture flows play it while
// "general.completionSound.v1" is on). The sound
// theme's "screen-capture" event is played in process through libcanberra; when libcanberra
// cannot play it (no sound server, no such sound in the theme) the display's bell rings. A sound
// still playing from the previous capture starts again from the beginning. GUI thread.

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace tavrinox {

class CompletionSound : public QObject {
    Q_OBJECT
public:
    struct Backend {
        // Plays the theme's event at the volume in decibels; false when it could not be played.
        std::function<bool(const char* eventId, const char* volumeDecibels)> playEvent;
        std::function<void()> bell;
    };

    static constexpr const char* kEventId = "screen-capture";
    // 20 log10(0.42) dB: about 0.42 of full scale.
    static constexpr const char* kVolumeDecibels = "-7.5";

    // The system backend: libcanberra, then `QApplication::beep`.
    explicit CompletionSound(QObject* parent = nullptr);
    CompletionSound(Backend backend, QObject* parent = nullptr);

    // libcanberra (its context lives as long as the backend), then `bell`.
    static Backend systemBackend(std::function<void()> bell);
    ~CompletionSound() override;

    void play();

private:
    Backend backend_;
};

} // namespace tavrinox
