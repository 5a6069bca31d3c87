/*
 * Draws the card of a program and turns a press and a move on it into a drag that carries the
 * desktop entry. The constructor and update() both end in rebuild(), which reads the name and icon
 * from the entry file again and fills the labels. Press, move and release share the press point
 * and the drag flag. beginDrag() clears both itself, because the release that ends a toolkit drag
 * normally does not reach the card.
 */
#include "app/permissions/PermissionFlow/AppDragCard.h"

#include "app/foundation/design/SymbolIcon.h"
#include "app/foundation/design/TavrinoxColor.h"
#include "app/foundation/design/TavrinoxFont.h"
#include "app/permissions/PermissionFlow/PermissionFlowResources.h"
#include "app/ui/components/TavrinoxAppIcon.h"
#include "core/io/OutsideFile.h"

#include <QDrag>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <cmath>

namespace tavrinox {

namespace {

constexpr int kIconSide = 32;
constexpr int kDragImageSide = 56;

// One key of the [Desktop Entry] group.
QString desktopEntryValue(const QString& path, const QString& key)
{
    const OutsideFileRead file = readOutsideFile(path, 256 * 1024);
    // An unreadable file gives the same empty string as a missing key, so callers need only one
    // fallback.
    if (!file.isRead()) {
        return {};
    }
    bool inEntry = false;
    // Only lines between the [Desktop Entry] header and the next header count. A Name under
    // [Desktop Action new] is skipped, because that header turns inEntry off again.
    for (const QByteArray& rawLine : file.bytes.split('\n')) {
        const QString line = QString::fromUtf8(rawLine).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inEntry = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        // The equals sign is part of the match, so a translated key such as Name[de] is not taken
        // for Name. For "Name=Files" the value starts at index 5, which gives "Files".
        if (inEntry && line.startsWith(key + QLatin1Char('='))) {
            return line.mid(key.size() + 1).trimmed();
        }
    }
    return {};
}

} // namespace

QMimeData* appDragMimeData(const QUrl& url)
{
    // The caller owns the result; beginDrag() puts it in a unique_ptr at once.
    auto* data = new QMimeData;
    data->setUrls({url});
    data->setText(url.toLocalFile());
    return data;
}

QString appDisplayName(const QUrl& url)
{
    const QString name = desktopEntryValue(url.toLocalFile(), QStringLiteral("Name"));
    if (!name.isEmpty()) {
        return name;
    }
    // Only the last suffix is cut: org.demo.Viewer.desktop gives "org.demo.Viewer". A name without
    // a suffix is used whole.
    const QFileInfo info(url.path());
    return info.suffix().isEmpty() ? info.fileName() : info.completeBaseName();
}

AppDragCard::AppDragCard(const QUrl& url, const std::optional<QString>& localeIdentifier, QWidget* parent)
    : QWidget(parent), url_(url), localeIdentifier_(localeIdentifier)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 6, 12, 6);
    row->setSpacing(8);
    iconLabel_ = new QLabel(this);
    iconLabel_->setFixedSize(kIconSide, kIconSide);
    nameLabel_ = new QLabel(this);
    nameLabel_->setFont(TavrinoxFont::systemFont(16));
    auto* hint = new QVBoxLayout;
    hint->setSpacing(0);
    hintSymbol_ = new QLabel(this);
    hintSymbol_->setAlignment(Qt::AlignCenter);
    hintLabel_ = new QLabel(this);
    hintLabel_->setFont(TavrinoxFont::systemFont(8, QFont::Light));
    hintLabel_->setAlignment(Qt::AlignCenter);
    hint->addWidget(hintSymbol_);
    hint->addWidget(hintLabel_);
    row->addWidget(iconLabel_);
    row->addWidget(nameLabel_);
    row->addStretch(1);
    row->addLayout(hint);
    row->addSpacing(6);
    // The card takes every click itself: the labels never receive mouse events.
    for (QWidget* child : findChildren<QWidget*>()) {
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    setMinimumHeight(minimumHeight);
    rebuild();
}

// Hides QWidget::update() in this class, so a plain repaint through an AppDragCard has to name the
// base class. The layout is told to ask for the size again, since the new name may be wider.
void AppDragCard::update(const QUrl& url, const std::optional<QString>& localeIdentifier)
{
    url_ = url;
    localeIdentifier_ = localeIdentifier;
    rebuild();
    updateGeometry();
}

QString AppDragCard::hintText() const
{
    return PermissionFlowResources::localizedString(QStringLiteral("permission_flow.drag.label"), QStringLiteral("Drag"),
                                                    localeIdentifier_);
}

QString AppDragCard::nameText() const { return nameLabel_->text(); }

