#include "app/ocr/OnnxRuntimeBackend.h"
#include "app/ocr/OnnxRuntimeError.h"
#include "app/ocr/TextRecognitionError.h"

#include <gtest/gtest.h>

namespace tavrinox {
namespace {

TEST(OnnxRuntimeBackend, MissingLibraryMakesTheEngineUnavailable)
{
    OnnxRuntimeBackend backend(QStringLiteral("libonnxruntime-not-installed.so.1"));
    try {
        backend.openSessions("det", "rec");
        ADD_FAILURE() << "no error";
    } catch (const TextRecognitionError& error) {
        EXPECT_EQ(error.code(), TextRecognitionError::Code::paddleOCRUnavailable);
        EXPECT_TRUE(error.description().startsWith(QStringLiteral(
            "PP-OCRv4 (on-device) is not available locally. The onnxruntime library could not be loaded: ")))
            << error.what();
    }
}

TEST(OnnxRuntimeBackend, ModelBytesItCannotReadGiveOnnxruntimesOwnError)
{
    OnnxRuntimeBackend backend;
    try {
        backend.openSessions("not a model", "not a model either");
        ADD_FAILURE() << "no error";
    } catch (const OnnxRuntimeError& error) {
        EXPECT_FALSE(error.description().isEmpty());
        EXPECT_NE(error.code(), 0);
    }
}

} // namespace
} // namespace tavrinox
