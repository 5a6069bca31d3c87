/*
 * Closes a set of overlay windows, either at once or after one shared opacity fade.
 * dismissOverlayWindows makes the windows ignore the mouse, then either calls
 * closeOverlayWindowsImmediately directly or starts an animation whose end queues that same call.
 * The fade holds guarded pointers, so windows deleted meanwhile drop out, and on both paths the
 * completion runs after the closing.
 */
#include "app/capture/overlay/OverlayDismissal.h"

#include "app/foundation/design/AccessibilityPreferences.h"

#include <QCoreApplication>
#include <QPointer>
#include <QVariantAnimation>
#include <QWindow>

#include "app/foundation/PerformanceSignposts.h"

namespace tavrinox {

namespace {

// Sets the widget attribute, which Qt uses in its own event delivery, and the native window's
// flag, which concerns input from the window system. A widget without a native window yet gets
// only the attribute.
void setTakesMouse(QWidget* window, bool takesMouse)
{
    window->setAttribute(Qt::WA_TransparentForMouseEvents, !takesMouse);
    if (QWindow* handle = window->windowHandle()) {
        handle->setFlag(Qt::WindowTransparentForInput, !takesMouse);
    }
}

QList<QPointer<QWidget>> guarded(const QList<QWidget*>& windows)
{
    QList<QPointer<QWidget>> result;
    result.reserve(windows.size());
    for (QWidget* window : windows) {
        result.append(window);
    }
    return result;
}

QList<QWidget*> alive(const QList<QPointer<QWidget>>& windows)
{
    QList<QWidget*> result;
    for (const auto& window : windows) {
        if (window) {
            result.append(window.data());
        }
    }
    return result;
}

} // namespace


void closeOverlayWindowsImmediately(const QList<QWidget*>& windows)
{
    auto& signposter = performanceSignposter();
    const auto interval = signposter.beginInterval(SignpostInterval::overlayDismiss, signposter.makeSignpostID());
    for (QWidget* window : windows) {
        // Told before hide() and close(), so that a window with a fade of its own does not start
        // it here.
        if (auto* preparing = dynamic_cast<OverlayWindowDismissalPreparing*>(window)) {
            preparing->prepareForImmediateDismissal();
        }
        window->hide();
        // Frees the content (often a full-screen image) even when the window itself is kept.
        for (QWidget* child : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            child->hide();
            // Deferred, so a child whose own event handler led here is not destroyed while that
            // handler still runs.
            child->deleteLater();
        }
        // A finished fade leaves the opacity at 0, which would keep a reused window invisible;
        // resetting it after hide() avoids a flash.
        window->setWindowOpacity(1.0);
        window->close();
        // A window that is shown again later takes the mouse again.
        setTakesMouse(window, true);
    }
    signposter.endInterval(SignpostInterval::overlayDismiss, interval);
}

void dismissOverlayWindows(const QList<QWidget*>& windows, bool animated, std::function<void()> completion)
{
    if (windows.isEmpty()) {
        if (completion) {
            completion();
        }
        return;
    }
    for (QWidget* window : windows) {
        setTakesMouse(window, false);
    }
    if (!animated || AccessibilityPreferences::reduceMotion()) {
        closeOverlayWindowsImmediately(windows);
        if (completion) {
            completion();
        }
        return;
    }

    // One animation drives every window, so a window deleted during the fade is simply skipped.
    // The application owns it: a fade still running when the program ends goes with it.
    const auto targets = guarded(windows);
    auto* fade = new QVariantAnimation(QCoreApplication::instance());
    fade->setDuration(kOverlayDismissFadeMilliseconds);
    fade->setStartValue(1.0);
    fade->setEndValue(0.0);
    // With the default linear curve, 50 of the 100 milliseconds give an opacity of about 0.5.
    QObject::connect(fade, &QVariantAnimation::valueChanged, [targets](const QVariant& value) {
        for (QWidget* window : alive(targets)) {
            window->setWindowOpacity(value.toDouble());
        }
    });
    QObject::connect(fade, &QVariantAnimation::finished, [targets, completion = std::move(completion)] {
        // Queued, so closing and completion run in a later event loop turn, outside the
        // animation's own signal. The lambda holds copies because the animation deletes itself
        // once stopped, and the windows are filtered again because one may be deleted before that
        // turn.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [targets, completion] {
                closeOverlayWindowsImmediately(alive(targets));
                if (completion) {
                    completion();
                }
            },
            Qt::QueuedConnection);
    });
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace tavrinox
