#include "app/output/CapturedImageLoader.h"

#include "tests/support/AwaitTask.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

namespace tavrinox {
namespace {

TEST(CapturedImageLoaderTest, ReadsTheImageBackOrFailsWithTheLoadError)
{
    test::TempDir dir;
    QImage written(5, 3, QImage::Format_RGBA8888_Premultiplied);
    written.fill(QColor(10, 200, 30));
    ASSERT_TRUE(written.save(dir.file(QStringLiteral("a.png"))));
    QFile text(dir.file(QStringLiteral("b.png")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not an image");
    text.close();

    const QImage loaded = test::awaitTask(loadCapturedImage(dir.file(QStringLiteral("a.png"))));
    EXPECT_EQ(loaded.format(), QImage::Format_RGBA8888_Premultiplied);
    EXPECT_EQ(loaded, written);

    for (const QString& name : {QStringLiteral("b.png"), QStringLiteral("missing.png"), QString()}) {
        try {
            test::awaitTask(loadCapturedImage(dir.file(name)));
            ADD_FAILURE() << name.toStdString();
        } catch (const CapturedImageLoadError& e) {
            EXPECT_EQ(e.description(), QStringLiteral("Could not load the latest capture for text recognition."));
        }
    }
}

} // namespace
} // namespace tavrinox
