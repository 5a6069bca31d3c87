/*
 * Builds the style section of the tool palette and keeps it in step with the editor model, which
 * holds every value shown here. User input goes from a child control straight into the model, and
 * refresh() carries the model's state back into the controls. Because both directions meet in the
 * same widgets, signals are blocked while a slider or the checkbox is set from the model. Sliders
 * also bracket their writes with the model's begin and end of a continuous edit, so each opened
 * edit has to be closed again. The widgets keep a reference to the model, which must outlive them.
 */
#include "app/annotation/panels/AnnotationStyleControls.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

#include "app/annotation/AnnotationEditorModel.h"
#include "app/annotation/panels/AnnotationColorPalette.h"
#include "app/annotation/panels/AnnotationPanelTexts.h"
#include "app/foundation/design/PaletteRoleBinding.h"
#include "app/foundation/design/TavrinoxBorder.h"
#include "app/foundation/design/TavrinoxColor.h"
#include "app/foundation/design/TavrinoxFont.h"
#include "app/ui/components/DesignedSection.h"

namespace tavrinox {
namespace {

namespace Texts = AnnotationPanelTexts;

// Covers both text roles, so the colour holds whether the style draws the widget's text with
// WindowText or with Text.
void setTextColor(QWidget* widget, const DynamicColor& color)
{
    bindPaletteRole(widget, QPalette::WindowText, color);
    bindPaletteRole(widget, QPalette::Text, color);
}

// A small "−" or "+" half of the stepper.
class StepperButton : public QAbstractButton {
public:
    StepperButton(const QString& glyph, QWidget* parent) : QAbstractButton(parent)
    {
        setText(glyph);
        // Clicking must not take the keyboard focus away from the widget that has it.
        setFocusPolicy(Qt::NoFocus);
        // While the button is held down, clicked fires repeatedly and each one is a full step. Qt
        // ends the repeat once the button is disabled.
        setAutoRepeat(true);
        setFixedSize(24, 22);
        setFont(TavrinoxFont::systemFont(13, QFont::DemiBold));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF bounds = rect();
        // A disabled button is never drawn as pressed, even if it was held down when it was
        // disabled.
        const bool down = isEnabled() && isDown();
        painter.fillPath(continuousRoundedRect(bounds, 6),
                         (down ? TavrinoxColor::pressedFill() : TavrinoxColor::hoverFill()).resolve(this));
        TavrinoxBorder{6, TavrinoxColor::border().resolve(this), 1}.drawInside(painter, bounds);
        painter.setPen((isEnabled() ? TavrinoxColor::textPrimary() : TavrinoxColor::textTertiary()).resolve(this));
        painter.setFont(font());
        painter.drawText(bounds, Qt::AlignCenter, text());
    }
};

QWidget* divider(QWidget* parent)
{
    auto* line = new DesignedDivider(parent);
    line->setFixedHeight(1);
    return line;
}

} // namespace

// --- slider -----------------------------------------------------------------------------------

AnnotationStyleSlider::AnnotationStyleSlider(AnnotationEditorModel& model, Binding binding, QWidget* parent)
    : QWidget(parent), model_(model), binding_(std::move(binding))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    title_ = new QLabel(this);
    value_ = new QLabel(this);
    title_->setFont(TavrinoxFont::systemFont(11));
    value_->setFont(TavrinoxFont::systemFont(11));
    value_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    header->addWidget(title_);
    header->addStretch();
    header->addWidget(value_);
    layout->addLayout(header);
    slider_ = new QSlider(Qt::Horizontal, this);
    slider_->setFocusPolicy(Qt::StrongFocus);
    // One slider position stands for one step of the range, so arrow and page keys both move the
    // value by exactly one step.
    slider_->setSingleStep(1);
    slider_->setPageStep(1);
    layout->addWidget(slider_);
    // valueChanged reports drags, keys and the wheel alike, but also setValue() and range changes
    // made in code. That is why setRange() and refresh() block the slider's signals: otherwise
    // showing a value would write it to the model as a user edit.
    connect(slider_, &QSlider::valueChanged, this, &AnnotationStyleSlider::userMoved);
    connect(slider_, &QSlider::sliderReleased, this, [this] {
        // A press without any movement opens no edit, and refresh() may already have closed one,
        // so only an edit that is still open is ended.
        if (dragEditOpen_) {
            dragEditOpen_ = false;
            model_.endContinuousStyleEdit();
        }
    });
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void AnnotationStyleSlider::setTitle(const QString& title)
{
    title_->setText(title);
    slider_->setAccessibleName(title);
}

QString AnnotationStyleSlider::title() const { return title_->text(); }
QString AnnotationStyleSlider::valueText() const { return value_->text(); }

// Must be called before the slider can show real values, as both conversions rely on range_. The
// step must not be zero.
void AnnotationStyleSlider::setRange(const AnnotationSliderRange& range)
{
    range_ = range;
    const QSignalBlocker blocker(slider_);
    // The integer slider counts steps from the minimum. With minimum 1, maximum 20 and step 0.5 it
    // runs from 0 to 38. Rounding matters because a quotient such as 0.3 / 0.1 comes out just
    // below 3 and would be cut to 2.
    slider_->setRange(0, int(std::lround((range.maximum - range.minimum) / range.step)));
    refresh();
}

// Inverse of positionOf() for values on the step grid: with minimum 1 and step 0.5, position 3
// gives 2.5.
double AnnotationStyleSlider::valueAt(int position) const { return range_.minimum + position * range_.step; }

int AnnotationStyleSlider::positionOf(double value) const
{
    // A NaN or infinite value has no defined rounding and falls back to position 0. Others go to
    // the nearest step: with minimum 1 and step 0.5, 2.7 gives 3.4 and so position 3.
    const long position = std::isfinite(value) ? std::lround((value - range_.minimum) / range_.step) : 0;
    // A model value outside the range puts the knob at the nearer end. The model keeps its value
    // until the user moves the slider.
    return int(std::clamp<long>(position, slider_->minimum(), slider_->maximum()));
}

// Runs only for moves by the user, since changes made in code are blocked. isSliderDown() tells a
// knob drag from single steps.
void AnnotationStyleSlider::userMoved(int position)
{
    const double value = valueAt(position);
    if (slider_->isSliderDown()) {
        // One drag is one edit: the first move opens it, the release closes it.
        if (!dragEditOpen_) {
            dragEditOpen_ = true;
            model_.beginContinuousStyleEdit();
        }
        (model_.*binding_.write)(value);
    } else {
        // A key press, a wheel notch or a click on the track is an edit of its own.
        model_.endContinuousStyleEdit();
        // The end just before this closes an edit still open on the shared model, so that the new
        // value does not join it.
        model_.beginContinuousStyleEdit();
        (model_.*binding_.write)(value);
        model_.endContinuousStyleEdit();
    }
    // The text is taken from the model again after the write, so it shows what the model holds and
    // not what was asked for.
    refresh();
}

void AnnotationStyleSlider::refresh()
{
    const QSignalBlocker blocker(slider_);
    // During a drag the knob belongs to the user. Setting it from the model would pull it away
    // from the pointer, so only the text follows.
    if (!slider_->isSliderDown()) {
        slider_->setValue(positionOf((model_.*binding_.read)()));
    }
    const QString text = binding_.valueText(model_);
    value_->setText(text);
    slider_->setAccessibleDescription(text);
    setTextColor(title_, TavrinoxColor::textPrimary());
    setTextColor(value_, TavrinoxColor::textSecondary());
    // A control hidden in the middle of a drag may get no release, so the edit is closed here.
    // Clearing the flag keeps a late release from ending it a second time.
    if (!isVisible() && dragEditOpen_) {
        dragEditOpen_ = false;
        model_.endContinuousStyleEdit();
    }
}

// --- segmented control ------------------------------------------------------------------------

AnnotationSegmentedControl::AnnotationSegmentedControl(QStringList titles, QWidget* parent)
    : QWidget(parent), titles_(std::move(titles))
{
    setFont(TavrinoxFont::systemFont(12));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setFocusPolicy(Qt::NoFocus);
}

// Emits no signal, so the owner can call it from its refresh without causing another write. An
// index that matches no segment leaves all of them without highlight.
void AnnotationSegmentedControl::setSelectedIndex(int index)
{
    if (selected_ != index) {
        selected_ = index;
        update();
    }
}

QSize AnnotationSegmentedControl::sizeHint() const
{
    int width = 0;
    for (const QString& title : titles_) {
        // All segments share the width of the widest title plus 10 points on either side. Titles
        // 40 and 52 wide give segments of 72 and a control of 144.
        width = std::max(width, fontMetrics().horizontalAdvance(title) + 20);
    }
    return {width * int(titles_.size()), 24};
}

void AnnotationSegmentedControl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = rect();
    painter.fillPath(continuousRoundedRect(bounds, 7), TavrinoxColor::hoverFill().resolve(this));
    TavrinoxBorder{7, TavrinoxColor::border().resolve(this), 1}.drawInside(painter, bounds);
    // The lower bound of 1 avoids a division by zero when there are no titles.
    const qreal segment = bounds.width() / std::max<qsizetype>(1, titles_.size());
    painter.setFont(font());
    for (int i = 0; i < titles_.size(); ++i) {
        const QRectF cell(bounds.left() + i * segment, bounds.top(), segment, bounds.height());
        const bool selected = i == selected_;
        if (selected) {
            // The fill sits 2 points inside its cell, and its radius of 5 is the outer 7 less that
            // inset, which keeps the corners concentric.
            painter.fillPath(continuousRoundedRect(cell.adjusted(2, 2, -2, -2), 5),
                             TavrinoxColor::accentFill().resolve(this));
        }
        painter.setPen(selected ? QColor(Qt::white) : TavrinoxColor::textPrimary().resolve(this));
        painter.drawText(cell, Qt::AlignCenter | Qt::TextSingleLine,
                         fontMetrics().elidedText(titles_[i], Qt::ElideRight, int(cell.width()) - 8));
    }
}

