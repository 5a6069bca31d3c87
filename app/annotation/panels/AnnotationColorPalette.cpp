/*
 * Lets the user choose the annotation colour from fixed swatches, recent colours, a custom-colour
 * editor or a screen picker. The widgets keep no colour choice of their own: clicks go to the
 * model's colour selection, and refresh() reads the current sample back to set the rings and the
 * well. Swatch buttons and their colour lists are matched by index, so both must be built in the
 * same order. The palette places its children by hand, which means heightForWidth(), sizeHint()
 * and layoutChildren() have to agree on the same spacings.
 */
#include "app/annotation/panels/AnnotationColorPalette.h"

#include <QColorDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

#include "app/annotation/AnnotationButtonStyles.h"
#include "app/annotation/AnnotationEditorModel.h"
#include "app/annotation/AnnotationPanelChrome.h"
#include "app/annotation/panels/AnnotationPanelTexts.h"
#include "app/foundation/design/PaletteRoleBinding.h"
#include "app/foundation/design/SymbolIcon.h"
#include "app/foundation/design/TavrinoxColor.h"
#include "app/foundation/design/TavrinoxFont.h"
#include "core/color/ColorSampleConversion.h"

namespace tavrinox {
namespace {

namespace Texts = AnnotationPanelTexts;

constexpr int kSwatchCell = 20;
constexpr int kRecentCell = 22;
constexpr int kRingRoom = 1;  // the 22-point ring's stroke reaches 1 point beyond a 22-point square
constexpr int kHeaderSpacing = 8;

// Disc, border and (when selected) ring of a swatch centred at `centre`.
void paintSwatch(QPainter& painter, const QPointF& centre, const QColor& fill, bool selected, const QWidget* widget)
{
    painter.setRenderHint(QPainter::Antialiasing);
    // The disc has a radius of 9. The selection ring below has a radius of 11 and a 2-point pen,
    // so it covers 10 to 12 from the centre, leaving a 1-point gap around the disc and needing a
    // 24-point square in all.
    const QRectF disc(centre - QPointF(9, 9), QSizeF(18, 18));
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawEllipse(disc);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(TavrinoxColor::border().resolve(widget), 1));
    // Half a point in, so that the 1-point border stays within the disc's edge.
    painter.drawEllipse(disc.adjusted(0.5, 0.5, -0.5, -0.5));
    if (selected) {
        painter.setPen(QPen(TavrinoxColor::accent().resolve(widget), 2));
        painter.drawEllipse(QRectF(centre - QPointF(11, 11), QSizeF(22, 22)));
    }
}

QLabel* titleLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setFont(TavrinoxFont::systemFont(11));
    return label;
}

void setLabelColor(QLabel* label, const DynamicColor& color)
{
    bindPaletteRole(label, QPalette::WindowText, color);
}

// Decides whether the colour counts as custom: it does when no fixed swatch matches it.
bool matchesAnySwatch(const QList<AnnotationColorSwatch>& swatches, const RGBAColor& current)
{
    return std::any_of(swatches.begin(), swatches.end(),
                       [&](const AnnotationColorSwatch& s) { return isSwatchSelected(s, current); });
}

} // namespace

QColor annotationSampleColor(const ColorSample& sample)
{
    const RGBAColor c = rgbaColor(sample);
    return QColor::fromRgbF(float(c.red), float(c.green), float(c.blue), float(c.alpha));
}

// Joins the nearest colour name and the hex value with a space; the recent buttons use it as
// tooltip and accessible name.
QString annotationRecentColorTitle(const ColorSample& sample)
{
    return sample.nearestName + QLatin1Char(' ') + sample.color.hexString();
}

// --- swatch buttons ---------------------------------------------------------------------------

AnnotationColorSwatchButton::AnnotationColorSwatchButton(int cellSide, QWidget* parent)
    : QAbstractButton(parent), cellSide_(cellSide)
{
    // Without a focus policy, choosing a colour leaves the keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::ArrowCursor);
}

// refresh() sets the same values again and again, so a repaint is asked for only on a real change.
void AnnotationColorSwatchButton::setColor(const QColor& color)
{
    if (color_ != color) {
        color_ = color;
        update();
    }
}

