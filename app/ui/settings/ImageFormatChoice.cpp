/*
 * Offers the stored export format as a menu row and warns while JPG is chosen. The stored text is
 * parsed for the row's value, for the marked menu item and for the warning, so all three follow
 * the same reading of it. A choice travels back as a raw value, is parsed again and is then
 * written to the page's settings.
 */
#include "app/ui/settings/ImageFormatChoice.h"

#include <QMenu>
#include <QVBoxLayout>

#include "app/settings/AppSettings.h"
#include "app/foundation/design/TavrinoxColor.h"
#include "app/foundation/design/TavrinoxFont.h"
#include "app/foundation/localization/AppStrings.h"
#include "app/output/ExportPreferences.h"
#include "app/ui/components/ComponentSupport.h"
#include "app/ui/components/DesignedRows.h"
#include "app/ui/components/MenuChoice.h"
#include "app/ui/components/ObservingPage.h"

namespace tavrinox {

QString imageFormatMenuValue(const QString& storedFormat)
{
    // Text that names no format falls back to png, so the row still shows a value; "webp" becomes
    // "WEBP".
    return rawValue(exportFileFormatFromRawValue(storedFormat).value_or(ExportFileFormat::png)).toUpper();
}

bool showsJpgWarning(const QString& storedFormat)
{
    // An empty optional never equals jpg, so unknown text gives no warning, although the menu
    // shows PNG for it.
    return exportFileFormatFromRawValue(storedFormat) == ExportFileFormat::jpg;
}

void fillImageFormatMenu(QMenu& menu, const QString& storedFormat,
                         const std::function<void(const QString& rawValue)>& choose)
{
    // Comparing with the shown value instead of the stored text marks the PNG item when the stored
    // text is unknown.
    const QString shown = imageFormatMenuValue(storedFormat);
    for (ExportFileFormat format : kAllExportFileFormats) {
        const QString raw = rawValue(format);
        // `choose` and `raw` are captured by value because the item can be picked after this
        // function has returned.
        addMenuChoice(menu, raw.toUpper(), raw.toUpper() == shown, [choose, raw] { choose(raw); });
    }
}

namespace {

const LocalizedText kJpgWarning{
    "JPG does not support transparency and may add white edges to window captures.",
    "JPG 不支持透明，窗口截图可能出现白色边框。",
    "JPG は透明に対応せず、ウィンドウ撮影に白い縁が出る場合があります。",
    "JPG no admite transparencia y puede añadir bordes blancos a las ventanas.",
    "JPG는 투명도를 지원하지 않아 창 캡처에 흰 테두리가 생길 수 있습니다."};

} // namespace

void addImageFormatRow(ObservingPage& page, QVBoxLayout* layout, AppLanguage language, const QString& title,
                       const QString& detail, const QString& systemImage, const QString& namePrefix)
{
    const QString stored = rawValue(page.settings().format());
    auto* formatRow = new DesignedMenuRow(
        title, detail, imageFormatMenuValue(stored), systemImage, TavrinoxColor::textSecondary(),
        page.guardedMenu([&page](QMenu& menu) {
            // The format is read again whenever the menu is filled, so the mark does not depend on
            // `stored` from the time the row was added.
            fillImageFormatMenu(menu, rawValue(page.settings().format()), [&page](const QString& raw) {
                if (const std::optional<ExportFileFormat> format = exportFileFormatFromRawValue(raw)) {
                    page.settings().setFormat(*format);
                }
            });
        }));
    formatRow->setObjectName(namePrefix + QStringLiteral("ImageFormatRow"));
    layout->addWidget(formatRow);
    // Decided once, while the row is being added; showing or dropping the warning after a change
    // takes a new call.
    if (showsJpgWarning(stored)) {
        auto* warning = new TokenLabel(kJpgWarning.in(language), TavrinoxFont::caption(), TavrinoxColor::warning());
        warning->setObjectName(namePrefix + QStringLiteral("JpgWarning"));
        warning->setWordWrap(true);
        auto* inset = new QWidget;
        auto* insetLayout = new QVBoxLayout(inset);
        insetLayout->setContentsMargins(16, 0, 16, 12);
        insetLayout->addWidget(warning);
        layout->addWidget(inset);
    }
}

} // namespace tavrinox
