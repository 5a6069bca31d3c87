#include "app/ocr/OnnxRuntimeBackend.h"
#include "app/ocr/OnnxRuntimeError.h"
#include "app/ocr/PaddleOCRModelFolder.h"
#include "app/ocr/TextRecognitionError.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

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

// The library's telemetry, once started, keeps a device identifier and an event queue under the
// home folder's cache and a log file in /tmp. It must never start: the sessions are opened in a
// fresh process (the library loads once per process), with a home folder of its own.
TEST(OnnxRuntimeBackendDeathTest, OpeningSessionsLeavesNothingInTheHomeFolderOrTmp)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            QTemporaryDir home;
            qputenv("HOME", home.path().toLocal8Bit());
            qunsetenv("XDG_CACHE_HOME");
            const auto model = resolveVerifiedModelRoot({QStringLiteral(TAVRINOX_BUILD_MODEL_DIR)});
            if (!model) {
                std::fprintf(stderr, "the build's model folder fails its check\n");
                std::_Exit(2);
            }
            const PaddleOCRModelSessions sessions = OnnxRuntimeBackend().openSessions(
                model->file(PaddleOCRModelFile::detectionModel()), model->file(PaddleOCRModelFile::recognitionModel()));
            int written = 0;
            for (QDirIterator it(home.path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                 QDirIterator::Subdirectories);
                 it.hasNext();) {
                std::fprintf(stderr, "written: %s\n", qPrintable(it.next()));
                ++written;
            }
            const QString log = QStringLiteral("/tmp/mat-debug-%1.log").arg(QCoreApplication::applicationPid());
            if (QFile::exists(log)) {
                std::fprintf(stderr, "written: %s\n", qPrintable(log));
                QFile::remove(log);
                ++written;
            }
            home.remove();
            // No destructors of the library's threads and statics: only the files count here.
            std::_Exit(written == 0 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace tavrinox