void AnnotationColorSwatchButton::setSelected(bool selected)
{
    if (selected_ != selected) {
        selected_ = selected;
        // The ring is only visible on screen; the description carries the same state to assistive
        // technology.
        setAccessibleDescription(selected ? QStringLiteral("selected") : QString());
        update();
    }
}

QSize AnnotationColorSwatchButton::sizeHint() const
{
    // The ring needs its room even around the smaller cell: a cell of 20 gives max(20, 22) + 2 =
    // 24, and a cell of 22 gives 24 as well. The size does not depend on the selection, so
    // selecting moves nothing.
    const int side = std::max(cellSide_, 22) + 2 * kRingRoom;
    return {side, side};
}

void AnnotationColorSwatchButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The floating-point rectangle gives the true centre, (12, 12) for a 24-point button; the
    // integer one would round to (11, 11) and clip the ring.
    paintSwatch(painter, QRectF(rect()).center(), color_, selected_, this);
}

AnnotationCustomColorWell::AnnotationCustomColorWell(QWidget* parent) : QAbstractButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::ArrowCursor);
}

void AnnotationCustomColorWell::setColor(const QColor& color)
{
    if (color_ != color) {
        color_ = color;
        update();
    }
}

void AnnotationCustomColorWell::setSelected(bool selected)
{
    if (selected_ != selected) {
        selected_ = selected;
        update();
    }
}

void AnnotationCustomColorWell::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The 24-point cell sits 3 points in, so the badge moved past its corner stays visible.
    const QRectF cell(3, 3, 24, 24);
    // The centre is (15, 15), the same point hitButton() measures from, so the two must be changed
    // together.
    paintSwatch(painter, cell.center(), color_, selected_, this);
    const qreal side = SymbolIcon::side(9);
    // The cell ends at 27, so the badge ends at 27 + 3 = 30 whatever its side. The widget has to
    // be at least 30 points wide and high to show it whole.
    const QRectF badge(cell.right() - side + 3, cell.bottom() - side + 3, side, side);
    painter.setPen(Qt::NoPen);
    // A disc in the panel's colour goes under the symbol to set it off from the swatch. It is 1
    // point smaller on each side so that it does not show around the symbol's edge.
    painter.setBrush(AnnotationPanelChrome::panelFill(this));
    painter.drawEllipse(badge.adjusted(1, 1, -1, -1));
    SymbolIcon::paint(painter, QStringLiteral("plus.circle.fill"), badge, 9, QFont::DemiBold,
                      TavrinoxColor::accent().resolve(this));
}

bool AnnotationCustomColorWell::hitButton(const QPoint& pos) const
{
    const QPointF d = QPointF(pos) + QPointF(0.5, 0.5) - QPointF(15, 15);
    return std::hypot(d.x(), d.y()) <= 12;
}

// --- custom-colour editor -----------------------------------------------------------------------

