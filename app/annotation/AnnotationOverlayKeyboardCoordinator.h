#pragma once

#include <QObject>

#include <memory>
#include <optional>

#include "platform/KeyboardLayout.h"

class QKeyEvent;

namespace tavrinox {

// A keyboard command of the editor. Nudge offsets are image pixels, y growing downwards.
struct AnnotationOverlayKeyCommand {
    enum class Kind { nudge, escape, copy, deleteSelection, undo, redo };
    Kind kind = Kind::escape;
    double dx = 0;
    double dy = 0;

    static AnnotationOverlayKeyCommand nudge(double dx, double dy) { return {Kind::nudge, dx, dy}; }
    static AnnotationOverlayKeyCommand of(Kind kind) { return {kind, 0, 0}; }

    friend bool operator==(const AnnotationOverlayKeyCommand&, const AnnotationOverlayKeyCommand&) = default;
};

// Turns key presses into editor commands and announces each through a counter, so identical
// consecutive commands each run. Shared by every editor view of the controller; only the view
// that accepts keyboard commands performs them. Main thread only.
class AnnotationOverlayKeyboardCoordinator : public QObject {
    Q_OBJECT
public:
    explicit AnnotationOverlayKeyboardCoordinator(QObject* parent = nullptr);

    // The native code of the key in the Z position (52 under X11, none elsewhere) and whether
    // the active layout types a Latin z somewhere. Only a layout without one undoes with the key
    // in that position; elsewhere it types another letter (y on German, w on French keyboards)
    // and the key that types z undoes. Without a layout, or one that cannot be read, only that
    // key undoes: a wrong undo loses work, a missing one not.
    void setZKeyNativeScanCode(std::optional<quint32> code) { zKeyNativeScanCode_ = code; }
    void setKeyboardLayout(std::shared_ptr<const KeyboardLayout> layout) { keyboardLayout_ = std::move(layout); }

    int commandRequest() const { return commandRequest_; }
    const std::optional<AnnotationOverlayKeyCommand>& latestCommand() const { return latestCommand_; }
    bool isTextEditing() const { return isTextEditing_; }
    void setTextEditing(bool editing) { isTextEditing_ = editing; }
    void clearLatestCommand() { latestCommand_.reset(); }

    // True when the key is an editor command; the command is then stored and announced.
    bool handleKeyEvent(const QKeyEvent& event);
    // The command a key means, without announcing it.
    std::optional<AnnotationOverlayKeyCommand> command(const QKeyEvent& event) const;
    void post(const AnnotationOverlayKeyCommand& command);

signals:
    void commandRequested(int commandRequest);

private:
    int commandRequest_ = 0;
    std::optional<AnnotationOverlayKeyCommand> latestCommand_;
    bool isTextEditing_ = false;
    std::optional<quint32> zKeyNativeScanCode_;
    std::shared_ptr<const KeyboardLayout> keyboardLayout_;

    bool isZKey(const QKeyEvent& event) const;
};

} // namespace tavrinox
