#include "app/ui/settings/ImageFormatChoice.h"

#include <QMenu>

#include "app/output/ExportPreferences.h"

namespace tavrinox {

QString imageFormatMenuValue(const QString& storedFormat)
{
    return rawValue(exportFileFormatFromRawValue(storedFormat).value_or(ExportFileFormat::png)).toUpper();
}

bool showsJpgWarning(const QString& storedFormat)
{
    return exportFileFormatFromRawValue(storedFormat) == ExportFileFormat::jpg;
}

void fillImageFormatMenu(QMenu& menu, const std::function<void(const QString& rawValue)>& choose)
{
    for (ExportFileFormat format : kAllExportFileFormats) {
        const QString raw = rawValue(format);
        QObject::connect(menu.addAction(raw.toUpper()), &QAction::triggered, &menu, [choose, raw] { choose(raw); });
    }
}

} // namespace tavrinox
