// Recognition of a 1920x1080 screenshot-like region with 12 lines of 14 px interface text,
// warm, with both engines: median of 10 runs and the character error rate of each against the
// known text, side by side; then the on-device engine's load time and the resident memory after
// the first recognition of each engine, and after the on-device engine's idle release. Targets:
// warm at most 500 ms and the first call at most 1.5 s for the on-device engine, its error rate
// at most 0.9 % and no worse than the system recogniser's.
//
//   build/bench/OcrRecognitionBenchmark [runs] [--settings=threads:4,spin:0,arena:1,pattern:0,opt:all,blocks:4]
//                                         [--no-system | --system-only]
//                                         [--system-languages=zh-Hans,en-US,ja-JP,ko-KR,es-ES]
// Without --settings the program's own onnxruntime settings are used; "--settings=default" is
// onnxruntime's defaults (threads 0 = one per core, spinning, arena and memory pattern on, even
// blocks).
// Run each setting in its own process: the memory figure is the process's. The system recogniser
// reads with the program's recognition languages unless --system-languages names others.

#include "app/ocr/NativePaddleOCRRuntime.h"
#include "app/ocr/OnnxRuntimeBackend.h"
#include "app/ocr/PaddleOCRModelFolder.h"
#include "app/ocr/TextRecognitionService.h"
#include "platform/linux/TesseractTextRecognizer.h"
#include "bench/MachineFigures.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFont>
#include <QPainter>
#include <QRegularExpression>
#include <QStringList>
#include <QTimer>

#include <chrono>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <functional>
#include <optional>
#include <vector>

using namespace tavrinox;

namespace {

using tavrinox::bench::loadAverage;

// These strings are drawn into a synthetic screenshot and, joined by newlines, are also the truth
// that the recognised text is compared with. main reads the resident memory before it creates an
// engine, times one first call, and then lets measure take the warm runs. That order matters,
// because each memory figure is a difference from an earlier reading in the same process. The
// on-device engine answers through a coroutine, which await turns into a blocking call by running
// a nested event loop.
const QStringList kLines{
    "General",
    "Capture the selected region",
    "Save folder: Pictures/Tavrinox",
    "Copy to clipboard after capture",
    "Show a notification when done",
    "Play the completion sound",
    "File name template Tavrinox_{date}",
    "Export format PNG, JPEG, WebP or PDF",
    "Delete captures older than 30 days",
    "Text recognition engine",
    "Launch at login (hidden)",
    "Version 0.1.0 build 2026",
};

QImage screenshot()
{
    QImage image(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(236, 238, 241));
    QPainter painter(&image);
    // A window with a sidebar, a title bar and a few controls around the text.
    painter.fillRect(80, 60, 1760, 960, Qt::white);
    painter.fillRect(80, 60, 1760, 36, QColor(222, 224, 228));
    painter.fillRect(80, 96, 260, 924, QColor(245, 246, 248));
    for (int i = 0; i < 8; ++i) {
        painter.fillRect(110, 130 + i * 48, 20, 20, QColor(90, 120, 200));
    }
    // Qt substitutes another family when this one is not installed, and the error rate then
    // belongs to a different picture.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(14);
    painter.setFont(font);
    painter.setPen(QColor(30, 30, 30));
    // Baselines run from y 140 in steps of 66 to 866 for the twelfth line, inside the white
    // window, which ends at 1020.
    for (int i = 0; i < kLines.size(); ++i) {
        const int y = 140 + i * 66;
        painter.drawText(QPoint(400, y), kLines[i]);
        // The brush fills only the switch-like shapes; the text is drawn with the pen, which also
        // outlines them.
        painter.setBrush(QColor(200, 205, 212));
        painter.drawRoundedRect(QRect(1500, y - 16, 44, 22), 11, 11);
    }
    return image;
}

// Trims each line, collapses runs of whitespace to one space and drops empty lines, so differences
// in layout do not count as errors. The line breaks that remain are compared like any other
// character.
QString normalized(const QString& text)
{
    QStringList lines;
    for (const QString& line : text.split(u'\n')) {
        const QString simple = line.simplified();
        if (!simple.isEmpty()) {
            lines.append(simple);
        }
    }
    return lines.join(u'\n');
}

// Edit distance between the normalized texts (insertions, deletions and substitutions cost 1
// each), divided by the length of the truth. "Genera1" for "General" is one substitution in 7
// characters, about 14.3 %. The result can exceed 1 when far too much text was recognised.
double characterErrorRate(const QString& recognized, const QString& truth)
{
    const QString a = normalized(recognized);
    const QString b = normalized(truth);
    // Two rows of the distance table are enough: while character i of a is handled, previous holds
    // the distances for its first i - 1 characters and current is being filled.
    std::vector<int> previous(std::size_t(b.size()) + 1);
    std::vector<int> current(previous.size());
    // From an empty text, the first j characters of the truth take j insertions.
    for (int j = 0; j <= b.size(); ++j) {
        previous[std::size_t(j)] = j;
    }
    for (int i = 1; i <= a.size(); ++i) {
        current[0] = i;
        for (int j = 1; j <= b.size(); ++j) {
            const int substitution = previous[std::size_t(j - 1)] + (a[i - 1] == b[j - 1] ? 0 : 1);
            current[std::size_t(j)] =
                std::min({previous[std::size_t(j)] + 1, current[std::size_t(j - 1)] + 1, substitution});
        }
        std::swap(previous, current);
    }
    // The last swap left the finished row in previous. If nothing was recognised the loop never
    // ran and previous still holds the insertions, which gives a rate of 1. The divisor is at
    // least 1, so an empty truth does not divide by zero.
    return double(previous[std::size_t(b.size())]) / double(std::max<qsizetype>(1, b.size()));
}

// VmRSS is given in kB, so "204800 kB" becomes 200. An unreadable file gives 0.
double residentMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return 0;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) {
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
        }
    }
    return 0;
}

