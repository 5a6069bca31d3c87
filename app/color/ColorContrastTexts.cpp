/*
 * Supplies the texts and the numbers for checking one colour against a light or a dark background.
 * The title, ratio and verdict functions each fetch the whole text set from colorContrastTexts and
 * take the piece they need, so the wording lives in a single switch. measureContrast goes from
 * channels to luminance to ratio to verdict. Nothing here keeps state.
 */
#include "app/color/ColorContrastTexts.h"

#include "core/color/ColorValues.h"

namespace tavrinox {

double contrastBackgroundLuminance(ContrastBackground background)
{
    return background == ContrastBackground::light ? kLightBackgroundLuminance : kDarkBackgroundLuminance;
}

ColorContrastTexts colorContrastTexts(AppLanguage language)
{
    switch (resolvedLanguage(language)) {
    case AppLanguage::simplifiedChinese:
        return {QStringLiteral("浅色背景"), QStringLiteral("深色背景"), QStringLiteral("对比度 "),
                QStringLiteral("合格"), QStringLiteral("不合格")};
    case AppLanguage::japanese:
        return {QStringLiteral("明るい背景"), QStringLiteral("暗い背景"), QStringLiteral("コントラスト "),
                QStringLiteral("合格"), QStringLiteral("不合格")};
    case AppLanguage::spanish:
        return {QStringLiteral("Fondo claro"), QStringLiteral("Fondo oscuro"), QStringLiteral("Contraste "),
                QStringLiteral("Apto"), QStringLiteral("No apto")};
    case AppLanguage::korean:
        return {QStringLiteral("밝은 배경"), QStringLiteral("어두운 배경"), QStringLiteral("대비 "),
                QStringLiteral("통과"), QStringLiteral("미통과")};
    // English and `system` leave the switch for the set below, which also keeps the function
    // returning a full set for a language without a case.
    case AppLanguage::english:
    case AppLanguage::system:
        break;
    }
    return {QStringLiteral("Light background"), QStringLiteral("Dark background"), QStringLiteral("Contrast "),
            QStringLiteral("Pass"), QStringLiteral("Fail")};
}

QString contrastCardTitle(ContrastBackground background, AppLanguage language)
{
    const ColorContrastTexts texts = colorContrastTexts(language);
    return background == ContrastBackground::light ? texts.lightTitle : texts.darkTitle;
}

QString contrastRatioText(double ratio, AppLanguage language)
{
    // Two decimals are kept even when they are zero, so 4.5 reads "4.50 : 1".
    return colorContrastTexts(language).ratioPrefix + formatFixed(ratio, 2) + QStringLiteral(" : 1");
}

QString contrastVerdictText(bool passes, AppLanguage language)
{
    const ColorContrastTexts texts = colorContrastTexts(language);
    return passes ? texts.pass : texts.fail;
}

ContrastMeasurement measureContrast(double red, double green, double blue, ContrastBackground background)
{
    const double ratio = contrastRatio(relativeLuminance(red, green, blue), contrastBackgroundLuminance(background));
    // The verdict comes from the unrounded ratio, not from the two decimals that contrastRatioText
    // shows.
    return {ratio, contrastPasses(ratio)};
}

} // namespace tavrinox
