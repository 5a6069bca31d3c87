// How long a capture started from the program's own window waits before it freezes: from hiding a
// 620x780 window (the main window's size) to the capture layer saying its place shows what lies
// under it, over a window of this process that repaints as soon as its event loop runs, and over
// the bare desktop. The layer used to give every hidden window a fixed 80 ms instead.
// Run it inside scripts/with-x11-session.sh:
//   scripts/with-x11-session.sh -- build/bench/OwnWindowsUncoveringBenchmark
// Timings swing with the load of the machine.
#include "platform/linux/X11ScreenCaptureProvider.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

using namespace tavrinox;

class PlainWindow : public QWidget {
public:
    PlainWindow(const QRect& frame, QColor color)
        : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint), color_(color)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setGeometry(frame);
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), color_); }

private:
    QColor color_;
};

// Spins the event loop until `done`; false after 5 s.
template <typename Done>
bool spinUntil(Done done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > 5000) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

void hideAndWait(benchmark::State& state, bool windowUnder)
{
    X11ScreenCaptureProvider provider;
    std::unique_ptr<PlainWindow> under;
    if (windowUnder) {
        under = std::make_unique<PlainWindow>(QRect(100, 60, 900, 900), QColor(40, 120, 200));
        under->show();
    }
    PlainWindow ours(QRect(240, 120, 620, 780), QColor(245, 245, 247));
    for (auto _ : state) {
        state.PauseTiming();
        ours.show();
        // Painted: a frame later the server holds its pixels.
        spinUntil([&] { return ours.isVisible(); });
        QElapsedTimer settle;
        settle.start();
        spinUntil([&] { return settle.elapsed() > 100; });
        state.ResumeTiming();

        std::unique_ptr<UncoveringWatch> watch = provider.watchUncovering({std::uint32_t(ours.winId())});
        ours.hide();
        if (!watch || !spinUntil([&] { return watch->isUncovered(); })) {
            state.SkipWithError("the place was not uncovered");
            return;
        }
    }
}

void BM_HideOverAWindowThatRepaints(benchmark::State& state) { hideAndWait(state, true); }
void BM_HideOverTheDesktop(benchmark::State& state) { hideAndWait(state, false); }

BENCHMARK(BM_HideOverAWindowThatRepaints)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_HideOverTheDesktop)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
