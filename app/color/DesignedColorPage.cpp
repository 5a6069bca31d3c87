/*
 * Builds the colour page from the colour history: the current colour, its values as text, the
 * recent swatches, a contrast row and the bar that starts a pick. A change in the history or the
 * language queues rebuild(), which replaces the whole page, so the widgets keep the values they
 * were built with. Clicks do not alter the page directly: a swatch selects in the history, a copy
 * button writes to the pasteboard and the start button calls the capture actions. The page then
 * follows whatever the history signals.
 */
#include "app/color/DesignedColorPage.h"

#include "core/color/RecentColorSamples.h"

#include "app/color/ColorContrastRow.h"
#include "app/color/ColorLoupePreview.h"
#include "app/foundation/design/SymbolIcon.h"
#include "app/foundation/models/CaptureActions.h"
#include "app/foundation/models/ColorHistoryModel.h"
#include "app/settings/AppSettings.h"
#include "app/foundation/design/TavrinoxButton.h"
#include "app/foundation/design/TavrinoxColor.h"
#include "app/foundation/design/TavrinoxFont.h"
#include "app/ui/components/ComponentSupport.h"
#include "app/ui/components/DesignedCard.h"
#include "app/ui/components/DesignedPage.h"
#include "app/ui/components/DesignedSection.h"
#include "app/ui/components/KeycapPill.h"
#include "core/color/ColorSampler.h"
#include "core/color/ColorValues.h"
#include "platform/Pasteboard.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include <QSet>

