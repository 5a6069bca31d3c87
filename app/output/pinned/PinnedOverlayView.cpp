/*
 * Paints the image with its frame and shadow, and shows or hides a row of buttons over it. The
 * geometry comes from imageFrame(), which painting, hover tests and button placement share, so
 * they agree at every size. Mouse moves and the Menu button change hovered_ and menuExpanded_;
 * controlsVisible() combines these with the options, and updateControls() brings the widgets in
 * line with the result, with or without a fade. A change to that state has to be followed by
 * updateControls(), since the buttons do not read it themselves.
 */
#include "app/output/pinned/PinnedOverlayView.h"

#include "app/foundation/design/AccessibilityPreferences.h"
#include "app/foundation/design/SymbolIcon.h"
#include "core/layout/PinnedPanelGeometry.h"

#include <QContextMenuEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVariantAnimation>

#include <cmath>

namespace tavrinox {

namespace {

constexpr int kHoverFadeMilliseconds = 120;
// With the row's 4-point margins above and below, 28 makes a strip 36 high, and the style sheet's
// radius of 18 is half of that, which gives round ends. A new height needs a new radius.
constexpr int kButtonHeight = 28;

QIcon symbolIcon(const QString& name, const QColor& color)
{
    if (!SymbolIcon::isKnown(name)) {
        return {};
    }
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    SymbolIcon::paint(painter, name, QRectF(0, 0, 32, 32), 22, QFont::DemiBold, color);
    return QIcon(pixmap);
}

// The property naming a control's symbol, drawn again when the appearance changes.
constexpr char kSymbolProperty[] = "tavrinoxSymbol";

QToolButton* makeButton(QWidget* parent, const QString& symbol, const QString& text, const QString& help)
{
    auto* button = new QToolButton(parent);
    button->setProperty(kSymbolProperty, symbol);
    button->setIcon(symbolIcon(symbol, parent->palette().color(QPalette::ButtonText)));
    button->setIconSize(QSize(12, 12));
    button->setToolTip(help);
    button->setAccessibleName(help);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::ArrowCursor);
    QFont font = button->font();
    font.setPixelSize(12);
    font.setWeight(QFont::DemiBold);
    button->setFont(font);
    // Without text the button is a 28 by 28 square; with text only the height is fixed, and the
    // width follows the translation.
    if (text.isEmpty()) {
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        button->setFixedSize(kButtonHeight, kButtonHeight);
    } else {
        button->setText(text);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setFixedHeight(kButtonHeight);
        button->setStyleSheet(QStringLiteral("QToolButton { padding: 0 9px; }"));
    }
    return button;
}

} // namespace

PinnedOverlayView::PinnedOverlayView(const QImage& image, QString title, PinnedOverlayTexts texts,
                                     PinnedOverlayViewOptions options, QWidget* parent)
    : QWidget(parent), image_(image), imageSize_(image.size()), title_(std::move(title)),
      texts_(std::move(texts)), options_(options),
      hovered_(options.showsControlsInitially), menuExpanded_(options.showsControlsInitially)
{
    // Without tracking, move events would come only while a button is held, and hovering would go
    // unnoticed.
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover);
    setToolTip(texts_.dragTitle);
    setAccessibleName(title_);
    setAccessibleDescription(texts_.dragTitle);

    controls_ = new QWidget(this);
    controls_->setObjectName(QStringLiteral("pinnedControls"));
    controls_->setAttribute(Qt::WA_StyledBackground);
    controls_->setStyleSheet(QStringLiteral(
        "#pinnedControls { background: palette(window); border: 1px solid rgba(128,128,128,71); border-radius: 18px; }"));
    auto* row = new QHBoxLayout(controls_);
    row->setContentsMargins(4, 4, 4, 4);
    row->setSpacing(5);
    closeButton_ = makeButton(controls_, QStringLiteral("xmark"), {}, texts_.closeTitle);
    menuButton_ = makeButton(controls_, QStringLiteral("line.3.horizontal"), texts_.menuTitle, texts_.menuToolTip());
    replaceButton_ = makeButton(controls_, QStringLiteral("photo.badge.arrow.down"), texts_.replaceButtonTitle,
                                texts_.replaceTitle);
    addButton_ = makeButton(controls_, QStringLiteral("plus.rectangle.on.rectangle"), texts_.addButtonTitle,
                            texts_.addTitle);
    for (QToolButton* b : {closeButton_, menuButton_, replaceButton_, addButton_}) {
        row->addWidget(b);
    }
    connect(closeButton_, &QToolButton::clicked, this, &PinnedOverlayView::closeRequested);
    connect(menuButton_, &QToolButton::clicked, this, [this] { setMenuExpanded(!menuExpanded_, true); });
    connect(replaceButton_, &QToolButton::clicked, this, &PinnedOverlayView::replaceRequested);
    connect(addButton_, &QToolButton::clicked, this, &PinnedOverlayView::addRequested);
    controlsOpacity_ = new QGraphicsOpacityEffect(controls_);
    controls_->setGraphicsEffect(controlsOpacity_);
    updateControls(false);
}

