/*
 * Lays out the tool buttons, the style section and the editing strip, and keeps them in step with
 * the editor model. Clicks go straight to the model; its changed signal comes back to refresh,
 * which asks the palette rules what is selected, enabled or visible and pushes the answers to the
 * widgets. The card takes its height from the model rather than from its layout, and announces a
 * size only when it differs from the last one. Hovering a tool button takes a separate path,
 * through an event filter and a signal to the hint bubble.
 */
#include "app/annotation/panels/AnnotationToolPalette.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "app/annotation/AnnotationButtonStyles.h"
#include "app/annotation/AnnotationEditorModel.h"
#include "app/annotation/panels/AnnotationPanelTexts.h"
#include "app/annotation/panels/AnnotationStyleControls.h"
#include "app/ui/components/DesignedSection.h"

namespace tavrinox {
namespace {

namespace Texts = AnnotationPanelTexts;
using Change = AnnotationEditorChange;

QWidget* divider(QWidget* parent)
{
    auto* line = new DesignedDivider(parent);
    line->setFixedHeight(1);
    return line;
}

} // namespace

// --- grid -----------------------------------------------------------------------------------

AnnotationToolGrid::AnnotationToolGrid(QWidget* parent) : QWidget(parent)
{
    // The height follows from the width and the number of buttons, so the layout must not stretch
    // the grid vertically.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

// The buttons must already be children of the grid, because resizeEvent places them in its
// coordinates. Nothing moves here: updateGeometry only makes the parent layout ask for the height
// again, and positions are set at the next resize.
void AnnotationToolGrid::setButtons(const QList<AnnotationIconButton*>& buttons)
{
    buttons_ = buttons;
    updateGeometry();
}

int AnnotationToolGrid::columnCount(int width) const
{
    // A row of n columns has n - 1 gaps, so one gap is added to the width before dividing by
    // column plus gap: 206 gives 212 / 40 = 5 columns. The lower bound of 1 keeps a very narrow
    // grid from causing a division by zero in the callers.
    return std::max(1, (width + kSpacing) / (kMinimumColumnWidth + kSpacing));
}

int AnnotationToolGrid::heightForWidth(int width) const
{
    const int columns = columnCount(width);
    // Rounds up so that a part-filled last row counts: 9 buttons in 5 columns give 13 / 5 = 2
    // rows. No buttons give 0 rows, which needs its own case below, or the height would come out
    // as minus one gap.
    const int rows = int((buttons_.size() + columns - 1) / columns);
    return rows == 0 ? 0 : rows * AnnotationIconButton::kSide + (rows - 1) * kSpacing;
}

QSize AnnotationToolGrid::sizeHint() const
{
    return {AnnotationToolPalette::kContentWidth, heightForWidth(AnnotationToolPalette::kContentWidth)};
}

void AnnotationToolGrid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int columns = columnCount(width());
    // Width left over is shared among the columns while the buttons keep their fixed side, centred
    // in their cells. At 206 wide with 5 columns a cell is (206 - 24) / 5 = 36.4. Each position is
    // computed from the column number and rounded once, so rounding errors do not add up along the
    // row.
    const double cell = double(width() - (columns - 1) * kSpacing) / columns;
    constexpr int side = AnnotationIconButton::kSide;
    for (qsizetype i = 0; i < buttons_.size(); ++i) {
        const int column = int(i % columns);
        const int row = int(i / columns);
        const double centre = column * (cell + kSpacing) + cell / 2;
        buttons_[i]->setGeometry(int(std::lround(centre - side / 2.0)), row * (side + kSpacing), side, side);
    }
}

// --- sections -------------------------------------------------------------------------------

AnnotationToolPaletteSections::AnnotationToolPaletteSections(AnnotationEditorModel& model, QWidget* colorEditorHost,
                                                             QWidget* parent)
    : QWidget(parent), model_(model), items_(toolbarItems(model.inputs().isSelectionEditable))
{
    const AppStrings& strings = model.inputs().strings;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);

