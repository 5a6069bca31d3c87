/*
 * Runs the progress panel of a scrolling capture: places it, registers it for exclusion from
 * captures, updates its text and bar, and passes on finish and cancel requests. show() dismisses
 * any earlier panel, builds a new one and starts the Escape monitor; dismiss() undoes all of that.
 * The shown_ flag gates both request signals, so a click or key press handled after dismissal
 * emits nothing. Between calls, update() remembers a notice, which show() clears.
 */
#include "app/capture/scrolling/ScrollingCaptureProgressController.h"

#include "app/capture/CaptureExclusionRegistry.h"
#include "app/capture/CaptureLogMetadata.h"
#include "app/capture/FrozenScreenCapture.h"
#include "app/capture/ResumeOnce.h"
#include "app/capture/overlay/OverlayDismissal.h"
#include "app/capture/scrolling/ScrollingCaptureTexts.h"
#include "core/layout/ScrollingProgressPanelPlacement.h"
#include "platform/FloatingWindowHints.h"

#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace tavrinox {

namespace {

// show() and dismiss() pass the same key, so the empty list given on dismissal belongs to the same
// owner as the window given before.
const QString kExclusionOwner = QStringLiteral("scrollingCaptureProgress");

// Resumes its waiter when the window it watches is exposed.
class ExposureWatch : public QObject {
public:
    ExposureWatch(ResumeOnce<bool> shown, QObject* parent) : QObject(parent), shown_(std::move(shown)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose) {
            // Qt also sends an expose event when a window stops being exposed, hence the
            // isExposed() test.
            if (const auto* window = qobject_cast<QWindow*>(watched); window && window->isExposed()) {
                shown_.resume(true);
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    ResumeOnce<bool> shown_;
};

} // namespace

ScrollingCaptureProgressController::ScrollingCaptureProgressController(
    GlobalHotkeyRegistrar& registrar, std::shared_ptr<FloatingWindowHints> hints,
    std::shared_ptr<CaptureExclusionRegistry> exclusions, QObject* parent)
    : QObject(parent), escapeKeyMonitor_(registrar), hints_(std::move(hints)), exclusions_(std::move(exclusions))
{
}

ScrollingCaptureProgressController::~ScrollingCaptureProgressController()
{
    // The panel is not created as a child of the controller, so it has to be removed explicitly.
    dismiss();
}

// Converts the region to desktop coordinates, finds the screen it overlaps most and asks the
// placement code for a spot. The result is empty when there are no screens, and show() then does
// not move the panel.
std::optional<QPoint> ScrollingCaptureProgressController::panelOrigin(const Rect& region)
{
    const QList<QScreen*> toolkitScreens = QGuiApplication::screens();
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (toolkitScreens.isEmpty() || !primary) {
        return std::nullopt;
    }
    // Capture coordinates are toolkit points measured from the primary's left edge and from the
    // top of all screens.
    int desktopTop = primary->geometry().top();
    QList<Rect> visibleFrames;
    for (const QScreen* screen : toolkitScreens) {
        desktopTop = std::min(desktopTop, screen->geometry().top());
        const QRect v = screen->availableGeometry();
        // Appended in the order of toolkitScreens, so regionScreen indexes both lists. These are
        // the usable areas, without task bars or docks, while the overlap test below takes the
        // full geometry.
        visibleFrames.append(Rect(v.x(), v.y(), v.width(), v.height()));
    }
    // With the primary screen at (1920, 200) and another screen's top at 0, desktopTop is 0 and a
    // region at (100, 50) moves to (2020, 50).
    const Rect r = region.standardized().offsetBy(primary->geometry().left(), desktopTop);
    // The primary screen stands in when the region overlaps no screen.
    qsizetype regionScreen = toolkitScreens.indexOf(primary);
    double largest = 0;
    for (qsizetype i = 0; i < toolkitScreens.size(); ++i) {
        const QRect g = toolkitScreens[i]->geometry();
        const Rect overlap = r.intersection(Rect(g.x(), g.y(), g.width(), g.height()));
        const double area = overlap.isNull() ? 0 : overlap.width() * overlap.height();
        // An 800 by 600 region with 500 of its width on one screen and 300 on the next gives
        // 300000 against 180000, so the first is chosen. On equal areas the earlier screen wins.
        if (area > largest) {
            largest = area;
            regionScreen = i;
        }
    }
    const Size size{double(ScrollingCaptureProgressPanel::kWidth), double(ScrollingCaptureProgressPanel::kHeight)};
    // Off the region when there is room anywhere; otherwise at the top centre, and left out of
    // every frame.
    const Rect frame = ScrollingProgressPanelPlacement::frameOffRegion(r, size, visibleFrames, regionScreen)
                           .value_or(ScrollingProgressPanelPlacement::topCentre(size, visibleFrames[regionScreen]));
    return QPoint(int(frame.minX()), int(frame.minY()));
}

void ScrollingCaptureProgressController::show(const AppStrings& strings, const Rect& near)
{
    dismiss();
    strings_ = strings;
    notice_.reset();
    shown_ = true;

    const bool translucent = hints_ && hints_->translucencyComposited();
    auto* panel = new ScrollingCaptureProgressPanel(strings.language, translucent);
    connect(panel, &ScrollingCaptureProgressPanel::finishRequested, this, &ScrollingCaptureProgressController::requestFinish);
    connect(panel, &ScrollingCaptureProgressPanel::cancelRequested, this, &ScrollingCaptureProgressController::requestCancel);
    if (const std::optional<QPoint> origin = panelOrigin(near)) {
        panel->move(*origin);
    }
    if (hints_) {
        // winId() creates the native window if there is none yet, so the hints can be prepared
        // before the panel first appears.
        hints_->prepareFloating(panel->winId());
    }
    panel->show();
    panel->raise();
    if (hints_) {
        hints_->requestFloating(panel->winId());
    }
    // Assigned before the exclusion is set, because windowNumber() reads panel_ and would return
    // 0.
    panel_ = panel;
    if (exclusions_) {
        exclusions_->setExcludedWindows(kExclusionOwner, {windowNumber()});
    }

    QPointer<ScrollingCaptureProgressController> self(this);
    escapeKeyMonitor_.start([self] {
        if (self) {
            self->requestCancel();
        }
    });
}

// Waits until the panel's window is exposed or the limit runs out, without telling the caller
// which came first. Returns at once when there is no panel, or its window is hidden or already
// exposed.
QCoro::Task<> ScrollingCaptureProgressController::whenShown(std::chrono::milliseconds limit)
{
    QWindow* window = panel_ ? panel_->windowHandle() : nullptr;
    if (!window || !window->isVisible() || window->isExposed()) {
        co_return;
    }
    ResumeOnce<bool> shown;
    QObject guard;  // ends the watch and the time limit with this call
    // Qt forgets an event filter that is destroyed, so the watch needs no explicit removal from
    // the window.
    window->installEventFilter(new ExposureWatch(shown, &guard));
    QTimer::singleShot(limit, &guard, [shown] { shown.resume(false); });
    co_await shown;
}

void ScrollingCaptureProgressController::update(int frameCount, int outputHeight, int maximumOutputHeight,
                                                ScrollingCaptureProgressPhase phase)
{
    if (!panel_) {
        return;
    }
    // A notice that nothing joins stays until something new is joined: the loop reports that it
    // waits for a scroll again at every poll.
    if (phase == ScrollingCaptureProgressPhase::repeatingContent || phase == ScrollingCaptureProgressPhase::unalignedContent) {
        notice_ = phase;
    } else if (phase == ScrollingCaptureProgressPhase::stitched) {
        notice_.reset();
    }
    // For example, unalignedContent followed by a phase other than the three tested above still
    // shows unalignedContent; once stitched arrives, the phase passed in is shown again.
    const ScrollingCaptureProgressPhase shown = notice_.value_or(phase);
    panel_->setDetail(scrollingProgressDetail(shown, frameCount, outputHeight, maximumOutputHeight, strings_.language),
                      notice_.has_value());
    // The maximum goes first because QProgressBar ignores a value outside its range. With a
    // maximum of 12000, a height of 12500 is clamped and fills the bar; std::clamp requires that
    // the maximum is not negative.
    panel_->progressBar()->setMaximum(maximumOutputHeight);
    panel_->progressBar()->setValue(std::clamp(outputHeight, 0, maximumOutputHeight));
}

void ScrollingCaptureProgressController::requestFinish()
{
    if (shown_) {
        emit finishRequested();
    }
}

void ScrollingCaptureProgressController::requestCancel()
{
    if (shown_) {
        emit cancelRequested();
    }
}

void ScrollingCaptureProgressController::dismiss()
{
    // The monitor and the flag go first, so nothing set off by closing the panel can emit a
    // request.
    escapeKeyMonitor_.stop();
    shown_ = false;
    if (exclusions_) {
        exclusions_->setExcludedWindows(kExclusionOwner, {});
    }
    if (panel_) {
        QPointer<ScrollingCaptureProgressPanel> panel = panel_;
        // Cleared before the closing, so a nested dismiss() finds no panel to close again.
        panel_ = nullptr;
        panel->disconnect(this);
        dismissOverlayWindows({panel.data()}, false);
        // The dismissal deletes only the panel's children, so the panel itself is scheduled for
        // deletion here.
        panel->deleteLater();
    }
}

std::uint32_t ScrollingCaptureProgressController::windowNumber() const
{
    // 0 stands for no panel.
    return panel_ ? std::uint32_t(panel_->winId()) : 0;
}

} // namespace tavrinox
