// Real recognition end to end on images this test draws: the on-device models through
// onnxruntime, and the system recogniser (Tesseract). Each engine is loaded once for the suite.

#include "app/ocr/NativePaddleOCRRuntime.h"
#include "app/ocr/OnnxRuntimeBackend.h"
#include "app/ocr/PaddleOCRModelFolder.h"
#include "app/ocr/TextRecognitionError.h"
#include "app/ocr/TextRecognitionService.h"
#include "platform/linux/TesseractTextRecognizer.h"
#include "tests/support/AwaitTask.h"

#include <QFont>
#include <QPainter>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <atomic>

namespace tavrinox {
namespace {

QImage renderLines(const QStringList& lines, const QString& family, int pixelSize = 28)
{
    QFont font(family);
    font.setPixelSize(pixelSize);
    const int lineHeight = pixelSize * 2;
    QImage image(900, lineHeight * int(lines.size()) + pixelSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(QColor(20, 20, 20));
    for (int i = 0; i < lines.size(); ++i) {
        painter.drawText(QPoint(24, pixelSize + 8 + i * lineHeight), lines[i]);
    }
    return image;
}

// Spaces are left out of the comparison: recognisers differ on them between CJK characters.
QString withoutSpaces(QString text)
{
    return text.remove(QRegularExpression(QStringLiteral("\\s")));
}

// The same text with accents taken off ("ó" reads "o").
QString withoutAccents(const QString& text)
{
    QString folded;
    for (const QChar c : text.normalized(QString::NormalizationForm_D)) {
        if (c.category() != QChar::Mark_NonSpacing) {
            folded.append(c);
        }
    }
    return folded;
}

// Noise, a single pixel and a very wide strip: each must end in an answer, never a crash or hang.
std::vector<QImage> oddImages()
{
    QImage noise(300, 200, QImage::Format_RGB32);
    quint32 seed = 12345;
    for (int y = 0; y < noise.height(); ++y) {
        for (int x = 0; x < noise.width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            noise.setPixel(x, y, seed >> 8);
        }
    }
    QImage tiny(1, 1, QImage::Format_RGB32);
    tiny.fill(Qt::white);
    QImage wide(20000, 100, QImage::Format_RGB32);
    wide.fill(Qt::white);
    return {noise, tiny, wide};
}

constexpr const char* kLatinFont = "DejaVu Sans";
constexpr const char* kCjkFont = "WenQuanYi Micro Hei";

class RealTextRecognition : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        model_ = resolveVerifiedModelRoot({QStringLiteral(TAVRINOX_BUILD_MODEL_DIR)});
        runtime_ = new NativePaddleOCRRuntime(std::make_unique<OnnxRuntimeBackend>());
        tesseract_ = new TesseractTextRecognizer();
    }
    static void TearDownTestSuite()
    {
        delete runtime_;
        delete tesseract_;
        model_.reset();
    }

    static std::shared_ptr<const VerifiedPaddleOCRModel> model_;
    static NativePaddleOCRRuntime* runtime_;
    static TesseractTextRecognizer* tesseract_;
};

std::shared_ptr<const VerifiedPaddleOCRModel> RealTextRecognition::model_;
NativePaddleOCRRuntime* RealTextRecognition::runtime_ = nullptr;
TesseractTextRecognizer* RealTextRecognition::tesseract_ = nullptr;

struct Sample {
    const char* name;
    QStringList lines;
    const char* font;
    QStringList languages;
};

TEST_F(RealTextRecognition, OnDeviceModelsReadEnglishSpanishAndChineseAndSurviveOddImages)
{
    ASSERT_TRUE(model_) << "the build's model folder fails its check";
    // The models' dictionary has accented vowels but no ñ, ¿ or ¡, and the recogniser mostly
    // reads accented vowels as plain ones: accents are left out of the comparison.
    const std::vector<Sample> samples{
        {"English", {"Save the capture as PNG", "Copied 42 characters"}, kLatinFont, {}},
        {"Spanish", {"Configuración rápida", "Texto reconocido"}, kLatinFont, {}},
        {"Chinese", {"文字识别测试", "已复制到剪贴板"}, kCjkFont, {}},
    };
    for (const Sample& sample : samples) {
        SCOPED_TRACE(sample.name);
        const QString text = test::awaitTask(runtime_->recognize(renderLines(sample.lines, sample.font), model_));
        EXPECT_EQ(withoutAccents(withoutSpaces(text)), withoutAccents(withoutSpaces(sample.lines.join(u'\n'))))
            << text.toStdString();
        EXPECT_EQ(text.count(u'\n'), sample.lines.size() - 1) << text.toStdString();
    }
    for (const QImage& image : oddImages()) {
        SCOPED_TRACE(image.width());
        try {
            test::awaitTask(runtime_->recognize(image, model_));
        } catch (const TextRecognitionError& error) {
            EXPECT_EQ(error.code(), TextRecognitionError::Code::noTextFound);
        }
    }
}

TEST_F(RealTextRecognition, SystemRecognizerReadsTheFiveInterfaceLanguagesAndSurvivesOddImages)
{
    const std::vector<Sample> samples{
        {"English", {"Save the capture as PNG"}, kLatinFont, {"en-US"}},
        {"Spanish", {"El año de la canción"}, kLatinFont, {"es-ES"}},
        {"Chinese", {"文字识别测试"}, kCjkFont, {"zh-Hans"}},
        {"Japanese", {"テキストを認識しました"}, kCjkFont, {"ja-JP"}},
        {"Korean", {"텍스트를 인식했습니다"}, kCjkFont, {"ko-KR"}},
    };
    for (const Sample& sample : samples) {
        SCOPED_TRACE(sample.name);
        const QImage image = renderLines(sample.lines, sample.font);
        const QString text = tesseract_->recognizeText(image, sample.languages);
        EXPECT_EQ(withoutSpaces(text), withoutSpaces(sample.lines.join(u'\n'))) << text.toStdString();
        // The program reads with every language it speaks, whatever the interface language: a
        // Japanese text on an English desktop comes back as Japanese.
        const QString read = tesseract_->recognizeText(image, TextRecognitionService::recognitionLanguages());
        EXPECT_EQ(withoutSpaces(read), withoutSpaces(sample.lines.join(u'\n'))) << read.toStdString();
    }
    // Tesseract's percent comes through as it reads line after line.
    std::atomic<double> furthest{-1};
    const QStringList lines{"Save the capture as PNG", "Copy to clipboard after capture", "Show a notification when done",
                            "Play the completion sound"};
    const QString text = tesseract_->recognizeText(renderLines(lines, kLatinFont), {QStringLiteral("en-US")},
                                                   [&furthest](double fraction) {
                                                       furthest = std::max(furthest.load(), fraction);
                                                   });
    EXPECT_EQ(withoutSpaces(text), withoutSpaces(lines.join(u'\n')));
    EXPECT_GT(furthest.load(), 0.3);
    for (const QImage& image : oddImages()) {
        SCOPED_TRACE(image.width());
        EXPECT_NO_THROW(tesseract_->recognizeText(image, {QStringLiteral("en-US")}));
    }
}

} // namespace
} // namespace tavrinox
