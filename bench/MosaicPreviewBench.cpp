// The editor's mosaics on a 3840 x 2160 frozen screen: the time from a new smear mosaic to its
// pixelated preview on screen (stroke drawn, released, repainted), and the frame time while the
// selection is dragged with three mosaics in it (target under 8 ms). Each
// frame is one pointer movement handled by the model plus the repaint it caused. Prints median
// and p99 and the machine's load average.
//
//   build/bench/MosaicPreviewBench [runs]
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/annotation/AnnotationCanvasWidget.h"
#include "app/annotation/AnnotationEditorModel.h"
#include "bench/ScreenshotLikeImage.h"
#include "bench/MachineFigures.h"

using namespace tavrinox;

namespace {

using tavrinox::bench::loadAverage;

constexpr int kWidth = 3840;
constexpr int kHeight = 2160;

struct Editor : QObject {
    AnnotationOverlayKeyboardCoordinator keyboard;
    AnnotationEditorModel model;
    AnnotationCanvasWidget canvas;
    int paints = 0;

    static AnnotationEditorInputs inputs(const QImage& snapshot)
    {
        AnnotationEditorInputs in;
        in.screenFrame = Rect(0, 0, kWidth, kHeight);
        in.selectionRect = Rect(800, 500, 1600, 1000);  // view: (800, 660, 1600, 1000)
        in.isSelectionEditable = true;
        in.screenSnapshot = snapshot;
        in.acceptsKeyboardCommands = true;
        return in;
    }
    explicit Editor(const QImage& snapshot) : model(inputs(snapshot), {}, &keyboard), canvas(model)
    {
        canvas.installEventFilter(this);
        canvas.show();
        QApplication::processEvents();
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        paints += event->type() == QEvent::Paint;
        return false;
    }
    // Processes events until a repaint happened (or a few rounds passed).
    void repaint()
    {
        const int before = paints;
        for (int round = 0; round < 4 && paints == before; ++round) {
            QApplication::processEvents();
        }
    }
    // Draws a smear stroke; `releasedAt` gets the time of the release, in ms since `clock` began.
    void stroke(Point from, Point to, double width, std::vector<double>* releasedAt = nullptr,
                const QElapsedTimer* clock = nullptr)
    {
        model.setInteractionMode(AnnotationInteractionMode::annotate);
        model.setSelectedTool(AnnotationTool::mosaic);
        model.setSelectedMosaicMode(AnnotationMosaicMode::smear);
        model.setLineWidth(width);
        model.pointerPressed(from);
        for (int i = 1; i <= 20; ++i) {
            model.pointerMoved({from.x + (to.x - from.x) * i / 20, from.y + (to.y - from.y) * i / 20});
        }
        if (releasedAt) {
            releasedAt->push_back(clock ? double(clock->nsecsElapsed()) / 1e6 : 0);
        }
        model.pointerReleased(to);
    }
};

struct Summary {
    double median = 0;
    double p99 = 0;
};

Summary summarise(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return {values[values.size() / 2], values[std::min(values.size() - 1, std::size_t(double(values.size()) * 0.99))]};
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    qputenv("QT_QPA_UPDATE_IDLE_TIME", "0");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 15;
    const QImage snapshot = bench::screenshotLike(kWidth, kHeight);
    const QString loadBefore = loadAverage();

    // A new mosaic to its pixelated preview: each run a new editor, so nothing is pixelated yet.
    std::vector<double> toPreview;
    std::vector<double> afterRelease;  // the part of it from the pointer's release
    for (int run = 0; run < runs; ++run) {
        Editor editor(snapshot);
        QElapsedTimer timer;
        timer.start();
        editor.stroke({1000, 900}, {1900, 1100}, 30, &afterRelease, &timer);
        editor.repaint();
        toPreview.push_back(double(timer.nsecsElapsed()) / 1e6);
        afterRelease.back() = double(timer.nsecsElapsed()) / 1e6 - afterRelease.back();
    }

    // Dragging the selection with three mosaics in it (two strokes of two sizes and a block).
    Editor editor(snapshot);
    editor.stroke({1000, 900}, {1900, 1100}, 30);
    editor.stroke({1100, 1300}, {2200, 1250}, 16);
    editor.model.setSelectedMosaicMode(AnnotationMosaicMode::block);
    editor.model.pointerPressed({1500, 1400});
    editor.model.pointerMoved({1800, 1550});
    editor.model.pointerReleased({1800, 1550});
    editor.repaint();
    const auto dragFrames = [&editor] {
        std::vector<double> frames;
        for (int run = 0; run < 2; ++run) {
            editor.model.setInteractionMode(AnnotationInteractionMode::adjustSelection);
            const Point grab{1600, 1150};
            editor.model.pointerPressed(grab);
            for (int i = 1; i <= 200; ++i) {
                const double sign = run % 2 ? -1 : 1;
                QElapsedTimer timer;
                timer.start();
                editor.model.pointerMoved({grab.x + sign * i * 2.0, grab.y + sign * i});
                editor.repaint();
                frames.push_back(double(timer.nsecsElapsed()) / 1e6);
            }
            const double sign = run % 2 ? -1 : 1;
            editor.model.pointerReleased({grab.x + sign * 400, grab.y + sign * 200});
            QApplication::processEvents();
        }
        return frames;
    };
    const std::vector<double> frames = dragFrames();
    // The same drag with no annotation at all, for comparison.
    editor.model.clearAnnotations();
    QApplication::processEvents();
    const std::vector<double> plainFrames = dragFrames();

    const Summary preview = summarise(toPreview);
    const Summary frame = summarise(frames);
    std::printf("3840x2160 frozen screen, mosaic layer\n");
    std::printf("new smear mosaic to pixelated preview: median %.1f ms, p99 %.1f ms (%d runs; target <= 33)\n",
                preview.median, preview.p99, runs);
    std::printf("  of which from the release to the pixelated mosaic on screen: median %.1f ms\n",
                summarise(afterRelease).median);
    const Summary plain = summarise(plainFrames);
    std::printf("selection drag with 3 mosaics: median %.2f ms, p99 %.2f ms per frame (%zu frames; target <= 8)\n",
                frame.median, frame.p99, frames.size());
    std::printf("the same drag without annotations: median %.2f ms, p99 %.2f ms per frame\n", plain.median, plain.p99);
    std::printf("load average before: %s, after: %s\n", qPrintable(loadBefore), qPrintable(loadAverage()));
    return 0;
}
