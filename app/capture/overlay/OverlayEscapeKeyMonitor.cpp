/*
 * Turns an Escape press, seen by the application's event filter or by the registrar's system-wide
 * hot key, into a queued callback. start() sets up both sources and stop() takes them down.
 * eventFilter and handleHotKeyEvent only recognise the key and call scheduleEscape, which posts
 * runOnEscape to the event loop; the callback is looked up only there.
 */
#include "app/capture/overlay/OverlayEscapeKeyMonitor.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>

#include "app/foundation/hotkeys/HotkeySignature.h"
#include "app/foundation/shortcuts/RecordedKey.h"
#include "core/shortcuts/KeyCode.h"

namespace tavrinox {

namespace {

// The cast is valid only for key events, so callers check the event type first. The key code test
// also accepts a press for which Qt reports another key().
bool isEscape(const QEvent* event)
{
    const auto* key = static_cast<const QKeyEvent*>(event);
    return key->key() == Qt::Key_Escape || RecordedKey::keyCode(*key) == KeyCode::escape;
}

} // namespace

OverlayEscapeKeyMonitor::OverlayEscapeKeyMonitor(GlobalHotkeyRegistrar& registrar, QObject* parent)
    : QObject(parent), registrar_(registrar)
{
}

OverlayEscapeKeyMonitor::~OverlayEscapeKeyMonitor() { stop(); }

quint32 OverlayEscapeKeyMonitor::signature()
{
    static const quint32 code = hotkeySignature(QStringLiteral("OVLY"));
    return code;
}

void OverlayEscapeKeyMonitor::start(std::function<void()> onEscape)
{
    // An earlier start must be undone first: the references below would be overwritten, and their
    // handler and grab could no longer be released.
    stop();
    onEscape_ = std::move(onEscape);

    if (QCoreApplication* app = QCoreApplication::instance()) {
        app->installEventFilter(this);
        localMonitorInstalled_ = true;
    }

    // Installed before the hot key is registered, so a handler is in place when the first press
    // arrives.
    eventHandlerRef_ = registrar_.installPressHandler(
        [this](const HotkeyPressEvent& event) { return handleHotKeyEvent(event); });
    const auto registration =
        registrar_.registerHotkey(KeyCode::escape, 0, HotkeyIdentifier{signature(), hotkeyNumber});
    if (registration.status == HotkeyStatusCode::noError && registration.ref) {
        hotkeyRef_ = registration.ref;
    } else {
        // The handler serves only this hot key, so it goes when registration fails;
        // hasEventHandler() and hasHotkey() are then both false while the event filter stays.
        registrar_.removePressHandler(*eventHandlerRef_);
        eventHandlerRef_.reset();
    }
}

void OverlayEscapeKeyMonitor::stop()
{
    if (localMonitorInstalled_) {
        // The application object can already be gone when the destructor gets here.
        if (QCoreApplication* app = QCoreApplication::instance()) {
            app->removeEventFilter(this);
        }
        localMonitorInstalled_ = false;
    }
    // The reverse of start(): the grab is released before the handler that serves it.
    if (hotkeyRef_) {
        registrar_.unregisterHotkey(*hotkeyRef_);
        hotkeyRef_.reset();
    }
    if (eventHandlerRef_) {
        registrar_.removePressHandler(*eventHandlerRef_);
        eventHandlerRef_.reset();
    }
    onEscape_ = nullptr;
}

bool OverlayEscapeKeyMonitor::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Claimed so that no shortcut bound to Escape fires; the key press follows.
        if (isEscape(event)) {
            event->accept();
            return true;
        }
        break;
    case QEvent::KeyPress:
        if (isEscape(event)) {
            scheduleEscape();
            return true;
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

HotkeyStatus OverlayEscapeKeyMonitor::handleHotKeyEvent(const HotkeyPressEvent& event)
{
    HotkeyIdentifier identifier;
    const HotkeyStatus status = GlobalHotkeyRegistrar::readHotkeyIdentifier(event, identifier);
    if (status != HotkeyStatusCode::noError) {
        return status;
    }
    // Other owners' presses go on down the handler chain.
    if (identifier.signature != signature()) {
        return HotkeyStatusCode::eventNotHandled;
    }
    scheduleEscape();
    return HotkeyStatusCode::noError;
}

void OverlayEscapeKeyMonitor::scheduleEscape()
{
    // The monitor is also the receiver, so Qt drops calls still queued when it is destroyed.
    QMetaObject::invokeMethod(
        this, [self = QPointer(this)] { if (self) self->runOnEscape(); }, Qt::QueuedConnection);
}

void OverlayEscapeKeyMonitor::runOnEscape()
{
    // Read now: a press whose turn comes after stop() does nothing.
    if (const auto onEscape = onEscape_) {
        // Runs a local copy, because the callback may itself call stop() or start(), which replace
        // onEscape_ during the call.
        onEscape();
    }
}

} // namespace tavrinox
