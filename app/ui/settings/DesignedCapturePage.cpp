/*
 * Builds the Capture page as a fresh widget tree from the stored settings and asks for a new tree
 * when one of the observed settings changes. The controls keep no copy of a setting: a toggle
 * reads and writes through its Binding, a tile or menu entry writes on a click, and the change
 * signal brings the new state back to the screen. The constructor registers the signals before the
 * first build. Two controls reach beyond the settings, the extra shadow through CaptureActions and
 * the pin hiding through the pinned panels.
 */
#include "app/ui/settings/DesignedCapturePage.h"

#include <QGridLayout>
#include <QMenu>
#include <QVBoxLayout>

#include "app/foundation/AppSettingsStore.h"
#include "app/foundation/design/TavrinoxFont.h"
#include "app/foundation/models/CaptureActions.h"
#include "app/output/ExportPreferences.h"
#include "app/output/pinned/PinnedOverlayController.h"
#include "app/ui/components/ComponentSupport.h"
#include "app/ui/components/DesignedCard.h"
#include "app/ui/components/DesignedPage.h"
#include "app/ui/components/DesignedRows.h"
#include "app/ui/components/DesignedSection.h"
#include "app/ui/components/DesignedTiles.h"
#include "app/ui/settings/CapturePageTexts.h"
#include "app/ui/settings/ImageFormatChoice.h"
#include "app/settings/AppSettings.h"

