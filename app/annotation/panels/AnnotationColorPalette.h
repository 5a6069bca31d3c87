#pragma once

// The colour section of the tool palette: the default swatches (Vivid and Morandi rows) under a
// header with the custom-colour well and the pick-from-screen button, and the recent colours.
// Every control acts on the editor model's colour selection: a swatch selects and commits at
// once, the custom-colour editor previews (committed 160 ms after the last change), the screen
// pick goes through the model's colour sampling.

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>

#include <functional>

#include "app/annotation/AnnotationColorSwatches.h"
#include "core/color/ColorModel.h"
#include "core/color/RecentColorSamples.h"

class QColorDialog;
class QLabel;

namespace tavrinox {

class AnnotationEditorModel;
class AnnotationTextButton;

// One round colour swatch: an 18-point disc with a thin border in a square cell, and a 22-point
// accent ring when selected (the widget leaves room around the cell for the ring).
class AnnotationColorSwatchButton : public QAbstractButton {
    Q_OBJECT
public:
    AnnotationColorSwatchButton(int cellSide, QWidget* parent = nullptr);

    void setColor(const QColor& color);
    void setSelected(bool selected);
    const QColor& color() const { return color_; }
    bool isSelected() const { return selected_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int cellSide_;
    QColor color_;
    bool selected_ = false;
};

// The custom-colour well: the current colour with a small plus badge; a click opens the editor.
class AnnotationCustomColorWell : public QAbstractButton {
    Q_OBJECT
public:
    explicit AnnotationCustomColorWell(QWidget* parent = nullptr);

    void setColor(const QColor& color);
    void setSelected(bool selected);
    const QColor& color() const { return color_; }
    bool isSelected() const { return selected_; }
    QSize sizeHint() const override { return {30, 30}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    QColor color_;
    bool selected_ = false;
};

// The desktop-independent stand-in for a shared colour panel: a colour chooser in a panel card
// inside the editor window. Every change previews on the model's colour selection.
class AnnotationCustomColorEditor : public QWidget {
    Q_OBJECT
public:
    AnnotationCustomColorEditor(AnnotationEditorModel& model, QWidget* parent);

    // Shows the current colour and opens beside `anchor` (a widget of the same window).
    void open(const QWidget* anchor);
    QColorDialog* chooser() const { return chooser_; }

private:
    void place(const QWidget* anchor);

    AnnotationEditorModel& model_;
    QColorDialog* chooser_;
};

// The default-colour block: header (title, well, pick button) and the two swatch rows.
class AnnotationColorPalette : public QWidget {
    Q_OBJECT
public:
    // `editorHost` is where the custom-colour editor opens; none means this widget's window.
    AnnotationColorPalette(AnnotationEditorModel& model, QWidget* editorHost, QWidget* parent = nullptr);

    bool isCustomColorSelected() const;
    const QList<AnnotationColorSwatchButton*>& swatchButtons() const { return swatchButtons_; }
    AnnotationCustomColorWell* customColorWell() const { return well_; }
    AnnotationTextButton* pickButton() const { return pickButton_; }
    // The custom-colour editor, once opened.
    AnnotationCustomColorEditor* customColorEditor() const { return editor_; }
    // The header shows title and controls on one row when they fit, else on two.
    bool isHeaderWide() const { return headerWide_; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

    void refresh();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void openCustomColorEditor();
    void layoutChildren(int width);
    bool headerFits(int width) const;

    AnnotationEditorModel& model_;
    QPointer<QWidget> editorHost_;
    QLabel* title_;
    AnnotationCustomColorWell* well_;
    AnnotationTextButton* pickButton_;
    QList<AnnotationColorSwatch> swatches_;
    QList<AnnotationColorSwatchButton*> swatchButtons_;
    QPointer<AnnotationCustomColorEditor> editor_;
    bool headerWide_ = true;
};

// The recent-colour block: title and up to eight recent swatches, or a hint while none exist.
class AnnotationRecentColors : public QWidget {
    Q_OBJECT
public:
    static constexpr qsizetype kShownLimit = kRecentColorSampleLimit;

    AnnotationRecentColors(AnnotationEditorModel& model, QWidget* parent = nullptr);

    const QList<AnnotationColorSwatchButton*>& swatchButtons() const { return buttons_; }
    QLabel* hint() const { return hint_; }
    void refresh();

private:
    AnnotationEditorModel& model_;
    QLabel* title_;
    QLabel* hint_;
    QWidget* row_;
    QList<AnnotationColorSwatchButton*> buttons_;
    QList<ColorSample> shown_;
};

// The colour a sample shows on screen (sRGB, opaque as the sample is).
QColor annotationSampleColor(const ColorSample& sample);
// "Red #FF0000": the sample's nearest name and hex text.
QString annotationRecentColorTitle(const ColorSample& sample);

} // namespace tavrinox
