#pragma once

#include <QString>
#include <QWidget>

#include <optional>

#include "core/shortcuts/Shortcut.h"

class QAbstractButton;

namespace tavrinox {

// Takes keyboard focus while recording and turns the next key press into a shortcut. Escape
// cancels; losing focus (to another control or window) or being hidden ends recording without a
// shortcut.
// Modifier keys on their own and keys without a stored code are waited past.
class ShortcutRecorderKeyCapture : public QWidget {
    Q_OBJECT
public:
    explicit ShortcutRecorderKeyCapture(QWidget* parent = nullptr);

    bool isRecording() const { return isRecording_; }
    void setRecording(bool recording) { isRecording_ = recording; }

signals:
    void shortcutRecorded(const tavrinox::Shortcut& shortcut);
    // Recording ended without a shortcut (Escape, focus lost, hidden).
    void recordingEnded();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool event(QEvent* event) override;

private:
    void endRecording();

    bool isRecording_ = false;
};

// The control that shows a global shortcut and records a new one when clicked. It only
// records: the host checks and stores the shortcut it reports, and sets it back here.
class ShortcutRecorderView : public QWidget {
    Q_OBJECT
public:
    explicit ShortcutRecorderView(QWidget* parent = nullptr);
    // Reports a recording still under way as stopped.
    ~ShortcutRecorderView() override;

    void setShortcut(std::optional<Shortcut> shortcut);
    std::optional<Shortcut> shortcut() const { return shortcut_; }
    // Shown when idle in place of the shortcut; none shows the shortcut.
    void setIdleTitle(std::optional<QString> title);
    void setRecordingTitle(const QString& title);
    // Shown with neither shortcut nor idle title.
    void setEmptyTitle(const QString& title);
    // Shows the recording title even when nothing is being recorded.
    void setForceRecording(bool force);
    void setAccessibilityTitle(std::optional<QString> title);
    void setAccessibilityHint(std::optional<QString> hint);

    bool isRecording() const { return isRecording_; }
    void startRecording() { setRecording(true); }

    QString title() const;
    QString helpText() const;
    // The shortcut's symbols and label, or the empty title.
    QString accessibilityValue() const;
    QAbstractButton* button() const { return button_; }
    ShortcutRecorderKeyCapture* keyCapture() const { return capture_; }

signals:
    void shortcutRecorded(const tavrinox::Shortcut& shortcut);
    void recordingChanged(bool recording);

private:
    void setRecording(bool recording);
    void refresh();

    std::optional<Shortcut> shortcut_;
    std::optional<QString> idleTitle_;
    QString recordingTitle_;
    QString emptyTitle_;
    bool forceRecording_ = false;
    std::optional<QString> accessibilityTitle_;
    std::optional<QString> accessibilityHint_;
    bool isRecording_ = false;

    QAbstractButton* button_;
    ShortcutRecorderKeyCapture* capture_;
};

} // namespace tavrinox
