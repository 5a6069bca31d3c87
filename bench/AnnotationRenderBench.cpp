// Rendering cost of a busy annotated 4K capture and of exporting it on the presentation card.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QRandomGenerator>

#include <vector>

#include "core/annotation/AnnotationRenderer.h"
#include "core/image/Bitmap.h"
#include "core/image/PNGEncoder.h"
#include "core/style/TransparentImageRenderer.h"

using namespace tavrinox;

namespace {

constexpr int kWidth = 3840;
constexpr int kHeight = 2160;

// A desktop-like capture: gradient background with a noisy, photo-like region.
const QImage& capture()
{
    // A function-local static is built on the first call and then shared. The benchmarks call this
    // before their timed loops, so generating the pixels is not measured.
    static const QImage image = [] {
        QImage img = makeBitmap(kWidth, kHeight);
        // The fixed seed repeats the same noise on every run, which keeps timings and PNG sizes
        // comparable.
        QRandomGenerator rng(7);
        for (int y = 0; y < kHeight; ++y) {
            uchar* px = img.scanLine(y);
            for (int x = 0; x < kWidth; ++x, px += 4) {
                // True for x 2401 to 3839 and y 1201 to 2159, a block of 1439 x 959 pixels in the
                // corner where both coordinates are largest.
                const bool noisy = x > 2400 && y > 1200;
                // Multiplying before the integer division keeps the gradient: x = 1920 gives 127
                // and x = 3839 gives 254, while dividing first would give 0 everywhere.
                px[0] = uchar(x * 255 / kWidth);
                px[1] = uchar(y * 255 / kHeight);
                // Stays within 128 to 191, so the byte cannot wrap.
                px[2] = uchar(128 + (noisy ? int(rng.bounded(64)) : 0));
                px[3] = 255;
            }
        }
        return img;
    }();
    return image;
}

AnnotationStyle styled(RGBAColor stroke, RGBAColor fill, double width)
{
    return AnnotationStyle::make(stroke, fill, width, 1, 28, RGBAColor{1, 1, 1, 0.94}, 2,
                                 AnnotationMosaicMode::block);
}

// 200 annotations: 10 smear mosaics of 400 x 300, then a mix of every other tool.
std::vector<ScreenshotAnnotation> scene(bool distinctBlockSizes)
{
    std::vector<ScreenshotAnnotation> list;
    // The flag changes no random draw, so both variants place the same shapes at the same
    // positions and differ only in the smear line widths.
    QRandomGenerator rng(42);
    // The margin is the room kept for a shape's size. With 400, x is at most 3439, so a 400-wide
    // mosaic still ends inside the 3840-wide image.
    const auto rx = [&](int margin) { return double(rng.bounded(kWidth - margin)); };
    const auto ry = [&](int margin) { return double(rng.bounded(kHeight - margin)); };
    for (int i = 0; i < 10; ++i) {
        AnnotationStyle smear = AnnotationStyle::mosaic;
        smear.mosaicMode = AnnotationMosaicMode::smear;
        // Distinct widths run 12, 17, 22 up to 57, one per smear; otherwise all ten share 12.
        smear.lineWidth = distinctBlockSizes ? 12 + 5 * i : 12;
        list.push_back(ScreenshotAnnotation::mosaic(Rect(rx(400), ry(300), 400, 300), smear));
    }
    const RGBAColor red{1, 0.2, 0.1, 1};
    const RGBAColor blue{0.1, 0.3, 0.9, 1};
    // The list size ends the loop, so every case has to append exactly one item. The ten smears
    // leave 190 to add: 22 rectangles and 21 of each other kind.
    for (int i = 0; list.size() < 200; ++i) {
        const Point a{rx(300), ry(300)};
        // b always lies at a larger x and y than a, so the widths (40 to 289) and heights (30 to
        // 279) below are positive. At most b is (3828, 2138), still inside the image.
        const Point b{a.x + 40 + rng.bounded(250), a.y + 30 + rng.bounded(250)};
        switch (i % 9) {
        case 0:
            list.push_back(ScreenshotAnnotation::rectangle(Rect(a.x, a.y, b.x - a.x, b.y - a.y), styled(red, {}, 4)));
            break;
        case 1:
            list.push_back(ScreenshotAnnotation::ellipse(Rect(a.x, a.y, b.x - a.x, b.y - a.y), styled(blue, {}, 3)));
            break;
        case 2:
            list.push_back(ScreenshotAnnotation::line(a, b, styled(red, {}, 5)));
            break;
        case 3:
            list.push_back(ScreenshotAnnotation::arrow(a, b, styled(red, red, 6)));
            break;
        case 4: {
            std::vector<Point> path;
            for (int k = 0; k < 40; ++k) {
                // A wave of about two and a half periods, 234 wide and up to 30 either side of
                // a.y, so points can fall slightly outside the image when a.y is below 30.
                path.push_back({a.x + k * 6, a.y + 30 * std::sin(k * 0.4)});
            }
            list.push_back(ScreenshotAnnotation::brush(std::move(path), styled(blue, {}, 8)));
            break;
        }
        case 5:
            list.push_back(ScreenshotAnnotation::makeText(QStringLiteral("Annotation %1").arg(i), a, AnnotationStyle::text));
            break;
        case 6:
            list.push_back(ScreenshotAnnotation::number(i, a, styled(red, blue, 2)));
            break;
        case 7:
            list.push_back(ScreenshotAnnotation::highlight(Rect(a.x, a.y, 300, 40), AnnotationStyle::highlight));
            break;
        case 8:
            list.push_back(ScreenshotAnnotation::mosaic(Rect(a.x, a.y, 120, 40), AnnotationStyle::mosaic));
            break;
        }
    }
    return list;
}

void BM_Render200Annotations(benchmark::State& state)
{
    const QImage& image = capture();
    // Built ahead of the loop so that only rendering is timed. The benchmark argument, 0 or 1,
    // selects the smear variant.
    const std::vector<ScreenshotAnnotation> annotations = scene(state.range(0) != 0);
    const AnnotationRenderer renderer;
    for (auto _ : state) {
        QImage out = renderer.render(image, {annotations, 1});
        // Keeps the optimizer from dropping the result. constBits() reads the pointer without
        // detaching the image, so no pixel copy is added to the timing.
        benchmark::DoNotOptimize(out.constBits());
    }
    state.SetLabel(state.range(0) ? "10 distinct smear block sizes" : "one smear block size");
}
BENCHMARK(BM_Render200Annotations)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2);

