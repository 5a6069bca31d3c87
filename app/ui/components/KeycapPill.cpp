/*
 * Measures a key legend and draws it inside a rounded cap. The width hint comes from the legend at
 * full size; when the widget ends up narrower, textScale works out a smaller font from the actual
 * width and painting uses it, eliding as a last resort. Measuring and painting round the font size
 * in the same way, so their results agree.
 */
#include "app/ui/components/KeycapPill.h"

#include "app/foundation/design/TavrinoxBorder.h"
#include "app/foundation/design/TavrinoxColor.h"
#include "app/foundation/design/TavrinoxFont.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextBoundaryFinder>

#include <cmath>

namespace tavrinox {

namespace {

constexpr qreal kRadius = 9;

const QFont& legendFont()
{
    // Built on first use and then shared; callers that need another size change a copy.
    static const QFont font = [] {
        QFont f = TavrinoxFont::monospacedSemibold();
        f.setPixelSize(14);
        return f;
    }();
    return font;
}

qreal legendWidth(const QString& title, qreal scale)
{
    QFont font = legendFont();
    // Pixel sizes are whole numbers, so the scale acts in steps: 14 * 0.72 = 10.08 becomes 10. The
    // minimum of 1 is needed because Qt rejects a pixel size of 0.
    font.setPixelSize(std::max(1, int(std::round(legendFont().pixelSize() * scale))));
    return QFontMetricsF(font).horizontalAdvance(title);
}

} // namespace

KeycapPill::KeycapPill(const QString& title, QWidget* parent) : QWidget(parent), title_(title)
{
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    setAccessibleName(title);
}

void KeycapPill::setTitle(const QString& title)
{
    if (title == title_) {
        return;
    }
    title_ = title;
    setAccessibleName(title);
    updateGeometry();
    update();
}

int KeycapPill::characterCount(const QString& title)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, title);
    int count = 0;
    // The finder starts at 0 and returns -1 past the end, so each step counts one cluster and an
    // empty legend gives 0. A letter with a combining accent counts once.
    while (finder.toNextBoundary() > 0) {
        ++count;
    }
    return count;
}

QSize KeycapPill::sizeHint() const
{
    if (!isWide()) {
        const qreal text = legendWidth(title_, 1.0);
        return {std::max(kSquareWidth, int(std::ceil(text))), kHeight};
    }
    const qreal text = legendWidth(title_, 1.0) + 2 * kWidePadding;
    // A legend 40 px wide needs 40 + 24 = 64 px; one of 20 px needs 44 and is raised to 58.
    return {std::max(kWideMinimumWidth, int(std::ceil(text))), kHeight};
}

qreal KeycapPill::availableTextWidth() const { return width() - (isWide() ? 2 * kWidePadding : 0); }

qreal KeycapPill::textScale() const
{
    const qreal natural = legendWidth(title_, 1.0);
    const qreal available = availableTextWidth();
    // Also covers an empty legend, whose zero width must not become the divisor below. Otherwise
    // 60 px of text in 48 px gives 0.8, while 30 px would give 0.5 and is held at 0.72.
    if (natural <= available || natural <= 0) {
        return 1.0;
    }
    return std::max(kMinimumTextScale, available / natural);
}

// Half a pixel of tolerance absorbs small differences left by the rounded font size.
bool KeycapPill::isTextElided() const { return legendWidth(title_, textScale()) > availableTextWidth() + 0.5; }

void KeycapPill::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QRectF cap = QRectF(rect());
    painter.fillPath(continuousRoundedRect(cap, kRadius), TavrinoxColor::insetBackground().resolve(this));
    TavrinoxBorder{kRadius, TavrinoxColor::keycapBorder().resolve(this), 1}.drawInside(painter, cap);

    QFont font = legendFont();
    font.setPixelSize(std::max(1, int(std::round(legendFont().pixelSize() * textScale()))));
    painter.setFont(font);
    painter.setPen(TavrinoxColor::textPrimary().resolve(this));
    const QRectF textBox = cap.adjusted(isWide() ? kWidePadding : 0, 0, isWide() ? -kWidePadding : 0, 0);
    const QString shown = QFontMetricsF(font).elidedText(title_, Qt::ElideRight, textBox.width());
    painter.drawText(textBox, Qt::AlignCenter, shown);
}

} // namespace tavrinox
