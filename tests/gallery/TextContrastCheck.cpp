/*
 * Finds text that hardly stands out from its background by rendering the same area of the root
 * twice, with and without the text, and measuring the contrast between the two images.
 * findFaintText walks the root and its descendants, renders text widgets one by one and hands
 * menus and menu bars to checkActions, which renders a whole menu once per state and cuts the
 * items out of that pair. Both append to one list of findings, which stays empty when nothing is
 * reported.
 */
#include "tests/gallery/TextContrastCheck.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

#include "tests/gallery/TextWidgets.h"
#include "tests/support/TextContrast.h"

namespace tavrinox::gallery {

namespace {

QString faint(const QString& what, double contrast)
{
    // A ratio of 1.0 means equal colours, so a number would add nothing; 2.5 is reported as
    // "2.50".
    if (contrast <= 1.0) {
        return what + QStringLiteral(" — drawn in the colour behind it");
    }
    return what + QStringLiteral(" — contrast %1 against what is behind it").arg(contrast, 0, 'f', 2);
}

// The items of a menu or menu bar, all drawn at once without their texts and symbols.
void checkActions(QWidget* menu, QWidget* root, QStringList& findings)
{
    auto* popup = qobject_cast<QMenu*>(menu);
    auto* bar = qobject_cast<QMenuBar*>(menu);
    const QRect area = QRect(menu->mapTo(root, QPoint(0, 0)), menu->size()).intersected(root->rect());
    if (area.isEmpty()) {
        return;
    }
    const QImage with = root->grab(area).toImage();
    QImage without;
    test::withoutItemTexts(menu, [&] { without = root->grab(area).toImage(); });
    // Item geometry is relative to the menu, but the images start at the clipped area. If the menu
    // begins 10 pixels left of the root, origin.x() is 10 and an item at x = 30 lies at x = 20 in
    // the image.
    const QPoint origin = menu->mapFrom(root, area.topLeft());
    for (QAction* action : menu->actions()) {
        if (action->isSeparator() || !action->isVisible() || action->text().isEmpty()) {
            continue;
        }
        // The caller passes only a QMenu or a QMenuBar, so bar is valid whenever popup is null.
        const QRect item = (popup ? popup->actionGeometry(action) : bar->actionGeometry(action)).translated(-origin);
        const QRect inImage = item.intersected(with.rect());
        if (inImage.isEmpty()) {
            continue;
        }
        const QString what = QString::fromLatin1(menu->metaObject()->className()) + QStringLiteral(" item \"")
                             + action->text() + QLatin1Char('"');
        const QImage itemWith = with.copy(inImage);
        const QImage itemWithout = without.copy(inImage);
        const double contrast = test::drawnTextContrast(itemWith, itemWithout);
        if (contrast < test::kMinimumTextContrast) {
            findings.append(faint(what, contrast));
        }
        // Runs in addition to the contrast test, so one disabled item can yield two findings.
        if (!action->isEnabled()) {
            const QColor ink = menu->palette().color(QPalette::Disabled, QPalette::Text);
            if (const int off = test::pixelsOffInk(itemWith, itemWithout, ink); off > 0) {
                findings.append(what + QStringLiteral(" — disabled, %1 pixels in a colour other than %2 and its blends")
                                           .arg(off)
                                           .arg(ink.name()));
            }
        }
    }
}

} // namespace

QStringList findFaintText(QWidget* root)
{
    QStringList findings;
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    // findChildren() leaves out the root itself.
    widgets.prepend(root);
    for (QWidget* widget : widgets) {
        if (widget != root && !isShown(widget, root)) {
            continue;
        }
        if (qobject_cast<QMenu*>(widget) || qobject_cast<QMenuBar*>(widget)) {
            checkActions(widget, root, findings);
            continue;
        }
        const QString text = textOf(widget);
        if (!isTextWidget(widget) || !showsText(widget) || text.trimmed().isEmpty()) {
            continue;
        }
        const QRect area = QRect(widget->mapTo(root, QPoint(0, 0)), widget->size()).intersected(root->rect());
        if (area.isEmpty()) {
            continue;
        }
        const QImage with = root->grab(area).toImage();
        QImage without;
        // The second grab has to happen inside the callback, while the text is gone.
        withoutText(widget, [&] { without = root->grab(area).toImage(); });
        const double contrast = test::drawnTextContrast(with, without);
        if (contrast < test::kMinimumTextContrast) {
            findings.append(faint(describe(widget, text), contrast));
        }
    }
    return findings;
}

} // namespace tavrinox::gallery