// Only reports the click. The highlight moves when the owner calls setSelectedIndex(), so it shows
// the owner's state. Letting go outside the control cancels the click.
void AnnotationSegmentedControl::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && !titles_.isEmpty()) {
        // Scales the position to a segment: x = 90 in a width of 150 with two titles gives 1.2,
        // hence segment 1. The clamp keeps rounding at the edges from yielding an invalid index.
        const int index =
            std::clamp(int(event->position().x() * titles_.size() / std::max(1, width())), 0, int(titles_.size()) - 1);
        emit segmentClicked(index);
    }
    QWidget::mouseReleaseEvent(event);
}

// --- number stepper ---------------------------------------------------------------------------

AnnotationNumberStepper::AnnotationNumberStepper(AnnotationEditorModel& model, QWidget* parent)
    : QWidget(parent), model_(model)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    label_ = new QLabel(this);
    label_->setFont(TavrinoxFont::systemFont(12));
    minus_ = new StepperButton(QStringLiteral("−"), this);
    plus_ = new StepperButton(QStringLiteral("+"), this);
    layout->addWidget(label_);
    layout->addStretch();
    layout->addWidget(minus_);
    layout->addWidget(plus_);
    connect(minus_, &QAbstractButton::clicked, this, [this] { step(-1); });
    connect(plus_, &QAbstractButton::clicked, this, [this] { step(1); });
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Comes last because it uses the label and both buttons.
    refresh();
}