namespace tavrinox {

namespace {

const LocalizedText kSubtitle{"Screen color sampler", "屏幕取色器", "画面カラーサンプラー",
                              "Selector de color en pantalla", "화면 색상 샘플러"};
const LocalizedText kExplanation{
    "Confirming a color copies its HEX value automatically; use the button below to sample again.",
    "确认颜色后会自动复制 HEX；点击下方按钮可继续取色。",
    "色を確定すると HEX が自動でコピーされます。下のボタンから再取得できます。",
    "Al confirmar un color se copia su valor HEX; usa el botón inferior para volver a muestrear.",
    "색상을 확정하면 HEX 값이 자동으로 복사됩니다. 아래 버튼으로 다시 선택할 수 있습니다."};
const LocalizedText kCopyHex{"Copy HEX", "复制 HEX", "HEX をコピー", "Copiar HEX", "HEX 복사"};
const LocalizedText kRecentTitle{"Recent colors", "最近颜色", "最近の色", "Colores recientes", "최근 색상"};
const LocalizedText kContrastTitle{"Contrast", "对比度", "コントラスト", "Contraste", "대비"};
const LocalizedText kEmptyTitle{"No recent picked colors", "暂无最近取色", "最近取得した色はありません",
                                "No hay colores tomados recientemente", "최근 선택한 색상이 없습니다"};
const LocalizedText kEmptyDescription{"Colors picked from the screen appear here", "从屏幕取色后会显示在这里",
                                      "画面から取得した色がここに表示されます",
                                      "Los colores tomados de la pantalla aparecen aquí",
                                      "화면에서 선택한 색상이 여기에 표시됩니다"};
const LocalizedText kStart{"Start picking", "开始取色", "カラー取得を開始", "Iniciar selector", "색상 선택 시작"};
const LocalizedText kSwitchHint{"Switch color space", "切换色彩空间", "色空間を切り替え", "Cambiar espacio de color",
                                "색 공간 전환"};
const LocalizedText kConfirmHint{"Confirm and copy", "确认并复制", "確定してコピー", "Confirmar y copiar", "확정 후 복사"};
const LocalizedText kExitHint{"Exit picker", "退出取色", "終了", "Salir", "종료"};

// "Copy L" with the label where each language puts it.
QString copyLabelText(const QString& label, AppLanguage language)
{
    switch (resolvedLanguage(language)) {
    case AppLanguage::simplifiedChinese: return QStringLiteral("复制 ") + label;
    case AppLanguage::japanese: return label + QStringLiteral(" をコピー");
    case AppLanguage::spanish: return QStringLiteral("Copiar ") + label;
    case AppLanguage::korean: return label + QStringLiteral(" 복사");
    default: return QStringLiteral("Copy ") + label;
    }
}

// Serves a swatch as both tooltip and accessible name. Japanese and Korean put the hex value
// before the verb, the others after it.
QString swatchHelpText(const QString& hex, AppLanguage language)
{
    switch (resolvedLanguage(language)) {
    case AppLanguage::simplifiedChinese: return QStringLiteral("选择 ") + hex;
    case AppLanguage::japanese: return hex + QStringLiteral(" を選択");
    case AppLanguage::spanish: return QStringLiteral("Seleccionar ") + hex;
    case AppLanguage::korean: return hex + QStringLiteral(" 선택");
    default: return QStringLiteral("Select ") + hex;
    }
}

// QColor takes float channels from 0 to 1, hence the casts; alpha is kept, so a translucent colour
// is painted translucent.
QColor fillOf(const RGBColor& c)
{
    return QColor::fromRgbF(float(c.red), float(c.green), float(c.blue), float(c.alpha));
}

// A filled rounded rectangle of one colour, optionally outlined.
class ColorTile : public QWidget {
public:
    ColorTile(QColor color, qreal radius, QSize size, QWidget* parent = nullptr)
        : QWidget(parent), color_(color), radius_(radius)
    {
        // A width of 0 fixes only the height and leaves the width to the layout: QSize(0, 120)
        // gives a tile 120 high that stretches across its column.
        if (size.width() > 0) {
            setFixedSize(size);
        } else {
            setFixedHeight(size.height());
        }
    }
    void setOutline(QColor color, qreal width)
    {
        outline_ = color;
        outlineWidth_ = width;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing, true);
        // A pen is centred on the edge, so half of it would fall outside the widget and be cut
        // off. Half the outline plus half a point keeps it inside: 0.5 without an outline, 1.5
        // with one 2 wide.
        const qreal inset = outlineWidth_ / 2 + 0.5;
        const QRectF r = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
        p.setBrush(color_);
        p.setPen(outlineWidth_ > 0 ? QPen(outline_, outlineWidth_) : QPen(Qt::NoPen));
        p.drawRoundedRect(r, radius_, radius_);
    }

private:
    QColor color_;
    qreal radius_;
    QColor outline_;
    qreal outlineWidth_ = 0;
};

// A borderless button with the copy symbol.
class CopyButton : public QToolButton {
public:
    CopyButton(const QString& help, QWidget* parent = nullptr) : QToolButton(parent)
    {
        // The button has no text of its own, so the help text is also what assistive technology
        // reads.
        setToolTip(help);
        setAccessibleName(help);
        // Auto-raise makes QToolButton repaint when the pointer enters or leaves, which
        // paintEvent() needs in order to change the symbol's colour; the button's own frame is not
        // drawn.
        setAutoRaise(true);
        setCursor(Qt::PointingHandCursor);
        setFixedSize(26, 26);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing, true);
        const QColor c = underMouse() ? TavrinoxColor::accent().resolve(this) : TavrinoxColor::textSecondary().resolve(this);
        SymbolIcon::paint(p, QStringLiteral("doc.on.doc"), QRectF(rect()), 14, QFont::Normal, c);
    }
};

