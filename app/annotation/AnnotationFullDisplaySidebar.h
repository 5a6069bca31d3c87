#pragma once

#include <QPointer>
#include <QWidget>

#include <optional>

#include "app/annotation/AnnotationEditorModel.h"

class QScrollArea;

namespace tavrinox {

class AnnotationActionPalette;

// The one floating column of a whole-display capture: a header, the tool content in a scroll
// area and the action row. The whole sidebar is its drag area: a press anywhere that moves 8
// points or more drags it (clicks on its controls still work); it reports the translation and
// leaves the placement to its host.
class AnnotationFullDisplaySidebar : public QWidget {
    Q_OBJECT
public:
    // `tools` may be null: the scroll area then stays empty.
    AnnotationFullDisplaySidebar(AnnotationEditorModel& model, QWidget* tools, QWidget* parent = nullptr);

    AnnotationActionPalette* actions() const { return actions_; }
    QWidget* tools() const { return tools_; }
    bool isDragging() const { return dragging_; }

signals:
    void dragChanged(QPointF translation);
    void dragEnded();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void childEvent(QChildEvent* event) override;

private:
    void watch(QObject* object);

    AnnotationActionPalette* actions_ = nullptr;
    QPointer<QWidget> tools_;
    QScrollArea* scroll_ = nullptr;
    std::optional<QPointF> pressGlobal_;
    bool dragging_ = false;
};

} // namespace tavrinox