PinnedOverlayView::~PinnedOverlayView() = default;

QRectF PinnedOverlayView::imageFrame() const
{
    const Rect r = PinnedPanelGeometry::imageFrame(Size{double(width()), double(height())},
                                                   Size{double(imageSize_.width()), double(imageSize_.height())});
    return QRectF(r.origin.x, r.origin.y, r.size.width, r.size.height);
}

bool PinnedOverlayView::controlsVisible() const
{
    // allowsControls has the last word: with it off, even forcesControlsVisible shows nothing.
    return options_.allowsControls && (hovered_ || menuExpanded_ || options_.forcesControlsVisible);
}

void PinnedOverlayView::setAllowsControls(bool allows)
{
    options_.allowsControls = allows;
    if (!allows) {
        // Both are cleared so that controls allowed again later stay hidden until the pointer next
        // moves over the image, unless they are forced visible.
        hovered_ = false;
        menuExpanded_ = false;
    }
    updateControls(false);
}

void PinnedOverlayView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The controls' symbols are drawn in the text colour of the appearance in force.
    if (event->type() == QEvent::PaletteChange && controls_) {
        for (QToolButton* button : controls_->findChildren<QToolButton*>()) {
            button->setIcon(symbolIcon(button->property(kSymbolProperty).toString(),
                                       controls_->palette().color(QPalette::ButtonText)));
        }
    }
}

QMenu* PinnedOverlayView::makeContextMenu(QWidget* parent)
{
    // Built anew for each request, so the icon colours fit the current palette and changeEvent()
    // has no menu icons to redraw.
    auto* menu = new QMenu(parent);
    const QColor ink = palette().color(QPalette::WindowText);
    menu->addAction(symbolIcon(QStringLiteral("photo.badge.arrow.down"), ink), texts_.replaceTitle, this, &PinnedOverlayView::replaceRequested);
    menu->addAction(symbolIcon(QStringLiteral("plus.rectangle.on.rectangle"), ink), texts_.addTitle, this, &PinnedOverlayView::addRequested);
    menu->addSeparator();
    QAction* close = menu->addAction(symbolIcon(QStringLiteral("xmark"), QColor(0xd7, 0x3a, 0x3a)), texts_.closeTitle,
                                     this, &PinnedOverlayView::closeRequested);
    QFont destructive = close->font();
    destructive.setBold(true);
    close->setFont(destructive);
    return menu;
}

void PinnedOverlayView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF frame = imageFrame();
    if (!image_.isNull()) {
        const qreal ratio = devicePixelRatioF();
        QSize target = (frame.size() * ratio).toSize();
        QPointF origin = frame.topLeft();
        // A panel at its capture's size shows the image as it is. At a fractional scale the
        // window manager sizes the window in steps of the toolkit's rounded point, so the image
        // area can come out a few pixels off the image: it is not filtered down for that.
        constexpr int kNaturalSizeSlack = 3;
        if (std::abs(target.width() - image_.width()) <= kNaturalSizeSlack
            && std::abs(target.height() - image_.height()) <= kNaturalSizeSlack) {
            target = image_.size();
            // Centred in the whole widget, since the size may now differ from the frame's. For an
            // image 800 pixels wide in a widget of 550 points at ratio 1.5, (825 - 800) / 2 is
            // 12.5 pixels, which the floor below turns into 12, so x is 8 points.
            origin = QPointF((width() * ratio - target.width()) / 2 / ratio,
                             (height() * ratio - target.height()) / 2 / ratio);
        }
        // On a whole device pixel: at scale 1.5 the 9-point band is 13.5 pixels, and a pixmap
        // drawn half a pixel off is filtered across its neighbours.
        origin = QPointF(std::floor(origin.x() * ratio) / ratio, std::floor(origin.y() * ratio) / ratio);
        if (scaled_.size() != target && !target.isEmpty()) {
            // A whole multiple of the image (its points at scale 2) repeats each pixel exactly;
            // only other sizes are filtered.
            const bool wholeMultiple = target.width() % image_.width() == 0 && target.height() % image_.height() == 0
                && target.width() / image_.width() == target.height() / image_.height();
            // An image of 400 by 300 drawn at 800 by 600 has the factor 2 both ways and is
            // repeated; at 800 by 900 the factors are 2 and 3, so it is filtered. The image is not
            // null here, so the divisions above are defined.
            scaled_ = QPixmap::fromImage(image_.scaled(
                target, Qt::IgnoreAspectRatio, wholeMultiple ? Qt::FastTransformation : Qt::SmoothTransformation));
            scaled_.setDevicePixelRatio(ratio);
        }
        // The pixmap already has the device size: drawn unfiltered, pixel for pixel.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.drawPixmap(origin, scaled_);
    }
    // The frame's soft shadow, radius 8 and 3 points down, drawn as fading outlines.
    const QRectF line = frame.adjusted(1.5, 1.5, -1.5, -1.5);
    constexpr int kShadowSteps = 8;
    for (int i = kShadowSteps; i >= 1; --i) {
        // The outermost outline (i = 8) is the faintest, 0.34 * (1/9) / 3 or about 0.013; the
        // innermost (i = 1) has about 0.1. As the outlines overlap, the shadow grows darker toward
        // the frame.
        const double alpha = 0.34 * (1.0 - double(i) / (kShadowSteps + 1)) / 3.0;
        // The width grows with the offset, so each outline has its inner side 1.5 points inside
        // `line` and reaches 2i + 1.5 points outward, from 3.5 to 17.5, before the shift and the
        // clipping.
        QPen pen(QColor::fromRgbF(0, 0, 0, float(alpha)), 3 + 2 * i);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(line.translated(0, 3).adjusted(-i, -i, i, i).intersected(QRectF(rect())));
    }
    // The pen is 3 wide and `line` lies 1.5 inside the frame, so the stroke fills the frame's
    // outer 3 points without sticking out. It is drawn last, on top of image and shadow.
    QPen pen(QColor::fromRgbF(0.557f, 0.557f, 0.576f, 0.74f), 3);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setMiterLimit(10);
    painter.setPen(pen);
    painter.drawRect(line);
}

