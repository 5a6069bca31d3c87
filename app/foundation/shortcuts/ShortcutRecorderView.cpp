#include "app/foundation/shortcuts/ShortcutRecorderView.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>

#include "app/foundation/design/TavrinoxButton.h"
#include "app/foundation/shortcuts/RecordedKey.h"
#include "core/shortcuts/KeyCode.h"

namespace tavrinox {

ShortcutRecorderKeyCapture::ShortcutRecorderKeyCapture(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(0, 0);
}

bool ShortcutRecorderKeyCapture::event(QEvent* event)
{
    if (isRecording_) {
        // Application shortcuts must not take the key before it is recorded.
        if (event->type() == QEvent::ShortcutOverride) {
            event->accept();
            return true;
        }
        // Tab would otherwise move the focus instead of being recorded.
        if (event->type() == QEvent::KeyPress) {
            keyPressEvent(static_cast<QKeyEvent*>(event));
            return true;
        }
    }
    return QWidget::event(event);
}

void ShortcutRecorderKeyCapture::keyPressEvent(QKeyEvent* event)
{
    if (!isRecording_) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    const auto recorded = RecordedKey::shortcut(*event);
    if (!recorded) {
        return;  // a modifier on its own, or a key that cannot be stored: keep waiting
    }
    isRecording_ = false;
    clearFocus();
    if (recorded->keyCode == KeyCode::escape) {
        emit recordingEnded();
        return;
    }
    emit shortcutRecorded(*recorded);
}

void ShortcutRecorderKeyCapture::focusOutEvent(QFocusEvent* event)
{
    // Any focus loss ends recording, also a switch to another window: the global hot keys stay
    // off while recording, and keys typed elsewhere never reach this control. Only a popup of
    // this window (an input method's candidate list) leaves it recording.
    if (event->reason() != Qt::PopupFocusReason) {
        endRecording();
    }
    QWidget::focusOutEvent(event);
}

void ShortcutRecorderKeyCapture::hideEvent(QHideEvent* event)
{
    endRecording();
    QWidget::hideEvent(event);
}

void ShortcutRecorderKeyCapture::endRecording()
{
    if (!isRecording_) {
        return;
    }
    isRecording_ = false;
    emit recordingEnded();
}

ShortcutRecorderView::ShortcutRecorderView(QWidget* parent)
    : QWidget(parent), button_(new TavrinoxButton(TavrinoxButton::Kind::secondary, QString(), this)), capture_(new ShortcutRecorderKeyCapture(this))
{
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(button_, 0, 0);
    layout->addWidget(capture_, 0, 0, Qt::AlignCenter);
    capture_->stackUnder(button_);

    connect(button_, &QAbstractButton::clicked, this, [this] { setRecording(true); });
    connect(capture_, &ShortcutRecorderKeyCapture::shortcutRecorded, this, [this](const Shortcut& recorded) {
        setRecording(false);
        emit shortcutRecorded(recorded);
    });
    connect(capture_, &ShortcutRecorderKeyCapture::recordingEnded, this, [this] { setRecording(false); });
    refresh();
}

ShortcutRecorderView::~ShortcutRecorderView()
{
    // The capture outlives this object by a moment (children go last): it must not call back.
    disconnect(capture_, nullptr, this, nullptr);
    capture_->setRecording(false);
    // Without this the host would keep the global hot keys unregistered.
    if (isRecording_) {
        isRecording_ = false;
        emit recordingChanged(false);
    }
}

void ShortcutRecorderView::setShortcut(std::optional<Shortcut> shortcut)
{
    shortcut_ = std::move(shortcut);
    refresh();
}

void ShortcutRecorderView::setIdleTitle(std::optional<QString> title)
{
    idleTitle_ = std::move(title);
    refresh();
}

void ShortcutRecorderView::setRecordingTitle(const QString& title)
{
    recordingTitle_ = title;
    refresh();
}

void ShortcutRecorderView::setEmptyTitle(const QString& title)
{
    emptyTitle_ = title;
    refresh();
}

void ShortcutRecorderView::setForceRecording(bool force)
{
    forceRecording_ = force;
    refresh();
}

void ShortcutRecorderView::setAccessibilityTitle(std::optional<QString> title)
{
    accessibilityTitle_ = std::move(title);
    refresh();
}

void ShortcutRecorderView::setAccessibilityHint(std::optional<QString> hint)
{
    accessibilityHint_ = std::move(hint);
    refresh();
}

QString ShortcutRecorderView::title() const
{
    if (isRecording_ || forceRecording_) {
        return recordingTitle_;
    }
    if (idleTitle_) {
        return *idleTitle_;
    }
    return accessibilityValue();
}

QString ShortcutRecorderView::accessibilityValue() const
{
    return shortcut_ ? shortcut_->displayString() : emptyTitle_;
}

QString ShortcutRecorderView::helpText() const
{
    return (isRecording_ || forceRecording_) ? recordingTitle_ : title();
}

void ShortcutRecorderView::setRecording(bool recording)
{
    capture_->setRecording(recording);
    if (recording == isRecording_) {
        return;
    }
    isRecording_ = recording;
    refresh();
    if (recording) {
        // Next turn, so the click that started recording has finished moving focus.
        QTimer::singleShot(0, capture_, [capture = QPointer(capture_)] {
            if (capture && capture->isRecording() && capture->window()) {
                capture->setFocus(Qt::OtherFocusReason);
            }
        });
    }
    emit recordingChanged(recording);
}

void ShortcutRecorderView::refresh()
{
    const QString text = title();
    button_->setText(text);
    button_->setToolTip(helpText());
    button_->setAccessibleName(accessibilityTitle_.value_or(text));
    button_->setAccessibleDescription(accessibilityHint_.value_or(QString()));
}

} // namespace tavrinox