void BM_PresentationCardRender(benchmark::State& state)
{
    // Uses the bare capture, so the card's cost is measured without any annotation work.
    const QImage& image = capture();
    const TransparentImageRenderer renderer;
    for (auto _ : state) {
        QImage out = renderer.render(image, ScreenshotStyle::presentationCard);
        benchmark::DoNotOptimize(out.constBits());
    }
}
BENCHMARK(BM_PresentationCardRender)->Unit(benchmark::kMillisecond)->MinTime(2);

void BM_PresentationCardPng(benchmark::State& state)
{
    // Annotating and card rendering happen once, before the loop, which leaves PNG encoding as the
    // only timed work.
    const QImage annotated = AnnotationRenderer().render(capture(), {scene(false), 1});
    const TransparentImageRenderer renderer;
    const QImage card = renderer.render(annotated, ScreenshotStyle::presentationCard);
    qint64 bytes = 0;
    for (auto _ : state) {
        const QByteArray png = encodePNG(card);
        bytes = png.size();
    }
    // Size of the last encoded PNG in units of 1,000,000 bytes.
    state.counters["png_MB"] = double(bytes) / 1e6;
}
BENCHMARK(BM_PresentationCardPng)->Unit(benchmark::kMillisecond)->MinTime(3);

} // namespace

int main(int argc, char** argv)
{
    // Has to come before the application object, which picks its platform plugin when constructed.
    // A value already set by the caller is kept; otherwise no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);  // fonts for text and numbered markers
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