    auto* grid = new AnnotationToolGrid(this);
    // Buttons are appended in the order of items_, and refresh and toolButton rely on one index
    // fitting both lists. The items are chosen once, at construction.
    for (const AnnotationToolbarItem& item : items_) {
        auto* button = new AnnotationIconButton(item.symbol(), toolbarItemTitle(item, model), grid);
        button->setObjectName(item.id());
        button->setAttribute(Qt::WA_Hover);
        button->installEventFilter(this);
        // The lambda holds its own copy of the item, so it does not depend on the loop's
        // reference.
        connect(button, &QAbstractButton::clicked, this, [this, item] {
            if (item.tool) {
                model_.selectTool(*item.tool);
            } else {
                model_.beginSelectionAdjustment();
            }
        });
        toolButtons_.append(button);
    }
    grid->setButtons(toolButtons_);
    layout->addWidget(grid);

    // The dividers and controls share one container, so a single setVisible removes them together
    // and the outer layout closes the gap.
    styleSection_ = new QWidget(this);
    auto* style = new QVBoxLayout(styleSection_);
    style->setContentsMargins(0, 0, 0, 0);
    style->setSpacing(10);
    style->addWidget(divider(styleSection_));
    styleControls_ = new AnnotationStyleControls(model, colorEditorHost, styleSection_);
    style->addWidget(styleControls_);
    style->addWidget(divider(styleSection_));
    layout->addWidget(styleSection_);

    auto* strip = new QHBoxLayout;
    strip->setContentsMargins(0, 0, 0, 0);
    strip->setSpacing(6);
    undo_ = new AnnotationIconButton(QStringLiteral("arrow.uturn.backward"), strings.text(AppStringKey::undo), this);
    redo_ = new AnnotationIconButton(QStringLiteral("arrow.uturn.forward"), Texts::in(Texts::redo, strings), this);
    eraser_ = new AnnotationIconButton(QStringLiteral("eraser.fill"), Texts::in(Texts::eraserHelp, strings), this);
    eraser_->setAccessibleName(Texts::in(Texts::eraserMode, strings));
    eraser_->setDestructive(true);
    clear_ = new AnnotationIconButton(QStringLiteral("trash.fill"), Texts::in(Texts::clearAll, strings), this);
    clear_->setDestructive(true);
    strip->addWidget(undo_);
    strip->addWidget(redo_);
    strip->addWidget(eraser_);
    strip->addStretch();
    strip->addWidget(clear_);
    // The strip keeps to the bottom of the card, whatever room the style section leaves.
    layout->addStretch();
    layout->addLayout(strip);

    connect(undo_, &QAbstractButton::clicked, this, [this] { model_.undo(); });
    connect(redo_, &QAbstractButton::clicked, this, [this] { model_.redo(); });
    connect(eraser_, &QAbstractButton::clicked, this, [this] { model_.toggleEraserMode(); });
    connect(clear_, &QAbstractButton::clicked, this, [this] { model_.clearAnnotations(); });
    connect(&model_, &AnnotationEditorModel::changed, this, &AnnotationToolPaletteSections::refresh);
    // The colour selection announces recent colours through its own signal, so this is passed on
    // as a controls change, which refresh lets through.
    connect(&model_.colorSelection(), &AnnotationColorSelection::recentSamplesChanged, this,
            [this] { refresh(Change::controls); });
    // Brings the widgets to the model's present state with a broad set of change bits. It has to
    // come last, since refresh uses the buttons and controls created above.
    refresh(AnnotationEditorChanges::fromInt(0xFFFF));
}

AnnotationIconButton* AnnotationToolPaletteSections::toolButton(const AnnotationToolbarItem& item) const
{
    // An item that is not in the grid gives null, for example the adjust-selection item when the
    // selection was not editable at construction.
    const qsizetype i = items_.indexOf(item);
    return i < 0 ? nullptr : toolButtons_[i];
}

