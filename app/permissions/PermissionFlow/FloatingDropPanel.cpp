/*
 * Shows the guidance window and places it, either in one step or by a flight from where the user
 * clicked. The controller passes in the frame of the window to sit at, targetFrame() turns it into
 * a frame for the panel, and a timer steps the flight from launchFromFrame_ to launchToFrame_.
 * isAnimatingLaunch_ decides what a new frame does: during a flight it only replaces the end
 * point, otherwise the window moves at once. Presses on the panel or its children are reported
 * back to the controller by the event filter.
 */
#include "app/permissions/PermissionFlow/FloatingDropPanel.h"

#include "app/foundation/design/PaletteRoleBinding.h"
#include "app/foundation/design/TavrinoxColor.h"
#include "app/permissions/PermissionFlow/PermissionFlowController.h"
#include "app/permissions/PermissionFlow/PermissionFlowPanelView.h"
#include "core/layout/GuidancePanelGeometry.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QMouseEvent>
#include <QScreen>
#include <QVBoxLayout>

#include <cmath>

namespace tavrinox {

namespace {

Rect toRect(const QRect& r) { return Rect{double(r.x()), double(r.y()), double(r.width()), double(r.height())}; }

QRect toQRect(const Rect& r)
{
    // Position and size are rounded separately, so a moving panel of constant size does not change
    // its pixel size on the way. An x of 10.5 and a width of 300.4 become 11 and 300.
    return QRect(int(std::lround(r.minX())), int(std::lround(r.minY())), int(std::lround(r.width())),
                 int(std::lround(r.height())));
}

std::vector<GuidanceScreen> guidanceScreens()
{
    // The list is built anew on each call, so a screen added or rearranged counts from the next
    // placement on.
    std::vector<GuidanceScreen> screens;
    for (QScreen* screen : QGuiApplication::screens()) {
        screens.push_back({toRect(screen->geometry()), toRect(screen->availableGeometry())});
    }
    return screens;
}

} // namespace

FloatingDropPanel::FloatingDropPanel(PermissionFlowController& controller)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus),
      controller_(&controller), localeIdentifier_(controller.localeIdentifier())
{
    // The window flag refuses the focus; this attribute also keeps show() from activating the
    // window.
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Opaque: without a compositing manager a translucent window shows black corners. The
    // window's own colour matches the card, so only the card's outline shows its rounding.
    setAutoFillBackground(true);
    bindPaletteRole(this, QPalette::Window, TavrinoxColor::panelBackground());
    setFocusPolicy(Qt::NoFocus);
    setObjectName(QStringLiteral("tavrinox.permissionFlow.panel"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The panel sets its own size: the launch starts it below its content's height, which a
    // layout would otherwise hold the window at.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    view_ = new PermissionFlowPanelView(controller, this);
    layout->addWidget(view_);
    const double width = GuidancePanelMetrics::initialPanelWidth;
    // contentHeight() reads the layout of view_, so the view has to exist before this first
    // resize.
    resize(int(width), int(contentHeight(width)));

    installEventFilter(this);
    // A press goes first to the child under the pointer, so a filter on the panel alone would miss
    // the ones a child accepts. This covers the children that exist at this point.
    for (QWidget* child : findChildren<QWidget*>()) {
        child->installEventFilter(this);
    }
    // 16 ms gives about 62 steps a second. Each step takes its position from launchClock_, so a
    // late tick skips ahead and does not make the flight longer.
    launchTimer_.setInterval(16);
    launchTimer_.setTimerType(Qt::PreciseTimer);
    connect(&launchTimer_, &QTimer::timeout, this, &FloatingDropPanel::stepLaunchAnimation);
}

FloatingDropPanel::~FloatingDropPanel() = default;

double FloatingDropPanel::contentHeight(double width) const
{
    const int w = int(std::lround(width));
    QLayout* l = view_->layout();
    // Brings the layout up to date first, so that a text changed just before is measured with its
    // new size.
    l->activate();
    const int height = l->hasHeightForWidth() ? l->totalHeightForWidth(w) : l->totalSizeHint().height();
    return std::max(double(height), GuidancePanelMetrics::minimumPanelHeight);
}

void FloatingDropPanel::setLocaleIdentifier(const std::optional<QString>& identifier)
{
    if (identifier == localeIdentifier_) {
        return;
    }
    localeIdentifier_ = identifier;
    if (!controller_) {
        return;
    }
    view_->setLocaleIdentifier(identifier);
    // The translated text may need another height. The width and the top left corner stay as they
    // are.
    resize(width(), int(contentHeight(width())));
}

Rect FloatingDropPanel::currentFrame() const { return toRect(geometry()); }

void FloatingDropPanel::setFrame(const Rect& frame) { setGeometry(toQRect(frame)); }

void FloatingDropPanel::orderFrontRegardless()
{
    if (!isVisible()) {
        show();
    }
    raise();
}

void FloatingDropPanel::stopLaunchTimer()
{
    launchTimer_.stop();
    isAnimatingLaunch_ = false;
}

void FloatingDropPanel::centerOnScreen()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1280, 800);
    const int h = int(contentHeight(width()));
    // With the fallback area of 1280 by 800 the centre is (639, 399), so a panel of 400 by 200
    // starts at (439, 299).
    setGeometry(QRect(area.center().x() - width() / 2, area.center().y() - h / 2, width(), h));
}

