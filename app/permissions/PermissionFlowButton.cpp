/*
 * Shows a pane's permission state as a symbol and a title and turns a press into a prompt or a
 * guidance request. Showing the button or activating the application reads the status source
 * again, and a press follows one of two paths, depending on whether the source has a system
 * prompt. Every change of state passes through setButtonState, which redraws and notifies only on
 * a real change.
 */
#include "app/permissions/PermissionFlowButton.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMetaObject>
#include <QPainter>
#include <QPointer>

#include "app/foundation/design/SymbolIcon.h"
#include "app/foundation/design/TavrinoxColor.h"
#include "app/foundation/design/TavrinoxFont.h"
#include "app/settings/AppSettings.h"

namespace tavrinox {

namespace {
constexpr qreal kSymbolSize = 13;
constexpr int kSpacing = 6;
} // namespace

PermissionFlowButton::PermissionFlowButton(QString pane, QStringList suggestedApplications,
                                           std::shared_ptr<const StatusSource> source, const AppSettings& settings,
                                           std::optional<QString> title, QWidget* parent)
    : QAbstractButton(parent),
      pane_(std::move(pane)),
      suggestedApplications_(std::move(suggestedApplications)),
      source_(std::move(source)),
      settings_(settings),
      title_(std::move(title))
{
    setFont(TavrinoxFont::body());
    setCursor(Qt::PointingHandCursor);
    connect(this, &QAbstractButton::clicked, this, &PermissionFlowButton::press);
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState appState) {
        if (appState == Qt::ApplicationActive) {
            refresh();
        }
    });
}

QString PermissionFlowButton::currentTitle() const
{
    return title_.value_or(state_.title(settings_.language()));
}

QColor PermissionFlowButton::currentSymbolColor() const
{
    return state_.isGranted ? TavrinoxColor::success().resolve(this) : TavrinoxColor::textPrimary().resolve(this);
}

void PermissionFlowButton::refresh()
{
    // No source and a source that does not know the pane are treated alike: both show the unknown
    // state.
    const std::optional<Authorization> status = source_ ? source_->status() : std::nullopt;
    setButtonState(PermissionFlowButtonState::standard(status.value_or(Authorization::unknown)));
}

void PermissionFlowButton::press()
{
    if (source_ && source_->hasSystemPrompt()) {
        setButtonState(PermissionFlowButtonState::standard(Authorization::checking));
        // An answer that already exists is shown at once; the user is asked only when there is
        // none.
        const std::optional<Authorization> current = source_->promptAnswer();
        if (current) {
            showAnswerAndOpen(*current);
            return;
        }
        QPointer<PermissionFlowButton> self(this);
        source_->requestPrompt([self](Authorization answer) {
            // The answer may come from any thread; the button is changed on its own.
            QMetaObject::invokeMethod(
                qGuiApp,
                [self, answer] {
                    if (self) {
                        self->showAnswerAndOpen(answer);
                    }
                },
                Qt::QueuedConnection);
        });
        return;
    }
    const QPoint mouse = pointerPosition();
    // A 32 by 32 square centred on the pointer: a press at (100, 200) gives a frame starting at
    // (84, 184).
    emit guidanceRequested(pane_, suggestedApplications_, QRect(mouse - QPoint(16, 16), QSize(32, 32)));
}

QPoint PermissionFlowButton::pointerPosition() const { return QCursor::pos(); }

void PermissionFlowButton::showAnswerAndOpen(Authorization authorization)
{
    setButtonState(PermissionFlowButtonState::standard(authorization));
    emit guidanceRequested(pane_, {}, std::nullopt);
}

void PermissionFlowButton::setButtonState(const PermissionFlowButtonState& state)
{
    if (state_ == state) {
        return;
    }
    state_ = state;
    // The title may change with the state, and with it the width from sizeHint, so the layout is
    // told before the repaint.
    updateGeometry();
    update();
    emit buttonStateChanged();
}

QSize PermissionFlowButton::sizeHint() const
{
    const QFontMetrics metrics(font());
    const int symbol = qCeil(SymbolIcon::side(kSymbolSize));
    // The 16 extra pixels are 8 on each side; paintLabel starts the symbol at the same 8, so the
    // two must change together.
    return {symbol + kSpacing + metrics.horizontalAdvance(currentTitle()) + 16, qMax(symbol, metrics.height()) + 8};
}

void PermissionFlowButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (isDown()) {
        painter.setOpacity(0.7);
    }
    paintLabel(painter, rect());
}

void PermissionFlowButton::paintLabel(QPainter& painter, const QRect& rect)
{
    const qreal symbol = SymbolIcon::side(kSymbolSize);
    const QRectF symbolBox(rect.left() + 8, rect.top() + (rect.height() - symbol) / 2, symbol, symbol);
    SymbolIcon::paint(painter, state_.systemImage, symbolBox, kSymbolSize, QFont::Normal, currentSymbolColor());
    painter.setPen(TavrinoxColor::textPrimary().resolve(this));
    painter.setFont(font());
    // QRect::right() is the last pixel inside, hence the + 1. For a rect 100 wide at 0 and a
    // symbol side of 16, the symbol ends at 24, the text starts at 30 and is 70 wide, reaching the
    // edge at 100.
    painter.drawText(QRectF(symbolBox.right() + kSpacing, rect.top(), rect.right() + 1 - symbolBox.right() - kSpacing,
                            rect.height()),
                     Qt::AlignVCenter | Qt::AlignLeft, currentTitle());
}

void PermissionFlowButton::showEvent(QShowEvent* event)
{
    QAbstractButton::showEvent(event);
    refresh();
}

} // namespace tavrinox
