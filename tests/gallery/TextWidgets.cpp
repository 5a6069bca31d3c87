/*
 * Recognises text widgets by casting to a fixed set of classes, reads their text and draws them
 * with it removed. The class tests in isTextWidget, textOf and withoutText belong together: a kind
 * added to the first needs a branch in textOf, or its text reads as empty. In withoutText a kind
 * without its own branch has all its painting held back, which is right only if it draws nothing
 * but text.
 */
#include "tests/gallery/TextWidgets.h"

#include <QAbstractButton>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

#include <functional>

#include "app/annotation/AnnotationActionPalette.h"
#include "app/permissions/onboarding/OnboardingWidgets.h"
#include "app/ui/components/DesignedRows.h"
#include "app/ui/components/KeycapPill.h"

namespace tavrinox::gallery {

namespace {

// Eats the paint events of one widget: it is drawn as if it were not there.
class PaintSuppressor : public QObject {
public:
    // Returning true stops the event before the widget receives it; other events pass through.
    bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::Paint; }
};

} // namespace

bool isTextWidget(const QWidget* widget)
{
    return qobject_cast<const QLabel*>(widget) || qobject_cast<const QAbstractButton*>(widget)
           || dynamic_cast<const KeycapPill*>(widget) || dynamic_cast<const CrossFadeText*>(widget)
           || qobject_cast<const QLineEdit*>(widget);
}

QString textOf(const QWidget* widget)
{
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        return label->text();
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        return button->text();
    }
    if (const auto* cap = dynamic_cast<const KeycapPill*>(widget)) {
        return cap->title();
    }
    if (const auto* fade = dynamic_cast<const CrossFadeText*>(widget)) {
        return fade->text();
    }
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) {
        // An empty field shows its placeholder, so that is the text to judge.
        return edit->text().isEmpty() ? edit->placeholderText() : edit->text();
    }
    return {};
}

bool showsText(const QWidget* widget)
{
    if (const auto* action = dynamic_cast<const AnnotationActionButton*>(widget)) {
        return action->showsTitle();
    }
    if (const auto* plain = dynamic_cast<const PlainTextButton*>(widget)) {
        return !plain->isInvisible();
    }
    return true;
}

QString describe(const QWidget* widget, const QString& text)
{
    QString name = QString::fromLatin1(widget->metaObject()->className());
    if (!widget->objectName().isEmpty()) {
        name += QLatin1Char('#') + widget->objectName();
    }
    return name + QStringLiteral(" \"") + text.left(60) + QLatin1Char('"');
}

bool isShown(const QWidget* widget, const QWidget* root)
{
    // isVisibleTo asks about the widgets up to the root, so the answer does not depend on the root
    // itself being on screen.
    return widget->isVisibleTo(root) && widget->width() > 0 && widget->height() > 0;
}

void withoutText(QWidget* widget, const std::function<void()>& draw)
{
    // Lives until the function returns, so giving the text back is as silent as taking it away.
    const QSignalBlocker blocker(widget);
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        const QString text = label->text();
        label->setText(QString());
        draw();
        label->setText(text);
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        const QString text = button->text();
        button->setText(QString());
        draw();
        button->setText(text);
    } else if (auto* cap = dynamic_cast<KeycapPill*>(widget)) {
        const QString title = cap->title();
        cap->setTitle(QString());
        draw();
        cap->setTitle(title);
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        const QString text = edit->text();
        const QString placeholder = edit->placeholderText();
        // setText moves the cursor to the end, so its place is noted here and restored last, after
        // the text is back.
        const int cursor = edit->cursorPosition();
        edit->setText(QString());
        // The placeholder must go as well, or the emptied field would draw it in place of the
        // text.
        edit->setPlaceholderText(QString());
        draw();
        edit->setPlaceholderText(placeholder);
        edit->setText(text);
        edit->setCursorPosition(cursor);
    } else {
        // A text view that animates a change of text draws nothing but its text.
        PaintSuppressor suppressor;
        // The text stays set and only its painting is swallowed. The drawing must happen before
        // draw returns, because the filter is gone afterwards.
        widget->installEventFilter(&suppressor);
        draw();
        widget->removeEventFilter(&suppressor);
    }
}

} // namespace tavrinox::gallery
