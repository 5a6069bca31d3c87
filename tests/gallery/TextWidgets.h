#pragma once

// The widgets of a window that show a text, and their text: what the gallery's text checks walk.

#include <QString>

#include <functional>

class QWidget;

namespace tavrinox::gallery {

bool isTextWidget(const QWidget* widget);
QString textOf(const QWidget* widget);
// False for a text widget that keeps its text but draws none now: a button showing only its
// symbol, a placeholder button kept for the layout.
bool showsText(const QWidget* widget);
// Class and object name, with the start of the text.
QString describe(const QWidget* widget, const QString& text);
// Visible inside `root`, with an area.
bool isShown(const QWidget* widget, const QWidget* root);

// Runs `draw` with the widget's text taken away (its other drawing, its fill and what lies
// behind it left as they are), then gives the text back. Signals are held back meanwhile: a
// field's owner must not take the empty text for an edit.
void withoutText(QWidget* widget, const std::function<void()>& draw);

} // namespace tavrinox::gallery
