/*
 * Checks the page components by building them as live widgets and reading back their geometry,
 * fonts, colours and animation progress. A typical test builds a component, gives it a size, calls
 * settle() to show it and run the layout, then acts on it with clicks, wheel or hover events and
 * compares the result. Geometry that a layout decides is read after settle(). AccessibilityScope
 * switches reduced motion: with it on, a value can be expected at once, and with it off the tests
 * poll through waitUntil until the animation arrives. Expected colours are resolved from
 * TavrinoxColor instead of being written out as numbers.
 */
#include <QAbstractScrollArea>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QEnterEvent>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "app/ui/components/ComponentSupport.h"
#include "app/ui/components/DesignedCard.h"
#include "app/ui/components/DesignedIcon.h"
#include "app/ui/components/DesignedPage.h"
#include "app/ui/components/DesignedRows.h"
#include "app/ui/components/DesignedSection.h"
#include "app/ui/components/DesignedTiles.h"
#include "app/ui/components/TavrinoxAppIcon.h"
#include "app/ui/components/TavrinoxScrollConfiguration.h"
#include "tests/app/foundation/design/DesignTestSupport.h"
#include "tests/support/QtPrinters.h"

namespace tavrinox {
namespace {

using test::AccessibilityScope;
using test::waitUntil;

// Filler content with a known height that takes whatever width it is given. Tests can then work
// out a card's size from it, such as 40 plus two paddings of 16 = 72.
QWidget* fixedHeight(int height)
{
    auto* w = new QWidget;
    w->setFixedHeight(height);
    w->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return w;
}

// Shows the widget and runs the event queue twice, because layout work done in the first pass can
// post further events. It does not wait for timers or animations; those need waitUntil.
void settle(QWidget& widget)
{
    widget.show();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// Sends the enter or leave event straight to the widget, wherever the real pointer is. sendEvent
// returns after the event is handled, so the hover flag can be checked on the next line.
void hover(QWidget* widget, bool inside)
{
    if (inside) {
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), widget->mapToGlobal(QPointF(5, 5)));
        QApplication::sendEvent(widget, &enter);
    } else {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(widget, &leave);
    }
}

// Page and scroll configuration -----------------------------------------------------------------------

TEST(DesignedPage, ColumnIsAtMost450WideWithItsPaddings)
{
    struct Case {
        int pageWidth;
        int columnWidth;
    };
    // The column is the page width less 20 on each side, capped at 450. At 800 the cap applies,
    // 490 - 40 = 450 just reaches it, and 400 - 40 = 360 stays below it.
    for (const Case c : {Case{800, 450}, Case{490, 450}, Case{400, 360}}) {
        SCOPED_TRACE(c.pageWidth);
        auto* section = new DesignedSection(QStringLiteral("General"), new DesignedCard(0, 0, std::nullopt, fixedHeight(40)));
        DesignedPage page(QStringLiteral("General"), QStringLiteral("Subtitle"), section);
        page.resize(c.pageWidth, 600);
        settle(page);
        EXPECT_EQ(page.column()->width(), c.columnWidth);
        // The origin is the same for all three widths, so a wide page keeps its column at the
        // left. Centring at 800 would put it at (800 - 450) / 2 = 175.
        const QPoint origin = page.column()->mapTo(&page, QPoint(0, 0));
        EXPECT_EQ(origin, QPoint(20, 26));
        EXPECT_EQ(section->width(), c.columnWidth);
    }
}

TEST(DesignedPage, HeaderWithAndWithoutSubtitle)
{
    // Without a subtitle there is no label at all, not an empty one, so callers must check the
    // pointer. A page also accepts a null body.
    DesignedPage withoutSubtitle(QStringLiteral("About"), std::nullopt, nullptr);
    EXPECT_EQ(withoutSubtitle.subtitleLabel(), nullptr);
    EXPECT_EQ(withoutSubtitle.titleLabel()->text(), QStringLiteral("About"));
    DesignedPage withSubtitle(QStringLiteral("About"), QStringLiteral("Version"), nullptr);
    ASSERT_NE(withSubtitle.subtitleLabel(), nullptr);
    EXPECT_EQ(withSubtitle.subtitleLabel()->colorRole().resolve(ColorScheme::light, false),
              TavrinoxColor::textSecondary().resolve(ColorScheme::light, false));
    withSubtitle.resize(500, 400);
    // The gap below can be measured only after layout. It subtracts one more because
    // QRect::bottom() is the last row inside the title: a title at 0 with height 20 has bottom 19,
    // and a subtitle at 26 gives 26 - 19 - 1 = 6.
    settle(withSubtitle);
    // Title and subtitle 6 apart.
    EXPECT_EQ(withSubtitle.subtitleLabel()->y() - withSubtitle.titleLabel()->geometry().bottom() - 1, 6);
}

TEST(TavrinoxScrollConfiguration, HidesScrollersAndInsets)
{
    QScrollArea area;
    // Starts from the opposite settings, bars on and a box frame, so the checks below prove that
    // the configuration changed them.
    area.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    area.setFrameShape(QFrame::Box);
    auto* content = new QWidget;
    // Larger than the 300 by 300 area in both directions, so there is something to scroll and both
    // bars would have a use.
    content->setMinimumSize(800, 2000);
    // setWidget places the content inside the area's viewport and gives the area ownership of it.
    area.setWidget(content);
    auto* view = attachTavrinoxScrollConfiguration(content);
    area.resize(300, 300);
    settle(area);
    // The configuration runs in scheduled passes, which settle() may not have finished, so the
    // settings are read only once nothing is pending.
    EXPECT_TRUE(waitUntil([&] { return !view->configurationScheduled(); }, 1000));
    EXPECT_EQ(area.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(area.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_FALSE(area.verticalScrollBar()->isVisible());
    EXPECT_EQ(area.frameShape(), QFrame::NoFrame);
    // Neither a frame nor a bar takes any space: the viewport fills the whole area.
    EXPECT_EQ(area.viewport()->geometry(), area.rect());
    // Hidden scrollers still scroll with the wheel.
    QWheelEvent wheel(QPointF(50, 50), area.viewport()->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -240),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    // A vertical delta of -240 is two wheel steps of 120 downwards, so the value must rise from 0.
    QApplication::sendEvent(area.viewport(), &wheel);
    EXPECT_GT(area.verticalScrollBar()->value(), 0);
}

TEST(TavrinoxScrollConfiguration, RequestsAreCoalescedIntoSeriesOfThree)
{
    QScrollArea area;
    auto* content = new QWidget;
    area.setWidget(content);
    auto* view = new TavrinoxScrollConfigurationView(content);
    // Ten requests made while a series is pending share that series, which gives 3 passes and not
    // 30.
    for (int i = 0; i < 10; ++i) {
        view->scheduleConfiguration();
    }
    // No events have run since the requests, so the series is still waiting.
    EXPECT_TRUE(view->configurationScheduled());
    EXPECT_TRUE(waitUntil([&] { return !view->configurationScheduled(); }));
    EXPECT_EQ(view->configurationPassCount(), 3);
    // A request made after the series has ended starts a new one, so the count goes from 3 to 6.
    view->scheduleConfiguration();
    EXPECT_TRUE(waitUntil([&] { return !view->configurationScheduled(); }));
    EXPECT_EQ(view->configurationPassCount(), 6);
}

TEST(TavrinoxScrollConfiguration, OutsideAScrollAreaChangesNothing)
{
    QWidget plain;
    // The parent is declared before the view. The view is then destroyed first and leaves the
    // parent's child list; in the reverse order the parent would try to delete an object on the
    // stack.
    TavrinoxScrollConfigurationView view(&plain);
    view.configureScrollView();
    EXPECT_EQ(TavrinoxScrollConfigurationView::findScrollArea(&plain), nullptr);
    // A view with no parent at all must cope too. No check follows, because returning normally is
    // the result wanted.
    TavrinoxScrollConfigurationView orphan;
    orphan.configureScrollView();
}

// Sections and cards -------------------------------------------------------------------------------------

TEST(DesignedSection, CaptionsAreUpperCaseWithTheirOwnKerning)
{
    DesignedSection section(QStringLiteral("General"), nullptr);
    DesignedCardTitle title(QStringLiteral("Folder"));
    // The capitals are a font setting that affects drawing only.
    EXPECT_EQ(section.titleLabel()->font().capitalization(), QFont::AllUppercase);
    // Qt keeps letter spacing in 1/64 px.
    EXPECT_NEAR(section.titleLabel()->font().letterSpacing(), 0.5, 1.0 / 64);
    // 0.45 is 28.8 steps of 1/64, so it cannot be stored exactly, and the tolerance of one step
    // covers the rounding. The 0.5 above is exactly 32 steps.
    EXPECT_NEAR(title.titleLabel()->font().letterSpacing(), 0.45, 1.0 / 64);
    // pixelSize() gives -1 for a font set in points, so this also pins the unit.
    EXPECT_EQ(section.titleLabel()->font().pixelSize(), 11);
    EXPECT_EQ(section.titleLabel()->colorRole().resolve(ColorScheme::dark, false),
              TavrinoxColor::textTertiary().resolve(ColorScheme::dark, false));
}

TEST(DesignedCard, MinimumHeightKeepsContentAtTheTop)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* content = fixedHeight(40);
    // The content needs 40 + 2 * 16 = 72, so the minimum of 120 decides the height here, while the
    // second card without a minimum stays at 72. The same padding takes 32 from the content's
    // width.
    auto* tall = new DesignedCard(16, 10, 120.0, content);
    auto* hugging = new DesignedCard(16, 10, std::nullopt, fixedHeight(40));
    layout->addWidget(tall);
    layout->addWidget(hugging);
    // Takes up the rest of the 500, so the layout has no spare height to give to the cards.
    layout->addStretch();
    window.resize(400, 500);
    settle(window);
    EXPECT_EQ(tall->height(), 120);
    EXPECT_EQ(content->y(), 16);
    EXPECT_EQ(content->width(), tall->width() - 32);
    EXPECT_EQ(hugging->height(), 40 + 32);
}

TEST(DesignedDisclosureCard, HeaderTogglesThePageFlag)
{
    // With reduced motion the card reaches its end state without an animation, so the chevron can
    // be expected at 90 right after the click.
    AccessibilityScope scope(true);
    // The test and the card work on the same flag: a click writes it through the binding, and the
    // test writes it directly further down.
    auto expanded = std::make_shared<bool>(false);
    auto* content = fixedHeight(50);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* card = new DesignedDisclosureCard(AppLanguage::english, QStringLiteral("Advanced"),
                                            QStringLiteral("Rarely needed"), Binding<bool>::to(expanded), content);
    layout->addWidget(card);
    layout->addStretch();
    window.resize(450, 400);
    settle(window);
    EXPECT_FALSE(content->isVisible());
    EXPECT_EQ(card->chevronRotation(), 0);
    EXPECT_GE(card->height(), 76);
    EXPECT_EQ(card->headerButton()->accessibleDescription(), QStringLiteral("Collapsed"));
    // The side padding lies outside the header's hit area.
    EXPECT_EQ(card->headerButton()->mapTo(card, QPoint(0, 0)).x(), 16);

    // Clicks close to the header's corner, away from its text, to show that the header reacts as a
    // whole.
    QTest::mouseClick(card->headerButton(), Qt::LeftButton, {}, QPoint(2, 2));
    QCoreApplication::processEvents();
    EXPECT_TRUE(*expanded);
    EXPECT_TRUE(content->isVisible());
    EXPECT_EQ(card->chevronRotation(), 90);
    EXPECT_EQ(card->headerButton()->accessibleDescription(), QStringLiteral("Expanded"));
    EXPECT_GE(content->y(), card->headerButton()->height());

    // The page may change the flag itself.
    *expanded = false;
    // Writing to the bool tells the card nothing. refresh() makes it read the flag again, so code
    // that changes the flag itself has to call it.
    card->refresh();
    EXPECT_FALSE(content->isVisible());
}

// The language is passed as an argument, so five translations are checked without switching the
// application's language.
TEST(DesignedDisclosureCard, AccessibilityValueFollowsTheInterfaceLanguage)
{
    struct Case {
        AppLanguage language;
        const char* expanded;
        const char* collapsed;
    };
    const Case cases[] = {
        {AppLanguage::english, "Expanded", "Collapsed"},
        {AppLanguage::simplifiedChinese, "已展开", "已收起"},
        {AppLanguage::japanese, "展開中", "折りたたみ中"},
        {AppLanguage::spanish, "Expandido", "Contraído"},
        {AppLanguage::korean, "펼쳐짐", "접힘"},
    };
    for (const Case& c : cases) {
        // The table holds UTF-8 bytes, so they are converted explicitly before the comparison.
        EXPECT_EQ(disclosureAccessibilityValue(c.language, true), QString::fromUtf8(c.expanded));
        EXPECT_EQ(disclosureAccessibilityValue(c.language, false), QString::fromUtf8(c.collapsed));
    }
}

// Rows and badge ----------------------------------------------------------------------------------------

TEST(DesignedRows, HeightsSpacingAndCentredIcon)
{
    // Three rows share a narrow window: the long detail has to wrap and push its row beyond the
    // minimum, while the other two stay at theirs.
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->setSpacing(0);
    auto* info = new DesignedInfoRow(QStringLiteral("Folder"), QStringLiteral("Short"), QStringLiteral("folder"));
    const QString longDetail = QStringLiteral(
        "A detail long enough to wrap onto four lines in a narrow row, so that the row must grow taller "
        "than its minimum height of sixty-four and still keep its badge in the middle.");
    auto* tall = new DesignedInfoRow(QStringLiteral("Folder"), longDetail, QStringLiteral("folder"));
    auto on = std::make_shared<bool>(true);
    auto* toggle = new DesignedToggleRow(QStringLiteral("Sound"), QStringLiteral("On"), QStringLiteral("gear"),
                                         Binding<bool>::to(on));
    for (QWidget* w : {static_cast<QWidget*>(info), static_cast<QWidget*>(tall), static_cast<QWidget*>(toggle)}) {
        layout->addWidget(w);
    }
    layout->addStretch();
    window.resize(300, 700);
    settle(window);
    EXPECT_EQ(info->height(), 64);
    EXPECT_EQ(toggle->height(), 76);
    EXPECT_GT(tall->height(), 64);
    // The label has exactly the height its text needs at the width it received, so no line is cut
    // off and no space is left over.
    EXPECT_EQ(tall->detailLabel()->height(), tall->detailLabel()->heightForWidth(tall->detailLabel()->width()));
    // The tolerance covers integer rounding. In a row 100 high, a badge from 33 to 66 has its
    // centre at 99 / 2 = 49, while half the row is 50.
    EXPECT_NEAR(tall->icon()->geometry().center().y(), tall->height() / 2, 1);
    EXPECT_EQ(tall->icon()->size(), QSize(34, 34));
    EXPECT_EQ(tall->icon()->x(), 16);
    // The title starts after the side inset of 16, the badge of 34 and a gap of 14, which is 64.
    EXPECT_EQ(tall->titleLabel()->mapTo(tall, QPoint(0, 0)).x(), 16 + 34 + 14);
}

TEST(DesignedRows, InfoRowIsOneElementWithSelectableDetail)
{
    DesignedInfoRow row(QStringLiteral("Version"), QStringLiteral("1.0 (42)"), QStringLiteral("gear"));
    // Title and detail are joined into one name, so assistive technology can read the row as a
    // single item.
    EXPECT_EQ(row.accessibleName(), QStringLiteral("Version, 1.0 (42)"));
    EXPECT_TRUE(row.detailLabel()->textInteractionFlags() & Qt::TextSelectableByMouse);
    EXPECT_FALSE(row.titleLabel()->textInteractionFlags() & Qt::TextSelectableByMouse);
}

TEST(DesignedRows, ToggleRowBindsItsSwitchAndFillsOnHover)
{
    for (const bool reduce : {true, false}) {
        SCOPED_TRACE(reduce);
        // Created before the row in each pass, so the row is built and used under the setting
        // being tested.
        AccessibilityScope scope(reduce);
        auto on = std::make_shared<bool>(false);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* row = new DesignedToggleRow(QStringLiteral("Sound"), QStringLiteral("Off"), QStringLiteral("gear"),
                                          Binding<bool>::to(on));
        layout->addWidget(row);
        window.resize(400, 100);
        settle(window);
        EXPECT_EQ(row->toggle()->accessibleName(), QStringLiteral("Sound"));

        row->toggle()->click();
        EXPECT_TRUE(*on);
        // The row does not work out its detail from the switch; the page passes the new text. The
        // label reports that text at once, even while it is still fading in.
        row->refresh(QStringLiteral("On"));
        EXPECT_EQ(row->detailText()->text(), QStringLiteral("On"));
        EXPECT_EQ(row->detailText()->isFading(), !reduce);

        hover(row, true);
        EXPECT_TRUE(row->isHovered());
        // With reduced motion the fill must be complete as soon as the event returns. With motion
        // it only has to get there in time, which the wait below checks.
        if (reduce) {
            EXPECT_EQ(row->hoverProgress(), 1.0);
        }
        EXPECT_TRUE(waitUntil([&] { return row->hoverProgress() == 1.0; }));
        hover(row, false);
        EXPECT_FALSE(row->isHovered());
        EXPECT_TRUE(waitUntil([&] { return row->hoverProgress() == 0.0; }));
    }
}

TEST(DesignedRows, MenuValueIsRightAlignedInAtLeast96)
{
    int chosen = 0;
    DesignedMenuRow shortRow(QStringLiteral("Delay"), QStringLiteral("Before capture"), QStringLiteral("3 s"),
                             QStringLiteral("timer"), TavrinoxColor::danger(), [&](QMenu& menu) {
                                 menu.addAction(QStringLiteral("None"), [&] { chosen = 1; });
                             });
    // The short value is narrower than 96, so that floor sets the width, and the indicator comes
    // on top of it.
    EXPECT_EQ(shortRow.menuButton()->sizeHint().width(), 96 + MenuValueButton::kIndicatorWidth);
    EXPECT_EQ(shortRow.menuButton()->accessibleName(), QStringLiteral("Delay"));
    EXPECT_EQ(shortRow.menuButton()->accessibleDescription(), QStringLiteral("3 s"));
    EXPECT_EQ(shortRow.detailLabel()->colorRole().resolve(ColorScheme::light, false),
              TavrinoxColor::danger().resolve(ColorScheme::light, false));
    QMenu menu;
    // Runs the row's callback on a menu owned by the test, so the entries can be checked and
    // triggered without opening a popup, which would block the test.
    shortRow.menuButton()->fillMenu(menu);
    ASSERT_EQ(menu.actions().size(), 1);
    menu.actions().first()->trigger();
    EXPECT_EQ(chosen, 1);

    const QString wide = QStringLiteral("A much longer choice than fits");
    // An empty detail and an empty menu callback are both accepted when the row is built.
    DesignedMenuRow wideRow(QStringLiteral("Delay"), QString(), wide, QStringLiteral("timer"),
                            TavrinoxColor::textSecondary(), {});
    // Measured with the button's own font, as another font would give another width. The check
    // that follows makes sure the text really exceeds the floor of 96; otherwise the last
    // comparison would not test the wide case.
    const int textWidth = QFontMetrics(wideRow.menuButton()->font()).horizontalAdvance(wide);
    EXPECT_GT(textWidth, 96);
    EXPECT_EQ(wideRow.menuButton()->sizeHint().width(), textWidth + MenuValueButton::kIndicatorWidth);
}

// Tiles ---------------------------------------------------------------------------------------------------

TEST(DesignedActionTile, PressShrinksUnlessReduceMotionAndHoverTurnsChevronAccent)
{
    for (const bool reduce : {false, true}) {
        SCOPED_TRACE(reduce);
        AccessibilityScope scope(reduce);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* tile = new DesignedActionTile(QStringLiteral("Copy"), QStringLiteral("Copies"), QStringLiteral("doc.on.doc"));
        layout->addWidget(tile);
        window.resize(400, 120);
        settle(window);
        int clicks = 0;
        QObject::connect(tile, &QAbstractButton::clicked, [&] { ++clicks; });

        QTest::mousePress(tile, Qt::LeftButton, {}, QPoint(200, 30));
        // Reduced motion turns the shrinking off, so the scale has to stay at 1.0 while the button
        // is held.
        const qreal expected = reduce ? 1.0 : DesignedActionTile::kPressedScale;
        EXPECT_TRUE(waitUntil([&] { return qFuzzyCompare(tile->currentScale(), expected); }));
        QTest::mouseRelease(tile, Qt::LeftButton, {}, QPoint(200, 30));
        EXPECT_TRUE(waitUntil([&] { return tile->currentScale() == 1.0; }));
        // The press and release count as one click, so the change of scale in between does not
        // lose it.
        EXPECT_EQ(clicks, 1);

        EXPECT_EQ(tile->currentChevronColor(), TavrinoxColor::textTertiary().resolve(tile));
        hover(tile, true);
        // The chevron changes colour as soon as the pointer enters, while the fill behind it may
        // still be animating and is waited for separately.
        EXPECT_EQ(tile->currentChevronColor(), TavrinoxColor::accent().resolve(tile));
        EXPECT_TRUE(waitUntil([&] { return tile->hoverProgress() == 1.0; }));
        hover(tile, false);
        EXPECT_EQ(tile->currentChevronColor(), TavrinoxColor::textTertiary().resolve(tile));
    }
}

TEST(DesignedActionTile, LongDetailGrowsTheTileAndSidesStayClickable)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* tile = new DesignedActionTile(
        QStringLiteral("Copy"),
        QStringLiteral("A long detail that wraps over several lines because the tile is narrow and the text keeps going "
                       "for quite a while longer than one line."),
        QStringLiteral("doc.on.doc"));
    layout->addWidget(tile);
    layout->addStretch();
    window.resize(320, 400);
    settle(window);
    // The minimum height is a floor, not a fixed size: wrapped text makes the tile taller.
    EXPECT_GT(tile->height(), DesignedActionTile::kMinimumHeight);
    int clicks = 0;
    QObject::connect(tile, &QAbstractButton::clicked, [&] { ++clicks; });
    QTest::mouseClick(tile, Qt::LeftButton, {}, QPoint(3, tile->height() / 2));
    QTest::mouseClick(tile, Qt::LeftButton, {}, QPoint(tile->width() - 3, tile->height() / 2));
    // The clicks 3 px from the left and right edges count, but this one in the corner does not, so
    // the expected total is 2 and not 3.
    QTest::mouseClick(tile, Qt::LeftButton, {}, QPoint(1, 1));
    EXPECT_EQ(clicks, 2);
}

TEST(SelectionTile, HeightsTitleLinesAndSelection)
{
    // With reduced motion, the border and colours can be read directly after setSelected().
    AccessibilityScope scope(true);
    SelectionTile compact(QStringLiteral("Region"), std::nullopt, QStringLiteral("viewfinder"), false);
    SelectionTile detailed(QStringLiteral("Dark"), QStringLiteral("Always dark"), QStringLiteral("gear"), false);
    compact.resize(140, compact.height());
    settle(compact);
    EXPECT_EQ(compact.height(), 80);
    EXPECT_EQ(detailed.height(), 100);

    SelectionTile wordy(QStringLiteral("A title with so many words that it needs three lines here"), std::nullopt,
                        QStringLiteral("gear"), false);
    // This tile is never shown; the title is broken into lines from its size alone. Text that
    // needs more than two lines is cut after the second and ends in an ellipsis.
    wordy.resize(140, 80);
    const QStringList lines = wordy.titleLines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines.last().endsWith(QChar(0x2026)));