void AnnotationToolPaletteSections::updateHoveredToolHelp(const QString& help, bool isHovering)
{
    // Works in either order of events: if the pointer enters B before the leave of A arrives, the
    // help is already B's, the leave does not match and B's help stays. The signal goes out only
    // on a real change.
    std::optional<QString> next = hoveredToolHelp_;
    if (isHovering) {
        next = help;
    } else if (hoveredToolHelp_ == help) {
        next.reset();
    }
    if (next != hoveredToolHelp_) {
        hoveredToolHelp_ = next;
        emit hoveredToolHelpChanged(hoveredToolHelp_);
    }
}

bool AnnotationToolPaletteSections::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
        if (auto* button = qobject_cast<AnnotationIconButton*>(watched); button && toolButtons_.contains(button)) {
            // The button's tooltip doubles as the help text. The event is not consumed, so the
            // button still gets its own enter and leave handling.
            updateHoveredToolHelp(button->toolTip(), event->type() == QEvent::Enter);
        }
    }
    return QWidget::eventFilter(watched, event);
}

void AnnotationToolPaletteSections::refresh(AnnotationEditorChanges changes)
{
    constexpr auto relevant = Change::document | Change::selection | Change::textEntry | Change::controls |
                              Change::history | Change::colorSampling;
    // Changes outside the mask do not affect what is shown here, so they cost no widget updates.
    if (!(changes & relevant)) {
        return;
    }
    for (qsizetype i = 0; i < items_.size(); ++i) {
        toolButtons_[i]->setSelected(isToolbarItemSelected(items_[i], model_));
    }
    const AnnotationStyleGroups groups = annotationStyleGroups(model_);
    styleSection_->setVisible(groups.section);
    // Hidden controls are left as they were; the refresh that shows the section again also updates
    // them in the same pass.
    if (groups.section) {
        styleControls_->refresh();
    }
    const AnnotationEditingStripState strip = annotationEditingStripState(model_);
    undo_->setEnabled(strip.undo);
    redo_->setEnabled(strip.redo);
    eraser_->setEnabled(strip.eraser);
    eraser_->setSelected(strip.eraserSelected);
    clear_->setEnabled(strip.clearAll);
}

// --- card -----------------------------------------------------------------------------------

AnnotationToolPalette::AnnotationToolPalette(AnnotationEditorModel& model, QWidget* colorEditorHost, QWidget* parent)
    : AnnotationPanelCard(parent), model_(model)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    sections_ = new AnnotationToolPaletteSections(model, colorEditorHost, this);
    sections_->setFixedWidth(kContentWidth);
    layout->addWidget(sections_);
    hint_ = new AnnotationHintBubblePresenter(this);
    connect(sections_, &AnnotationToolPaletteSections::hoveredToolHelpChanged, hint_,
            &AnnotationHintBubblePresenter::show);
    // The size hint depends on the model alone, so it is valid before any layout pass. It is
    // stored before connecting, as the base for later comparisons.
    lastSizeHint_ = sizeHint();
    resize(lastSizeHint_);
    // The sections connected to this signal in their own constructor, and Qt calls slots in
    // connection order, so the buttons are already up to date when a new size is announced. The
    // card does not resize itself here; that is left to the receiver of the signal.
    connect(&model_, &AnnotationEditorModel::changed, this, [this] {
        const QSize size = sizeHint();
        if (size != lastSizeHint_) {
            lastSizeHint_ = size;
            updateGeometry();
            emit sizeHintChanged(size);
        }
    });
}

AnnotationHintBubble* AnnotationToolPalette::hintBubble() const { return hint_->bubble(); }

// The width is 206 + 2 * 10 = 226; a fraction in the model's height is dropped.
QSize AnnotationToolPalette::sizeHint() const { return {kWidth, int(annotationSidePanelHeight(model_))}; }

} // namespace tavrinox
