#pragma once

// The small floating window of the guidance: sits directly below the settings program's window,
// past its sidebar, follows it when it moves, never takes the keyboard focus, and flies in
// along an arc from where the user clicked. A click on it brings the settings window forward
// again and keeps the panel above it. Owned by its guidance controller. GUI thread.

#include "core/geometry/Geometry.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <optional>

namespace tavrinox {

class PermissionFlowController;
class PermissionFlowPanelView;

class FloatingDropPanel : public QWidget {
    Q_OBJECT
public:
    explicit FloatingDropPanel(PermissionFlowController& controller);
    ~FloatingDropPanel() override;

    PermissionFlowPanelView* view() const { return view_; }
    bool isAnimatingLaunch() const { return isAnimatingLaunch_; }
    const Rect& launchToFrame() const { return launchToFrame_; }
    const std::optional<QString>& localeIdentifier() const { return localeIdentifier_; }

    void setLocaleIdentifier(const std::optional<QString>& identifier);
    // Before any settings frame is known: shown at once around the source, no animation.
    void presentAtSourceFrame(const Rect& source);
    void animateLaunch(const Rect& source, const Rect& settingsFrame);
    void followSettingsFrame(const Rect& settingsFrame);
    Rect targetFrame(const Rect& settingsFrame) const;
    void centerOnScreen();
    // Shown and raised without activating this program.
    void orderFrontRegardless();
    // While the card is dragged: translucent, lowered, and letting clicks through.
    void setDragAppearance(bool dragging);
    // The content's height at a width (at least the minimum panel height).
    double contentHeight(double width) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void stepLaunchAnimation();
    void stopLaunchTimer();
    void setFrame(const Rect& frame);
    Rect currentFrame() const;

    QPointer<PermissionFlowController> controller_;
    PermissionFlowPanelView* view_ = nullptr;
    QTimer launchTimer_;
    QElapsedTimer launchClock_;
    Rect launchFromFrame_;
    Rect launchToFrame_;
    bool isAnimatingLaunch_ = false;
    std::optional<QString> localeIdentifier_;
};

} // namespace tavrinox
