#include "app/ui/components/KeycapPill.h"

#include "app/foundation/design/TavrinoxColor.h"
#include "app/foundation/design/TavrinoxFont.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace tavrinox {

namespace {

const QFont& legendFont()
{
    static const QFont font = TavrinoxFont::systemFont(11, QFont::DemiBold);
    return font;
}

constexpr qreal kHorizontalPadding = 8;
constexpr qreal kHeight = 22;
constexpr qreal kRadius = 5;

} // namespace

KeycapPill::KeycapPill(const QString& title, QWidget* parent) : QWidget(parent), title_(title)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(title);
}

QSize KeycapPill::sizeHint() const
{
    const qreal text = QFontMetricsF(legendFont()).horizontalAdvance(title_);
    return QSize(int(std::ceil(std::max<qreal>(kHeight, text + 2 * kHorizontalPadding))), int(kHeight + 2));
}

void KeycapPill::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QRectF cap = QRectF(0.5, 0.5, width() - 1, kHeight);
    // A key's lower edge: the border colour shows one point below the cap.
    painter.setPen(Qt::NoPen);
    painter.setBrush(TavrinoxColor::keycapBorder().resolve(this));
    painter.drawRoundedRect(cap.translated(0, 1.5), kRadius, kRadius);
    painter.setBrush(TavrinoxColor::cardBackground().resolve(this));
    painter.setPen(QPen(TavrinoxColor::keycapBorder().resolve(this), 1));
    painter.drawRoundedRect(cap, kRadius, kRadius);
    painter.setFont(legendFont());
    painter.setPen(TavrinoxColor::textPrimary().resolve(this));
    painter.drawText(cap, Qt::AlignCenter, title_);
}

} // namespace tavrinox