QString AnnotationNumberStepper::labelText() const { return label_->text(); }

void AnnotationNumberStepper::step(int direction)
{
    // The value is the model's own: a number loaded from an annotation may lie outside the range.
    if (const std::optional<qint64> next = steppedAnnotationNumber(model_.numberValue(), direction)) {
        // Reached only when a step in that direction exists. The label is not touched here;
        // refresh() brings it up to date.
        model_.setNumberValue(*next);
    }
}

void AnnotationNumberStepper::refresh()
{
    const qint64 value = model_.numberValue();
    label_->setText(model_.inputs().strings.text(AppStringKey::annotationNumber) + QLatin1Char(' ') +
                    QString::number(value));
    setAccessibleName(label_->text());
    // Asks the same function as step(), so a button is enabled exactly when pressing it would
    // change the number.
    minus_->setEnabled(steppedAnnotationNumber(value, -1).has_value());
    plus_->setEnabled(steppedAnnotationNumber(value, 1).has_value());
    setTextColor(label_, TavrinoxColor::textPrimary());
}

// --- the section ------------------------------------------------------------------------------

AnnotationStyleControls::AnnotationStyleControls(AnnotationEditorModel& model, QWidget* colorEditorHost,
                                                 QWidget* parent)
    : QWidget(parent), model_(model)
{
    // Most titles below are read once, while building. refresh() renews only the size title and
    // the number label among the texts set in this file.
    const AppStrings& strings = model.inputs().strings;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);

    // Palette, divider and recent colours share one parent, so a single visibility switch covers
    // the block and leaves no stray divider.
    colorGroup_ = new QWidget(this);
    auto* colors = new QVBoxLayout(colorGroup_);
    colors->setContentsMargins(0, 0, 0, 0);
    colors->setSpacing(6);
    colorPalette_ = new AnnotationColorPalette(model, colorEditorHost, colorGroup_);
    colors->addWidget(colorPalette_);
    colors->addWidget(divider(colorGroup_));
    recentColors_ = new AnnotationRecentColors(model, colorGroup_);
    colors->addWidget(recentColors_);
    layout->addWidget(colorGroup_);

    mosaicMode_ = new AnnotationSegmentedControl(
        {Texts::in(Texts::smear, strings), Texts::in(Texts::blocks, strings)}, this);
    mosaicMode_->setAccessibleName(Texts::in(Texts::maskStyle, strings));
    connect(mosaicMode_, &AnnotationSegmentedControl::segmentClicked, this, [this](int index) {
        // Index 0 is smear here, in the order of the titles above and in refresh(). All three must
        // change together.
        model_.setSelectedMosaicMode(index == 0 ? AnnotationMosaicMode::smear : AnnotationMosaicMode::block);
    });
    layout->addWidget(mosaicMode_);

    // Gets no title or range yet, because both depend on the selected tool. The refresh() at the
    // end of the constructor sets them.
    size_ = new AnnotationStyleSlider(
        model, {&AnnotationEditorModel::lineWidth, &AnnotationEditorModel::setLineWidth, &annotationSizeValueText},
        this);
    opacity_ = new AnnotationStyleSlider(
        model,
        {&AnnotationEditorModel::opacity, &AnnotationEditorModel::setOpacity,
         [](const AnnotationEditorModel& m) { return annotationOpacityValueText(m.opacity()); }},
        this);
    opacity_->setTitle(strings.text(AppStringKey::annotationOpacity));
    opacity_->setRange(kAnnotationOpacityRange);
    fontSize_ = new AnnotationStyleSlider(
        model,
        {&AnnotationEditorModel::fontSize, &AnnotationEditorModel::setFontSize,
         [](const AnnotationEditorModel& m) { return annotationFontSizeValueText(m.fontSize()); }},
        this);
    fontSize_->setTitle(strings.text(AppStringKey::annotationFont));
    fontSize_->setRange(kAnnotationFontSizeRange);
    layout->addWidget(size_);
    layout->addWidget(opacity_);
    layout->addWidget(fontSize_);

    outline_ = new QCheckBox(strings.text(AppStringKey::annotationOutline), this);
    outline_->setFont(TavrinoxFont::systemFont(12));
    outline_->setFocusPolicy(Qt::NoFocus);
    // clicked fires for user action only, not for setChecked(), so refreshing the box does not
    // write to the model.
    connect(outline_, &QCheckBox::clicked, this, [this](bool on) { model_.setTextOutline(on); });
    layout->addWidget(outline_);

    number_ = new AnnotationNumberStepper(model, this);
    layout->addWidget(number_);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    refresh();
}