void FloatingDropPanel::presentAtSourceFrame(const Rect& source)
{
    // A flight still running would move the panel away again at its next tick, and it may have
    // left the window partly transparent, hence the opacity reset as well.
    stopLaunchTimer();
    setWindowOpacity(1);
    resize(width(), int(contentHeight(width())));
    setFrame(guidanceLaunchStartFrame(source, Size{double(width()), double(height())}));
    orderFrontRegardless();
}

Rect FloatingDropPanel::targetFrame(const Rect& settingsFrame) const
{
    const Rect visible = guidanceVisibleArea(settingsFrame, guidanceScreens());
    // The height is passed as a function because it depends on the width that the placement
    // chooses.
    return guidancePanelTargetFrame(settingsFrame, visible, [this](double w) { return contentHeight(w); });
}

void FloatingDropPanel::animateLaunch(const Rect& source, const Rect& settingsFrame)
{
    launchTimer_.stop();
    const Rect target = targetFrame(settingsFrame);
    // A source without an area gives no point to fly from, so the panel appears at its target at
    // once.
    if (source.isEmpty() || source.width() <= 0 || source.height() <= 0) {
        isAnimatingLaunch_ = false;
        setWindowOpacity(1);
        setFrame(target);
        orderFrontRegardless();
        return;
    }
    isAnimatingLaunch_ = true;
    const Rect before = currentFrame();
    launchFromFrame_ = guidanceLaunchStartFrame(source, before.size);
    launchToFrame_ = target;
    launchClock_.start();
    // Opacity and start frame are set before the window is shown, so it does not flash at its old
    // place. The first step then runs without waiting for the timer.
    setWindowOpacity(GuidancePanelMetrics::launchInitialOpacity);
    setFrame(launchFromFrame_);
    orderFrontRegardless();
    stepLaunchAnimation();
    // If showing the window took longer than the whole flight, the step above has already finished
    // it, and a timer started now would only repeat the last step.
    if (isAnimatingLaunch_) {
        launchTimer_.start();
    }
}

void FloatingDropPanel::stepLaunchAnimation()
{
    const double t = std::max(0.0, launchClock_.nsecsElapsed() / 1e9);
    // The last step sets the target itself and not a computed point, so the panel ends exactly
    // there even if the target changed on the way.
    if (t >= GuidancePanelMetrics::launchDuration) {
        stopLaunchTimer();
        setWindowOpacity(1);
        setFrame(launchToFrame_);
        return;
    }
    const double p = guidanceLaunchProgress(t);
    // Runs from the initial opacity at p = 0 to 1 at p = 1. With an initial opacity of 0.2, p =
    // 0.5 would give 0.6.
    setWindowOpacity(GuidancePanelMetrics::launchInitialOpacity + (1 - GuidancePanelMetrics::launchInitialOpacity) * p);
    setFrame(guidanceLaunchArcFrame(launchFromFrame_, launchToFrame_, p));
}

void FloatingDropPanel::followSettingsFrame(const Rect& settingsFrame)
{
    const Rect target = targetFrame(settingsFrame);
    if (isAnimatingLaunch_) {
        launchToFrame_ = target;  // the running launch ends there
        return;
    }
    launchTimer_.stop();
    setFrame(target);
    orderFrontRegardless();
}

void FloatingDropPanel::setDragAppearance(bool dragging)
{
    view_->setAttribute(Qt::WA_TransparentForMouseEvents, dragging);
    // The end of a drag sets full opacity and does not bring back an earlier value.
    setWindowOpacity(dragging ? 0.72 : 1.0);
    if (dragging) {
        lower();
    } else {
        orderFrontRegardless();
    }
}

bool FloatingDropPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        const auto* press = static_cast<QMouseEvent*>(event);
        if ((press->button() == Qt::LeftButton || press->button() == Qt::RightButton) && controller_) {
            // The settings program stays the active one; the click still reaches the content.
            controller_->bringSettingsForward();
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tavrinox