    int clicks = 0;
    QObject::connect(&compact, &QAbstractButton::clicked, [&] { ++clicks; });
    QTest::mouseClick(&compact, Qt::LeftButton, {}, QPoint(70, 40));
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(compact.isSelected()); // the page decides

    EXPECT_EQ(compact.currentBorderWidth(), 1.0);
    EXPECT_EQ(compact.currentBorderColor(), TavrinoxColor::border().resolve(&compact));
    EXPECT_EQ(compact.currentBackground(), TavrinoxColor::tileBackground().resolve(&compact));
    // Selection is also the button's checked state, and it changes the border width, border
    // colour, background and symbol colour together.
    compact.setSelected(true);
    EXPECT_TRUE(compact.isChecked());
    EXPECT_DOUBLE_EQ(compact.currentBorderWidth(), 1.4);
    EXPECT_EQ(compact.currentBorderColor(), TavrinoxColor::accent().resolve(&compact));
    EXPECT_EQ(compact.currentBackground(), TavrinoxColor::accentBackground().resolve(&compact));
    EXPECT_EQ(compact.currentSymbolColor(), TavrinoxColor::accent().resolve(&compact));
}

TEST(SelectionTile, SelectionChangeAnimatesWithStandardMotion)
{
    AccessibilityScope scope(false);
    SelectionTile tile(QStringLiteral("Region"), std::nullopt, QStringLiteral("viewfinder"), false);
    settle(tile);
    tile.setSelected(true);
    // No events have run since the selection changed, so the border is still on its way from 1.0
    // to 1.4. A tile that jumped straight to the end would fail here.
    EXPECT_LT(tile.currentBorderWidth(), 1.4);
    EXPECT_TRUE(waitUntil([&] { return qFuzzyCompare(tile.currentBorderWidth(), 1.4); }));
}