// Blocks the caller until the task is done while events are still handled, then returns its value
// or rethrows its exception. Other events of this thread can therefore run inside the call.
template <typename T>
T await(QCoro::Task<T> task)
{
    QEventLoop loop;
    std::optional<T> value;
    std::exception_ptr error;
    // The coroutine uses the captures of this lambda after it has been suspended, so the lambda
    // must be a named local that lives until the loop has ended, not a temporary.
    auto runner = [&]() -> QCoro::Task<> {
        try {
            value.emplace(co_await task);
        } catch (...) {
            // The exception is kept and rethrown by the caller's code below; if it left the
            // coroutine here, quit() would not be reached and the loop would go on.
            error = std::current_exception();
        }
        loop.quit();
    };
    QCoro::Task<> running = runner();
    // A task that finishes without suspending has already called quit(), which has no effect
    // before exec(); entering the loop then would wait for a quit that never comes.
    if (!value && !error) {
        loop.exec();
    }
    if (error) {
        std::rethrow_exception(error);
    }
    return std::move(*value);
}

// "threads:4,spin:0,arena:0,pattern:0,opt:all" over the program's settings; "default" for
// onnxruntime's own defaults.
OnnxSessionSettings parseSettings(const QString& text)
{
    OnnxSessionSettings settings;
    if (text == QLatin1String("default")) {
        // Filled by position: a change in the order of the struct's fields changes what these
        // values mean.
        return {0, true, true, true, OnnxSessionSettings::GraphOptimization::all, 0};
    }
    // Keys that are not named keep the program's settings, unknown keys are skipped, and the last
    // of several equal keys wins. "threads:4,spin:0" changes two fields and leaves the other four.
    for (const QString& item : text.split(u',', Qt::SkipEmptyParts)) {
        const QString key = item.section(u':', 0, 0);
        const QString value = item.section(u':', 1);
        if (key == QLatin1String("threads")) {
            settings.intraOpThreads = value.toInt();
        } else if (key == QLatin1String("spin")) {
            // Only "1" switches a flag on; any other text, "true" included, switches it off.
            settings.allowSpinning = value == QLatin1String("1");
        } else if (key == QLatin1String("arena")) {
            settings.memoryArena = value == QLatin1String("1");
        } else if (key == QLatin1String("pattern")) {
            settings.memoryPattern = value == QLatin1String("1");
        } else if (key == QLatin1String("blocks")) {
            settings.dynamicBlockBase = value.toInt();
        } else if (key == QLatin1String("opt")) {
            settings.graphOptimization = value == QLatin1String("basic")      ? OnnxSessionSettings::GraphOptimization::basic
                                         : value == QLatin1String("extended") ? OnnxSessionSettings::GraphOptimization::extended
                                                                              : OnnxSessionSettings::GraphOptimization::all;
        }
    }
    return settings;
}