// Needs every child to exist. It has to run after the tool, the selection or a style value
// changes, since the controls keep no copy of the model's state that would update by itself.
void AnnotationStyleControls::refresh()
{
    const AnnotationStyleGroups groups = annotationStyleGroups(model_);
    const AppStrings& strings = model_.inputs().strings;
    const bool smearBrush = model_.selectedTool() == AnnotationTool::mosaic;
    size_->setTitle(smearBrush ? Texts::in(Texts::brushSize, strings) : strings.text(AppStringKey::annotationSize));
    // Also refreshes the slider, which is why size_ has no refresh call of its own below. The
    // range depends on the model's state and so is set anew each time.
    size_->setRange(annotationSizeRange(model_));
    colorGroup_->setVisible(groups.colors);
    mosaicMode_->setVisible(groups.mosaicMode);
    size_->setVisible(groups.size);
    opacity_->setVisible(groups.opacity);
    fontSize_->setVisible(groups.fontSize);
    outline_->setVisible(groups.outline);
    number_->setVisible(groups.number);

    mosaicMode_->setSelectedIndex(model_.selectedMosaicMode() == AnnotationMosaicMode::smear ? 0 : 1);
    // Follows the visibility changes, so that an opacity or font size slider that has just been
    // hidden during a drag closes its open edit.
    opacity_->refresh();
    fontSize_->refresh();
    {
        const QSignalBlocker blocker(outline_);
        outline_->setChecked(model_.textOutline());
    }
    setTextColor(outline_, TavrinoxColor::textPrimary());
    number_->refresh();
    colorPalette_->refresh();
    recentColors_->refresh();
}

} // namespace tavrinox
