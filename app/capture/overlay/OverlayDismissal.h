#pragma once

#include <QList>
#include <QWidget>

#include <functional>

namespace tavrinox {

// A window that normally fades out on its own when closed; told so, it closes at once instead.
class OverlayWindowDismissalPreparing {
public:
    virtual ~OverlayWindowDismissalPreparing() = default;
    virtual void prepareForImmediateDismissal() = 0;
};

// How long the fade of a dismissal lasts.
inline constexpr int kOverlayDismissFadeMilliseconds = 100;

// Takes overlay windows off the screen: they stop taking the mouse at once, fade out over a
// tenth of a second and are then closed, and the completion runs. Without `animated`, or when
// the user asked to reduce motion (AccessibilityPreferences), they close and the completion runs before this
// returns. Closing deletes the windows' child widgets (later, from the event loop): hold no
// pointers into a dismissed window. Main thread only.
void dismissOverlayWindows(const QList<QWidget*>& windows, bool animated, std::function<void()> completion = {});
// The closing step alone: hide, drop the content, reset the opacity, close.
void closeOverlayWindowsImmediately(const QList<QWidget*>& windows);


} // namespace tavrinox
