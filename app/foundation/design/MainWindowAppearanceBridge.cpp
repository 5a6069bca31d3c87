/*
 * Reads the stored appearance, builds the designed palette and settles which windows need a
 * palette of their own. A change of the setting enters at applyToAllWindows(), which updates the
 * application and then passes each top-level window to apply(). A host view reaches the same
 * apply() for the one window it sits in. The window property and the window palette are set and
 * cleared together, so custom drawing and stock widgets agree.
 */
#include "app/foundation/design/MainWindowAppearanceBridge.h"
#include "app/foundation/settings/SettingsKeys.h"

#include <QApplication>
#include <QEvent>
#include <QLayout>
#include <QPalette>
#include <QVariant>

#include "app/foundation/AppSettingsStore.h"
#include "app/foundation/SettingDefaults.h"
#include "app/foundation/StoredSettings.h"
#include "app/foundation/design/ApplicationAppearance.h"
#include "app/foundation/design/TavrinoxColor.h"
#include "platform/UserDefaults.h"

namespace tavrinox {
namespace {

QVariant propertyValue(AppAppearance appearance)
{
    switch (appearance) {
    case AppAppearance::light:
        return QStringLiteral("light");
    case AppAppearance::dark:
        return QStringLiteral("dark");
    case AppAppearance::system:
        break;
    }
    // An invalid QVariant, which setProperty() takes as removing a dynamic property. So system on
    // a window means following the application, even while the application is set to dark.
    return {};
}

} // namespace

AppAppearance loadAppAppearance(const UserDefaults& defaults)
{
    // Two fallbacks in a row: a missing value becomes an empty string for the parser, and text the
    // parser refuses becomes the default.
    return appAppearanceFromRawValue(storedString(defaults, AppSettingsKeys::appearance).value_or(QString()))
        .value_or(SettingDefaults::appearance);
}

QPalette designedPalette(ColorScheme scheme)
{
    const auto c = [scheme](const DynamicColor& role) { return role.resolve(scheme); };
    const QColor text = c(TavrinoxColor::textPrimary());
    const QColor window = c(TavrinoxColor::windowBackground());
    const QColor control = c(TavrinoxColor::controlBackground());
    const QColor border = c(TavrinoxColor::border());
    // The constructor derives the roles that are not set below from these two colours. Window
    // itself is one that is not set again, so it has to be right here.
    QPalette palette(text, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::Base, control);
    palette.setColor(QPalette::Button, control);
    palette.setColor(QPalette::AlternateBase, c(TavrinoxColor::insetBackground()));
    palette.setColor(QPalette::Highlight, c(TavrinoxColor::accentFill()));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, c(TavrinoxColor::accent()));
    palette.setColor(QPalette::PlaceholderText, c(TavrinoxColor::textTertiary()));
    palette.setColor(QPalette::ToolTipBase, c(TavrinoxColor::panelBackground()));
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::Mid, border);
    palette.setColor(QPalette::Midlight, border);
    palette.setColor(QPalette::Dark, c(TavrinoxColor::textTertiary()));
    // setColor() without a group writes all three groups, so the disabled text colours have to
    // come after the calls above or they would be overwritten.
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(QPalette::Disabled, role, c(TavrinoxColor::textTertiary()));
    }
    return palette;
}

MainWindowAppearanceBridge::AppearanceHostView::AppearanceHostView(AppAppearance appearance, QWidget* parent)
    : QWidget(parent), appearancePreference_(appearance)
{
    setFixedSize(0, 0);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    // Without a parent, window() is the view itself, and the appearance would land on the view
    // instead of a real window. The event handler applies it once a parent arrives.
    if (parent) {
        apply(appearancePreference_, this);
    }
}

void MainWindowAppearanceBridge::AppearanceHostView::setAppearancePreference(AppAppearance appearance)
{
    appearancePreference_ = appearance;
    if (parentWidget()) {
        apply(appearance, this);
    }
}

bool MainWindowAppearanceBridge::AppearanceHostView::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    // Moving into a window (or the window first showing) applies the setting there.
    if ((event->type() == QEvent::ParentChange || event->type() == QEvent::Show) && parentWidget()) {
        apply(appearancePreference_, this);
    }
    return handled;
}

void MainWindowAppearanceBridge::apply(AppAppearance appearance, QWidget* target)
{
    if (!target) {
        return;
    }
    QWidget* window = target->window();
    // A widget that was a window when it took an appearance of its own and has since been placed
    // in another window would keep that palette over everything inside it.
    for (QWidget* w = target; w != window; w = w->parentWidget()) {
        if (w->property(kAppearancePropertyName).isValid()) {
            // The invalid value removes the property, and the empty palette lets the widget
            // inherit from its parents again.
            w->setProperty(kAppearancePropertyName, QVariant());
            w->setPalette(QPalette());
        }
    }
    // The application's palette is where the appearance lives; a window carries one of its own
    // only while it is told to look otherwise.
    const QVariant wanted = appearance == ApplicationAppearance::setting() ? QVariant() : propertyValue(appearance);
    const QVariant current = window->property(kAppearancePropertyName);
    // Equal when both are absent or both hold the same text. With the application on dark, asking
    // for dark or system gives an absent value and asking for light gives "light". Returning here
    // keeps repeated Show events from laying out and repainting the window each time.
    if (current.isValid() == wanted.isValid() && (!wanted.isValid() || current.toString() == wanted.toString())) {
        return;
    }
    window->setProperty(kAppearancePropertyName, wanted);
    if (wanted.isValid()) {
        // A valid value comes from light or dark only, so whatever is not dark here is light.
        window->setPalette(designedPalette(appearance == AppAppearance::dark ? ColorScheme::dark : ColorScheme::light));
    } else {
        // An empty palette hands the window back to the application's palette.
        window->setPalette(QPalette());
    }
    if (QLayout* layout = window->layout()) {
        layout->invalidate();
        layout->activate();
    }
    window->update();
    // findChildren() goes down through all levels. Widgets that draw from the window property
    // rather than from their palette need this request to repaint.
    for (QWidget* child : window->findChildren<QWidget*>()) {
        child->update();
    }
}

void MainWindowAppearanceBridge::applyToAllWindows(AppAppearance appearance)
{
    // The application first: windows opened from now on take the appearance as they open.
    ApplicationAppearance::apply(appearance);
    // The application's setting now equals this appearance, so apply() wants no property on these
    // windows: the loop takes off forced appearances and leaves the other windows alone. Run
    // before the line above, it would compare with the old setting.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        apply(appearance, window);
    }
}

} // namespace tavrinox