void PinnedOverlayView::mouseMoveEvent(QMouseEvent* event)
{
    if (options_.allowsControls) {
        const QRectF f = imageFrame();
        const bool inside = PinnedPanelGeometry::isOverImage(
            Point{event->position().x(), event->position().y()}, Rect{f.x(), f.y(), f.width(), f.height()});
        // Only a change counts; otherwise each mouse move would stop and restart a running fade.
        // During a drag the hosting view consumes the moves, so the hover state stays as it was.
        if (inside != hovered_) {
            setHovered(inside, true);
        }
    }
    QWidget::mouseMoveEvent(event);
}

void PinnedOverlayView::leaveEvent(QEvent* event)
{
    // Moving onto a control is not leaving the view.
    if (options_.allowsControls && !underMouse()) {
        setHovered(false, true);
    }
    QWidget::leaveEvent(event);
}

void PinnedOverlayView::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = makeContextMenu(this);
    // popup() returns while the menu is still open, so the menu deletes itself on closing;
    // otherwise menus would pile up as children of this view until it is destroyed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void PinnedOverlayView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeControls();
}

void PinnedOverlayView::setHovered(bool hovered, bool animated)
{
    hovered_ = hovered;
    // An open menu alone keeps controlsVisible() true, so leaving has to close it too. The next
    // hover then starts with Close and Menu alone.
    if (!hovered) {
        menuExpanded_ = false;
    }
    updateControls(animated);
}

void PinnedOverlayView::setMenuExpanded(bool expanded, bool animated)
{
    menuExpanded_ = expanded;
    updateControls(animated);
}

void PinnedOverlayView::placeControls()
{
    // The row's width depends on which buttons are shown, so it is measured before it is placed.
    controls_->adjustSize();
    const QRectF f = imageFrame();
    controls_->move(int(std::lround(f.x() + PinnedPanelMetrics::controlsOffset.x)),
                    int(std::lround(f.y() + PinnedPanelMetrics::controlsOffset.y)));
}

void PinnedOverlayView::updateControls(bool animated)
{
    replaceButton_->setVisible(menuExpanded_);
    addButton_->setVisible(menuExpanded_);
    placeControls();
    const bool visible = controlsVisible();
    const double target = visible ? 1.0 : 0.0;
    // Stopping a fade before its end does not emit finished, so an old fade-out cannot hide
    // controls that are wanted again.
    if (fade_) {
        fade_->stop();  // deletes itself
    }
    // The row must be shown before it can fade in; when fading out it stays shown until the
    // animation has finished.
    if (visible) {
        controls_->show();
        controls_->raise();
    }
    // The exact comparison works because a completed fade and the direct path both leave the
    // opacity at exactly 0.0 or 1.0.
    if (!animated || AccessibilityPreferences::reduceMotion() || controlsOpacity_->opacity() == target) {
        controlsOpacity_->setOpacity(target);
        controls_->setVisible(visible);
        return;
    }
    auto* fade = new QVariantAnimation(this);
    fade->setDuration(kHoverFadeMilliseconds);
    fade->setEasingCurve(QEasingCurve::OutCubic);
    // Starting from the current opacity lets a reversal go on without a jump: a fade-in stopped at
    // 0.4 goes from 0.4 back to 0.
    fade->setStartValue(controlsOpacity_->opacity());
    fade->setEndValue(target);
    connect(fade, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& v) { controlsOpacity_->setOpacity(v.toDouble()); });
    connect(fade, &QVariantAnimation::finished, this, [this, visible] { controls_->setVisible(visible); });
    fade_ = fade;
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace tavrinox
