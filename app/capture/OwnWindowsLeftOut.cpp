#include "app/capture/OwnWindowsLeftOut.h"

#include "app/foundation/concurrency/TaskCancellation.h"
#include "platform/ScreenCaptureProvider.h"

#include <QApplication>
#include <QElapsedTimer>

namespace tavrinox {

QList<QWidget*> OwnWindowsLeftOut::shownOwnWindows()
{
    QList<QWidget*> shown;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = window->windowType();
        const bool normal = type == Qt::Window || type == Qt::Dialog || type == Qt::Sheet;
        // The capture's overlays bypass the window manager; panels, menus and tips are of other types.
        if (normal && window->isVisible() && !window->isMinimized()
            && !window->windowFlags().testFlag(Qt::X11BypassWindowManagerHint)) {
            shown.append(window);
        }
    }
    return shown;
}

OwnWindowsLeftOut::OwnWindowsLeftOut(ScreenCaptureProvider* provider)
{
    QList<std::uint32_t> ids;
    for (QWidget* window : shownOwnWindows()) {
        windows_.append(window);
        ids.append(std::uint32_t(window->winId()));
    }
    // Their place is marked while they still show it.
    if (provider && !ids.isEmpty()) {
        watch_ = provider->watchUncovering(ids);
    }
    for (const QPointer<QWidget>& window : windows_) {
        window->hide();
    }
}

OwnWindowsLeftOut::~OwnWindowsLeftOut()
{
    for (const QPointer<QWidget>& window : windows_) {
        if (window) {
            window->show();
        }
    }
}

QCoro::Task<OwnWindowsLeftOut::Uncovering> OwnWindowsLeftOut::waitUntilUncovered(std::stop_token stopToken)
{
    Uncovering result;
    result.windows = windows_.size();
    if (waited_ || !watch_) {
        co_return result;
    }
    QElapsedTimer clock;
    clock.start();
    while (!watch_->isUncovered()) {
        if (clock.elapsed() >= kRepaintBound.count()) {
            result.repainted = false;
            break;
        }
        QCoro::Task<> pause = cancellableSleep(kPollInterval, stopToken);
        co_await pause;
    }
    // A wait cut short by a stop leaves the watch to the next capture that takes these windows.
    waited_ = true;
    watch_.reset();
    result.waited = std::chrono::milliseconds(clock.elapsed());
    co_return result;
}

} // namespace tavrinox
