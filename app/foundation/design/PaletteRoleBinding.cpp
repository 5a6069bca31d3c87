/*
 * Attaches a small child object to a widget that filters its events and writes one palette role
 * again whenever the widget's palette changes. There is one binding per widget and role, found
 * again among the widget's children, so no separate registry is needed.
 */
#include "app/foundation/design/PaletteRoleBinding.h"

#include <QEvent>
#include <QWidget>

namespace tavrinox {

namespace {

class PaletteRoleBinding : public QObject {
public:
    PaletteRoleBinding(QWidget* widget, QPalette::ColorRole role, DynamicColor color)
        : QObject(widget), widget_(widget), role_(role), color_(std::move(color))
    {
        widget_->installEventFilter(this);
        sync();
    }

    QPalette::ColorRole role() const { return role_; }

    void setColor(DynamicColor color)
    {
        color_ = std::move(color);
        sync();
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::PaletteChange) {
            sync();
        }
        // The event is only watched; the widget still has to handle it.
        return false;
    }

private:
    // Whatever the palette held, the role is resolved again at each change of it.
    void sync()
    {
        const QColor wanted = color_.resolve(widget_);
        QPalette palette = widget_->palette();
        bool changed = false;
        for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            if (palette.color(group, role_) != wanted) {
                palette.setColor(group, role_, wanted);
                changed = true;
            }
        }
        // setPalette() sends another PaletteChange, which comes back here through the filter. The
        // second pass finds the colours equal and stops; without this check it would recurse.
        if (changed) {
            widget_->setPalette(palette);
        }
    }

    QWidget* widget_;
    QPalette::ColorRole role_;
    DynamicColor color_;
};

} // namespace

void bindPaletteRole(QWidget* widget, QPalette::ColorRole role, DynamicColor color)
{
    for (QObject* child : widget->children()) {
        // The class has no Q_OBJECT macro, so qobject_cast could not be used here.
        if (auto* binding = dynamic_cast<PaletteRoleBinding*>(child); binding && binding->role() == role) {
            binding->setColor(std::move(color));
            return;
        }
    }
    // Owned by the widget through the QObject parent.
    new PaletteRoleBinding(widget, role, std::move(color));
}

} // namespace tavrinox
