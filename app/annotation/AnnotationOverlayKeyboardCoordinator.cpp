/*
 * Maps key events to editor commands and publishes them by storing the command, raising a counter
 * and emitting a signal with the new count. Callers can ask for the mapping alone, or post a
 * command that did not come from a key event. While text is being edited, Escape is the only key
 * still mapped.
 */
#include "app/annotation/AnnotationOverlayKeyboardCoordinator.h"

#include <QGuiApplication>
#include <QKeyEvent>

namespace tavrinox {

namespace {

using Kind = AnnotationOverlayKeyCommand::Kind;

// The Z key's position (evdev code 44 + 8) on X11, so layouts without a Latin z still undo.
constexpr quint32 kX11ZKeyCode = 52;

} // namespace

bool AnnotationOverlayKeyboardCoordinator::isZKey(const QKeyEvent& event) const
{
    if (event.key() == Qt::Key_Z || event.text().toLower() == QLatin1String("z")) {
        return true;
    }
    // Asked only for a key in that position, so the layout is read only when it can matter.
    return zKeyNativeScanCode_ && event.nativeScanCode() == *zKeyNativeScanCode_ && keyboardLayout_ &&
           !keyboardLayout_->typesLatinZ().value_or(true);
}

AnnotationOverlayKeyboardCoordinator::AnnotationOverlayKeyboardCoordinator(QObject* parent) : QObject(parent)
{
    // On other platforms the code stays unset, and the Z key is then recognised only by its key or
    // text.
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        zKeyNativeScanCode_ = kX11ZKeyCode;
    }
}

std::optional<AnnotationOverlayKeyCommand> AnnotationOverlayKeyboardCoordinator::command(const QKeyEvent& event) const
{
    const int key = event.key();
    // Tested before the text-editing check, so Escape still works while typing.
    if (key == Qt::Key_Escape) {
        return AnnotationOverlayKeyCommand::of(Kind::escape);
    }
    if (isTextEditing_) {
        return std::nullopt;
    }
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    // The keypad modifier is left out on purpose of this mask, so Enter on the keypad copies too,
    // while Shift+Return does not.
    constexpr Qt::KeyboardModifiers four = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !(modifiers & four)) {
        return AnnotationOverlayKeyCommand::of(Kind::copy);
    }
    if ((modifiers & Qt::ControlModifier) && isZKey(event)) {
        return AnnotationOverlayKeyCommand::of((modifiers & Qt::ShiftModifier) ? Kind::redo : Kind::undo);
    }
    if (key == Qt::Key_Backspace || key == Qt::Key_Delete) {
        return AnnotationOverlayKeyCommand::of(Kind::deleteSelection);
    }
    // Shift makes the step ten times larger: Shift+Up gives a nudge of (0, -10), plain Right one
    // of (1, 0).
    const double step = (modifiers & Qt::ShiftModifier) ? 10 : 1;
    switch (key) {
    case Qt::Key_Left:
        return AnnotationOverlayKeyCommand::nudge(-step, 0);
    case Qt::Key_Right:
        return AnnotationOverlayKeyCommand::nudge(step, 0);
    case Qt::Key_Down:
        return AnnotationOverlayKeyCommand::nudge(0, step);
    case Qt::Key_Up:
        return AnnotationOverlayKeyCommand::nudge(0, -step);
    default:
        return std::nullopt;
    }
}

// False leaves the event to the caller, with the stored command and the counter unchanged.
bool AnnotationOverlayKeyboardCoordinator::handleKeyEvent(const QKeyEvent& event)
{
    const std::optional<AnnotationOverlayKeyCommand> found = command(event);
    if (!found) {
        return false;
    }
    post(*found);
    return true;
}

void AnnotationOverlayKeyboardCoordinator::post(const AnnotationOverlayKeyCommand& command)
{
    // Stored before the signal, which carries only the count; a receiver reads the command from
    // latestCommand().
    latestCommand_ = command;
    ++commandRequest_;
    emit commandRequested(commandRequest_);
}

} // namespace tavrinox
