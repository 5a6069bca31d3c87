#include "app/permissions/PermissionFlowButton.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMetaObject>
#include <QPainter>
#include <QPointer>

#include "app/foundation/design/SymbolIcon.h"
#include "app/foundation/design/TavrinoxColor.h"
#include "app/foundation/design/TavrinoxFont.h"

namespace tavrinox {

namespace {
constexpr qreal kSymbolSize = 13;
constexpr int kSpacing = 6;
} // namespace

PermissionFlowButton::PermissionFlowButton(QString pane, QStringList suggestedApplications, Hooks hooks,
                                           std::optional<QString> title, QWidget* parent)
    : QAbstractButton(parent), pane_(std::move(pane)), suggestedApplications_(std::move(suggestedApplications)),
      hooks_(std::move(hooks)), title_(std::move(title))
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
    return title_.value_or(state_.title(hooks_.language ? hooks_.language() : AppLanguage::system));
}

QColor PermissionFlowButton::currentSymbolColor() const
{
    return state_.isGranted ? TavrinoxColor::success().resolve(this) : TavrinoxColor::textPrimary().resolve(this);
}

void PermissionFlowButton::refresh()
{
    const std::optional<Authorization> status = hooks_.status ? hooks_.status() : std::nullopt;
    setButtonState(PermissionFlowButtonState::standard(status.value_or(Authorization::unknown)));
}

void PermissionFlowButton::press()
{
    if (hooks_.systemPrompt) {
        setButtonState(PermissionFlowButtonState::standard(Authorization::checking));
        const std::optional<Authorization> current = hooks_.systemPrompt->read();
        if (current) {
            showAnswerAndOpen(*current);
            return;
        }
        QPointer<PermissionFlowButton> self(this);
        hooks_.systemPrompt->request([self](Authorization answer) {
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
    const QPoint mouse = hooks_.mouseLocation ? hooks_.mouseLocation() : QCursor::pos();
    if (hooks_.openGuidance) {
        hooks_.openGuidance(pane_, suggestedApplications_, QRect(mouse - QPoint(16, 16), QSize(32, 32)));
    }
}

void PermissionFlowButton::showAnswerAndOpen(Authorization authorization)
{
    setButtonState(PermissionFlowButtonState::standard(authorization));
    if (hooks_.openGuidance) {
        hooks_.openGuidance(pane_, {}, std::nullopt);
    }
}

void PermissionFlowButton::setButtonState(const PermissionFlowButtonState& state)
{
    if (state_ == state) {
        return;
    }
    state_ = state;
    updateGeometry();
    update();
    emit buttonStateChanged();
}

QSize PermissionFlowButton::sizeHint() const
{
    const QFontMetrics metrics(font());
    const int symbol = qCeil(SymbolIcon::side(kSymbolSize));
    return {symbol + kSpacing + metrics.horizontalAdvance(currentTitle()) + 16, qMax(symbol, metrics.height()) + 8};
}

void PermissionFlowButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (isDown()) {
        painter.setOpacity(0.7);
    }
    if (hooks_.customLabel) {
        hooks_.customLabel(painter, rect(), state_);
        return;
    }
    const qreal symbol = SymbolIcon::side(kSymbolSize);
    const QRectF symbolBox(8, (height() - symbol) / 2, symbol, symbol);
    SymbolIcon::paint(painter, state_.systemImage, symbolBox, kSymbolSize, QFont::Normal, currentSymbolColor());
    painter.setPen(TavrinoxColor::textPrimary().resolve(this));
    painter.setFont(font());
    painter.drawText(QRectF(symbolBox.right() + kSpacing, 0, width() - symbolBox.right() - kSpacing, height()),
                     Qt::AlignVCenter | Qt::AlignLeft, currentTitle());
}

void PermissionFlowButton::showEvent(QShowEvent* event)
{
    QAbstractButton::showEvent(event);
    refresh();
}

} // namespace tavrinox
