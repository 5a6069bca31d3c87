/*
 * Turns a captured image into a file, clipboard content or both. Rendering comes first and gives
 * two images: the annotated one for the pin, and a styled one made from it for output. Saving
 * encodes the styled image, writes it to a staging file and moves that to a free name; copying
 * offers the clipboard data that is encoded on demand. The slow steps run on workers, with session
 * checks between them that can abandon the work. Running saves are kept in a shared list, so that
 * quitting can settle each of them.
 */
#include "app/output/CaptureOutputPipeline.h"

#include "app/foundation/concurrency/OffThread.h"
#include "app/foundation/concurrency/ParallelJobsPool.h"
#include "app/foundation/PerformanceSignposts.h"
#include "app/output/CaptureFileName.h"
#include "app/output/FileSystemError.h"
#include "app/output/StagedImageExport.h"
#include "core/image/PNGEncoder.h"
#include "core/output/SafeFileNamer.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>
#include <QScopeGuard>

#include <cerrno>
#include <cstring>
#include <memory>
#include <utility>

namespace tavrinox {

namespace {

// Ends the interval on every exit of a save, success or failure.
class SaveSignpost {
public:
    SaveSignpost()
        : state_(performanceSignposter().beginInterval(SignpostInterval::saveCapture,
                                                       performanceSignposter().makeSignpostID()))
    {
    }
    ~SaveSignpost() { performanceSignposter().endInterval(SignpostInterval::saveCapture, state_); }
    SaveSignpost(const SaveSignpost&) = delete;
    SaveSignpost& operator=(const SaveSignpost&) = delete;

private:
    SignpostIntervalState state_;
};

bool isKnownErrorNumber(int error)
{
    // strerrorname_np returns null for a number the C library has no name for; commitStagedFile
    // reports EIO in place of such a number.
    return error > 0 && strerrorname_np(error) != nullptr;
}

} // namespace

CaptureOutputPipeline::CaptureOutputPipeline(ImageExportService& exportService, SecurityScopedBookmarkStore& bookmarkStore,
                                             Pasteboard& pasteboard)
    : CaptureOutputPipeline(exportService, bookmarkStore, pasteboard, Environment{})
{
}

CaptureOutputPipeline::CaptureOutputPipeline(ImageExportService& exportService, SecurityScopedBookmarkStore& bookmarkStore,
                                             Pasteboard& pasteboard, Environment environment)
    : exportService(exportService), bookmarkStore(bookmarkStore), pasteboard(pasteboard),
      environment_(std::move(environment))
{
}

ScreenshotStyle CaptureOutputPipeline::effectiveStyle(const QString& source, const ScreenshotStyle& style)
{
    // Without a card effect nothing of the style applies, its background included.
    if (style.cardEffect == ScreenshotCardEffect::none) {
        return ScreenshotStyle::unmodified;
    }
    if (source != QLatin1String("window")) {
        return style;
    }
    // A window capture keeps only its background; the rest returns to the unmodified style. The
    // effect then follows from the background: white gives presentation, any other gives none,
    // whatever effect was asked for.
    ScreenshotStyle result = ScreenshotStyle::unmodified;
    result.background = style.background;
    result.cardEffect = style.background == BackgroundStyle::white ? ScreenshotCardEffect::presentation
                                                                   : ScreenshotCardEffect::none;
    return result;
}

QString CaptureOutputPipeline::commitStagedFile(const QString& staged, const QString& stem,
                                                const QString& extension, FileSystemCalls& calls)
{
    // Candidates lie in the staging file's own folder because a rename or hard link cannot cross
    // file systems.
    const QString folder = QFileInfo(staged).absolutePath();
    // Only EEXIST leads to another attempt. Each call claims the name and fails if it is taken, so
    // no separate existence test can go stale. If stem.png and stem-2.png exist, the third attempt
    // takes stem-3.png; from attempt 1000 on, each name holds a new UUID, so the loop ends in
    // practice.
    for (int attempt = 1;; ++attempt) {
        const QString candidate = folder + QLatin1Char('/') + candidateFileName(stem, extension, attempt);
        int error = renameStagedFileExclusively(staged, candidate, calls) == 0 ? 0 : errno;
        // ENOTSUP means the file system lacks the operation, so the next method is tried for the
        // same name: rename, then link, then copy. Any other error, EEXIST included, skips the
        // remaining methods.
        if (error == ENOTSUP) {
            error = linkStagedFileExclusively(staged, candidate, calls) == 0 ? 0 : errno;
        }
        if (error == ENOTSUP) {
            // This call returns the error number itself, while the two above return a status and
            // leave the number in errno.
            error = copyFileExclusively(staged, candidate, calls);
        }
        if (error == 0) {
            return candidate;
        }
        if (error != EEXIST) {
            throw FileSystemError(isKnownErrorNumber(error) ? error : EIO, folder);
        }
    }
}

QCoro::Task<int> CaptureOutputPipeline::removeStaleStagingFiles(QString saveDirectory) const
{
    QStringList folders{saveDirectory};
    // Outside the sandbox the desktop and downloads folders are swept too. A folder that is
    // unknown or already listed under the same path is left out, so its files are not visited
    // twice.
    if (!environment_.isSandboxed()) {
        const UserFolders user = environment_.userFolders();
        for (const std::optional<QString>& folder : {user.desktop, user.downloads}) {
            if (folder && !folders.contains(*folder)) {
                folders.append(*folder);
            }
        }
    }
    FileSystemCalls* calls = environment_.fileSystemCalls;
    QCoro::Task<int> sweeping = runOffThread([folders, calls] {
        int removed = 0;
        for (const QString& folder : folders) {
            // The namespace is needed: inside the class the plain name would find this member
            // function, not the free function that sweeps one folder.
            removed += tavrinox::removeStaleStagingFiles(folder, *calls);
        }
        return removed;
    });
    const int removed = co_await sweeping;
    co_return removed;
}

QByteArray CaptureOutputPipeline::encode(const QImage& image, ExportFileFormat format, double jpgQuality) const
{
    // The quality value serves JPG and WebP; PNG and PDF ignore it.
    switch (format) {
    case ExportFileFormat::png:
        return pngData(image);
    case ExportFileFormat::jpg:
        return exportService.jpegData(image, jpgQuality);
    case ExportFileFormat::webp:
        return exportService.webpData(image, jpgQuality);
    case ExportFileFormat::pdf:
        return exportService.pdfData(image);
    }
    return pngData(image);
}

QByteArray CaptureOutputPipeline::pngData(const QImage& image)
{
    // Static, so lazyPNG can defer this call without holding on to the pipeline. The encoder's
    // jobs go to the shared pool.
    return encodePNG(image, {.jobs = runOnParallelJobsPool});
}

bool CaptureOutputPipeline::hasDefaultTIFFWriter()
{
    // Asked once and kept for the life of the process.
    static const bool has = QImageWriter::supportedImageFormats().contains("tiff");
    return has;
}

std::optional<QByteArray> CaptureOutputPipeline::defaultTIFFData(const QImage& image)
{
    if (!QImageWriter::supportedImageFormats().contains("tiff")) {
        return std::nullopt;
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "tiff");
    writer.setCompression(1);  // LZW: an uncompressed 4K capture would hold 33 MB on the clipboard
    // A writer that reports success but leaves no bytes counts as a failure too, so a returned
    // value is never empty.
    if (!writer.write(image) || bytes.isEmpty()) {
        return std::nullopt;
    }
    return bytes;
}

QCoro::Task<CaptureOutputPipeline::Rendered> CaptureOutputPipeline::render(QImage image,
                                                                           AnnotationDrawing annotations,
                                                                           QString source, ScreenshotStyle style)
{
    // The worker gets a copy of the renderer, so a later change to the member does not reach a
    // render under way; the same holds for the second renderer below.
    const AnnotationRenderer annotator = annotationRenderer;
    QCoro::Task<QImage> pinWork = runOffThread([annotator, image, annotations = std::move(annotations)] {
        return annotator.render(image, annotations);
    });
    QImage pinImage = co_await pinWork;

    const TransparentImageRenderer renderer = exportService.renderer;
    // The style is laid over the annotated image, so the annotations appear in both results, while
    // the pin's image stays free of the style.
    const ScreenshotStyle effective = effectiveStyle(source, style);
    QCoro::Task<QImage> styleWork = runOffThread([renderer, pinImage, effective] {
        return renderer.render(pinImage, effective);
    });
    QImage styledImage = co_await styleWork;
    Rendered rendered{std::move(pinImage), std::move(styledImage)};
    co_return rendered;
}

QCoro::Task<CaptureSaveOutput> CaptureOutputPipeline::save(QImage image, AnnotationDrawing annotations,
                                                           QString source, ScreenshotStyle style, QString saveDirectory,
                                                           ExportPreferences preferences,
                                                           CaptureSessionCheck sessionCheck)
{
    // Lives in the coroutine's frame, so the interval spans the rendering and all waits. finalize
    // calls saveRendered directly and opens no interval of this kind.
    const SaveSignpost signpost;
    // The source is copied here, not moved, because the file name below still needs it.
    QCoro::Task<Rendered> rendering = render(std::move(image), std::move(annotations), source, style);
    Rendered rendered = co_await rendering;
    QCoro::Task<CaptureSaveOutput> saving =
        saveRendered(std::move(rendered), std::move(source), std::move(saveDirectory), std::move(preferences),
                     std::move(sessionCheck));
    CaptureSaveOutput output = co_await saving;
    co_return output;
}

QCoro::Task<CaptureSaveOutput> CaptureOutputPipeline::saveRendered(Rendered rendered, QString source,
                                                                   QString saveDirectory, ExportPreferences preferences,
                                                                   CaptureSessionCheck sessionCheck,
                                                                   std::shared_ptr<PasteboardData> png)
{
    const bool sandboxed = environment_.isSandboxed();
    const QString folder =
        exportSavePresetDirectory(preferences.savePreset, saveDirectory, sandboxed, environment_.userFolders());

    // The name's time is read before encoding starts, so a slow encode does not shift it.
    const QString stem =
        captureFileStem(makeCaptureFileName(preferences.filenameTemplate, environment_.now(), source));
    const QString extension = rawValue(preferences.format);
    FileSystemCalls* calls = environment_.fileSystemCalls;
    // Shared by this coroutine, the list and the workers. The commit function captures copies and
    // the calls pointer, not the pipeline, so it can run on a worker or at quit without touching
    // members.
    const auto progress = std::make_shared<SaveInProgress>(
        folder, candidateFileName(stem, extension, 1),
        [stem, extension, calls](const QString& staged) { return commitStagedFile(staged, stem, extension, *calls); },
        *calls);
    // Registered before the first wait, so a quit during encoding finds this save as well. The
    // guard below removes this very entry on return and on a throw.
    savesInProgress_.push_back(progress);
    const auto forget = qScopeGuard([this, progress] { std::erase(savesInProgress_, progress); });

    // The worker calls encode through this bare pointer, so the pipeline must outlive the job.
    const CaptureOutputPipeline* self = this;
    QCoro::Task<QByteArray> encoding = runOffThread(
        [self, image = rendered.styledImage, format = preferences.format, quality = preferences.jpgQuality, png] {
            // The clipboard's PNG of the same image: made once, for both.
            return png && format == ExportFileFormat::png ? png->bytes() : self->encode(image, format, quality);
        });
    QByteArray data = co_await encoding;
    // The result is not used, so a check can stop the save only by throwing. At this point no
    // staging file exists yet.
    sessionCheck();
    // Without a style the file is the pin's image: its bytes spare the pin an encoding of its own.
    const bool pinIsFile = preferences.format == ExportFileFormat::png && rendered.styledIsPin();
    // Must be taken before the bytes are moved into the staging job below. QByteArray shares its
    // data, so this does not duplicate the file in memory.
    const QByteArray pinPNG = pinIsFile ? data : QByteArray();

    // Held to the end of the save; dropping it here, on the GUI thread, stops the access.
    const std::shared_ptr<SecurityScopedResourceAccess> access = bookmarkStore.beginSecurityScopedAccess(folder);

    QCoro::Task<StagedImageExport> staging = runOffThread([data = std::move(data), folder, calls, progress] {
        return StagedImageExport(data, folder, *calls, progress->stagingProgress());
    });
    StagedImageExport stagedFile = co_await staging;
    // Removes the staging file on every exit; after the move into place there is nothing left.
    const auto discardStaged = qScopeGuard([&stagedFile] { stagedFile.discard(); });

    // The last check before the file appears under its final name; if it throws, the guard above
    // removes the staging file.
    sessionCheck();

    // The link, rename or copy waits on the disk (the copy writes and syncs the whole file again).
    QCoro::Task<QString> committing = runOffThread([progress] { return progress->commit(); });
    const QString url = co_await committing;
    CaptureSaveOutput output{url, std::move(rendered.styledImage), std::move(rendered.pinImage), pinPNG};
    co_return output;
}

std::vector<SaveInProgress::Settlement> CaptureOutputPipeline::settleSavesAtQuit()
{
    // Gives one settlement for each running save, in the order they started. The list is not
    // emptied here, since each save takes out its own entry when it ends.
    std::vector<SaveInProgress::Settlement> settled;
    for (const std::shared_ptr<SaveInProgress>& save : savesInProgress_) {
        settled.push_back(save->settleAtQuit());
    }
    return settled;
}

std::shared_ptr<PasteboardData> CaptureOutputPipeline::lazyPNG(QImage image)
{
    // Nothing is encoded here: the closure keeps the image until the bytes are first asked for.
    return std::make_shared<PasteboardData>([image = std::move(image)] { return pngData(image); });
}

QCoro::Task<std::optional<QString>> CaptureOutputPipeline::copy(QImage image, QString source,
                                                                CaptureSessionCheck sessionCheck)
{
    // Not a coroutine itself. copyWith takes its parameters by value, so the returned task owns
    // them after this function has ended.
    return copyWith(lazyPNG(std::move(image)), std::move(source), std::move(sessionCheck));
}

QCoro::Task<std::optional<QString>> CaptureOutputPipeline::copyWith(std::shared_ptr<PasteboardData> png, QString source,
                                                                    CaptureSessionCheck sessionCheck)
{
    // Checked before clearing, so an abandoned session leaves the user's clipboard as it was.
    sessionCheck();
    // Nothing is encoded before the clipboard takes the image: a 4K TIFF alone took seconds.
    pasteboard.clearContents();
    // The same object goes to the clipboard, the TIFF closure and the preview job, so all three
    // draw on one encoding.
    const bool wrotePNG = pasteboard.setLazyData(png, Pasteboard::pngType());
    bool wroteTIFF = false;
    // TIFF is offered only if there is both a function to make it and a writer that can. A format
    // offered without a writer would yield empty data when pasted.
    if (const auto tiffData = environment_.tiffData; tiffData && environment_.hasTIFFWriter && environment_.hasTIFFWriter()) {
        // Made from the PNG the clipboard keeps anyway, not from the image: once the PNG is made,
        // the copy holds no frame (33 MB at 4K) for a format few programs ask for.
        const auto tiff = std::make_shared<PasteboardData>([tiffData, png] {
            const QImage decoded = QImage::fromData(png->bytes(), "PNG");
            // A PNG that cannot be decoded or a failed TIFF encoding gives empty bytes, as the
            // closure has no other way to report it.
            return decoded.isNull() ? QByteArray() : tiffData(decoded).value_or(QByteArray());
        });
        wroteTIFF = pasteboard.setLazyData(tiff, Pasteboard::tiffType());
    }
    // One accepted format is enough for the copy to count as done.
    if (!wrotePNG && !wroteTIFF) {
        throw PasteboardCopyError();
    }

    // The store and the time are taken before the job starts, so the worker reads no members and
    // the preview carries the moment of the copy.
    const TemporaryPreviewFileStore store = exportService.temporaryPreviewStore;
    const QDateTime now = environment_.now();
    QCoro::Task<std::optional<QString>> previewing =
        runOffThread([store, png, source, now]() -> std::optional<QString> {
            // The clipboard already has its content here, so a failed preview gives no path and
            // does not turn the copy into an error.
            try {
                // The same bytes the clipboard serves: the PNG is encoded once.
                return store.write(png->bytes(), source, now);
            } catch (...) {
                return std::nullopt;
            }
        });
    std::optional<QString> previewURL = co_await previewing;
    co_return previewURL;
}

QCoro::Task<CaptureFinalizeOutput> CaptureOutputPipeline::finalize(QImage image,
                                                                   AnnotationDrawing annotations,
                                                                   QString source, ScreenshotStyle style,
                                                                   QString saveDirectory, ExportPreferences preferences,
                                                                   CaptureSessionCheck sessionCheck)
{
    // Rendered once for both outputs, which is why the copy and save below start from the finished
    // images and not from copy() and save().
    QCoro::Task<Rendered> rendering = render(std::move(image), std::move(annotations), source, style);
    Rendered rendered = co_await rendering;
    sessionCheck();

    CaptureFinalizeOutput output{rendered.styledImage, rendered.pinImage, {}, std::nullopt, {}};
    const AppStrings strings = environment_.strings ? *environment_.strings : AppStrings{};
    std::shared_ptr<PasteboardData> png;
    if (preferences.copyToClipboard) {
        // Kept for the save below: if the file is a PNG too, saveRendered takes these bytes and
        // does not encode the same image again.
        png = lazyPNG(rendered.styledImage);
        QCoro::Task<std::optional<QString>> copying = copyWith(png, source, sessionCheck);
        co_await copying;
        sessionCheck();
        // The made test comes first so that bytes() does not start an encoding on this thread. The
        // bytes suit the pin only if no style was applied, because they show the styled image.
        if (png->isMade() && rendered.styledIsPin()) {
            output.pinPNG = png->bytes();
        }
        output.completedActions.append(strings.text(AppStringKey::copy));
    }
    if (preferences.saveToLocal) {
        QCoro::Task<CaptureSaveOutput> saving =
            saveRendered(rendered, source, saveDirectory, preferences, sessionCheck, png);
        CaptureSaveOutput saved = co_await saving;
        sessionCheck();
        output.savedURL = saved.url;
        // An empty value means the file does not match the pin's image, and must not erase what
        // the copy supplied. Copying and saving an unstyled capture as JPG keeps the clipboard's
        // PNG for the pin.
        if (!saved.pinPNG.isEmpty()) {
            output.pinPNG = saved.pinPNG;
        }
        // Added only after the save succeeded, so the list names finished actions, with copy ahead
        // of save.
        output.completedActions.append(strings.text(AppStringKey::save));
    }
    co_return output;
}

} // namespace tavrinox
