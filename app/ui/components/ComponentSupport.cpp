/*
 * Keeps a label's palette in step with its colour role, and gives widgets that paint themselves a
 * card-shaped clip and wrapped text. The constructor, setColorRole() and each paint of a
 * TokenLabel go through syncColor(), which writes the palette only when the resolved colour
 * differs. The free functions keep no state and work from their arguments.
 */
#include "app/ui/components/ComponentSupport.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>
#include <QVariant>

#include <cmath>

#include "app/foundation/design/TavrinoxBorder.h"

namespace tavrinox {

TokenLabel::TokenLabel(const QString& text, const QFont& font, DynamicColor color, QWidget* parent)
    : QLabel(text, parent), color_(std::move(color))
{
    setFont(font);
    setTextFormat(Qt::PlainText);
    // Inside a button a label would otherwise draw with the button-text role.
    setForegroundRole(QPalette::WindowText);
    syncColor();
}

void TokenLabel::setColorRole(DynamicColor color)
{
    color_ = std::move(color);
    syncColor();
    update();
}

// Only the drawing is upper-cased; text() still returns the string as it was set.
void TokenLabel::setCaptionStyle(qreal letterSpacing)
{
    QFont f = font();
    f.setCapitalization(QFont::AllUppercase);
    f.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    setFont(f);
}

void TokenLabel::syncColor()
{
    const QColor wanted = color_.resolve(this);
    // This test ends the repainting: setPalette() schedules another paint, which calls syncColor()
    // again, finds equal colours and stops here.
    if (palette().color(QPalette::WindowText) == wanted && palette().color(QPalette::Text) == wanted) {
        return;
    }
    // Only the text roles are the label's own; every other role keeps following its window.
    QPalette p;
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(group, QPalette::WindowText, wanted);
        p.setColor(group, QPalette::Text, wanted);
    }
    setPalette(p);
}

void TokenLabel::paintEvent(QPaintEvent* event)
{
    // The role decides its value at drawing time; a changed value is drawn by the next pass.
    syncColor();
    QLabel::paintEvent(event);
}

void clipToEnclosingCard(QPainter& painter, const QWidget* widget)
{
    // Starts at the parent, so a widget that is itself a card is clipped to the card around it,
    // and the nearest card wins.
    for (const QWidget* w = widget->parentWidget(); w; w = w->parentWidget()) {
        if (w->property(kCardPropertyName).toBool()) {
            // The card's rectangle in the widget's coordinates: for a row at (16, 50) in a card of
            // 300 by 200 it starts at (-16, -50) with that same size.
            const QRect cardRect(widget->mapFrom(w, QPoint(0, 0)), w->size());
            painter.setClipPath(continuousRoundedRect(cardRect, 8), Qt::IntersectClip);
            return;
        }
    }
}

int wrappedTextHeight(const QString& text, const QFont& font, int width, std::optional<int> maximumLines)
{
    if (text.isEmpty()) {
        return 0;
    }
    const QFontMetrics metrics(font);
    const int flags = Qt::TextWordWrap | Qt::AlignLeft;
    int height = metrics.boundingRect(QRect(0, 0, std::max(width, 1), 100000), flags, text).height();
    if (maximumLines) {
        // With a line spacing of 16 and a maximum of 2, a text measuring 80 is cut to 32.
        height = std::min(height, metrics.lineSpacing() * *maximumLines);
    }
    return height;
}

QStringList wrapLines(const QString& text, const QFont& font, qreal width, std::optional<int> maximumLines)
{
    QStringList lines;
    if (text.isEmpty()) {
        return lines;
    }
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width must be set before textLength() is read, as it decides where the line ends.
        line.setLineWidth(std::max<qreal>(width, 1));
        if (maximumLines && lines.size() + 1 == *maximumLines) {
            // The last allowed line takes the rest of the text, elided.
            const QString rest = text.mid(line.textStart()).simplified();
            lines << QFontMetricsF(font).elidedText(rest, Qt::ElideRight, width);
            break;
        }
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

} // namespace tavrinox
