/*
 * Wraps QLineEdit so that it shows the design's panel while Qt keeps handling text, selection and
 * cursor. Painting runs in two passes: the panel and border first, then the base class on top with
 * a transparent background. That depends on syncPalette, which runs at construction and again on
 * palette and polish events.
 */
#include "app/ui/components/DesignedTextField.h"

#include <QEvent>
#include <QPainter>

#include "app/foundation/design/TavrinoxBorder.h"
#include "app/foundation/design/TavrinoxButton.h"
#include "app/foundation/design/TavrinoxColor.h"

namespace tavrinox {

DesignedTextField::DesignedTextField(const QString& text, QWidget* parent) : QLineEdit(text, parent)
{
    // The field draws its own panel; the style draws only the text and the cursor.
    setFrame(false);
    // Keeps the text clear of the painted border without changing the width of the panel.
    setTextMargins(kHorizontalPadding, 0, kHorizontalPadding, 0);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    syncPalette();
}

QSize DesignedTextField::sizeHint() const { return {QLineEdit::sizeHint().width(), TavrinoxButton::kMinimumHeight}; }

QSize DesignedTextField::minimumSizeHint() const
{
    return {QLineEdit::minimumSizeHint().width(), TavrinoxButton::kMinimumHeight};
}

bool DesignedTextField::event(QEvent* event)
{
    // The colours are brought up to date before the base class handles the event. The setPalette
    // call in syncPalette sends a PaletteChange of its own, so this code is entered again from
    // within it.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange
        || event->type() == QEvent::Polish) {
        syncPalette();
    }
    return QLineEdit::event(event);
}

void DesignedTextField::syncPalette()
{
    // A transparent base, so the panel painted below shows; the text in the design's colours.
    QPalette p = palette();
    const QColor base(Qt::transparent);
    const QColor text = TavrinoxColor::textPrimary().resolve(this);
    const QColor placeholder = TavrinoxColor::textTertiary().resolve(this);
    // Ends that re-entry: the second pass finds the three colours in place and returns. Without
    // this check each setPalette could trigger the next.
    if (p.color(QPalette::Base) == base && p.color(QPalette::Text) == text
        && p.color(QPalette::PlaceholderText) == placeholder) {
        return;
    }
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::PlaceholderText, placeholder);
    setPalette(p);
}

void DesignedTextField::paintEvent(QPaintEvent* event)
{
    {
        // The inner block destroys this painter before QLineEdit opens its own, since a widget can
        // have one active painter at a time.
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF bounds = rect();
        const qreal radius = TavrinoxButton::kCornerRadius;
        painter.fillPath(continuousRoundedRect(bounds, radius), TavrinoxColor::insetBackground().resolve(this));
        const QColor border =
            hasFocus() ? TavrinoxColor::accent().resolve(this) : TavrinoxColor::controlBorder().resolve(this);
        TavrinoxBorder{radius, border, 1}.drawInside(painter, bounds);
    }
    QLineEdit::paintEvent(event);
}

} // namespace tavrinox