namespace tavrinox {
DesignedCapturePage::DesignedCapturePage(AppSettings& settings, PinnedOverlayController& pinnedPanels,
                                         CaptureActions& actions, QWidget* parent)
    : ObservingPage(settings, parent), pinnedPanels_(pinnedPanels), actions_(actions)
{
    // The loop deduces one type for the whole braced list, so these signals must share one
    // signature. A signal with other parameters needs its own rebuildOn() call. A setting that the
    // page shows but that is missing here would leave an old value on screen when it is changed
    // elsewhere.
    for (auto signal : {&AppSettings::screenshotStyleChanged, &AppSettings::defaultCaptureMethodChanged,
                        &AppSettings::formatChanged, &AppSettings::captureDelayChanged, &AppSettings::includeCursorChanged,
                        &AppSettings::windowShadowChanged, &AppSettings::excludePinnedImagesChanged,
                        &AppSettings::openAnnotationChanged, &AppSettings::captureAdvancedExpandedChanged}) {
        rebuildOn(&settings, signal);
    }
    // The first build is started here and not in a base constructor, where a virtual call would
    // not yet reach this class's build() and the two references would still be unbound.
    rebuildNow();
}

// Returns a new page without a parent, so the caller has to take it over. Body, cards and rows are
// handed on to the widget that encloses them, and nothing in this class keeps a pointer to them,
// which is what allows the whole tree to be replaced.
QWidget* DesignedCapturePage::build()
{
    // The explicit this-> is needed because the local variable hides the method of the same name.
    // One copy serves the whole method, so its texts agree on a language.
    const AppStrings strings = this->strings();
    const AppLanguage language = strings.language;
    auto* body = new QWidget;
    auto* stack = new QVBoxLayout(body);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(18);
    stack->addWidget(new DesignedSection(CaptureText::defaultMethod.in(language), buildMethodTiles()));

    auto* annotation = new DesignedToggleRow(
        CaptureText::openAnnotation.in(language), CaptureText::openAnnotationDetail.in(language),
        QStringLiteral("pencil.and.outline"),
        Binding<bool>{[this] { return settings().openAnnotation(); },
                      [this](const bool& on) { settings().setOpenAnnotation(on); }});
    annotation->setObjectName(QStringLiteral("captureOpenAnnotationRow"));
    stack->addWidget(
        new DesignedSection(CaptureText::afterCapture.in(language), new DesignedCard(0, 0, std::nullopt, annotation)));
    stack->addWidget(buildMoreOptions());
    return new DesignedPage(strings.text(AppStringKey::capture), CaptureText::subtitle.in(language), body);
}

// Lays out the four capture methods two to a row and marks the one whose raw name equals the
// stored string. If the stored string matches none of them, no tile is marked.
QWidget* DesignedCapturePage::buildMethodTiles()
{
    const AppStrings strings = this->strings();
    const QString stored = settings().defaultCaptureMethod();
    struct Tile {
        AppStringKey title;
        const char* symbol;
        const char* raw;
    };
    // The last column is the value written to the settings and also the end of the tile's object
    // name. Renaming one would leave a setting saved under the old name without a marked tile.
    const Tile tiles[] = {
        {AppStringKey::region, "selection.pin.in.out", "region"},
        {AppStringKey::window, "macwindow", "window"},
        {AppStringKey::fullDisplay, "display", "fullDisplay"},
        {AppStringKey::scrolling, "rectangle.stack.badge.plus", "scrolling"},
    };
    auto* grid = new QWidget;
    auto* layout = new QGridLayout(grid);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setVerticalSpacing(10);
    int index = 0;
    for (const Tile& t : tiles) {
        const QString raw = QString::fromLatin1(t.raw);
        auto* tile = new SelectionTile(strings.text(t.title), std::nullopt, QString::fromLatin1(t.symbol), stored == raw);
        tile->setObjectName(QStringLiteral("captureMethod_") + raw);
        // The click only stores the name; defaultCaptureMethodChanged then rebuilds the page with
        // the mark moved. The name is captured by value because the loop variable is gone by the
        // time of the click.
        connect(tile, &QAbstractButton::clicked, this, [this, raw] { settings().setDefaultCaptureMethod(raw); });
        // Fills the grid row by row: index 1 goes to row 0, column 1, and index 2 to row 1, column
        // 0.
        layout->addWidget(tile, index / 2, index % 2);
        ++index;
    }
    // Equal stretch shares the spare width evenly, so a longer title does not claim more of it for
    // its column.
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(1, 1);
    return new DesignedCard(16, 12, std::nullopt, grid);
}

QWidget* DesignedCapturePage::buildMoreOptions()
{
    const AppLanguage language = strings().language;
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    addImageFormatRow(*this, layout, language, CaptureText::imageFormat.in(language),
                      CaptureText::imageFormatDetail.in(language), QStringLiteral("photo"), QStringLiteral("capture"));
    layout->addWidget(new DesignedDivider);

    // The row shows the delay the capture will really wait, read by the same rule.
    auto* delayRow = new DesignedMenuRow(
        CaptureText::delay.in(language), CaptureText::delayDetail.in(language),
        CaptureText::delayLabel(settings().captureDelay(), language), QStringLiteral("timer"),
        TavrinoxColor::textSecondary(), guardedMenu([this, language](QMenu& menu) {
            // The empty optional comes first and is stored as it is, which makes "None" a real
            // choice that clears the delay. A stored delay of 10 shows as "10 sec" in the row,
            // though the menu does not offer it.
            for (const std::optional<int> seconds : {std::optional<int>(), std::optional<int>(3), std::optional<int>(5)}) {
                // The menu is the connection's context, so the connection ends with it. The delay
                // is copied into the handler, since the loop variable does not live until the
                // entry is chosen.
                QObject::connect(menu.addAction(CaptureText::delayLabel(seconds, language)), &QAction::triggered, &menu,
                                 [this, seconds] { settings().setCaptureDelay(seconds); });
            }
        }));
    delayRow->setObjectName(QStringLiteral("captureDelayRow"));
    layout->addWidget(delayRow);

    // Makes a toggle row for a plain on/off setting from its getter and setter. The member
    // pointers are copied into the Binding, because the parameters end with this call while the
    // row goes on using them.
    const auto settingRow = [this](const QString& title, const QString& detail, const char* symbol,
                                   bool (AppSettings::*read)() const, void (AppSettings::*write)(bool)) {
        return new DesignedToggleRow(title, detail, QString::fromLatin1(symbol),
                                     Binding<bool>{[this, read] { return (settings().*read)(); },
                                                   [this, write](const bool& on) { (settings().*write)(on); }});
    };
    auto* pointer = settingRow(CaptureText::includePointer.in(language), CaptureText::includePointerDetail.in(language),
                               "cursorarrow", &AppSettings::includeCursor, &AppSettings::setIncludeCursor);
    pointer->setObjectName(QStringLiteral("captureIncludePointerRow"));
    auto* shadow = settingRow(CaptureText::windowShadow.in(language), CaptureText::windowShadowDetail.in(language),
                              "macwindow", &AppSettings::windowShadow, &AppSettings::setWindowShadow);
    shadow->setObjectName(QStringLiteral("captureWindowShadowRow"));
    auto* card = new DesignedToggleRow(CaptureText::extraShadow.in(language), CaptureText::extraShadowDetail.in(language),
                                       QStringLiteral("sparkles"),
                                       Binding<bool>{[this] { return settings().screenshotStyle().presentationCardEnabled(); },
                                                     [this](const bool& on) {
                                                         actions_.setPresentationCardEnabled(on);
                                                         // The row is drawn again from the style the action
                                                         // leaves behind, even if the style did not change
                                                         // and so gave no signal. The rebuild is scheduled,
                                                         // not run at once, because this handler is still
                                                         // running for a row that the rebuild replaces.
                                                         scheduleRebuild();
                                                     }});
    card->setObjectName(QStringLiteral("captureExtraShadowRow"));
    // The setting first, then the panels already pinned, so both agree at once.
    auto* pins = new DesignedToggleRow(CaptureText::hidePins.in(language), CaptureText::hidePinsDetail.in(language),
                                       QStringLiteral("pin.slash"),
                                       Binding<bool>{[this] { return settings().excludePinnedImages(); },
                                                     [this](const bool& on) {
                                                         settings().setExcludePinnedImages(on);
                                                         pinnedPanels_.setCaptureExclusion(on);
                                                     }});
    pins->setObjectName(QStringLiteral("captureHidePinsRow"));
    // Each of these rows brings the divider above it, so six rows get five dividers and none
    // trails after the last. The order here is the order on screen.
    for (QWidget* row : {static_cast<QWidget*>(pointer), static_cast<QWidget*>(shadow), static_cast<QWidget*>(card),
                         static_cast<QWidget*>(pins)}) {
        layout->addWidget(new DesignedDivider);
        layout->addWidget(row);
    }

    // Whether the card is open is kept in the settings, not in the widget. Changing an option
    // inside it rebuilds the page, and the new card would otherwise forget that the user had
    // opened it.
    auto* disclosure = new DesignedDisclosureCard(
        strings().language, CaptureText::moreOptions.in(language),
        CaptureText::moreOptionsSummary.in(language),
        Binding<bool>{[this] { return settings().captureAdvancedExpanded(); },
                      [this](const bool& expanded) { settings().setCaptureAdvancedExpanded(expanded); }},
        content);
    disclosure->setObjectName(QStringLiteral("captureMoreOptions"));
    return disclosure;
}

} // namespace tavrinox
