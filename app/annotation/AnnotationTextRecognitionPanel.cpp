/*
 * Builds the panel's widgets once and then refreshes them from the editor model, which holds the
 * recognised text, the error and the running state. Buttons and typing act on the model or the
 * clipboard; the model's changed signal comes back to sync(), which picks the page, fills in the
 * texts and shows or hides the panel. The syncing_ flag keeps sync()'s own writes to the text area
 * from being sent back as user edits. The rounded box behind the text is painted by the panel
 * itself, from the text area's geometry.
 */
#include "app/annotation/AnnotationTextRecognitionPanel.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "app/annotation/AnnotationButtonStyles.h"
#include "app/annotation/AnnotationPanelChrome.h"
#include "app/annotation/AnnotationTextRecognitionTexts.h"
#include "app/foundation/design/PaletteRoleBinding.h"
#include "app/foundation/design/SymbolIcon.h"
#include "app/foundation/design/TavrinoxColor.h"
#include "app/foundation/design/TavrinoxFont.h"
#include "core/layout/OverlayPanelLayout.h"
#include "platform/Pasteboard.h"

namespace tavrinox {

namespace {

using Text = AnnotationTextRecognitionText;

constexpr int kPadding = 10;
// The box behind the recognised text: its corner radius, and the text's inset from its edge
// (a line of border and 6 points of padding).
constexpr qreal kTextBoxRadius = 8;
constexpr int kTextBoxInset = 7;

// The label doubles as tooltip and accessible name, so the three stay in step.
AnnotationTextButton* textButton(const QString& symbol, const QString& text, QWidget* parent)
{
    auto* button = new AnnotationTextButton(symbol, text, parent);
    button->setToolTip(text);
    button->setAccessibleName(text);
    return button;
}

// Shared by copyText() and the copy button's enabled state, so both judge blank text alike.
QString trimmedText(const QString& text) { return text.trimmed(); }

// The recognised text, kept clear of the edge of the box the panel paints around it.
class InsetPlainTextEdit : public QPlainTextEdit {
public:
    explicit InsetPlainTextEdit(QWidget* parent) : QPlainTextEdit(parent)
    {
        // The margins shrink only the viewport; the widget itself still spans the whole box, which
        // paintEvent() relies on when it measures the box.
        setViewportMargins(kTextBoxInset, kTextBoxInset, kTextBoxInset, kTextBoxInset);
    }
};

} // namespace

AnnotationTextRecognitionPanel::AnnotationTextRecognitionPanel(AnnotationEditorModel& model, Pasteboard* pasteboard,
                                                               QWidget* parent)
    : QWidget(parent), model_(model), pasteboard_(pasteboard)
{
    // The fixed labels take this language at construction; sync() does not translate them again.
    const AppLanguage language = model_.inputs().strings.language;
    setFixedSize(panelSize);
    setAttribute(Qt::WA_TranslucentBackground);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    column->setSpacing(10);

    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    symbol_ = new QLabel(this);
    auto* title = new QLabel(annotationTextRecognitionText(Text::title, language), this);
    title->setFont(TavrinoxFont::systemFont(13, QFont::Medium));
    closeButton_ = new AnnotationIconButton(QStringLiteral("xmark"),
                                            annotationTextRecognitionText(Text::closeTooltip, language), this);
    closeButton_->setAccessibleName(annotationTextRecognitionText(Text::closeAccessibilityLabel, language));
    header->addWidget(symbol_);
    header->addWidget(title);
    header->addStretch(1);
    header->addWidget(closeButton_);
    column->addLayout(header);

    // Pages are found by the order in which they are added: recognizing is 0, error 1, text 2.
    // sync() selects by these numbers, so a page inserted in between needs a change there too.
    body_ = new QStackedWidget(this);
    body_->setFixedHeight(bodyHeight);
    auto* recognizing = new QWidget(body_);
    auto* recognizingRow = new QHBoxLayout(recognizing);
    recognizingRow->setContentsMargins(0, 0, 0, 0);
    recognizingRow->setSpacing(8);
    auto* progress = new QProgressBar(recognizing);
    progress->setRange(0, 0);  // indeterminate
    progress->setTextVisible(false);
    progress->setFixedSize(48, 8);
    recognizingLabel_ = new QLabel(annotationTextRecognitionText(Text::recognizing, language), recognizing);
    recognizingLabel_->setFont(TavrinoxFont::systemFont(11));
    bindPaletteRole(recognizingLabel_, QPalette::WindowText, TavrinoxColor::textSecondary());
    recognizingRow->addStretch(1);
    recognizingRow->addWidget(progress);
    recognizingRow->addWidget(recognizingLabel_);
    recognizingRow->addStretch(1);
    body_->addWidget(recognizing);

    errorLabel_ = new QLabel(body_);
    errorLabel_->setWordWrap(true);
    errorLabel_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    errorLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    errorLabel_->setFont(TavrinoxFont::systemFont(11));
    bindPaletteRole(errorLabel_, QPalette::WindowText, TavrinoxColor::danger());
    body_->addWidget(errorLabel_);

    textArea_ = new InsetPlainTextEdit(body_);
    textArea_->setFont(TavrinoxFont::monospaced());
    // The panel paints the box behind the text (paintEvent); the text area draws only the text,
    // on a clear base, so the box shows through.
    textArea_->setFrameShape(QFrame::NoFrame);
    bindPaletteRole(textArea_, QPalette::Base, DynamicColor(Qt::transparent, Qt::transparent));
    bindPaletteRole(textArea_, QPalette::Text, TavrinoxColor::textPrimary());
    body_->addWidget(textArea_);
    applyColors();
    column->addWidget(body_);

    auto* actions = new QHBoxLayout;
    actions->setSpacing(8);
    copyButton_ = textButton(QStringLiteral("doc.on.doc"), annotationTextRecognitionText(Text::copyButton, language), this);
    againButton_ =
        textButton(QStringLiteral("arrow.clockwise"), annotationTextRecognitionText(Text::againButton, language), this);
    actions->addWidget(copyButton_);
    actions->addWidget(againButton_);
    actions->addStretch(1);
    column->addLayout(actions);
    column->addStretch(1);

    connect(closeButton_, &QAbstractButton::clicked, this, &AnnotationTextRecognitionPanel::closePanel);
    connect(copyButton_, &QAbstractButton::clicked, this, &AnnotationTextRecognitionPanel::copyText);
    connect(againButton_, &QAbstractButton::clicked, this, &AnnotationTextRecognitionPanel::recognize);
    // textChanged also fires when sync() replaces the text. Only changes made outside sync() are
    // edits, and only those go to the model.
    connect(textArea_, &QPlainTextEdit::textChanged, this, [this] {
        if (!syncing_) {
            model_.setRecognizedText(textArea_->toPlainText());
        }
    });
    connect(&model_, &AnnotationEditorModel::changed, this, [this](AnnotationEditorChanges changes) {
        if (changes.testFlag(AnnotationEditorChange::textRecognition)) {
            sync();
        }
    });
    // Hidden explicitly, so that showing the parent does not bring the panel up with it. This
    // comes before sync(), which compares against isHidden() and may show the panel straight away
    // if the model already asks for it.
    QWidget::setVisible(false);
    sync();
}

// Touches no widget here: the progress page appears once the model reports the change and sync()
// runs.
void AnnotationTextRecognitionPanel::recognize() { model_.startTextRecognition(); }

// The model is told first, so a receiver of closed() finds the recognition state already updated.
void AnnotationTextRecognitionPanel::closePanel()
{
    model_.closeTextRecognitionPanel();
    emit closed();
}

void AnnotationTextRecognitionPanel::copyText()
{
    // Reads the model rather than the text area, since edits have been passed on to it by the
    // textChanged handler. Blank text returns before clearContents(), which leaves the clipboard's
    // old content in place.
    const QString text = trimmedText(model_.recognizedText());
    if (text.isEmpty() || pasteboard_ == nullptr) {
        return;
    }
    pasteboard_->clearContents();
    pasteboard_->setString(text);
}

AnnotationTextRecognitionPanel::State AnnotationTextRecognitionPanel::state() const
{
    // A running recognition takes precedence over an error message. After that, the presence of a
    // message decides, not its content: an empty one still gives the error state.
    if (model_.isRecognizingText()) {
        return State::recognizing;
    }
    return model_.ocrErrorMessage() ? State::error : State::text;
}

QPointF AnnotationTextRecognitionPanel::defaultCenter(const Rect& selection, const QSizeF& container)
{
    // The container is taken to start at (0, 0), so the selection must be given in the container's
    // own coordinates.
    const Point centre = OverlayPanelLayout::sidePanelCenter(
        selection, Size{double(panelSize.width()), double(panelSize.height())},
        Rect(0, 0, container.width(), container.height()), 12, 14, std::nullopt);
    return {centre.x, centre.y};
}

// Brings every widget in line with the model. It runs at the end of construction and on each
// textRecognition change, and it can be repeated without harm because the text and the visibility
// are written only when they differ.
void AnnotationTextRecognitionPanel::sync()
{
    syncing_ = true;
    const State current = state();
    body_->setCurrentIndex(current == State::recognizing ? 0 : current == State::error ? 1 : 2);
    errorLabel_->setText(model_.ocrErrorMessage().value_or(QString()));
    // Replacing the text resets the cursor and the undo history, so equal text is left alone. When
    // the user types a letter, the handler stores it in the model; if that brings sync() back,
    // both texts already match and the cursor stays put.
    if (textArea_->toPlainText() != model_.recognizedText()) {
        textArea_->setPlainText(model_.recognizedText());
    }
    copyButton_->setEnabled(pasteboard_ != nullptr && !trimmedText(model_.recognizedText()).isEmpty());
    againButton_->setEnabled(!model_.isRecognizingText());
    syncing_ = false;
    const bool shown = model_.isOCRPanelVisible() &&
                       model_.inputs().presentation.testFlag(AnnotationOverlayPresentationOption::textRecognitionPanel);
    // The two are equal exactly when the visibility has to flip: wanted but hidden, or unwanted
    // but not hidden. isHidden() is used because isVisible() is also false while a parent is
    // hidden, which would make this emit shownChanged() again with nothing changed.
    if (shown == isHidden()) {
        setVisible(shown);
        emit shownChanged(shown);
    }
}

void AnnotationTextRecognitionPanel::applyColors()
{
    // The pixmap has its colour and pixel density baked in, so it must be rendered again when the
    // palette changes.
    symbol_->setPixmap(QPixmap::fromImage(SymbolIcon::image(QStringLiteral("text.viewfinder"), 13, QFont::Medium,
                                                            TavrinoxColor::textPrimary().resolve(this),
                                                            devicePixelRatioF())));
}

// Palette changes can arrive while the constructor is still running. symbol_ is created before
// textArea_, so a non-null textArea_ means applyColors() has its label to draw into.
void AnnotationTextRecognitionPanel::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // A switch of appearance while the editor is open.
    if (event->type() == QEvent::PaletteChange && textArea_) {
        applyColors();
    }
}

void AnnotationTextRecognitionPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    AnnotationPanelChrome::paint(painter, rect(), this);
    // The text area is hidden while another page of the stack is current, and then only the
    // panel's background is painted.
    if (!textArea_->isVisibleTo(this)) {
        return;
    }
    // The text area sits inside the stack, so its origin has to be mapped into the panel's
    // coordinates.
    const QRectF box(textArea_->mapTo(this, QPoint(0, 0)), textArea_->size());
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath fill;
    fill.addRoundedRect(box, kTextBoxRadius, kTextBoxRadius);
    painter.fillPath(fill, TavrinoxColor::hoverFill().resolve(this));
    painter.setPen(QPen(TavrinoxColor::border().resolve(this), 1));
    painter.setBrush(Qt::NoBrush);
    // A 1-point pen straddles its path, so the path moves in by half a point to keep the whole
    // stroke inside the box. The radius shrinks by the same amount, from 8 to 7.5, to stay
    // concentric with the fill.
    painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), kTextBoxRadius - 0.5, kTextBoxRadius - 0.5);
}

AnnotationTextRecognitionPanel* makeAnnotationTextRecognitionPanel(AnnotationEditorModel& model, Pasteboard* pasteboard,
                                                                   QWidget* parent)
{
    // The parent, when given, owns the panel; without one the caller has to delete it.
    return new AnnotationTextRecognitionPanel(model, pasteboard, parent);
}

} // namespace tavrinox
