#pragma once

// The frameless window of one pinned image: a tool window kept above others and on every
// desktop, resizable with the image's aspect ratio, never smaller than 120 x 80, kept reachable
// on screen, and closed in two steps: a close request fades it out, and only the closing step
// after the fade reports `closed` and really closes it.

#include "app/capture/overlay/OverlayDismissal.h"

#include <QPointer>
#include <QSize>
#include <QWidget>

#include <memory>

namespace tavrinox {

class FloatingWindowHints;

class PinnedOverlayPanel : public QWidget, public OverlayWindowDismissalPreparing {
    Q_OBJECT
public:
    PinnedOverlayPanel(const QRect& contentRect, std::shared_ptr<FloatingWindowHints> hints);
    ~PinnedOverlayPanel() override;

    // Shows the panel in front without activating the application.
    void orderFront();
    // Makes `content` the panel's only content, replacing (and deleting) the earlier one.
    void setContent(QWidget* content);
    QWidget* content() const { return content_.data(); }

    // Keeps width:height while the user resizes; an empty size leaves the ratio free.
    void setContentAspectRatio(QSize aspect);
    QSize contentAspectRatio() const { return aspect_; }

    // Fades the panel out and then closes it; further requests meanwhile do nothing.
    void beginAnimatedClose();
    void prepareForImmediateDismissal() override { closingImmediately_ = true; }
    bool isClosingImmediately() const { return closingImmediately_; }
    bool isAnimatingClose() const { return animatingClose_; }

signals:
    // The panel really closes (after its fade, or at once in a dismissal).
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void keepReachable();
    // The band around the image in the window system's pixels, which the aspect ratio leaves out.
    QSize nativeAspectBase() const;
    void applyWindowShape();

    std::shared_ptr<FloatingWindowHints> hints_;
    // Guarded: a dismissal deletes the content behind the panel's back.
    QPointer<QWidget> content_;
    QSize aspect_;
    bool closingImmediately_ = false;
    bool animatingClose_ = false;
    bool adjusting_ = false;
};

} // namespace tavrinox
