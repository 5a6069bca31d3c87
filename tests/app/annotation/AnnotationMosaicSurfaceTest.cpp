#include "app/annotation/AnnotationCanvasWidget.h"
#include "app/annotation/AnnotationMosaicSurface.h"
#include "core/color/ColorSampler.h"
#include "core/annotation/MosaicPreview.h"
#include "tests/app/annotation/AnnotationEditorFixture.h"
#include "tests/support/Eventually.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoro/QCoroFuture>
#include <QMouseEvent>
#include <QPromise>

using namespace tavrinox;
using namespace tavrinox::testing;

namespace {

using Copies = std::map<int, QImage>;

// A worker that answers only when the test says so, with real copies.
class HeldWorker final : public MosaicPreviewWorker {
public:
    struct Request {
        QImage source;
        std::vector<int> sizes;
        qint64 budget = 0;
        CancelFlag cancelled;
        std::shared_ptr<QPromise<Copies>> promise;
    };
    std::vector<Request> requests;

    QCoro::Task<Copies> pixelatedImages(QImage source, std::vector<int> sizes, qint64 budget,
                                        CancelFlag cancelled) override
    {
        auto promise = std::make_shared<QPromise<Copies>>();
        promise->start();
        QFuture<Copies> future = promise->future();
        requests.push_back({source, sizes, budget, cancelled, promise});
        co_return co_await future;
    }

    void answer(std::size_t index)
    {
        Request& r = requests.at(index);
        Copies copies;
        for (const int size : r.sizes) {
            copies.emplace(size, MosaicPreview::pixelatedCopy(r.source, size, r.budget));
        }
        r.promise->addResult(copies);
        r.promise->finish();
        QApplication::processEvents();
        QApplication::processEvents();
    }
};

QImage noise(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            image.setPixel(x, y, qRgb((x * 37 + y * 11) % 256, (x * 5 + y * 29) % 256, (x ^ y) % 256));
        }
    }
    return image;
}

ScreenshotAnnotation smear(double lineWidth, double x = 20)
{
    AnnotationStyle style = AnnotationStyle::make({1, 0, 0, 1}, {0, 0, 0, 0}, lineWidth, 1, 24, {0, 0, 0, 0}, 0,
                                                  AnnotationMosaicMode::smear);
    return {AnnotationTool::mosaic, AnnotationGeometry::points({{x, 20}, {x + 40, 30}}), style, {}};
}

} // namespace

// The generation counter: results of a request that was replaced, or of a surface that
// changed its source, are never applied; an unchanged size list never restarts the work.
TEST(AnnotationMosaicSurface, AppliesOnlyTheResultsOfTheCurrentRequest)
{
    HeldWorker worker;
    AnnotationMosaicSurface surface(worker);
    int fullRedraws = 0;
    QObject::connect(&surface, &AnnotationMosaicSurface::needsFullDisplay, [&] { ++fullRedraws; });
    const QImage source = noise(200, 100);

    surface.update(source, {smear(10)});
    ASSERT_EQ(worker.requests.size(), 1u);
    EXPECT_EQ(worker.requests[0].sizes, std::vector<int>{12});
    EXPECT_EQ(worker.requests[0].budget, 4194304);
    EXPECT_TRUE(surface.isPreparing());

    // Moving the stroke keeps the size list: no new request.
    surface.update(source, {smear(10, 30)});
    EXPECT_EQ(worker.requests.size(), 1u);

    // A second size replaces the request; the first one's answer is dropped.
    const quint64 before = surface.generation();
    surface.update(source, {smear(10, 30), smear(20)});
    ASSERT_EQ(worker.requests.size(), 2u);
    EXPECT_GT(surface.generation(), before);
    EXPECT_TRUE(worker.requests[0].cancelled->load());
    EXPECT_EQ(worker.requests[1].sizes, (std::vector<int>{12, 20}));
    worker.answer(0);
    EXPECT_TRUE(surface.pixelatedSources().empty());
    worker.answer(1);
    EXPECT_EQ(surface.pixelatedSources().size(), 2u);
    EXPECT_FALSE(surface.isPreparing());

    // Dropping a size keeps the other copy and needs no work.
    surface.update(source, {smear(20)});
    EXPECT_EQ(worker.requests.size(), 2u);
    ASSERT_EQ(surface.pixelatedSources().size(), 1u);
    EXPECT_TRUE(surface.pixelatedSources().contains(20));

    // Five sizes lower the budget: copies made under the old one are discarded.
    surface.update(source, {smear(13), smear(14), smear(15), smear(16), smear(20)});
    ASSERT_EQ(worker.requests.size(), 3u);
    EXPECT_EQ(worker.requests[2].budget, 3355443);
    EXPECT_EQ(worker.requests[2].sizes, (std::vector<int>{13, 14, 15, 16, 20}));
    EXPECT_TRUE(surface.pixelatedSources().empty());

    // A new source object drops everything, and the pending answer with it.
    const int redraws = fullRedraws;
    surface.update(noise(200, 100), {smear(20)});
    EXPECT_GT(fullRedraws, redraws);
    ASSERT_EQ(worker.requests.size(), 4u);
    worker.answer(2);
    EXPECT_TRUE(surface.pixelatedSources().empty());
    worker.answer(3);
    EXPECT_EQ(surface.pixelatedSources().size(), 1u);

    // No mosaics left: the layer goes away and nothing more is asked.
    surface.update(source, {});
    EXPECT_FALSE(surface.hasMosaics());
    EXPECT_EQ(worker.requests.size(), 4u);
}

