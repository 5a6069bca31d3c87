// The shared mosaic worker when the program ends while it makes a copy.
#include <QCoreApplication>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

#include "app/annotation/MosaicPreviewWorker.h"

namespace tavrinox {
namespace {

constexpr char kChildVariable[] = "TAVRINOX_TEST_END_DURING_MOSAIC_COPY";

// Quitting with an editor open can end the program while a mosaic's copy is still being made:
// the copy is finished while the toolkit is whole, and the program ends cleanly. Run in a child
// process, which starts copies of a large image and ends at once.
TEST(MosaicPreviewWorker, AProgramEndingDuringACopyEndsCleanly)
{
    if (qEnvironmentVariableIsSet(kChildVariable)) {
        QImage source(3000, 2000, QImage::Format_RGB32);
        source.fill(Qt::darkCyan);
        std::vector<int> sizes;
        for (int size = 4; size <= 24; size += 4) {
            sizes.push_back(size);
        }
        // Left running on purpose: the process ends with the copies under way.
        auto* running = new QCoro::Task<std::map<int, QImage>>(MosaicPreviewWorker::shared().pixelatedImages(
            source, sizes, qint64(source.width()) * source.height(), nullptr));
#ifdef __SANITIZE_ADDRESS__
        __lsan_ignore_object(running);  // kept for the process's life on purpose, not lost
#else
        (void)running;
#endif
        return;
    }
    for (int run = 0; run < 2; ++run) {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kChildVariable), QStringLiteral("1"));
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=MosaicPreviewWorker.AProgramEndingDuringACopyEndsCleanly")});
        ASSERT_TRUE(child.waitForFinished(60000));
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << "run " << run;
        EXPECT_EQ(child.exitCode(), 0) << "run " << run << "\n" << child.readAll().toStdString();
    }
}

} // namespace
} // namespace tavrinox
