#include "app/ui/settings/DesignedCapturePage.h"
#include "app/foundation/StoredSettings.h"

#include <QGridLayout>
#include <QMenu>
#include <QVBoxLayout>

#include "app/foundation/AppSettingsStore.h"
#include "app/foundation/design/TavrinoxFont.h"
#include "app/foundation/state/AppState.h"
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

namespace tavrinox {
namespace {

inline const QString kDefaultMethodKey = QStringLiteral("capture.defaultMethod.v1");
inline const QString kAdvancedExpandedKey = QStringLiteral("ui.capture.advancedExpanded.v1");

} // namespace

DesignedCapturePage::DesignedCapturePage(AppState& state, QWidget* parent)
    : ObservingPage(state, {&AppState::stringsChanged, &AppState::styleChanged},
                    {kDefaultMethodKey, ExportPreferenceKeys::format, AppSettingsKeys::captureDelay,
                     ExportPreferenceKeys::includeCursor, ExportPreferenceKeys::windowShadow,
                     ExportPreferenceKeys::excludePinnedImages, ExportPreferenceKeys::openAnnotation,
                     kAdvancedExpandedKey},
                    parent)
{
    rebuildNow();
}

bool DesignedCapturePage::boolSetting(const QString& key, bool fallback) const
{
    return storedBool(defaults(), key).value_or(fallback);
}

QString DesignedCapturePage::textSetting(const QString& key, const QString& fallback) const
{
    return storedString(defaults(), key).value_or(fallback);
}

QWidget* DesignedCapturePage::build()
{
    const AppStrings& strings = appState().strings();
    const AppLanguage language = strings.language;
    auto* body = new QWidget;
    auto* stack = new QVBoxLayout(body);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(18);
    stack->addWidget(new DesignedSection(CaptureText::defaultMethod.in(language), buildMethodTiles()));

    const QString annotationKey = ExportPreferenceKeys::openAnnotation;
    auto* annotation = new DesignedToggleRow(
        CaptureText::openAnnotation.in(language), CaptureText::openAnnotationDetail.in(language),
        QStringLiteral("pencil.and.outline"),
        Binding<bool>{[this, annotationKey] { return boolSetting(annotationKey, true); },
                      [this, annotationKey](const bool& on) { defaults().setBool(annotationKey, on); }});
    annotation->setObjectName(QStringLiteral("captureOpenAnnotationRow"));
    stack->addWidget(
        new DesignedSection(CaptureText::afterCapture.in(language), new DesignedCard(0, 0, std::nullopt, annotation)));
    stack->addWidget(buildMoreOptions());
    return new DesignedPage(strings.text(AppStringKey::capture), CaptureText::subtitle.in(language), body);
}

QWidget* DesignedCapturePage::buildMethodTiles()
{
    const AppStrings& strings = appState().strings();
    const QString stored = textSetting(kDefaultMethodKey, QStringLiteral("region"));
    struct Tile {
        AppStringKey title;
        const char* symbol;
        const char* raw;
    };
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
        connect(tile, &QAbstractButton::clicked, this, [this, raw] { defaults().setString(kDefaultMethodKey, raw); });
        layout->addWidget(tile, index / 2, index % 2);
        ++index;
    }
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(1, 1);
    return new DesignedCard(16, 12, std::nullopt, grid);
}

QWidget* DesignedCapturePage::buildMoreOptions()
{
    const AppLanguage language = appState().strings().language;
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    addImageFormatRow(*this, layout, language, CaptureText::imageFormat.in(language),
                      CaptureText::imageFormatDetail.in(language), QStringLiteral("photo"), QStringLiteral("capture"));
    layout->addWidget(new DesignedDivider);

    // The row shows the delay the capture will really wait, read by the same rule.
    const QString delayKey = AppSettingsKeys::captureDelay;
    auto* delayRow = new DesignedMenuRow(
        CaptureText::delay.in(language), CaptureText::delayDetail.in(language),
        CaptureText::delayLabel(appState().appSettingsStore().captureDelay(), language), QStringLiteral("timer"),
        TavrinoxColor::textSecondary(), guardedMenu([this, delayKey, language](QMenu& menu) {
            const std::pair<std::optional<int>, QString> choices[] = {
                {std::nullopt, QStringLiteral("none")}, {3, QStringLiteral("3")}, {5, QStringLiteral("5")}};
            for (const auto& [seconds, raw] : choices) {
                QObject::connect(menu.addAction(CaptureText::delayLabel(seconds, language)), &QAction::triggered, &menu,
                                 [this, delayKey, raw = raw] { defaults().setString(delayKey, raw); });
            }
        }));
    delayRow->setObjectName(QStringLiteral("captureDelayRow"));
    layout->addWidget(delayRow);

    const auto settingRow = [this](const QString& title, const QString& detail, const char* symbol,
                                   const QString& key, bool fallback) {
        return new DesignedToggleRow(title, detail, QString::fromLatin1(symbol),
                                     Binding<bool>{[this, key, fallback] { return boolSetting(key, fallback); },
                                                   [this, key](const bool& on) { defaults().setBool(key, on); }});
    };
    auto* pointer = settingRow(CaptureText::includePointer.in(language), CaptureText::includePointerDetail.in(language),
                               "cursorarrow", ExportPreferenceKeys::includeCursor, false);
    pointer->setObjectName(QStringLiteral("captureIncludePointerRow"));
    auto* shadow = settingRow(CaptureText::windowShadow.in(language), CaptureText::windowShadowDetail.in(language),
                              "macwindow", ExportPreferenceKeys::windowShadow, true);
    shadow->setObjectName(QStringLiteral("captureWindowShadowRow"));
    auto* card = new DesignedToggleRow(CaptureText::extraShadow.in(language), CaptureText::extraShadowDetail.in(language),
                                       QStringLiteral("sparkles"),
                                       Binding<bool>{[this] { return appState().style().presentationCardEnabled(); },
                                                     [this](const bool& on) {
                                                         appState().setPresentationCardEnabled(on);
                                                         scheduleRebuild();
                                                     }});
    card->setObjectName(QStringLiteral("captureExtraShadowRow"));
    const QString pinKey = ExportPreferenceKeys::excludePinnedImages;
    // The setting first, then the panels already pinned, so both agree at once.
    auto* pins = new DesignedToggleRow(CaptureText::hidePins.in(language), CaptureText::hidePinsDetail.in(language),
                                       QStringLiteral("pin.slash"),
                                       Binding<bool>{[this, pinKey] { return boolSetting(pinKey, true); },
                                                     [this, pinKey](const bool& on) {
                                                         defaults().setBool(pinKey, on);
                                                         appState().pinnedOverlayController().setCaptureExclusion(on);
                                                     }});
    pins->setObjectName(QStringLiteral("captureHidePinsRow"));
    for (QWidget* row : {static_cast<QWidget*>(pointer), static_cast<QWidget*>(shadow), static_cast<QWidget*>(card),
                         static_cast<QWidget*>(pins)}) {
        layout->addWidget(new DesignedDivider);
        layout->addWidget(row);
    }

    auto* disclosure = new DesignedDisclosureCard(
        [this] { return appState().strings().language; }, CaptureText::moreOptions.in(language),
        CaptureText::moreOptionsSummary.in(language),
        Binding<bool>{[this] { return boolSetting(kAdvancedExpandedKey, false); },
                      [this](const bool& expanded) { defaults().setBool(kAdvancedExpandedKey, expanded); }},
        content);
    disclosure->setObjectName(QStringLiteral("captureMoreOptions"));
    return disclosure;
}

} // namespace tavrinox
