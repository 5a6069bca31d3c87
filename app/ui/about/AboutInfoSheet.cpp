/*
 * Builds the help sheet and paints its parts. The constructor sets up the fixed window and then
 * calls build, which makes the whole content from the topic's texts; setStrings calls it again for
 * another language. The widgets handed out by the accessors belong to that content, so pointers to
 * them are invalid after the next build. Clicks go out two ways: the close button rejects the
 * dialog, and the copy button only emits a signal, leaving the report to whoever listens.
 */
#include "app/ui/about/AboutInfoSheet.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineF>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/foundation/design/SymbolIcon.h"
#include "app/foundation/design/TavrinoxBorder.h"
#include "app/foundation/design/TavrinoxColor.h"
#include "app/foundation/design/TavrinoxFont.h"
#include "app/ui/components/ComponentSupport.h"
#include "app/ui/components/DesignedIcon.h"
#include "app/ui/components/DesignedSection.h"
#include "app/ui/components/TavrinoxScrollConfiguration.h"
#include "app/ui/components/TavrinoxSymbolButton.h"

namespace tavrinox {
namespace {

const LocalizedText kClose{"Close", "关闭", "閉じる", "Cerrar", "닫기"};
const LocalizedText kCloseDetails{"Close details", "关闭说明", "説明を閉じる", "Cerrar detalles", "안내 닫기"};
const LocalizedText kCopyDebugReport{"Copy debug report", "复制调试报告", "デバッグレポートをコピー", "Copiar informe",
                                     "디버그 보고서 복사"};

// The round close button: an "xmark" on the control background inside a hairline circle.
class CloseButton : public QAbstractButton {
public:
    CloseButton()
    {
        setFixedSize(28, 28);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Half a pixel in on each side, a 1-pixel outline is centred on the outermost pixels: 28
        // by 28 becomes 27 by 27, from 0.5 to 27.5, and the edge is not cut off.
        const QRectF circle = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setBrush(TavrinoxColor::controlBackground().resolve(this));
        // Keyboard focus shows as a 2-pixel ring instead of 1, since nothing else in this painting
        // marks it.
        painter.setPen(QPen(TavrinoxColor::controlBorder().resolve(this), hasFocus() ? 2 : 1));
        painter.drawEllipse(circle);
        SymbolIcon::paint(painter, QStringLiteral("xmark"), QRectF(rect()), 12, QFont::DemiBold,
                          (isDown() ? TavrinoxColor::textPrimary() : TavrinoxColor::textSecondary()).resolve(this));
    }
    bool hitButton(const QPoint& pos) const override
    {
        // Only the circle takes clicks, not the square's corners. At 28 wide the radius is 14:
        // (14, 0) is exactly 14 from the centre and hits, (2, 2) is about 17 away and misses.
        return QLineF(QPointF(pos), QRectF(rect()).center()).length() <= width() / 2.0;
    }
};

// The rows' card: card background and border, radius 8.
class EntryCard : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(continuousRoundedRect(rect(), 8), TavrinoxColor::cardBackground().resolve(this));
        TavrinoxBorder{8, TavrinoxColor::cardBorder().resolve(this), 1}.drawInside(painter, rect());
    }
};

// The support bar: card background with a hairline along its top edge.
class SupportBar : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), TavrinoxColor::cardBackground().resolve(this));
        painter.fillRect(QRect(0, 0, width(), 1), TavrinoxColor::cardBorder().resolve(this));
    }
};

// The row is returned without a parent; adding it to the card's layout gives it one, and with it
// an owner.
QWidget* entryRow(const AboutInfoEntry& entry)
{
    auto* row = new QWidget;
    // Title and detail are joined so that assistive tools get the row under one name.
    row->setAccessibleName(entry.title + QStringLiteral(", ") + entry.detail);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(16, 13, 16, 13);
    layout->setSpacing(14);
    layout->addWidget(new DesignedIcon(entry.systemImage), 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(new TokenLabel(entry.title, TavrinoxFont::rowTitle(), TavrinoxColor::textPrimary()));
    auto* detail = new TokenLabel(entry.detail, TavrinoxFont::caption(), TavrinoxColor::textSecondary());
    detail->setWordWrap(true);
    texts->addWidget(detail);
    // The stretch of 1 gives the texts all the width beside the icon, which the wrapped detail
    // needs.
    layout->addLayout(texts, 1);
    return row;
}

} // namespace

AboutInfoSheet::AboutInfoSheet(AboutInfoTopic topic, const AppStrings& strings, QWidget* parent)
    : QDialog(parent), topic_(topic), strings_(strings), layout_(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("aboutInfoSheet"));
    // A sheet of the main window: modal to it, placed over it by the window manager, with no
    // frame of its own, so no minimise or maximise beside its own close button.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setWindowModality(Qt::WindowModal);
    setFixedSize(kWidth, kHeight);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    build();
}