AnnotationCustomColorEditor::AnnotationCustomColorEditor(AnnotationEditorModel& model, QWidget* parent)
    : QWidget(parent), model_(model)
{
    const AppStrings& strings = model.inputs().strings;
    setAccessibleName(Texts::in(Texts::customColor, strings));
    auto* card = new AnnotationPanelCard(this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(card);
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->setSpacing(8);
    auto* header = new QHBoxLayout;
    header->addWidget(titleLabel(Texts::in(Texts::customColor, strings), card));
    header->addStretch();
    auto* done = new AnnotationTextButton(QString(), Texts::in(Texts::closeColorEditor, strings), card);
    header->addWidget(done);
    layout->addLayout(header);

    chooser_ = new QColorDialog(card);
    // A dialog is a window of its own by default; the plain widget flag lets it sit in the card's
    // layout. For the same reason the native dialog is ruled out below, and the header's button
    // stands in for the dialog's own.
    chooser_->setWindowFlags(Qt::Widget);
    chooser_->setOptions(QColorDialog::NoButtons | QColorDialog::DontUseNativeDialog);
    // Screen picking goes through the editor's own picker (the pick button), and the chooser's
    // own custom-colour store would outlive the editor: both stay out.
    for (QPushButton* button : chooser_->findChildren<QPushButton*>()) {
        button->hide();
    }
    layout->addWidget(chooser_);
    // Changes in the chooser go to preview(), whereas a click on a swatch goes to select().
    // Invalid colours are dropped.
    connect(chooser_, &QColorDialog::currentColorChanged, this, [this](const QColor& color) {
        if (color.isValid()) {
            model_.colorSelection().preview(colorSample(color));
        }
    });
    // The editor is hidden rather than destroyed, so the palette can open the same one again.
    connect(done, &QAbstractButton::clicked, this, &QWidget::hide);
    hide();
}

void AnnotationCustomColorEditor::open(const QWidget* anchor)
{
    {
        // Setting the chooser to the current colour would otherwise emit currentColorChanged and
        // come back to the model as a preview. The block ends with this scope, before the user can
        // touch the chooser.
        const QSignalBlocker blocker(chooser_);
        chooser_->setCurrentColor(annotationSampleColor(model_.colorSelection().sample()));
    }
    adjustSize();
    place(anchor);
    show();
    raise();
}

// Puts the editor to the left of the anchor's panel, or to the right when the left has no room,
// and keeps it inside the host. With a panel at x 300, 200 wide, and an editor 400 wide, the left
// gives 300 - 14 - 400 = -114, so x becomes 500 + 14 = 514. In a host 1000 wide this is within the
// limit of 588 and stays.
void AnnotationCustomColorEditor::place(const QWidget* anchor)
{
    QWidget* host = parentWidget();
    if (!host) {
        return;
    }
    constexpr int margin = 12;
    constexpr int gap = 14;
    const QSize size = sizeHint();
    // Without an anchor the empty rectangle has left 0 and right -1, so the left side fails and x
    // becomes 14, while y is raised to the margin of 12.
    QRect anchorRect = anchor ? QRect(anchor->mapTo(host, QPoint(0, 0)), anchor->size()) : QRect();
    QWidget* card = anchor ? anchor->window() : nullptr;
    // Beside the whole palette rather than beside the small well.
    for (const QWidget* w = anchor; w && w != host; w = w->parentWidget()) {
        // geometry() is relative to the parent, so only the host's direct child gives a rectangle
        // that can be used in host coordinates.
        if (w->parentWidget() == host) {
            anchorRect = w->geometry();
        }
    }
    Q_UNUSED(card);
    int x = anchorRect.left() - gap - size.width();
    if (x < margin) {
        x = anchorRect.right() + 1 + gap;
    }
    // The inner max keeps the upper bound from falling below the lower one in a host smaller than
    // the editor, where std::clamp would be undefined. The editor then starts at the margin and
    // runs past the far edge.
    x = std::clamp(x, margin, std::max(margin, host->width() - margin - size.width()));
    const int y = std::clamp(anchorRect.top(), margin, std::max(margin, host->height() - margin - size.height()));
    setGeometry(x, y, size.width(), size.height());
}

// --- default-colour block -------------------------------------------------------------------

AnnotationColorPalette::AnnotationColorPalette(AnnotationEditorModel& model, QWidget* editorHost, QWidget* parent)
    : QWidget(parent), model_(model), editorHost_(editorHost)
{
    const AppStrings& strings = model.inputs().strings;
    title_ = titleLabel(Texts::in(Texts::defaultColors, strings), this);
    well_ = new AnnotationCustomColorWell(this);
    well_->setToolTip(Texts::in(Texts::customColor, strings));
    well_->setAccessibleName(well_->toolTip());
    pickButton_ = new AnnotationTextButton(QStringLiteral("eyedropper"), Texts::in(Texts::pick, strings), this);
    pickButton_->setToolTip(Texts::in(Texts::pickFromScreen, strings));
    pickButton_->setAccessibleName(pickButton_->toolTip());
    // The buttons are appended in this order, so swatchButtons_[i] belongs to swatches_[i];
    // refresh() and layoutChildren() depend on it.
    swatches_ = vividColorSwatches(strings) + morandiColorSwatches(strings);
    for (const AnnotationColorSwatch& swatch : swatches_) {
        auto* button = new AnnotationColorSwatchButton(kSwatchCell, this);
        button->setColor(swatch.color);
        button->setToolTip(swatch.name);
        button->setAccessibleName(swatch.name);
        // Copied so that the click handler holds its own value and does not depend on the list
        // entry.
        const RGBAColor rgba = swatch.rgba;
        connect(button, &QAbstractButton::clicked, this,
                [this, rgba] { model_.colorSelection().select(colorSample(rgba)); });
        swatchButtons_.append(button);
    }
    connect(well_, &QAbstractButton::clicked, this, &AnnotationColorPalette::openCustomColorEditor);
    connect(pickButton_, &QAbstractButton::clicked, this, [this] { model_.startColorSampling(); });
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Comes last because it touches the well, the pick button and every swatch button.
    refresh();
}

bool AnnotationColorPalette::isCustomColorSelected() const
{
    return !matchesAnySwatch(swatches_, rgbaColor(model_.colorSelection().sample()));
}

// Reads the whole display state from the model. The constructor subscribes to no model signal, so
// a caller has to run this after the colour or the sampling state changes.
void AnnotationColorPalette::refresh()
{
    const ColorSample& sample = model_.colorSelection().sample();
    well_->setColor(annotationSampleColor(sample));
    well_->setSelected(isCustomColorSelected());
    for (qsizetype i = 0; i < swatches_.size(); ++i) {
        swatchButtons_[i]->setSelected(model_.isSwatchSelected(swatches_[i]));
    }
    // Disabled while a pick is under way, so that a second one cannot be started from here.
    pickButton_->setEnabled(model_.canSampleColor() && !model_.isSamplingAnnotationColor());
}

// The editor is created on first use and kept. Its parent is the given host, or the palette's
// window when there is none, so it can extend beyond the palette. The host is settled by that
// first call.
void AnnotationColorPalette::openCustomColorEditor()
{
    QWidget* host = editorHost_ ? editorHost_.data() : window();
    if (!editor_) {
        editor_ = new AnnotationCustomColorEditor(model_, host);
    }
    editor_->open(this);
}

// Tells whether title, well and pick button fit on one line. With widths of 80, 30 and 60 they
// need 80 + 8 + 30 + 8 + 60 = 186 points; anything narrower puts the title on a line of its own.
bool AnnotationColorPalette::headerFits(int width) const
{
    const int controls = well_->sizeHint().width() + kHeaderSpacing + pickButton_->sizeHint().width();
    return title_->sizeHint().width() + kHeaderSpacing + controls <= width;
}

int AnnotationColorPalette::heightForWidth(int width) const
{
    const int controlsHeight = std::max(well_->sizeHint().height(), pickButton_->sizeHint().height());
    const int header = headerFits(width) ? controlsHeight : title_->sizeHint().height() + 6 + controlsHeight;
    const int row = swatchButtons_.isEmpty() ? 0 : swatchButtons_.first()->sizeHint().height();
    // Rows of 20-point cells 6 apart; the swatch widgets are larger to hold their rings.
    return header + 6 + 2 * kSwatchCell + 6 + 2 * (row - kSwatchCell) / 2;
}

QSize AnnotationColorPalette::sizeHint() const
{
    // Eight cells and seven gaps make 202, and the rings reach 2 points past the outer cells on
    // both sides, which gives 206. The eight matches the column count in layoutChildren().
    constexpr int width = 8 * kSwatchCell + 7 * 6 + 2 * (22 / 2 + kRingRoom - kSwatchCell / 2);
    return {width, heightForWidth(width)};
}

void AnnotationColorPalette::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The palette has no layout object, so each change of size must place the children again.
    layoutChildren(width());
}