// A recent colour: the swatch above its hex text; hovering and selection show in the border.
class RecentColorSwatch : public QAbstractButton {
public:
    RecentColorSwatch(const ColorSample& sample, bool isSelected, AppLanguage language, QWidget* parent = nullptr)
        : QAbstractButton(parent), sample_(sample), isSelected_(isSelected)
    {
        setToolTip(swatchHelpText(sample.color.hexString(), language));
        setAccessibleName(swatchHelpText(sample.color.hexString(), language));
        // A click does not toggle the swatch. Its selected state is fixed at construction, and a
        // new selection appears when the page is rebuilt.
        setCheckable(false);
        setCursor(Qt::PointingHandCursor);
        // Requests a repaint on entering and leaving, without which the hover wash and border
        // would not follow the pointer.
        setAttribute(Qt::WA_Hover);
        // The 50-point swatch with 2 points on either side makes 54, and the text row that starts
        // at 56 and is 16 high ends at 72.
        setMinimumSize(54, 72);
    }
    bool isSelected() const { return isSelected_; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing, true);
        const bool hovered = underMouse();
        const QRectF swatch(2, 2, 50, 50);
        if (isSelected_ || hovered) {
            QColor wash = TavrinoxColor::accentWash().resolve(this);
            p.setPen(Qt::NoPen);
            p.setBrush(wash);
            // The wash spans 0 to 54 across and 2 to 56 down, so it shows around the swatch's
            // sides and below it and ends where the text begins. It is painted first so that the
            // swatch covers its middle.
            p.drawRoundedRect(swatch.adjusted(-2, 0, 2, 4), 9, 9);
        }
        p.setBrush(fillOf(sample_.color));
        const QColor border = (isSelected_ || hovered) ? TavrinoxColor::accent().resolve(this)
                                                       : TavrinoxColor::border().resolve(this);
        p.setPen(QPen(border, isSelected_ ? 2 : 1));
        p.drawRoundedRect(swatch, 8, 8);
        p.setFont(TavrinoxFont::systemFont(11));
        p.setPen(isSelected_ ? TavrinoxColor::textPrimary().resolve(this) : TavrinoxColor::textSecondary().resolve(this));
        p.drawText(QRectF(0, 56, width(), 16), Qt::AlignLeft | Qt::AlignVCenter, sample_.color.hexString());
    }

private:
    ColorSample sample_;
    bool isSelected_;
};

// The picker bar's content: the start button and three key hints in one row when they fit,
// else the button and the Alt hint above the other two.
class PickerBarRow : public QWidget {
public:
    explicit PickerBarRow(QList<QWidget*> items) : items_(std::move(items)), layout_(new QGridLayout(this))
    {
        layout_->setContentsMargins(0, 0, 0, 0);
        layout_->setHorizontalSpacing(kSpacing);
        layout_->setVerticalSpacing(kSpacing);
        // The width decides the arrangement, so the arrangement must not hold the width up.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        // Places the items at once, since the layout is empty until the first arrangement;
        // resizeEvent() then chooses the column count that suits the real width.
        arrange(1);
    }
    bool isWide() const { return columns_ == items_.size(); }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        // All in one line, else two columns, else one: never fewer pixels than a hint needs.
        const int all = int(items_.size());
        // Tries the widest arrangement first. Items 124, 120, 150 and 80 wide need 504 in four
        // columns (474 plus three gaps) and 280 in two (150 and 120 plus one gap), so a width of
        // 600 gives four columns, 400 gives two and 200 gives one. One column is the last resort,
        // whatever the width.
        arrange(width() >= widthIn(all) ? all : width() >= widthIn(2) ? 2 : 1);
    }

private:
    static constexpr int kSpacing = 10;

    // The width the items need in `columns` columns, filled row by row.
    int widthIn(int columns) const
    {
        int total = kSpacing * (columns - 1);
        for (int column = 0; column < columns; ++column) {
            int widest = 0;
            // Stepping by the column count visits the items of one column: with two columns, items
            // 0 and 2, then 1 and 3. The widest of them sets the column's width.
            for (int i = column; i < items_.size(); i += columns) {
                widest = std::max(widest, items_[i]->sizeHint().width());
            }
            total += widest;
        }
        return total;
    }
    void arrange(int columns)
    {
        // A new arrangement changes the row's height and so can bring another resize; returning
        // early when nothing changes keeps that from repeating the work. The count check lets the
        // first arrangement through.
        if (columns == columns_ && layout_->count() == items_.size()) {
            return;
        }
        columns_ = columns;
        // The items leave their old cells before they are placed again. This takes them out of the
        // layout only; they remain children of this row.
        for (QWidget* item : items_) {
            layout_->removeWidget(item);
        }
        for (int i = 0; i < items_.size(); ++i) {
            layout_->addWidget(items_[i], i / columns, i % columns, Qt::AlignLeft | Qt::AlignVCenter);
        }
        // The empty column just past the used ones takes all spare width, so the items stay packed
        // to the left. The loop includes index items_.size() because four items in one row put the
        // stretch in column 4, and it resets the others: going to two columns moves the stretch
        // from column 4 to column 2.
        for (int column = 0; column <= items_.size(); ++column) {
            layout_->setColumnStretch(column, column == columns ? 1 : 0);
        }
    }

    QList<QWidget*> items_;
    QGridLayout* layout_;
    int columns_ = 0;
};

