// Frame time of the annotation editor on a 3840 x 2160 capture holding 200 annotations: drawing
// a new rectangle, and moving one selected annotation. Each frame is one pointer movement
// handled by the model plus the repaint of what it dirtied. Also the memory that 100 undo
// entries of such a document keep.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>

#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/annotation/AnnotationCanvasWidget.h"
#include "app/annotation/AnnotationEditorModel.h"

using namespace tavrinox;

namespace {

constexpr int kWidth = 3840;
constexpr int kHeight = 2160;
constexpr int kFrames = 300;

AnnotationStyle styled(RGBAColor stroke, double width)
{
    return AnnotationStyle::make(stroke, RGBAColor::annotationTransparent, width, 1, 28, RGBAColor{1, 1, 1, 0.92}, 2,
                                 AnnotationMosaicMode::block);
}

// 200 annotations of every tool but mosaics, with long brush strokes.
std::vector<ScreenshotAnnotation> scene(int strokePoints)
{
    std::vector<ScreenshotAnnotation> list;
    QRandomGenerator rng(42);
    const RGBAColor red{1, 0.2, 0.1, 1};
    for (int i = 0; list.size() < 200; ++i) {
        const Point a{double(rng.bounded(kWidth - 400)), double(rng.bounded(kHeight - 400)) + 200};
        const Point b{a.x + 40 + rng.bounded(250), a.y - 30 - rng.bounded(180)};
        switch (i % 7) {
        case 0: list.push_back(ScreenshotAnnotation::rectangle(Rect(a.x, b.y, b.x - a.x, a.y - b.y), styled(red, 4))); break;
        case 1: list.push_back(ScreenshotAnnotation::ellipse(Rect(a.x, b.y, b.x - a.x, a.y - b.y), styled(red, 3))); break;
        case 2: list.push_back(ScreenshotAnnotation::arrow(a, b, styled(red, 5))); break;
        case 3: {
            std::vector<Point> path;
            for (int k = 0; k < strokePoints; ++k) {
                path.push_back({a.x + k * 300.0 / strokePoints, a.y - 30 * std::sin(k * 0.05)});
            }
            list.push_back(ScreenshotAnnotation::brush(std::move(path), styled(red, 8)));
            break;
        }
        case 4: list.push_back(ScreenshotAnnotation::makeText(QStringLiteral("Annotation %1").arg(i), a, AnnotationStyle::text)); break;
        case 5: list.push_back(ScreenshotAnnotation::number(i, a, AnnotationStyle::make({}, red, 2, 1, 24, {}, 2, AnnotationMosaicMode::block))); break;
        case 6: list.push_back(ScreenshotAnnotation::highlight(Rect(a.x, b.y, 300, 40), AnnotationStyle::highlight)); break;
        }
    }
    return list;
}

struct Editor : QObject {
    AnnotationOverlayKeyboardCoordinator keyboard;
    AnnotationEditorModel model;
    AnnotationCanvasWidget canvas;