// Badge and application icon --------------------------------------------------------------------------------

TEST(DesignedIcon, UnknownSymbolStillDrawsTheBadge)
{
    DesignedIcon icon(QStringLiteral("no.such.symbol"));
    EXPECT_EQ(icon.size(), QSize(34, 34));
    const QImage image = icon.grab().toImage();
    // Background and border at the edge; inside, the stand-in symbol in the badge's symbol colour.
    const QColor inset = TavrinoxColor::insetBackground().resolve(&icon);
    // The point 3 px in from the left at mid-height lies past the border and shows the background.
    // The middle of the top row lies on the border and must differ from it.
    EXPECT_EQ(image.pixelColor(3, 17), inset);
    EXPECT_NE(image.pixelColor(17, 0), inset);
    const QColor symbol = TavrinoxColor::textSecondary().resolve(&icon);
    // Adds up the differences of the red, green and blue channels, so 0 means the same colour.
    const auto distance = [](const QColor& a, const QColor& b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
    };
    // Starts at the background's own distance. If no pixel comes closer to the symbol colour, the
    // value stays there and the final check fails.
    int nearest = distance(inset, symbol);
    for (int y = 8; y < 26; ++y) {
        for (int x = 8; x < 26; ++x) {
            nearest = std::min(nearest, distance(image.pixelColor(x, y), symbol));
        }
    }
    // Smoothed edges may keep thin strokes from reaching the exact colour, so close is enough:
    // with a distance of 300 between the colours, one pixel must come within 100.
    EXPECT_LT(nearest, distance(inset, symbol) / 3);
}