void AnnotationColorPalette::layoutChildren(int width)
{
    headerWide_ = headerFits(width);
    const QSize wellSize = well_->sizeHint();
    // The pick button gives way when space is short, down to nothing: in a width of 100 with a
    // well of 30 it gets at most 100 - 30 - 8 = 62.
    const QSize pickSize(std::min(pickButton_->sizeHint().width(), std::max(0, width - wellSize.width() - kHeaderSpacing)),
                         pickButton_->sizeHint().height());
    const int controlsHeight = std::max(wellSize.height(), pickSize.height());
    const int controlsWidth = wellSize.width() + kHeaderSpacing + pickSize.width();
    int top = 0;
    const QSize titleSize = title_->sizeHint();
    if (headerWide_) {
        title_->setGeometry(0, (controlsHeight - titleSize.height()) / 2, titleSize.width(), titleSize.height());
    } else {
        title_->setGeometry(0, 0, std::min(width, titleSize.width()), titleSize.height());
        top = titleSize.height() + 6;
    }
    // The controls are aligned to the right edge in both header forms.
    const int controlsLeft = width - controlsWidth;
    well_->setGeometry(controlsLeft, top + (controlsHeight - wellSize.height()) / 2, wellSize.width(),
                       wellSize.height());
    pickButton_->setGeometry(controlsLeft + wellSize.width() + kHeaderSpacing,
                             top + (controlsHeight - pickSize.height()) / 2, pickSize.width(), pickSize.height());
    top += controlsHeight + 6;
    // Swatch cells from the leading edge, 20 points wide and 6 apart; each widget is centred on
    // its cell.
    for (qsizetype i = 0; i < swatchButtons_.size(); ++i) {
        // For i = 10 this is column 2, row 1: cx = 12 + 2 * 26 = 64 and cy = top + 2 + 26 + 10 =
        // top + 38, so the 24-point widget starts at (52, top + 26). Widgets are 26 points apart
        // from start to start and do not overlap.
        const int column = int(i % 8);
        const int row = int(i / 8);
        const QSize size = swatchButtons_[i]->sizeHint();
        const int cx = size.width() / 2 + column * (kSwatchCell + 6);
        const int cy = top + (size.height() - kSwatchCell) / 2 + row * (kSwatchCell + 6) + kSwatchCell / 2;
        swatchButtons_[i]->setGeometry(cx - size.width() / 2, cy - size.height() / 2, size.width(), size.height());
    }
}

