#pragma once

// The image-format menu shared by the dashboard and the Capture page: the stored text read as a
// format (an unknown text reads as none and shows "PNG"), and the menu of the four formats.

#include <QString>

#include <functional>

#include "app/foundation/localization/AppLanguage.h"

class QMenu;
class QVBoxLayout;

namespace tavrinox {

class ObservingPage;

// "PNG", "JPG", "WEBP" or "PDF"; "PNG" for a text that names no format.
QString imageFormatMenuValue(const QString& storedFormat);
// Only the exact text "jpg" warns about transparency.
bool showsJpgWarning(const QString& storedFormat);
// One item per format, labelled in upper case, the one the row shows for `storedFormat` marked;
// choosing one hands over its raw value.
void fillImageFormatMenu(QMenu& menu, const QString& storedFormat,
                         const std::function<void(const QString& rawValue)>& choose);

// Adds to `layout` the menu row of the stored export format (its menu writes the choice) and,
// while JPG is chosen, the transparency warning below it. Object names: `namePrefix` +
// "ImageFormatRow" and "JpgWarning".
void addImageFormatRow(ObservingPage& page, QVBoxLayout* layout, AppLanguage language, const QString& title,
                       const QString& detail, const QString& systemImage, const QString& namePrefix);

} // namespace tavrinox
