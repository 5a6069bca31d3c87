#pragma once

// The style section of the tool palette: colours, mosaic mode, size, opacity, font size, text
// outline and number, each shown for the tools it applies to. Every control writes the model,
// which applies the value to the selected annotation. A slider drag is one edit (one undo step
// on a selected annotation); each keyboard or wheel step of a slider is an edit of its own.

#include <QAbstractButton>
#include <QWidget>


#include "app/annotation/panels/AnnotationToolPaletteRules.h"

class QCheckBox;
class QLabel;
class QSlider;

namespace tavrinox {

class AnnotationColorPalette;
class AnnotationEditorModel;
class AnnotationRecentColors;

// Title and value text over a slider. The value lives in the model: the slider shows it and
// reports the user's moves, it never feeds a value back.
class AnnotationStyleSlider : public QWidget {
    Q_OBJECT
public:
    // The model's value the slider shows and writes, and the text it shows for it.
    struct Binding {
        double (AnnotationEditorModel::*read)() const;
        void (AnnotationEditorModel::*write)(double);
        QString (*valueText)(const AnnotationEditorModel&);
    };

    AnnotationStyleSlider(AnnotationEditorModel& model, Binding binding, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    void setRange(const AnnotationSliderRange& range);
    QSlider* slider() const { return slider_; }
    QString valueText() const;
    QString title() const;
    // Shows the model's value.
    void refresh();

private:
    void userMoved(int position);
    double valueAt(int position) const;
    int positionOf(double value) const;

    AnnotationEditorModel& model_;
    Binding binding_;
    AnnotationSliderRange range_{0, 1, 1};
    QLabel* title_;
    QLabel* value_;
    QSlider* slider_;
    bool dragEditOpen_ = false;
};

// A two-segment picker; the selected segment shows the accent fill.
class AnnotationSegmentedControl : public QWidget {
    Q_OBJECT
public:
    AnnotationSegmentedControl(QStringList titles, QWidget* parent = nullptr);

    int selectedIndex() const { return selected_; }
    void setSelectedIndex(int index);
    QStringList titles() const { return titles_; }
    QSize sizeHint() const override;

signals:
    void segmentClicked(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QStringList titles_;
    int selected_ = 0;
};

// "Number 7" with a minus and a plus button; the value stays within 1...999.
class AnnotationNumberStepper : public QWidget {
    Q_OBJECT
public:
    explicit AnnotationNumberStepper(AnnotationEditorModel& model, QWidget* parent = nullptr);

    QString labelText() const;
    QAbstractButton* decrementButton() const { return minus_; }
    QAbstractButton* incrementButton() const { return plus_; }
    void refresh();

private:
    void step(int direction);

    AnnotationEditorModel& model_;
    QLabel* label_;
    QAbstractButton* minus_;
    QAbstractButton* plus_;
};

class AnnotationStyleControls : public QWidget {
    Q_OBJECT
public:
    AnnotationStyleControls(AnnotationEditorModel& model, QWidget* colorEditorHost, QWidget* parent = nullptr);

    AnnotationColorPalette* colorPalette() const { return colorPalette_; }
    AnnotationRecentColors* recentColors() const { return recentColors_; }
    QWidget* colorGroup() const { return colorGroup_; }
    AnnotationSegmentedControl* mosaicModePicker() const { return mosaicMode_; }
    AnnotationStyleSlider* sizeSlider() const { return size_; }
    AnnotationStyleSlider* opacitySlider() const { return opacity_; }
    AnnotationStyleSlider* fontSizeSlider() const { return fontSize_; }
    QCheckBox* outlineToggle() const { return outline_; }
    AnnotationNumberStepper* numberStepper() const { return number_; }

    void refresh();

private:
    AnnotationEditorModel& model_;
    QWidget* colorGroup_;
    AnnotationColorPalette* colorPalette_;
    AnnotationRecentColors* recentColors_;
    AnnotationSegmentedControl* mosaicMode_;
    AnnotationStyleSlider* size_;
    AnnotationStyleSlider* opacity_;
    AnnotationStyleSlider* fontSize_;
    QCheckBox* outline_;
    AnnotationNumberStepper* number_;
};

} // namespace tavrinox