    static AnnotationEditorInputs inputs(bool editableSelection = false)
    {
        AnnotationEditorInputs in;
        in.screenFrame = Rect(0, 0, kWidth, kHeight);
        // An editable selection starts smaller than the screen so that it can grow.
        in.selectionRect = editableSelection ? Rect(800, 500, 1600, 1000) : Rect(0, 0, kWidth, kHeight);
        in.isSelectionEditable = editableSelection;
        in.screenSnapshot = QImage(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
        in.screenSnapshot.fill(QColor(40, 90, 160));
        in.acceptsKeyboardCommands = true;
        in.initialAnnotations = editableSelection ? std::vector<ScreenshotAnnotation>() : scene(400);
        return in;
    }
    explicit Editor(bool editableSelection = false) : model(inputs(editableSelection), {}, &keyboard), canvas(model)
    {
        canvas.installEventFilter(this);
        canvas.show();
        QApplication::processEvents();
    }
    int paints = 0;
    void frame(Point p)
    {
        model.pointerMoved(p);
        // The repaint of the dirtied area: the update request's zero timer, then the paint.
        const int before = paints;
        for (int round = 0; round < 4 && paints == before; ++round) {
            QApplication::processEvents();
        }
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
        }
        return false;
    }
};

void report(benchmark::State& state, std::vector<double>& frames, int paints)
{
    state.counters["paints"] = paints;
    std::sort(frames.begin(), frames.end());
    state.counters["median_ms"] = frames[frames.size() / 2];
    state.counters["p99_ms"] = frames[std::size_t(double(frames.size()) * 0.99)];
}

void BM_EditorFrameDrawingRectangle(benchmark::State& state)
{
    Editor editor;
    std::vector<double> frames;
    for (auto _ : state) {
        frames.clear();
        editor.model.pointerPressed({1000, 600});
        for (int i = 0; i < kFrames; ++i) {
            QElapsedTimer timer;
            timer.start();
            editor.frame({1000.0 + i * 4, 600.0 + i * 3});
            frames.push_back(timer.nsecsElapsed() / 1e6);
        }
        editor.model.pointerReleased({1000.0 + kFrames * 4, 600.0 + kFrames * 3});
        editor.model.undo();
        QApplication::processEvents();
    }
    report(state, frames, editor.paints);
}
BENCHMARK(BM_EditorFrameDrawingRectangle)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_EditorFrameMovingSelection(benchmark::State& state)
{
    Editor editor;
    editor.model.setInteractionMode(AnnotationInteractionMode::selectAnnotations);
    const Rect target = *editor.model.annotations()[0].value.geometry.asRect();
    const Point grab{target.midX(), kHeight - target.midY()};
    std::vector<double> frames;
    for (auto _ : state) {
        frames.clear();
        editor.model.pointerPressed(grab);
        editor.model.pointerReleased(grab);
        editor.model.pointerPressed(grab);
        for (int i = 0; i < kFrames; ++i) {
            QElapsedTimer timer;
            timer.start();
            editor.frame({grab.x + i * 3, grab.y + i * 2});
            frames.push_back(timer.nsecsElapsed() / 1e6);
        }
        editor.model.pointerReleased({grab.x + kFrames * 3, grab.y + kFrames * 2});
        editor.model.undo();
        QApplication::processEvents();
    }
    report(state, frames, editor.paints);
}
BENCHMARK(BM_EditorFrameMovingSelection)->Iterations(3)->Unit(benchmark::kMillisecond);

// Dragging the bottom-right corner of the capture's selection (no annotations yet, as when an
// editor opens): the veil, the frame and its badge follow every frame.
void BM_EditorFrameAdjustingSelection(benchmark::State& state)
{
    const Point corner{800 + 1600, kHeight - 500.0};  // view space: bottom-right of the selection
    std::vector<double> frames;
    int paints = 0;
    for (auto _ : state) {
        Editor editor(true);  // each run starts from the same selection
        frames.clear();
        editor.model.pointerPressed(corner);
        for (int i = 0; i < kFrames; ++i) {
            QElapsedTimer timer;
            timer.start();
            editor.frame({corner.x + i * 2, corner.y - i});
            frames.push_back(timer.nsecsElapsed() / 1e6);
        }
        editor.model.pointerReleased({corner.x + kFrames * 2, corner.y - kFrames});
        QApplication::processEvents();
        paints = editor.paints;
    }
    report(state, frames, paints);
}
BENCHMARK(BM_EditorFrameAdjustingSelection)->Iterations(3)->Unit(benchmark::kMillisecond);

// Heap the 100 undo entries of a 200-annotation document keep, measured through malloc's own
// count; one edit between records detaches the list each time. Paths and texts stay shared.
void BM_HistoryOf100Entries(benchmark::State& state)
{
    const int strokePoints = int(state.range(0));
    const std::vector<ScreenshotAnnotation> annotations = scene(strokePoints);
    std::size_t pathBytes = 0;
    for (const ScreenshotAnnotation& a : annotations) {
        if (const auto* points = a.geometry.asPoints()) {
            pathBytes += points->size() * sizeof(Point);
        }
    }
    double historyBytes = 0;
    for (auto _ : state) {
        AnnotationList document;
        for (const ScreenshotAnnotation& a : annotations) {
            document.append(EditableAnnotation::make(a));
        }
        const std::size_t before = mallinfo2().uordblks;
        {
            AnnotationHistory history;
            for (int i = 0; i < 100; ++i) {
                history.record({document, std::nullopt});
                document[i % document.size()].value.style.lineWidth += 1;
            }
            historyBytes = double(mallinfo2().uordblks - before);
            benchmark::DoNotOptimize(history.undoStack.size());
        }
    }
    state.counters["history_MB"] = historyBytes / 1e6;
    state.counters["document_paths_MB"] = double(pathBytes) / 1e6;
}
BENCHMARK(BM_HistoryOf100Entries)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // Repaint as soon as asked rather than on the next 5 ms tick, so each frame is timed whole.
    qputenv("QT_QPA_UPDATE_IDLE_TIME", "0");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
