/*
 * Checks that the recogniser's module is opened by the first recognition and not by construction.
 * When the module cannot be opened, recognition throws an error with the reason and the recogniser
 * stays unloaded.
 */
#include "platform/linux/LazyTesseractTextRecognizer.h"

#include "platform/PlatformError.h"

#include <QImage>

#include <gtest/gtest.h>

namespace tavrinox {
namespace {

QImage blank()
{
    QImage image(64, 32, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

TEST(LazyTesseractTextRecognizer, AModuleThatCannotBeOpenedIsAnErrorWithTheReasonEveryTime)
{
    LazyTesseractTextRecognizer recognizer(QStringLiteral("libtavrinox-no-such-module.so"));
    // The second round shows that an earlier failure is not remembered as success: the same full
    // error comes again instead of an empty text.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            recognizer.recognizeText(blank(), {QStringLiteral("en-US")});
            ADD_FAILURE() << "no error";
        } catch (const PlatformError& error) {
            EXPECT_TRUE(error.description().startsWith(QStringLiteral("The system text recogniser could not be loaded: ")));
            EXPECT_TRUE(error.description().contains(QStringLiteral("libtavrinox-no-such-module.so")));
        }
        EXPECT_FALSE(recognizer.isLoaded());
    }
}

TEST(LazyTesseractTextRecognizer, TheBuiltModuleOpensOnTheFirstRecognitionOnly)
{
    LazyTesseractTextRecognizer recognizer;
    EXPECT_FALSE(recognizer.isLoaded());
    // A white image holds no text, so an empty result means success here, and an empty QString
    // equals a null one.
    EXPECT_EQ(recognizer.recognizeText(blank(), {QStringLiteral("en-US")}), QString());
    EXPECT_TRUE(recognizer.isLoaded());
}

} // namespace
} // namespace tavrinox
