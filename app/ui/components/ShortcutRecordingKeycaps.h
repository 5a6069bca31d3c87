#pragma once

// A shortcut's key caps beside the recorder button that records a new one, sharing one
// recording state: the caps show the recording placeholder as soon as the recorder listens.
// The component never keeps a recorded shortcut: it shows what the caller passes back.

#include <QWidget>

#include <functional>
#include <optional>

#include "core/shortcuts/Shortcut.h"

namespace tavrinox {

class ShortcutKeycapDisplay;
class ShortcutRecorderView;

struct ShortcutRecordingKeycapsConfig {
    std::optional<Shortcut> shortcut;
    bool isCompact = true;
    bool forceRecording = false;
    QString recordingTitle;
    QString recordingButtonTitle;
    QString emptyTitle;
    QString changeTitle;
    QString accessibilityTitle;
    QString accessibilityHint;
};

class ShortcutRecordingKeycaps : public QWidget {
    Q_OBJECT
public:
    struct Metrics {
        int spacing;
        int displayMinimumWidth;
        int recorderWidth;
    };
    static constexpr int kHeight = 34;
    static Metrics metrics(bool isCompact);

    explicit ShortcutRecordingKeycaps(ShortcutRecordingKeycapsConfig config, QWidget* parent = nullptr);
    // A recording still under way is reported as ended to the caller, not redrawn.
    ~ShortcutRecordingKeycaps() override;

    // Takes the caller's current values; the recording state is kept.
    void setConfig(ShortcutRecordingKeycapsConfig config);
    const ShortcutRecordingKeycapsConfig& config() const { return config_; }
    bool isRecording() const { return isRecording_; }

    ShortcutKeycapDisplay* display() const { return display_; }
    // See ShortcutKeycapDisplay::setCapsAlignment.
    void setCapsAlignment(Qt::AlignmentFlag edge);
    ShortcutRecorderView* recorder() const { return recorder_; }

signals:
    void shortcutRecorded(const tavrinox::Shortcut& shortcut);
    void recordingChanged(bool recording);

private:
    void refresh();

    ShortcutRecordingKeycapsConfig config_;
    bool isRecording_ = false;
    ShortcutKeycapDisplay* display_;
    ShortcutRecorderView* recorder_;
};

} // namespace tavrinox
