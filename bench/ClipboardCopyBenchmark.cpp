// A 3840x2160 capture copied to the clipboard until it is ready to paste: from the copy to another
// X client (xclip) holding the whole image/png, with the program's copy (formats announced, PNG
// encoded once when first asked for or for the preview file) and, in the same run, the former
// copy that encoded PNG and TIFF before the clipboard took them. Median of 7 runs, beside the
// target (200 ms). Needs xclip and an X server:
//   scripts/with-x11-session.sh -- build/bench/ClipboardCopyBenchmark
#include "app/output/CaptureOutputPipeline.h"
#include "bench/ScreenshotLikeImage.h"
#include "platform/fake/InMemoryUserDefaults.h"
#include "platform/linux/PathFolderBookmarks.h"
#include "platform/linux/QtPasteboard.h"
#include "bench/MachineFigures.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace tavrinox;

namespace {

using tavrinox::bench::loadAverage;

// Another client reads the clipboard's PNG while this one serves it; the byte count it got.
qint64 pasteElsewhere()
{
    QProcess xclip;
    xclip.start(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-t"),
                                          QStringLiteral("image/png"), QStringLiteral("-o")});
    qint64 bytes = 0;
    QObject::connect(&xclip, &QProcess::readyReadStandardOutput, [&] { bytes += xclip.readAllStandardOutput().size(); });
    while (xclip.state() != QProcess::NotRunning) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    bytes += xclip.readAllStandardOutput().size();
    return xclip.exitCode() == 0 ? bytes : -1;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        std::fprintf(stderr, "ClipboardCopyBenchmark needs an X server (scripts/with-x11-session.sh)\n");
        return 1;
    }
    const QImage capture = bench::screenshotLike(3840, 2160);
    QTemporaryDir temp;
    InMemoryUserDefaults defaults;
    PathFolderBookmarks bookmarks;
    SecurityScopedBookmarkStore bookmarkStore(defaults, SecurityScopedBookmarkStore::saveDirectoryKey(), bookmarks);
    ImageExportService exportService(TemporaryPreviewFileStore(temp.path(), 7200));
    QtPasteboard pasteboard;
    CaptureOutputPipeline pipeline(exportService, bookmarkStore, pasteboard);
    const QString loadBefore = loadAverage();

    std::vector<double> now;
    std::vector<double> before;
    std::vector<double> transfer;
    std::vector<double> encoding;
    qint64 pasted = 0;
    for (int run = 0; run < 8; ++run) {
        {
            QElapsedTimer timer;
            timer.start();
            // Runs up to the preview write; the clipboard has the image from here on.
            QCoro::Task<std::optional<QString>> copying = pipeline.copy(capture, QStringLiteral("fullDisplay"), [] {});
            pasted = pasteElsewhere();
            const double ms = double(timer.nsecsElapsed()) / 1e6;
            while (!copying.isReady()) {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            }
            if (pasted <= 0) {
                std::fprintf(stderr, "xclip could not read the copied image\n");
                return 1;
            }
            if (run > 0) {
                now.push_back(ms);
            }
        }
        {
            QElapsedTimer timer;
            timer.start();
            const QByteArray png = CaptureOutputPipeline::pngData(capture);
            const std::optional<QByteArray> tiff = CaptureOutputPipeline::defaultTIFFData(capture);
            pasteboard.clearContents();
            pasteboard.setData(png, Pasteboard::pngType());
            if (tiff) {
                pasteboard.setData(*tiff, Pasteboard::tiffType());
            }
            const qint64 bytes = pasteElsewhere();
            if (run > 0 && bytes > 0) {
                before.push_back(double(timer.nsecsElapsed()) / 1e6);
            }
        }
        {
            // The floor: the PNG encoder alone, and the transfer of bytes already made.
            QElapsedTimer timer;
            timer.start();
            const QByteArray png = CaptureOutputPipeline::pngData(capture);
            const double encodeMs = double(timer.nsecsElapsed()) / 1e6;
            pasteboard.clearContents();
            pasteboard.setData(png, Pasteboard::pngType());
            timer.restart();
            const qint64 bytes = pasteElsewhere();
            if (run > 0 && bytes > 0) {
                encoding.push_back(encodeMs);
                transfer.push_back(double(timer.nsecsElapsed()) / 1e6);
            }
        }
    }
    std::printf("3840x2160 copy until another client holds the PNG (%lld bytes), median of %zu runs\n",
                static_cast<long long>(pasted), now.size());
    std::printf("  lazy formats, PNG encoded once:      %8.1f ms   target <= 200 ms\n", median(now));
    std::printf("  PNG and TIFF encoded before the copy: %8.1f ms   (ratio %.1fx)\n", median(before),
                median(before) / median(now));
    std::printf("  of which: PNG encoding %.1f ms, transfer to xclip (start included) %.1f ms\n", median(encoding),
                median(transfer));
    std::printf("load average before: %s, after: %s\n", qPrintable(loadBefore), qPrintable(loadAverage()));
    return 0;
}