QPixmap AppDragCard::icon(int side) const
{
    const QString iconName = desktopEntryValue(url_.toLocalFile(), QStringLiteral("Icon"));
    const qreal ratio = devicePixelRatioF();
    QImage image;
    // A theme icon is used only if the entry gives a plain name, not a path, and the theme has it.
    // In other cases appIconImage() supplies the picture, and if that has none either, the result
    // is a null pixmap.
    if (!iconName.isEmpty() && !iconName.contains(QLatin1Char('/')) && QIcon::hasThemeIcon(iconName)) {
        image = QIcon::fromTheme(iconName).pixmap(QSize(side, side), ratio).toImage();
    }
    if (image.isNull()) {
        image = appIconImage(side, side, ratio).value_or(QImage());
    }
    if (image.isNull()) {
        return {};
    }
    // Rounded corners of radius 10 at 32 points.
    QImage rounded(image.size(), QImage::Format_ARGB32_Premultiplied);
    rounded.fill(Qt::transparent);
    QPainter p(&rounded);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    // The radius grows with the picture: an image 32 pixels wide gets 10 and one 56 pixels wide
    // gets 17.5, so the card icon and the drag image have the same shape.
    const qreal radius = 10.0 / kIconSide * image.width();
    clip.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(image.size())), radius, radius);
    p.setClipPath(clip);
    p.drawImage(0, 0, image);
    p.end();
    QPixmap pixmap = QPixmap::fromImage(rounded);
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

void AppDragCard::rebuild()
{
    iconLabel_->setPixmap(icon(kIconSide));
    nameLabel_->setText(appDisplayName(url_));
    // The symbol's pixmap is drawn in this colour and cannot follow a palette later, so a change
    // of appearance needs a whole new rebuild().
    const QColor secondary = TavrinoxColor::textSecondary().resolve(this);
    hintSymbol_->setPixmap(QPixmap::fromImage(
        SymbolIcon::image(QStringLiteral("hand.draw"), 14, QFont::Normal, secondary, devicePixelRatioF())));
    hintLabel_->setText(hintText());
    QPalette palette = hintLabel_->palette();
    palette.setColor(QPalette::WindowText, secondary);
    // This sends a palette change to the label, not to the card, so changeEvent() does not call
    // rebuild() again in a loop.
    hintLabel_->setPalette(palette);
}

void AppDragCard::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The hint's colours follow a switch of appearance.
    if (event->type() == QEvent::PaletteChange && hintLabel_) {
        // hintLabel_ is the last label the constructor creates, so once it is set, rebuild() can
        // use all four. An earlier palette change is left to the rebuild() that ends the
        // constructor.
        rebuild();
    }
}

QSize AppDragCard::sizeHint() const
{
    const QSize hint = QWidget::sizeHint();
    return {hint.width(), std::max(hint.height(), minimumHeight)};
}

QSize AppDragCard::minimumSizeHint() const
{
    const QSize hint = QWidget::minimumSizeHint();
    return {hint.width(), std::max(hint.height(), minimumHeight)};
}

void AppDragCard::mousePressEvent(QMouseEvent* event)
{
    // Whichever button is pressed, this arms the drag. Until a release or the end of a drag clears
    // the point, moves are measured from here.
    mouseDownPoint_ = event->position();
    hasBegunDragging_ = false;
    event->accept();
}

void AppDragCard::mouseMoveEvent(QMouseEvent* event)
{
    if (hasBegunDragging_ || !mouseDownPoint_) {
        return;
    }
    const QPointF delta = event->position() - *mouseDownPoint_;
    // The distance is a straight line: a move of (3, 3) is about 4.24 and starts the drag, while
    // (4, 0) is exactly 4 and does not.
    if (std::hypot(delta.x(), delta.y()) > dragThreshold) {
        // Set before the call, because the drag may run its own event loop and a move handled
        // there must not start a second one.
        hasBegunDragging_ = true;
        beginDrag(event->position());
    }
}

void AppDragCard::mouseReleaseEvent(QMouseEvent*)
{
    mouseDownPoint_.reset();
    hasBegunDragging_ = false;
}

void AppDragCard::beginDrag(const QPointF& at)
{
    std::unique_ptr<QMimeData> data(appDragMimeData(url_));
    if (onDragStateChange) {
        onDragStateChange(true);
    }
    if (dragRunner) {
        dragRunner(std::move(data));
    } else {
        auto* drag = new QDrag(this);
        // QDrag takes ownership of the data, so the unique_ptr has to let go of it here.
        drag->setMimeData(data.release());
        drag->setPixmap(icon(kDragImageSide));
        drag->setHotSpot(QPoint(kDragImageSide / 2, kDragImageSide / 2));
        Q_UNUSED(at);
        // Copy only, whatever modifier keys are held.
        drag->exec(Qt::CopyAction, Qt::CopyAction);
        drag->deleteLater();
    }
    if (onDragStateChange) {
        // The callback must not delete the card, since two members are still written after it
        // returns.
        onDragStateChange(false);
    }
    mouseDownPoint_.reset();
    hasBegunDragging_ = false;
}

void AppDragCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset keeps the outline inside the widget: a stroke 1 wide, centred at 0.5,
    // covers 0 to 1.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor fill = TavrinoxColor::cardBackground().resolve(this);
    // The fill's own alpha is scaled, so 0.5 would become 0.325; the stroke's alpha is simply
    // replaced.
    fill.setAlphaF(0.65 * fill.alphaF());
    QColor stroke = TavrinoxColor::textPrimary().resolve(this);
    stroke.setAlphaF(0.085);
    p.setPen(QPen(stroke, 1));
    p.setBrush(fill);
    p.drawRoundedRect(box, 16, 16);
}

} // namespace tavrinox
