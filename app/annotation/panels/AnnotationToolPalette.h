#pragma once

// The editor's tool palette: the tool grid (move-and-resize item and the nine tools), the style
// section for the current tool and the editing strip (undo, redo, eraser mode, clear all).
// `AnnotationToolPaletteSections` is the content alone (the full-display sidebar shows it too);
// `AnnotationToolPalette` is the floating card around it, 226 points wide and as tall as the
// model's state asks.

#include <QWidget>

#include <optional>

#include "app/annotation/AnnotationOverlayTypes.h"
#include "app/annotation/AnnotationPanelChrome.h"
#include "app/annotation/panels/AnnotationToolPaletteRules.h"

namespace tavrinox {

class AnnotationEditorModel;
class AnnotationIconButton;
class AnnotationStyleControls;

// The tool buttons in adaptive columns at least 34 points wide, 6 points apart.
class AnnotationToolGrid : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMinimumColumnWidth = 34;
    static constexpr int kSpacing = 6;

    explicit AnnotationToolGrid(QWidget* parent = nullptr);

    void setButtons(const QList<AnnotationIconButton*>& buttons);
    int columnCount(int width) const;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QList<AnnotationIconButton*> buttons_;
};

class AnnotationToolPaletteSections : public QWidget {
    Q_OBJECT
public:
    AnnotationToolPaletteSections(AnnotationEditorModel& model, QWidget* colorEditorHost, QWidget* parent = nullptr);

    const QList<AnnotationToolbarItem>& items() const { return items_; }
    const QList<AnnotationIconButton*>& toolButtons() const { return toolButtons_; }
    AnnotationIconButton* toolButton(const AnnotationToolbarItem& item) const;
    AnnotationStyleControls* styleControls() const { return styleControls_; }
    QWidget* styleSection() const { return styleSection_; }
    AnnotationIconButton* undoButton() const { return undo_; }
    AnnotationIconButton* redoButton() const { return redo_; }
    AnnotationIconButton* eraserButton() const { return eraser_; }
    AnnotationIconButton* clearButton() const { return clear_; }
    // The help text of the tool button under the pointer.
    const std::optional<QString>& hoveredToolHelp() const { return hoveredToolHelp_; }
    // Entering sets the help; leaving clears it only when it is still this item's.
    void updateHoveredToolHelp(const QString& help, bool isHovering);

    void refresh(AnnotationEditorChanges changes);

signals:
    void hoveredToolHelpChanged(const std::optional<QString>& help);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    AnnotationEditorModel& model_;
    QList<AnnotationToolbarItem> items_;
    QList<AnnotationIconButton*> toolButtons_;
    QWidget* styleSection_;
    AnnotationStyleControls* styleControls_;
    AnnotationIconButton* undo_;
    AnnotationIconButton* redo_;
    AnnotationIconButton* eraser_;
    AnnotationIconButton* clear_;
    std::optional<QString> hoveredToolHelp_;
};

class AnnotationToolPalette : public AnnotationPanelCard {
    Q_OBJECT
public:
    static constexpr int kContentWidth = 206;
    static constexpr int kPadding = 10;
    static constexpr int kWidth = kContentWidth + 2 * kPadding;

    AnnotationToolPalette(AnnotationEditorModel& model, QWidget* colorEditorHost, QWidget* parent = nullptr);

    AnnotationToolPaletteSections* sections() const { return sections_; }
    AnnotationHintBubble* hintBubble() const;
    // 226 points by the model's side-panel height.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    // The size the palette asks for changed (for example with the tool or the mode); the owner
    // places it again.
    void sizeHintChanged(QSize size);

private:
    AnnotationEditorModel& model_;
    AnnotationToolPaletteSections* sections_;
    AnnotationHintBubblePresenter* hint_;
    QSize lastSizeHint_;
};

} // namespace tavrinox
