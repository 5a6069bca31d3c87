#pragma once

// The contrast check's texts. They are chosen inline by the resolved interface language rather
// than kept in the keyed text tables.

#include <QString>

#include "app/foundation/localization/AppLanguage.h"

namespace tavrinox {

enum class ContrastBackground { light, dark };

// White or the fixed dark grey.
double contrastBackgroundLuminance(ContrastBackground background);

struct ColorContrastTexts {
    QString lightTitle;
    QString darkTitle;
    QString ratioPrefix; // put before "<ratio> : 1"
    QString pass;
    QString fail;
};

// `system` follows the user's preferred languages.
ColorContrastTexts colorContrastTexts(AppLanguage language);

QString contrastCardTitle(ContrastBackground background, AppLanguage language);
// "Contrast 4.54 : 1" (two decimals, '.' separator in every language).
QString contrastRatioText(double ratio, AppLanguage language);
QString contrastVerdictText(bool passes, AppLanguage language);

// One card's measurement of an sRGB colour; alpha plays no part.
struct ContrastMeasurement {
    double ratio = 0;
    bool passes = false;
};
ContrastMeasurement measureContrast(double red, double green, double blue, ContrastBackground background);

} // namespace tavrinox
