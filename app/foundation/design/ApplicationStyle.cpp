/*
 * Wraps the desktop's style in a proxy that answers two disabled-text hints itself and passes the
 * others on.
 */
#include "app/foundation/design/ApplicationStyle.h"

#include <QApplication>
#include <QStyleFactory>

namespace tavrinox {

// Built by name because QProxyStyle owns the style it wraps, while setStyle() deletes the
// application's previous one; wrapping the live instance would leave two owners.
ApplicationStyle::ApplicationStyle() : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}

int ApplicationStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                                QStyleHintReturn* returnData) const
{
    switch (hint) {
    case SH_EtchDisabledText:
    case SH_DitherDisabledText:
        return 0;
    default:
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
}

void ApplicationStyle::install()
{
    if (!dynamic_cast<ApplicationStyle*>(QApplication::style())) {
        QApplication::setStyle(new ApplicationStyle);
    }
}

} // namespace tavrinox
