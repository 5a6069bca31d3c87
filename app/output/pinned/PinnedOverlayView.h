#pragma once

// The content of a pinned panel: the image fitted inside a thin grey frame with a soft shadow,
// hover controls at the image's top-left corner (Close, Menu, then Replace and New once the menu
// is open), and a context menu with Replace, Add and Close. It does no work itself: it reports
// its three actions as signals.

#include "app/output/pinned/PinnedOverlayTexts.h"

#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

class QMenu;
class QToolButton;
class QVariantAnimation;
class QGraphicsOpacityEffect;

namespace tavrinox {

struct PinnedOverlayViewOptions {
    bool showsControlsInitially = false;
    bool allowsControls = true;
    bool forcesControlsVisible = false;
};

class PinnedOverlayView : public QWidget {
    Q_OBJECT
public:
    PinnedOverlayView(const QImage& image, QString title, PinnedOverlayTexts texts, PinnedOverlayViewOptions options,
                      QWidget* parent = nullptr);
    ~PinnedOverlayView() override;

    // Where the image is drawn for the current size.
    QRectF imageFrame() const;
    QSize imageSize() const { return imageSize_; }
    const QString& title() const { return title_; }
    const PinnedOverlayTexts& texts() const { return texts_; }

    bool isHovered() const { return hovered_; }
    bool isActionMenuExpanded() const { return menuExpanded_; }
    bool controlsVisible() const;
    void setAllowsControls(bool allows);

    QToolButton* closeButton() const { return closeButton_; }
    QToolButton* menuButton() const { return menuButton_; }
    QToolButton* replaceButton() const { return replaceButton_; }
    QToolButton* addButton() const { return addButton_; }
    // The context menu as it opens on a right-click; the caller owns it.
    QMenu* makeContextMenu(QWidget* parent);

signals:
    void replaceRequested();
    void addRequested();
    void closeRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void setHovered(bool hovered, bool animated);
    void setMenuExpanded(bool expanded, bool animated);
    void updateControls(bool animated);
    void placeControls();

    QImage image_;
    // The image scaled to its frame once per size: hover repaints then copy pixels instead of
    // scaling a capture of up to 4096 pixels again.
    QPixmap scaled_;
    QSize imageSize_;
    QString title_;
    PinnedOverlayTexts texts_;
    PinnedOverlayViewOptions options_;
    bool hovered_ = false;
    bool menuExpanded_ = false;

    QWidget* controls_ = nullptr;
    QGraphicsOpacityEffect* controlsOpacity_ = nullptr;
    QPointer<QVariantAnimation> fade_;
    QToolButton* closeButton_ = nullptr;
    QToolButton* menuButton_ = nullptr;
    QToolButton* replaceButton_ = nullptr;
    QToolButton* addButton_ = nullptr;
};

} // namespace tavrinox