QLabel* selectableText(const QString& text, const QFont& font)
{
    // Has no parent yet; the layout it is added to provides one, and with it the label's deletion.
    auto* label = new QLabel(text);
    label->setFont(font);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

DesignedColorPage::DesignedColorPage(ColorHistoryModel& history, CaptureActions& actions, AppSettings& settings,
                                     Pasteboard* pasteboard, QWidget* parent)
    : QWidget(parent), history_(history), actions_(actions), settings_(settings), pasteboard_(pasteboard),
      layout_(new QVBoxLayout(this))
{
    layout_->setContentsMargins(0, 0, 0, 0);
    // The three signals share one signature, which lets them stand in one list and go to the same
    // slot.
    for (auto signal : {&ColorHistoryModel::lastColorSampleChanged, &ColorHistoryModel::recentColorSamplesChanged,
                        &ColorHistoryModel::colorEncodingChanged}) {
        connect(&history, signal, this, &DesignedColorPage::scheduleRebuild);
    }
    connect(&settings, &AppSettings::languageChanged, this, &DesignedColorPage::scheduleRebuild);
    // Built directly rather than queued, so the page has its content as soon as it is constructed.
    rebuild();
}

// A queued call is dropped if the page is destroyed before it runs. When one action raises two of
// the connected signals, the page is rebuilt twice, the second time from the same state.
void DesignedColorPage::scheduleRebuild()
{
    // Queued, once per change: a swatch is never deleted inside its own click.
    QMetaObject::invokeMethod(this, &DesignedColorPage::rebuild, Qt::QueuedConnection);
}

// Made anew from the settings on each call, so a rebuild after a language change reads the new
// language.
AppStrings DesignedColorPage::strings() const { return AppStrings{settings_.language()}; }

// Gives the cards a complete sample even before the first pick: opaque black in the history's
// current encoding, with its nearest colour name.
ColorSample DesignedColorPage::displayedSample() const
{
    if (const auto& sample = history_.lastColorSample()) {
        return *sample;
    }
    const RGBColor black = RGBColor::make(0, 0, 0, 1);
    return ColorSample{black, history_.colorEncoding(), ColorSampler::nearestName(black, ColorSampler::defaultNames())};
}

QList<ColorSample> DesignedColorPage::displayedRecentSamples() const
{
    return normalizedRecentColorSamples(history_.recentColorSamples());
}

void DesignedColorPage::copy(const QString& text)
{
    // Without a pasteboard a copy click does nothing.
    if (Pasteboard* pasteboard = pasteboard_) {
        pasteboard->clearContents();
        pasteboard->setString(text);
    }
}

void DesignedColorPage::rebuild()
{
    // The first call finds no page to replace. Later the old one leaves the layout at once, so it
    // does not share the space with its successor, and is deleted only when control returns to the
    // event loop.
    if (page_) {
        layout_->removeWidget(page_);
        page_->deleteLater();
    }
    const AppLanguage language = strings().language;
    // Read once and handed to the builders, so the cards of one page describe the same colour.
    const ColorSample sample = displayedSample();

    auto* body = new QWidget;
    auto* stack = new QVBoxLayout(body);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(18);
    stack->addWidget(buildColourCard(sample));
    stack->addWidget(buildValuesCard(sample));
    stack->addWidget(new DesignedSection(kRecentTitle.in(language), buildRecentCard(sample)));
    auto* contrast = new DesignedCard(0, 0, std::nullopt, new ColorContrastRow(sample, language));
    stack->addWidget(new DesignedSection(kContrastTitle.in(language), contrast));
    stack->addWidget(buildPickerBar());

    page_ = new DesignedPage(strings().text(AppStringKey::colorPicker), kSubtitle.in(language), body);
    layout_->addWidget(page_);
}

// The left column holds the colour tile over a bar with its hex value, the right one the loupe
// preview over the colour space label; the explanation runs beneath both.
QWidget* DesignedColorPage::buildColourCard(const ColorSample& sample)
{
    const AppLanguage language = strings().language;
    auto* card = new DesignedCard(16, 12, std::nullopt);
    auto* row = new QWidget;
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(14);

    auto* colour = new QWidget;
    auto* colourLayout = new QVBoxLayout(colour);
    colourLayout->setContentsMargins(0, 0, 0, 0);
    colourLayout->setSpacing(0);
    colourLayout->addWidget(new ColorTile(fillOf(sample.color), 10, QSize(0, 120)));
    auto* hexBar = new QWidget;
    hexBar->setFixedHeight(42);
    auto* hexLayout = new QHBoxLayout(hexBar);
    hexLayout->setContentsMargins(12, 0, 12, 0);
    hexLayout->setSpacing(10);
    hexLayout->addWidget(selectableText(sample.color.hexString(), TavrinoxFont::monospaced()));
    hexLayout->addStretch(1);
    auto* copyHex = new CopyButton(kCopyHex.in(language));
    // The lambda owns its copy of the text, because sample refers to a local of rebuild() that is
    // gone by the time of a click.
    connect(copyHex, &QToolButton::clicked, this, [this, hex = sample.color.hexString()] { copy(hex); });
    hexLayout->addWidget(copyHex);
    colourLayout->addWidget(hexBar);
    // Only this column has a stretch factor, so extra width goes to the tile while the preview
    // keeps its own size.
    rowLayout->addWidget(colour, 1);

    auto* preview = new QWidget;
    auto* previewLayout = new QVBoxLayout(preview);
    previewLayout->setContentsMargins(0, 0, 0, 0);
    previewLayout->setSpacing(10);
    auto* loupe = new ColorLoupePreview(sample.color);
    previewLayout->addWidget(loupe, 0, Qt::AlignHCenter);
    auto* space = new QLabel(colorSpaceLabel(sample.encoding));
    space->setFont(TavrinoxFont::monospaced());
    previewLayout->addWidget(space, 0, Qt::AlignHCenter);
    rowLayout->addWidget(preview);

    card->addContent(row);
    auto* explanation = new TokenLabel(kExplanation.in(language), TavrinoxFont::systemFont(11),
                                       TavrinoxColor::textSecondary());
    explanation->setWordWrap(true);
    card->addContent(explanation);
    return card;
}

QWidget* DesignedColorPage::buildValuesCard(const ColorSample& sample)
{
    const AppLanguage language = strings().language;
    const RGBColor& c = sample.color;
    // One table feeds the label, the shown value and the copied value, so the text a button copies
    // is the text beside it. A further format needs only another entry here.
    const std::pair<QString, QString> rows[] = {
        {QStringLiteral("HEX"), c.hexString()},
        {QStringLiteral("RGB"), c.rgbString()},
        {QStringLiteral("HSL"), hslText(c.red, c.green, c.blue)},
        {QStringLiteral("QColor"), colorLiteralText(c)},
    };
    auto* card = new DesignedCard(0, 0, std::nullopt);
    for (const auto& [label, value] : rows) {
        auto* row = new QWidget;
        row->setMinimumHeight(66);
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(16, 12, 16, 12);
        layout->setSpacing(14);
        auto* name = new TokenLabel(label, TavrinoxFont::systemFont(11, QFont::DemiBold), TavrinoxColor::textSecondary());
        // A fixed width lines the values up in one column although the rows are separate layouts.
        name->setFixedWidth(70);
        layout->addWidget(name);
        auto* text = selectableText(value, TavrinoxFont::monospaced());
        text->setWordWrap(true);
        layout->addWidget(text, 1);
        auto* button = new CopyButton(copyLabelText(label, language));
        // value refers into rows, which ends with this function, so the lambda keeps a copy.
        connect(button, &QToolButton::clicked, this, [this, value = value] { copy(value); });
        layout->addWidget(button);
        card->addContent(row);
    }
    return card;
}

QWidget* DesignedColorPage::buildRecentCard(const ColorSample& sample)
{
    const AppLanguage language = strings().language;
    auto* card = new DesignedCard(16, 12, std::nullopt);
    const QList<ColorSample> recents = displayedRecentSamples();
    // An empty history gets a centred title and description in place of the grid.
    if (recents.isEmpty()) {
        auto* empty = new QWidget;
        auto* layout = new QVBoxLayout(empty);
        layout->setSpacing(6);
        auto* title = new TokenLabel(kEmptyTitle.in(language), TavrinoxFont::body(), TavrinoxColor::textPrimary());
        auto* description =
            new TokenLabel(kEmptyDescription.in(language), TavrinoxFont::systemFont(11), TavrinoxColor::textSecondary());
        title->setAlignment(Qt::AlignCenter);
        description->setAlignment(Qt::AlignCenter);
        description->setWordWrap(true);
        layout->addWidget(title);
        layout->addWidget(description);
        // Lets the placeholder be found by name among the page's children, for instance with
        // findChild().
        empty->setObjectName(QStringLiteral("recentColorsEmpty"));
        card->addContent(empty);
        return card;
    }
    auto* grid = new QWidget;
    auto* layout = new QGridLayout(grid);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setHorizontalSpacing(10);
    layout->setVerticalSpacing(12);
    // Selection is decided by the hex text alone, so a recent sample with the same hex in another
    // encoding is marked as well. No swatch is marked when the shown colour is not in the list.
    const QString currentHex = sample.color.hexString();
    for (int i = 0; i < recents.size(); ++i) {
        auto* swatch = new RecentColorSwatch(recents[i], recents[i].color.hexString() == currentHex, language);
        // The click hands the history its own copy of the sample and leaves the widgets as they
        // are; the queued rebuild moves the selection mark.
        connect(swatch, &QAbstractButton::clicked, this,
                [this, recent = recents[i]] { history_.selectRecentSample(recent); });
        // Fills four columns row by row: index 5 lands in row 1, column 1.
        layout->addWidget(swatch, i / 4, i % 4);
    }
    // Equal stretch on all four columns, used or not, keeps the grid even: two swatches stay in
    // the left half instead of spreading over the card.
    for (int column = 0; column < 4; ++column) {
        layout->setColumnStretch(column, 1);
    }
    card->addContent(grid);
    return card;
}

QWidget* DesignedColorPage::buildPickerBar()
{
    const AppLanguage language = strings().language;
    auto* bar = new DesignedCard(12, 10, 64);
    auto* start = new TavrinoxButton(TavrinoxButton::Kind::primary, kStart.in(language));
    start->setMinWidth(124);
    // The click only asks for a pick and does not wait for it; the page changes when the history
    // reports a new sample.
    connect(start, &QAbstractButton::clicked, &actions_, &CaptureActions::requestColorPicker);
    // Builds one hint, the keycap followed by its meaning. Its size hint is what PickerBarRow adds
    // up when it chooses the number of columns.
    auto hint = [](const QString& key, const QString& text) {
        auto* widget = new QWidget;
        auto* h = new QHBoxLayout(widget);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(7);
        h->addWidget(new KeycapPill(key));
        h->addWidget(new TokenLabel(text, TavrinoxFont::systemFont(11), TavrinoxColor::textSecondary()));
        return widget;
    };
    // The order decides the narrower arrangement too: in two columns the button stands above the
    // Shift / Enter hint, and the Alt hint above the Esc one.
    auto* row = new PickerBarRow({start, hint(QStringLiteral("Alt"), kSwitchHint.in(language)),
                                  hint(QStringLiteral("Shift / Enter"), kConfirmHint.in(language)),
                                  hint(QStringLiteral("Esc"), kExitHint.in(language))});
    bar->addContent(row);
    return bar;
}

} // namespace tavrinox
