// Renders sample pages of the design components to PNG files for a visual check:
//   tavrinox_app_tests --gtest_also_run_disabled_tests --gtest_filter='*RenderGallery*'
// Files go to $TAVRINOX_GALLERY_DIR (default /tmp/tavrinox-gallery).
#include <QCoreApplication>
#include <QApplication>
#include <QDir>
#include <QEnterEvent>
#include <QMenu>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

#include "app/foundation/design/MainWindowAppearanceBridge.h"
#include "app/foundation/design/TavrinoxButton.h"
#include "app/ui/components/DesignedCard.h"
#include "app/ui/components/DesignedIcon.h"
#include "app/ui/components/DesignedPage.h"
#include "app/ui/components/DesignedRows.h"
#include "app/ui/components/DesignedSection.h"
#include "app/ui/components/DesignedTiles.h"
#include "app/ui/components/TavrinoxAppIcon.h"
#include "tests/app/foundation/design/DesignTestSupport.h"

namespace tavrinox {
namespace {

// Builds sample pages from the design components and saves a grab of each as a PNG, in light and
// in dark. The column and row helpers wrap loose widgets in containers without margins,
// galleryPage nests those containers into one page, and the test at the end sizes, shows and saves
// it. The appearance is applied before a page is shown, and pending events run before the grab, so
// the picture holds a finished layout. A second pass puts a few components into hover and press by
// sending them events, and the last step saves the application icon alone.
QWidget* column(std::initializer_list<QWidget*> children, int spacing = 12)
{
    auto* w = new QWidget;
    auto* layout = new QVBoxLayout(w);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (QWidget* child : children) {
        // The layout makes w the child's parent, so callers can pass widgets straight from new and
        // deleting the container deletes them.
        layout->addWidget(child);
    }
    return w;
}

// Works like column, but from left to right. No stretch is added, so the children share the full
// width. A caller that wants them packed to the left adds a stretch itself, through the
// QHBoxLayout installed here.
QWidget* row(std::initializer_list<QWidget*> children, int spacing = 10)
{
    auto* w = new QWidget;
    auto* layout = new QHBoxLayout(w);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (QWidget* child : children) {
        layout->addWidget(child);
    }
    return w;
}

// Builds a new page on each call and gives it to the caller. The expanded flag sets only the
// starting state of the disclosure card; the rest is the same for both values.
std::unique_ptr<QWidget> galleryPage(bool expanded)
{
    // The flags live on the heap because the rows bound to them are shown after this function has
    // returned, when local bools would be gone.
    auto on = std::make_shared<bool>(true);
    auto off = std::make_shared<bool>(false);
    auto open = std::make_shared<bool>(expanded);

    // No padding and no minimum height: the rows bring their own side inset, and the card is as
    // tall as its content.
    auto* settingsCard = new DesignedCard(0, 0, std::nullopt);
    settingsCard->addContent(new DesignedInfoRow(QStringLiteral("Save folder"),
                                                 QStringLiteral("~/Pictures/Tavrinox — captures are saved here."),
                                                 QStringLiteral("folder")));
    settingsCard->addContent(new DesignedDivider);
    settingsCard->addContent(new DesignedToggleRow(QStringLiteral("Play completion sound"),
                                                   QStringLiteral("A short sound when a capture is saved."),
                                                   QStringLiteral("sparkles"), Binding<bool>::to(on)));
    settingsCard->addContent(new DesignedDivider);
    settingsCard->addContent(new DesignedToggleRow(QStringLiteral("Launch at login"),
                                                   QStringLiteral("Start in the tray when you log in."),
                                                   QStringLiteral("gear"), Binding<bool>::to(off)));
    settingsCard->addContent(new DesignedDivider);
    settingsCard->addContent(new DesignedMenuRow(
        QStringLiteral("Capture delay"), QStringLiteral("Wait before the screen freezes."), QStringLiteral("3 s"),
        QStringLiteral("timer"), TavrinoxColor::textSecondary(), [](QMenu& m) { m.addAction(QStringLiteral("None")); }));

    // The other form of the card, with 16 of padding and a minimum height of 120, which applies
    // when the content needs less.
    auto* plainCard = new DesignedCard(16, 10, 120.0);
    plainCard->addContent(new DesignedCardTitle(QStringLiteral("Card title")));
    auto* primary = new TavrinoxButton(TavrinoxButton::Kind::primary, QStringLiteral("Capture"));
    primary->setMinWidth(120);
    auto* disabled = new TavrinoxButton(TavrinoxButton::Kind::primary, QStringLiteral("Disabled"));
    disabled->setEnabled(false);
    auto* secondary = new TavrinoxButton(TavrinoxButton::Kind::secondary, QStringLiteral("Open Folder"));
    // With this one, both button kinds appear enabled and disabled side by side.
    auto* secondaryOff = new TavrinoxButton(TavrinoxButton::Kind::secondary, QStringLiteral("Off"));
    secondaryOff->setEnabled(false);
    auto* buttons = row({primary, disabled, secondary, secondaryOff});
    // The stretch takes the spare width, so the buttons keep their natural size. The cast holds
    // only while row() installs a QHBoxLayout; change both together.
    static_cast<QHBoxLayout*>(buttons->layout())->addStretch();
    plainCard->addContent(buttons);

    auto* detailsContent = column({new DesignedInfoRow(QStringLiteral("Version"), QStringLiteral("1.0 (build 42)"),
                                                       QStringLiteral("unknown.symbol"))});
    // The content is passed in for both states; the bound flag decides whether it is shown.
    auto* disclosure = new DesignedDisclosureCard(
        AppLanguage::english, QStringLiteral("Advanced"),
        QStringLiteral("Options most people never need; the summary wraps onto a second line when it is long."),
        Binding<bool>::to(open), detailsContent);

    // Tiles without a detail line, in their lower form. Selection is a plain constructor argument
    // for each tile, and nothing here links the tiles into a group.
    auto* tiles = row({new SelectionTile(QStringLiteral("Region"), std::nullopt, QStringLiteral("viewfinder"), true),
                       new SelectionTile(QStringLiteral("Window"), std::nullopt, QStringLiteral("macwindow"), false),
                       new SelectionTile(QStringLiteral("Full Display"), std::nullopt, QStringLiteral("photo"), false)});
    // Tiles with a detail line, with the second one selected, so both tile forms are seen chosen
    // and not chosen.
    auto* detailTiles =
        row({new SelectionTile(QStringLiteral("Light"), QStringLiteral("Always light windows"),
                               QStringLiteral("circle.lefthalf.filled"), false),
             new SelectionTile(QStringLiteral("Dark"), QStringLiteral("Always dark windows"),
                               QStringLiteral("circle.lefthalf.filled"), true)});
    auto* actionCard = new DesignedCard(0, 0, std::nullopt);
    actionCard->addContent(new DesignedActionTile(QStringLiteral("Copy Debug Report"),
                                                  QStringLiteral("Copies versions, permissions and recent log lines."),
                                                  QStringLiteral("doc.on.doc")));
    // The first icon uses the default corner radius, 0.24 * 64 = 15.36 at this size; the second is
    // given a fixed radius of 8.
    auto* icons = row({new TavrinoxAppIcon(64), new TavrinoxAppIcon(40, 8.0), new DesignedIcon(QStringLiteral("keyboard")),
                       new DesignedIcon(QStringLiteral("camera.viewfinder")), new DesignedIcon(QStringLiteral("globe")),
                       new DesignedIcon(QStringLiteral("eyedropper")), new DesignedIcon(QStringLiteral("trash"))});
    static_cast<QHBoxLayout*>(icons->layout())->addStretch();

    // Sections stand 22 apart, while the two rows of tiles inside one section stand only 10 apart,
    // so they read as one group.
    auto* body = column({new DesignedSection(QStringLiteral("General"), settingsCard),
                         new DesignedSection(QStringLiteral("Buttons"), plainCard),
                         new DesignedSection(QStringLiteral("Disclosure"), disclosure),
                         new DesignedSection(QStringLiteral("Capture mode"), column({tiles, detailTiles}, 10)),
                         new DesignedSection(QStringLiteral("Actions"), actionCard),
                         new DesignedSection(QStringLiteral("Icons"), icons)},
                        22);
    auto page = std::make_unique<DesignedPage>(QStringLiteral("Design Gallery"),
                                               QStringLiteral("Every page component in one place."), body);
    return page;
}

// Writes seven files: two appearances times two disclosure states, one states page for each
// appearance, and the icon. A failed save is reported through EXPECT and the remaining files are
// still written.
TEST(ComponentGallery, DISABLED_RenderGallery)
{
    const QString dir = qEnvironmentVariable("TAVRINOX_GALLERY_DIR", QStringLiteral("/tmp/tavrinox-gallery"));
    // Saving an image does not create directories, so the path is made first. An existing
    // directory is fine.
    QDir().mkpath(dir);
    for (const auto appearance : {AppAppearance::light, AppAppearance::dark}) {
        for (const bool expanded : {false, true}) {
            // A new page for each picture, destroyed at the end of the pass, so no state carries
            // over into the next one.
            auto page = galleryPage(expanded);
            MainWindowAppearanceBridge::apply(appearance, page.get());
            // The width leaves room for the full 450 column and its side padding of 20. The grab
            // covers just the page's own rectangle, so content below 1400 would not be in the
            // picture.
            page->resize(560, 1400);
            page->show();
            QCoreApplication::processEvents();
            // Passing all three values to one arg() call fills the markers in a single pass, so a
            // percent sign in the directory name is not taken for a marker.
            const QString name = QStringLiteral("%1/gallery-%2-%3.png")
                                     .arg(dir, rawValue(appearance), expanded ? QStringLiteral("expanded")
                                                                              : QStringLiteral("collapsed"));
            EXPECT_TRUE(page->grab().save(name));
        }
    }
    // Hovered and pressed states, shown at once (reduced motion).
    test::AccessibilityScope still(true);
    for (const auto appearance : {AppAppearance::light, AppAppearance::dark}) {
        auto on = std::make_shared<bool>(true);
        auto* card = new DesignedCard(0, 0, std::nullopt);
        auto* toggle = new DesignedToggleRow(QStringLiteral("Hovered toggle row"), QStringLiteral("Pointer over it"),
                                             QStringLiteral("gear"), Binding<bool>::to(on));
        auto* tile = new DesignedActionTile(QStringLiteral("Hovered action tile"), QStringLiteral("Chevron in accent"),
                                            QStringLiteral("folder"));
        card->addContent(toggle);
        card->addContent(new DesignedDivider);
        card->addContent(tile);
        auto* pressedPrimary = new TavrinoxButton(TavrinoxButton::Kind::primary, QStringLiteral("Pressed"));
        auto* pressedSecondary = new TavrinoxButton(TavrinoxButton::Kind::secondary, QStringLiteral("Pressed"));
        // The fixed width below is less than this label needs, so the picture shows how a button
        // deals with text that does not fit.
        auto* squeezed = new TavrinoxButton(TavrinoxButton::Kind::primary, QStringLiteral("A label far too long to fit"));
        squeezed->setFixedWidth(130);
        auto* buttons = row({pressedPrimary, pressedSecondary, squeezed});
        static_cast<QHBoxLayout*>(buttons->layout())->addStretch();
        auto page = std::make_unique<DesignedPage>(QStringLiteral("States"), std::nullopt, column({card, buttons}));
        MainWindowAppearanceBridge::apply(appearance, page.get());
        page->resize(560, 400);
        page->show();
        QCoreApplication::processEvents();
        // The real pointer is elsewhere, so the enter events are sent by hand. The casts give the
        // braced list one element type, which the loop needs.
        for (QWidget* w : {static_cast<QWidget*>(toggle), static_cast<QWidget*>(tile)}) {
            QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
            QApplication::sendEvent(w, &enter);
        }
        // Pressed without a release, so both buttons are still held down when the page is grabbed.
        QTest::mousePress(pressedPrimary, Qt::LeftButton, {}, pressedPrimary->rect().center());
        QTest::mousePress(pressedSecondary, Qt::LeftButton, {}, pressedSecondary->rect().center());
        QCoreApplication::processEvents();
        EXPECT_TRUE(page->grab().save(QStringLiteral("%1/states-%2.png").arg(dir, rawValue(appearance))));
        // The releases come after the grab, or the picture would show the buttons at rest. They
        // pair up the presses before the page is destroyed.
        QTest::mouseRelease(pressedPrimary, Qt::LeftButton, {}, pressedPrimary->rect().center());
        QTest::mouseRelease(pressedSecondary, Qt::LeftButton, {}, pressedSecondary->rect().center());
    }

    const auto icon = appIconImage(256, 256);
    // Ends the test here when there is no image, because the next line dereferences the optional.
    ASSERT_TRUE(icon.has_value());
    EXPECT_TRUE(icon->save(dir + QStringLiteral("/app-icon-256.png")));
}

} // namespace
} // namespace tavrinox