TEST(TavrinoxAppIcon, CopiesAtTheRequestedSizeAndRoundedView)
{
    const auto first = appIconImage(128, 128);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->size(), QSize(128, 128));
    // The size is given in logical units and multiplied by the ratio: 64 by 32 at 2.0 gives 128 by
    // 64 pixels.
    const auto retina = appIconImage(64, 32, 2.0);
    ASSERT_TRUE(retina.has_value());
    EXPECT_EQ(retina->size(), QSize(128, 64));
    EXPECT_EQ(retina->devicePixelRatio(), 2.0);
    EXPECT_EQ(first->text(QStringLiteral("Description")), QStringLiteral("Tavrinox"));
    // A size of zero gives no image, so callers must test the result before using it.
    EXPECT_FALSE(appIconImage(0, 10).has_value());
    // Each caller gets its own copy; the loaded image stays as it was.
    QImage changed = *first;
    // Filling separates this copy from the one it shares data with, so first remains a valid
    // reference for the comparison.
    changed.fill(Qt::red);
    EXPECT_EQ(appIconImage(128, 128)->pixelColor(64, 64), first->pixelColor(64, 64));
    // The same address both times shows that one loaded image is kept and returned by reference.
    EXPECT_EQ(&loadAppIconImage(), &loadAppIconImage());

    TavrinoxAppIcon view(64);
    EXPECT_EQ(view.size(), QSize(64, 64));
    EXPECT_DOUBLE_EQ(view.effectiveCornerRadius(), 0.24 * 64);
    EXPECT_EQ(view.accessibleName(), QStringLiteral("Tavrinox"));
    // An explicit radius replaces the one derived from the size, which would be 15.36 here.
    EXPECT_DOUBLE_EQ(TavrinoxAppIcon(64, 8.0).effectiveCornerRadius(), 8.0);
    QImage drawn(64, 64, QImage::Format_ARGB32_Premultiplied);
    drawn.fill(Qt::transparent);
    // Leaves out the window background, which the default flags would paint over the whole image,
    // hiding the clear corners.
    view.render(&drawn, QPoint(), QRegion(), QWidget::DrawChildren);
    // The corner pixel lies outside the rounding and stays clear, while the top middle, 2 px down,
    // lies inside and is opaque.
    EXPECT_EQ(qAlpha(drawn.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(drawn.pixel(32, 2)), 255);
}

} // namespace
} // namespace tavrinox