// Writes the same keys and values that parseSettings reads, so the printed line can be passed back
// to --settings. A new setting has to be added to both.
QString describe(const OnnxSessionSettings& s)
{
    const char* opt = s.graphOptimization == OnnxSessionSettings::GraphOptimization::basic      ? "basic"
                      : s.graphOptimization == OnnxSessionSettings::GraphOptimization::extended ? "extended"
                                                                                                : "all";
    return QStringLiteral("threads:%1,spin:%2,arena:%3,pattern:%4,opt:%5,blocks:%6")
        .arg(s.intraOpThreads)
        .arg(int(s.allowSpinning))
        .arg(int(s.memoryArena))
        .arg(int(s.memoryPattern))
        .arg(QLatin1String(opt))
        .arg(s.dynamicBlockBase);
}

// The text is that of the last run, and the error rate is computed from it alone.
struct Figures {
    double medianMs = 0;
    double cer = 0;
    QString text;
};

// Needs at least one run, because the median is read from the list without a check; main keeps the
// count at 1 or more. Only the call itself lies inside the timer.
Figures measure(int runs, const std::function<QString()>& recognize)
{
    Figures figures;
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        figures.text = recognize();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    // With an even count this is the upper of the two middle values: index 5 of 0 to 9 for 10
    // runs.
    figures.medianMs = times[times.size() / 2];
    figures.cer = characterErrorRate(figures.text, kLines.join(u'\n'));
    return figures;
}

} // namespace