// --- recent colours ---------------------------------------------------------------------------

AnnotationRecentColors::AnnotationRecentColors(AnnotationEditorModel& model, QWidget* parent)
    : QWidget(parent), model_(model)
{
    const AppStrings& strings = model.inputs().strings;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    title_ = titleLabel(Texts::in(Texts::recentColors, strings), this);
    setLabelColor(title_, TavrinoxColor::textSecondary());
    layout->addWidget(title_);
    row_ = new QWidget(this);
    auto* rowLayout = new QHBoxLayout(row_);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    // The widgets are 24 wide for a 22-point cell, so the spacing is 22 + 4 - 24 = 2; the cells
    // themselves then lie 4 apart.
    rowLayout->setSpacing(kRecentCell + 4 - (22 + 2 * kRingRoom));  // cells 4 points apart
    // This stretch stays the last item and keeps the buttons to the left; refresh() inserts in
    // front of it.
    rowLayout->addStretch();
    layout->addWidget(row_);
    hint_ = new QLabel(Texts::in(Texts::recentColorsHint, strings), this);
    hint_->setFont(TavrinoxFont::monospacedSemibold());
    hint_->setWordWrap(true);
    hint_->setMinimumHeight(kRecentCell);
    // Caps the wrapped hint at two lines of text plus 2 points.
    hint_->setMaximumHeight(2 * hint_->fontMetrics().lineSpacing() + 2);
    setLabelColor(hint_, TavrinoxColor::textTertiary());
    layout->addWidget(hint_);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    refresh();
}

void AnnotationRecentColors::refresh()
{
    const AnnotationColorSelection& selection = model_.colorSelection();
    const QList<ColorSample> samples = selection.recentSamples().mid(0, kShownLimit);
    // The buttons are rebuilt only when the list of samples has changed. A change of selection
    // alone skips this and just updates the rings below.
    if (samples != shown_) {
        shown_ = samples;
        qDeleteAll(buttons_);
        buttons_.clear();
        auto* rowLayout = static_cast<QHBoxLayout*>(row_->layout());
        for (const ColorSample& sample : samples) {
            auto* button = new AnnotationColorSwatchButton(kRecentCell, row_);
            button->setColor(annotationSampleColor(sample));
            button->setToolTip(annotationRecentColorTitle(sample));
            button->setAccessibleName(button->toolTip());
            // The sample is captured by value, since the local list is gone by the time of the
            // click.
            connect(button, &QAbstractButton::clicked, this, [this, sample] { model_.colorSelection().select(sample); });
            // The last item is the stretch, so inserting before it keeps the buttons in the order
            // of the samples.
            rowLayout->insertWidget(rowLayout->count() - 1, button);
            buttons_.append(button);
        }
        row_->setVisible(!samples.isEmpty());
        hint_->setVisible(samples.isEmpty());
        // The row and the hint differ in height, so the surrounding layout has to ask for the size
        // again.
        updateGeometry();
    }
    for (qsizetype i = 0; i < buttons_.size(); ++i) {
        // buttons_ and shown_ are replaced together above, so one index fits both.
        buttons_[i]->setSelected(shown_[i] == selection.sample());
    }
}

} // namespace tavrinox
