/*
 * Sets a cap display and a recorder button side by side and feeds both from one config. The
 * recorder's signals update isRecording_, refresh() then pushes the config and the recording state
 * into both children, and only after that is the signal passed on to the caller. A recorded
 * shortcut is not written to config_, so the caps show it once the caller hands it back through
 * setConfig.
 */
#include "app/ui/components/ShortcutRecordingKeycaps.h"

#include <QHBoxLayout>

#include "app/foundation/shortcuts/ShortcutRecorderView.h"
#include "app/ui/components/ShortcutKeycapDisplay.h"

namespace tavrinox {

ShortcutRecordingKeycaps::Metrics ShortcutRecordingKeycaps::metrics(bool isCompact)
{
    // A compact row needs at least 118 + 8 + 94 = 220 in width, a regular one 164 + 10 + 118 =
    // 292.
    return isCompact ? Metrics{8, 118, 94} : Metrics{10, 164, 118};
}

ShortcutRecordingKeycaps::ShortcutRecordingKeycaps(ShortcutRecordingKeycapsConfig config, QWidget* parent)
    : QWidget(parent), config_(std::move(config))
{
    const Metrics m = metrics(config_.isCompact);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(m.spacing);
    display_ = new ShortcutKeycapDisplay(config_.shortcut, config_.recordingTitle, config_.emptyTitle,
                                         config_.forceRecording);
    display_->setMinimumWidth(m.displayMinimumWidth);
    // The recorder button carries the accessible description.
    display_->setAccessibleName(QString());
    display_->setFocusPolicy(Qt::NoFocus);
    row->addWidget(display_, 0, Qt::AlignVCenter);

    recorder_ = new ShortcutRecorderView;
    recorder_->setFixedSize(m.recorderWidth, kHeight);
    connect(recorder_, &ShortcutRecorderView::recordingChanged, this, [this](bool recording) {
        isRecording_ = recording;
        refresh();
        emit recordingChanged(recording);
    });
    connect(recorder_, &ShortcutRecorderView::shortcutRecorded, this, [this](const Shortcut& shortcut) {
        // Clearing the flag here too makes the caps independent of whether recordingChanged(false)
        // comes before or after this signal.
        isRecording_ = false;
        refresh();
        emit shortcutRecorded(shortcut);
    });
    row->addWidget(recorder_, 0, Qt::AlignVCenter);
    setFixedHeight(kHeight);
    refresh();
}

ShortcutRecordingKeycaps::~ShortcutRecordingKeycaps()
{
    // The recorder goes after this object's own parts: its last report must not touch them,
    // so a recording under way is reported from here.
    disconnect(recorder_, nullptr, this, nullptr);
    // Only a recording that the recorder reported counts here; forceRecording alone sends nothing.
    if (isRecording_) {
        emit recordingChanged(false);
    }
}

void ShortcutRecordingKeycaps::setConfig(ShortcutRecordingKeycapsConfig config)
{
    config_ = std::move(config);
    refresh();
}

void ShortcutRecordingKeycaps::setCapsAlignment(Qt::AlignmentFlag edge) { display_->setCapsAlignment(edge); }

void ShortcutRecordingKeycaps::refresh()
{
    // setContent defers by default, so the caps follow on the next turn of the event loop.
    // forceRecording shows the placeholder without touching isRecording_.
    display_->setContent(config_.shortcut, config_.recordingTitle, config_.emptyTitle,
                         isRecording_ || config_.forceRecording);
    recorder_->setShortcut(config_.shortcut);
    recorder_->setIdleTitle(config_.changeTitle);
    recorder_->setRecordingTitle(config_.recordingButtonTitle);
    recorder_->setEmptyTitle(config_.emptyTitle);
    recorder_->setForceRecording(config_.forceRecording);
    recorder_->setAccessibilityTitle(config_.accessibilityTitle);
    recorder_->setAccessibilityHint(config_.accessibilityHint);
}

} // namespace tavrinox