void AboutInfoSheet::setStrings(const AppStrings& strings)
{
    // Stored first: build takes its language from strings_, not from an argument.
    strings_ = strings;
    build();
}

void AboutInfoSheet::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), TavrinoxColor::pageBackground().resolve(this));
    // Without a window frame the sheet's edge is its own.
    painter.setPen(TavrinoxColor::border().resolve(this));
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

void AboutInfoSheet::build()
{
    const AppLanguage language = strings_.language;
    setWindowTitle(title(topic_, language));
    // Only language changes rebuild, never a handler inside the old content.
    delete content_;
    // On the first build content_ is null and the delete does nothing; later it takes the rows and
    // buttons with it, so every member pointing into them is set again below.
    content_ = new QWidget;
    auto* stack = new QVBoxLayout(content_);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);

    auto* header = new QWidget;
    auto* headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(24, 24, 24, 16);
    headerLayout->setSpacing(16);
    auto* headings = new QVBoxLayout;
    headings->setSpacing(6);
    auto* heading = new TokenLabel(title(topic_, language), TavrinoxFont::pageTitle(), TavrinoxColor::textPrimary());
    heading->setObjectName(QStringLiteral("aboutInfoSheetTitle"));
    headings->addWidget(heading);
    auto* sub = new TokenLabel(subtitle(topic_, language), TavrinoxFont::pageSubtitle(), TavrinoxColor::textSecondary());
    sub->setWordWrap(true);
    headings->addWidget(sub);
    headerLayout->addLayout(headings, 1);
    auto* close = new CloseButton;
    close->setObjectName(QStringLiteral("aboutInfoSheetClose"));
    close->setToolTip(kClose.in(language));
    close->setAccessibleName(kCloseDetails.in(language));
    // The Escape key also rejects a dialog, so both ways of closing give the same result.
    connect(close, &QAbstractButton::clicked, this, &QDialog::reject);
    headerLayout->addWidget(close, 0, Qt::AlignTop);
    closeButton_ = close;
    stack->addWidget(header);

    auto* card = new EntryCard;
    auto* cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(0, 0, 0, 0);
    cardLayout->setSpacing(0);
    // On a rebuild these still describe the deleted content and would otherwise grow with each
    // language change.
    entryRows_.clear();
    dividerCount_ = 0;
    const QList<AboutInfoEntry> rows = entries(topic_, language);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        QWidget* row = entryRow(rows[i]);
        entryRows_.append(row);
        cardLayout->addWidget(row);
        // No divider follows the last row: four rows get three, two rows get one.
        if (i < rows.size() - 1) {
            cardLayout->addWidget(new DesignedDivider);
            ++dividerCount_;
        }
    }
    auto* padded = new QWidget;
    auto* paddedLayout = new QVBoxLayout(padded);
    paddedLayout->setContentsMargins(24, 0, 24, 18);
    paddedLayout->addWidget(card);
    // Takes the spare height, so a short list such as the release notes keeps its card at the top
    // instead of stretching it.
    paddedLayout->addStretch(1);
    attachTavrinoxScrollConfiguration(padded);
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    // The page follows the viewport's width, so the details wrap to it and extra length goes into
    // height, which scrolls.
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setWidget(padded);
    padded->setAutoFillBackground(false);  // setWidget turned it on: the sheet paints its page
    // The scroll area takes the height left by the header and the bar, so both stay in place while
    // the rows scroll.
    stack->addWidget(scroll, 1);

    // Cleared first, so the pointer is not left on a deleted button; only the support branch sets
    // it again.
    copyButton_ = nullptr;
    if (topic_ == AboutInfoTopic::support) {
        auto* bar = new SupportBar;
        auto* barLayout = new QHBoxLayout(bar);
        barLayout->setContentsMargins(24, 16, 24, 16);
        barLayout->setSpacing(10);
        auto* copy = new TavrinoxSymbolButton(TavrinoxButton::Kind::primary, QStringLiteral("doc.on.doc"),
                                              kCopyDebugReport.in(language));
        copy->setObjectName(QStringLiteral("aboutInfoSheetCopy"));
        connect(copy, &QAbstractButton::clicked, this, &AboutInfoSheet::debugReportCopyRequested);
        barLayout->addWidget(copy);
        barLayout->addStretch(1);
        copyButton_ = copy;
        stack->addWidget(bar);
    }
    layout_->addWidget(content_);
}

} // namespace tavrinox
