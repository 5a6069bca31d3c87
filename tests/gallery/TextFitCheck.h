#pragma once

// Walks the visible text of a window and reports text that is cut: elided, wider or taller than
// its widget, outside its parent, or overlapping a neighbour.

#include <QString>
#include <QStringList>

class QWidget;

namespace tavrinox::gallery {

struct TextFitFinding {
    QString widget;  // class and object name, with the text
    QString reason;
};

// Every finding under `root` (which must be laid out at the size it is checked at).
QList<TextFitFinding> findCutText(QWidget* root);

} // namespace tavrinox::gallery
