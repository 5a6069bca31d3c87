// The PNG writer beside Qt's, in the same run, on a 3840x2160 screenshot-like capture (opaque:
// RGB) and on that capture on its presentation card (transparent margins: RGBA). Prints the median
// wall time, the median CPU time of the whole process (ours spreads a large image over several
// threads; CPU time is the steadier figure on a machine shared with other work) and the size of
// each, and their ratios to Qt's default writer. The sweep rows measure the row filters and
// compression levels the default was chosen from; the strategy rows zlib's levels and its
// run-length strategy with the "up" filter, also on a real screen grab when one is given.
//
// Run: build/bench/PNGEncodingBench [--grab FILE] [--benchmark_filter=...]

#include "app/foundation/concurrency/ParallelJobsPool.h"
#include "app/output/CaptureOutputPipeline.h"
#include "bench/ScreenshotLikeImage.h"
#include "core/image/PNGEncoder.h"
#include "core/style/TransparentImageRenderer.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImageWriter>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

using namespace tavrinox;

namespace {

const QImage& capture4K()
{
    static const QImage image = bench::screenshotLike(3840, 2160);
    return image;
}

const QImage& card4K()
{
    static const QImage image = TransparentImageRenderer().render(capture4K(), ScreenshotStyle::presentationCard);
    return image;
}

QByteArray qtPNG(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    writer.write(image);
    return bytes;
}

double milliseconds(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

double median(std::vector<double> values)
{
    std::nth_element(values.begin(), values.begin() + std::ptrdiff_t(values.size() / 2), values.end());
    return values[values.size() / 2];
}

struct Result {
    double wallMs = 0;
    double cpuMs = 0;
    qsizetype bytes = 0;
};

std::map<std::string, Result>& results()
{
    static std::map<std::string, Result> table;
    return table;
}

template <typename Encode>
void run(benchmark::State& state, const std::string& name, Encode encode)
{
    std::vector<double> wall;
    std::vector<double> cpu;
    qsizetype size = 0;
    for (auto _ : state) {
        const double wallStart = milliseconds(CLOCK_MONOTONIC);
        const double cpuStart = milliseconds(CLOCK_PROCESS_CPUTIME_ID);
        const QByteArray bytes = encode();
        cpu.push_back(milliseconds(CLOCK_PROCESS_CPUTIME_ID) - cpuStart);
        wall.push_back(milliseconds(CLOCK_MONOTONIC) - wallStart);
        size = bytes.size();
        benchmark::DoNotOptimize(bytes.constData());
    }
    results()[name] = {median(wall), median(cpu), size};
    state.counters["MB"] = double(size) / 1e6;
}

// A screen grab read from --grab (an image file), opaque as captures are; null without one.
QImage& grab()
{
    static QImage image;
    return image;
}

const QImage& subject(int which)
{
    return which == 0 ? capture4K() : which == 1 ? card4K() : grab();
}

std::string subjectName(int which)
{
    return which == 0 ? "capture" : which == 1 ? "card" : "grab";
}

void BM_QtWriter(benchmark::State& state)
{
    const int which = int(state.range(0));
    if (subject(which).isNull()) {
        state.SkipWithError("no --grab image");
        return;
    }
    run(state, subjectName(which) + ": Qt", [&] { return qtPNG(subject(which)); });
}
BENCHMARK(BM_QtWriter)->ArgName("subject")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(7);

void BM_Ours(benchmark::State& state)
{
    const int which = int(state.range(0));
    run(state, subjectName(which) + ": ours", [&] { return CaptureOutputPipeline::pngData(subject(which)); });
}
BENCHMARK(BM_Ours)->ArgName("card")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(15);

// The same bytes with the runs made one after the other on the calling thread.
void BM_OursOneThread(benchmark::State& state)
{
    const int which = int(state.range(0));
    run(state, subjectName(which) + ": ours, one thread", [&] { return encodePNG(subject(which)); });
}
BENCHMARK(BM_OursOneThread)->ArgName("card")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(7);

const char* filterName(PNGRowFilter filter)
{
    switch (filter) {
    case PNGRowFilter::none:
        return "none";
    case PNGRowFilter::sub:
        return "sub";
    case PNGRowFilter::up:
        return "up";
    case PNGRowFilter::average:
        return "average";
    case PNGRowFilter::paeth:
        return "paeth";
    case PNGRowFilter::adaptive:
        return "adaptive";
    }
    return "?";
}

// Args: filter (PNGRowFilter as a number), zlib level; on the opaque capture.
void BM_Sweep(benchmark::State& state)
{
    const PNGEncodingOptions options{
        .compressionLevel = int(state.range(1)), .filter = PNGRowFilter(state.range(0)), .jobs = runOnParallelJobsPool};
    const std::string name = std::string("capture: ") + filterName(options.filter) + ", level " +
                             std::to_string(options.compressionLevel);
    run(state, name, [&] { return encodePNG(capture4K(), options); });
}
BENCHMARK(BM_Sweep)
    ->ArgNames({"filter", "level"})
    ->ArgsProduct({{int(PNGRowFilter::none), int(PNGRowFilter::sub), int(PNGRowFilter::up),
                    int(PNGRowFilter::paeth), int(PNGRowFilter::adaptive)},
                   {1, 2, 3, 4, 6}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(7);

// Args: subject (0 the synthetic capture, 2 the grab), zlib level, run-length strategy (0/1); the
// "up" filter, runs on the pool, as saved captures are.
void BM_Strategy(benchmark::State& state)
{
    const int which = int(state.range(0));
    if (subject(which).isNull()) {
        state.SkipWithError("no --grab image");
        return;
    }
    const PNGEncodingOptions options{.compressionLevel = int(state.range(1)),
                                     .jobs = runOnParallelJobsPool,
                                     .strategy = state.range(2) ? PNGDeflateStrategy::runLength
                                                                : PNGDeflateStrategy::standard};
    const std::string name = subjectName(which) + ": up, level " + std::to_string(options.compressionLevel) +
                             (state.range(2) ? ", run-length" : "");
    run(state, name, [&] { return encodePNG(subject(which), options); });
}
BENCHMARK(BM_Strategy)
    ->ArgNames({"subject", "level", "rle"})
    ->ArgsProduct({{0, 2}, {1, 2, 3, 4, 6}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(7);

bool decodesExactly(const QImage& image)
{
    const QImage ours = QImage::fromData(encodePNG(image), "PNG").convertToFormat(QImage::Format_ARGB32);
    const QImage qt = QImage::fromData(qtPNG(image), "PNG").convertToFormat(QImage::Format_ARGB32);
    return !ours.isNull() && ours == qt;
}

void printComparison()
{
    std::printf("\n%-32s %9s %9s %9s %10s %9s %9s\n", "variant", "wall ms", "CPU ms", "MB", "wall / Qt", "CPU / Qt",
                "size / Qt");
    for (const auto& [name, result] : results()) {
        const std::string peer = name.substr(0, name.find(':')) + ": Qt";
        const auto qt = results().find(peer);
        if (qt == results().end()) {
            continue;
        }
        std::printf("%-32s %9.1f %9.1f %9.3f %10.2f %9.2f %9.3f\n", name.c_str(), result.wallMs, result.cpuMs,
                    double(result.bytes) / 1e6, result.wallMs / qt->second.wallMs, result.cpuMs / qt->second.cpuMs,
                    double(result.bytes) / double(qt->second.bytes));
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    std::string grabFile;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string(argv[i]) == "--grab") {
            grabFile = argv[i + 1];
            std::copy(argv + i + 2, argv + argc, argv + i);
            argc -= 2;
            break;
        }
    }
    QGuiApplication app(argc, argv);
    if (!grabFile.empty()) {
        grab() = QImage(QString::fromStdString(grabFile)).convertToFormat(QImage::Format_RGB32);
        if (grab().isNull()) {
            std::fprintf(stderr, "cannot read the grab %s\n", grabFile.c_str());
            return 1;
        }
    }
    benchmark::Initialize(&argc, argv);
    std::printf("capture %dx%d, card %dx%d; decoded pixels equal Qt's: capture %s, card %s\n", capture4K().width(),
                capture4K().height(), card4K().width(), card4K().height(), decodesExactly(capture4K()) ? "yes" : "NO",
                decodesExactly(card4K()) ? "yes" : "NO");
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printComparison();
    return 0;
}
