#pragma once

// The image-format menu shared by the dashboard and the Capture page: the stored text read as a
// format (an unknown text reads as none and shows "PNG"), and the menu of the four formats.

#include <QString>

#include <functional>

class QMenu;

namespace tavrinox {

// "PNG", "JPG", "WEBP" or "PDF"; "PNG" for a text that names no format.
QString imageFormatMenuValue(const QString& storedFormat);
// Only the exact text "jpg" warns about transparency.
bool showsJpgWarning(const QString& storedFormat);
// One item per format, labelled in upper case; choosing one hands over its raw value.
void fillImageFormatMenu(QMenu& menu, const std::function<void(const QString& rawValue)>& choose);

} // namespace tavrinox
