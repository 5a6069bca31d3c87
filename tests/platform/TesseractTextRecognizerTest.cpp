/*
 * Checks how an ordered list of language tags becomes one Tesseract language string.
 */
#include "platform/linux/TesseractTextRecognizer.h"

#include <gtest/gtest.h>

namespace tavrinox {
namespace {

TEST(TesseractTextRecognizer, FirstKnownLanguageWithEnglish)
{
    // With fr-FR before es-ES the first is passed over and Spanish is used; English in front ends
    // the search, without Japanese.
    const std::vector<std::pair<QStringList, QString>> cases{
        {{"zh-Hans", "en-US"}, "chi_sim+eng"}, {{"ja-JP"}, "jpn+eng"},  {{"ko-KR", "zh-Hans"}, "kor+eng"},
        {{"es-ES"}, "spa+eng"},                {{"en-US", "ja-JP"}, "eng"}, {{"fr-FR", "es-ES"}, "spa+eng"},
        {{}, "eng"},
    };
    for (const auto& [languages, expected] : cases) {
        EXPECT_EQ(TesseractTextRecognizer::tesseractLanguages(languages), expected) << languages.join(',').toStdString();
    }
}

} // namespace
} // namespace tavrinox
