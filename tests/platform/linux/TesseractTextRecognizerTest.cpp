/*
 * Maps language tags to the names of installed Tesseract languages, joined by a plus sign in the
 * order requested.
 */
#include "platform/linux/TesseractTextRecognizer.h"

#include <gtest/gtest.h>

namespace tavrinox {
namespace {

TEST(TesseractTextRecognizer, EveryInstalledLanguageInTheRequestedOrder)
{
    const QStringList all{"chi_sim", "eng", "jpn", "kor", "spa", "osd"};
    const QStringList five{"zh-Hans", "en-US", "ja-JP", "ko-KR", "es-ES"};
    struct Case {
        QStringList languages;
        QStringList installed;
        QString expected;
    };
    // Languages without an installed match are dropped and repeats are named once: ja-JP, en-US,
    // ja gives "jpn+eng". When nothing remains the answer is "eng", even if no language is
    // installed.
    const Case cases[] = {
        {five, all, "chi_sim+eng+jpn+kor+spa"},
        {five, {"eng", "jpn"}, "eng+jpn"},
        {{"ja-JP", "en-US", "ja"}, all, "jpn+eng"},
        {{"fr-FR", "es-ES"}, all, "spa"},
        {{"fr-FR"}, all, "eng"},
        {five, {}, "eng"},
        {{}, all, "eng"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TesseractTextRecognizer::tesseractLanguages(c.languages, c.installed), c.expected)
            << c.languages.join(',').toStdString() << " / " << c.installed.join(',').toStdString();
    }
}

} // namespace
} // namespace tavrinox