// The real shared worker makes the copies off the GUI thread.
TEST(AnnotationMosaicSurface, SharedWorkerDeliversTheCopies)
{
    AnnotationMosaicSurface surface;
    surface.update(noise(300, 200), {smear(10), smear(40)});
    ASSERT_TRUE(test::waitUntil([&] { return surface.pixelatedSources().size() == 2; }));
    EXPECT_EQ(surface.pixelatedSources().at(40).size(), QSize(300, 200));
}

// A smear stroke drawn over a region capture shows first as a solid stroke of its colour, then
// pixelated once its copy arrives; the layer above leaves pointer events to the editor.
TEST(AnnotationMosaicSurface, CanvasShowsASolidStrokeThenThePixelatedOne)
{
    AnnotationEditorInputs inputs = EditorFixture::defaultInputs();
    inputs.image = QImage();
    inputs.screenSnapshot = noise(400, 300);
    inputs.isSelectionEditable = true;
    EditorFixture fixture(std::move(inputs));
    HeldWorker worker;
    AnnotationCanvasWidget canvas(fixture.m(), nullptr, &worker);
    canvas.show();
    fixture.m().colorSelection().select(
        ColorSampler::sample(RGBColor::make(1, 0, 0, 1), ColorEncoding::sRGB, ColorSampler::defaultNames()));
    fixture.m().setInteractionMode(AnnotationInteractionMode::annotate);
    fixture.m().setSelectedTool(AnnotationTool::mosaic);
    fixture.m().setLineWidth(24);
    const auto send = [&](QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, canvas.mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          buttons, Qt::NoModifier);
        QApplication::sendEvent(&canvas, &event);
    };
    send(QEvent::MouseButtonPress, {130, 100}, Qt::LeftButton);
    send(QEvent::MouseMove, {200, 100}, Qt::LeftButton);
    send(QEvent::MouseMove, {260, 100}, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, {260, 100}, Qt::NoButton);
    ASSERT_EQ(fixture.m().annotations().size(), 1);
    ASSERT_EQ(worker.requests.size(), 1u);
    EXPECT_EQ(worker.requests[0].sizes, std::vector<int>{24});
    EXPECT_EQ(worker.requests[0].source.size(), QSize(400, 300));  // the whole frozen screen

    const auto picture = [&] { return canvas.grab().toImage().convertToFormat(QImage::Format_RGB32); };
    QImage solid = picture();
    EXPECT_EQ(solid.pixelColor(200, 100), QColor(255, 0, 0));
    EXPECT_EQ(solid.pixelColor(150, 103), QColor(255, 0, 0));
    EXPECT_NE(solid.pixelColor(200, 130), QColor(255, 0, 0));  // beside the stroke

    worker.answer(0);
    const QImage pixelated = picture();
    const QColor at = pixelated.pixelColor(200, 100);
    EXPECT_NE(at, QColor(255, 0, 0));
    // The colour is the pixelated frozen screen's under that point.
    const QImage copy = MosaicPreview::pixelatedCopy(noise(400, 300), 24, 4194304);
    EXPECT_EQ(at, copy.pixelColor(200, 100));
    EXPECT_NE(pixelated.pixelColor(200, 130), QColor(255, 0, 0));

    // Moving the selection shows what now lies under the stroke without pixelating again.
    fixture.m().setInteractionMode(AnnotationInteractionMode::adjustSelection);
    send(QEvent::MouseButtonPress, {150, 70}, Qt::LeftButton);
    send(QEvent::MouseMove, {160, 75}, Qt::LeftButton);
    send(QEvent::MouseMove, {170, 80}, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, {170, 80}, Qt::NoButton);
    ASSERT_EQ(fixture.m().localSelection(), Rect(120, 60, 200, 100));
    EXPECT_EQ(worker.requests.size(), 1u);
    EXPECT_EQ(picture().pixelColor(220, 110), copy.pixelColor(220, 110));
}