int main(int argc, char** argv)
{
    // Has to come before the QApplication, which chooses its platform plugin when it is
    // constructed. A value set by the user is kept.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    int runs = 10;
    OnnxSessionSettings settings;
    bool withSystem = true;
    bool withPaddle = true;
    QStringList systemLanguages = TextRecognitionService::recognitionLanguages();
    for (const QString& argument : QApplication::arguments().mid(1)) {
        if (argument.startsWith(QLatin1String("--settings="))) {
            // 11 is the length of "--settings=", as 19 is that of "--system-languages=" below.
            settings = parseSettings(argument.mid(11));
        } else if (argument == QLatin1String("--no-system")) {
            withSystem = false;
        } else if (argument == QLatin1String("--system-only")) {
            withPaddle = false;
        } else if (argument.startsWith(QLatin1String("--system-languages="))) {
            systemLanguages = argument.mid(19).split(u',', Qt::SkipEmptyParts);
        } else {
            // Any other argument is taken as the number of runs; text that is not a number
            // converts to 0 and becomes one run.
            runs = std::max(1, argument.toInt());
        }
    }
    const QImage image = screenshot();
    const QString truth = kLines.join(u'\n');
    const QString loadBefore = loadAverage();

    // Read after the screenshot is drawn, so that its pixels and the loaded font are not counted
    // as an engine's memory.
    const double startMb = residentMegabytes();
    // Decided before the on-device engine is created, so the memory figure of this branch does not
    // include it. With both options given, --system-only wins.
    if (!withPaddle) {
        TesseractTextRecognizer tesseract;
        QElapsedTimer tesseractFirst;
        tesseractFirst.start();
        // Timed apart from the warm runs, so that one-time set-up in the first call does not enter
        // their median.
        tesseract.recognizeText(image, systemLanguages);
        const double tesseractFirstMs = double(tesseractFirst.nsecsElapsed()) / 1e6;
        const double loadedMb = residentMegabytes();
        const Figures system = measure(runs, [&] { return tesseract.recognizeText(image, systemLanguages); });
        std::printf("Tesseract %s (%s), median of %d warm runs: warm %.1f ms, error rate %.2f%%, first call "
                    "%.1f ms, memory added %.1f MB\n",
                    qPrintable(systemLanguages.join(u',')),
                    qPrintable(TesseractTextRecognizer::tesseractLanguages(systemLanguages,
                                                                            {"chi_sim", "eng", "jpn", "kor", "spa"})),
                    runs, system.medianMs, system.cer * 100, tesseractFirstMs, loadedMb - startMb);
        std::printf("load average before: %s, after: %s\n", qPrintable(loadBefore), qPrintable(loadAverage()));
        std::printf("\n--- Tesseract ---\n%s\n", qPrintable(system.text));
        return 0;
    }
    const auto model = resolveVerifiedModelRoot({QStringLiteral(TAVRINOX_BUILD_MODEL_DIR)});
    if (!model) {
        std::fprintf(stderr, "model folder %s fails its check\n", TAVRINOX_BUILD_MODEL_DIR);
        return 1;
    }
    // A short idle release, so that the benchmark can show what stays afterwards.
    const auto idleRelease = std::chrono::seconds(2);
    NativePaddleOCRRuntime runtime(std::make_unique<OnnxRuntimeBackend>(QStringLiteral("libonnxruntime.so.1"), settings),
                                   idleRelease);
    QElapsedTimer first;
    first.start();
    const QString firstText = await(runtime.recognize(image, model));
    const double firstMs = double(first.nsecsElapsed()) / 1e6;
    // Read before the warm runs, so that growth during them shows up as the difference from
    // paddleAfterMb.
    const double paddleMb = residentMegabytes();
    const Figures paddle = measure(runs, [&] { return await(runtime.recognize(image, model)); });
    const double paddleAfterMb = residentMegabytes();
    {
        QEventLoop idle;
        // Keeps events running for 3 s, one second longer than the idle release, before memory is
        // read again.
        QTimer::singleShot(idleRelease + std::chrono::seconds(1), &idle, &QEventLoop::quit);
        idle.exec();
    }
    const double paddleIdleMb = residentMegabytes();

    std::printf("onnxruntime settings: %s\n", qPrintable(describe(settings)));
    std::printf("1920x1080, 12 lines of 14 px text, median of %d warm runs\n", runs);
    std::printf("%-40s %12s   %s\n", "", "PP-OCRv4", "target");
    std::printf("%-40s %12.1f   <= 500\n", "warm recognition (ms)", paddle.medianMs);
    std::printf("%-40s %11.2f%%   <= 0.90%% and <= Tesseract's\n", "character error rate", paddle.cer * 100);
    std::printf("%-40s %12.1f   <= 1500\n", "first call incl. load (ms)", firstMs);
    std::printf("%-40s %12.1f\n", "memory added after first call (MiB)", paddleMb - startMb);
    std::printf("%-40s %12.1f\n", "memory added after all runs (MiB)", paddleAfterMb - startMb);
    std::printf("%-40s %12.1f\n", "memory added after the idle release (MiB)", paddleIdleMb - startMb);
    if (withSystem) {
        TesseractTextRecognizer tesseract;
        const QStringList& languages = systemLanguages;
        QElapsedTimer tesseractFirst;
        tesseractFirst.start();
        tesseract.recognizeText(image, languages);
        const double tesseractFirstMs = double(tesseractFirst.nsecsElapsed()) / 1e6;
        // Set against paddleIdleMb and not startMb, so what the on-device engine still holds is
        // not charged to this one.
        const double bothMb = residentMegabytes();
        const Figures system = measure(runs, [&] { return tesseract.recognizeText(image, languages); });
        std::printf("Tesseract: warm %.1f ms, error rate %.2f%%, first call %.1f ms, memory added %.1f MiB\n",
                    system.medianMs, system.cer * 100, tesseractFirstMs, bothMb - paddleIdleMb);
        std::printf("\n--- Tesseract ---\n%s\n", qPrintable(system.text));
    }
    {
        // The selection flow loads the engine while the user drags: a fresh runtime prepared,
        // then its first recognition.
        NativePaddleOCRRuntime prepared(
            std::make_unique<OnnxRuntimeBackend>(QStringLiteral("libonnxruntime.so.1"), settings), idleRelease);
        QElapsedTimer loading;
        loading.start();
        prepared.prepare(model);
        // Handles events in slices of up to 1 ms instead of blocking, so that work reporting back
        // to this thread through events can complete. The wait ends only when the runtime reports
        // an engine.
        while (!prepared.hasEngine()) {
            QApplication::processEvents(QEventLoop::AllEvents, 1);
        }
        const double loadMs = double(loading.nsecsElapsed()) / 1e6;
        // A second timer, started once the engine is there, keeps the load time out of the
        // recognition time; the two are printed side by side.
        QElapsedTimer afterLoad;
        afterLoad.start();
        await(prepared.recognize(image, model));
        std::printf("%-40s %12.1f   <= 1500 (models loaded during the drag: %.1f ms)\n",
                    "first call after loading ahead (ms)", double(afterLoad.nsecsElapsed()) / 1e6, loadMs);
    }
    std::printf("load average before: %s, after: %s\n", qPrintable(loadBefore), qPrintable(loadAverage()));
    std::printf("\n--- PP-OCRv4 ---\n%s\n--- truth ---\n%s\n", qPrintable(paddle.text), qPrintable(truth));
    Q_UNUSED(firstText);
    return 0;
}
