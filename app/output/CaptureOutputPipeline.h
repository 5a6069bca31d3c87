#pragma once

// Turns one finished capture into the outputs the user asked for: the rendered image, a file in
// the save folder, the clipboard and a temporary preview. It reports nothing and changes no
// application state; its callers do. Every operation is called on the GUI thread and resumes on
// it; rendering, encoding and file writes run on the thread pool.

#include <QDateTime>
#include <QImage>
#include <QString>
#include <QStringList>

#include <exception>
#include <functional>
#include <optional>
#include <vector>

#include "app/foundation/SecurityScopedBookmarkStore.h"
#include "app/foundation/localization/AppStrings.h"
#include "app/output/ExportPreferences.h"
#include "app/output/ImageExportService.h"
#include "app/output/SaveInProgress.h"
#include "core/annotation/AnnotationRenderer.h"
#include "core/annotation/AnnotationDrawing.h"
#include "core/error/TypedError.h"
#include "core/style/ScreenshotStyle.h"
#include "platform/FileSystemCalls.h"
#include "platform/Pasteboard.h"
#include "platform/UserFolders.h"

#include <QCoro/QCoroTask>

namespace tavrinox {

// Throws (normally CancellationError) once the capture was cancelled or superseded.
using CaptureSessionCheck = std::function<void()>;

struct CaptureSaveOutput {
    QString url;      // the committed file
    QImage image;     // the styled image that was encoded
    QImage pinImage;  // annotated, before the style
    QByteArray pinPNG;  // the file's bytes when they are a PNG of pinImage itself (no style); else empty
};

struct CaptureCopyOutput {
    QImage image;  // the styled image on the clipboard
    std::optional<QString> previewURL;
    QImage pinImage;
};

struct CaptureFinalizeOutput {
    QImage renderedImage;
    QImage pinImage;
    QByteArray pinPNG;  // a PNG already made of pinImage itself (file or clipboard); else empty
    std::optional<QString> savedURL;
    QStringList completedActions;  // localised "copy" and "save" texts, in completion order
};

class PasteboardCopyError : public TypedError {
public:
    enum class Code { cannotWriteImage };
    PasteboardCopyError()
        : TypedError(Code::cannotWriteImage, QStringLiteral("Could not write the screenshot image to the clipboard."))
    {
    }
    Code code() const { return kind<Code>(); }
};

class CaptureOutputPipeline {
public:
    // What the pipeline reads of its surroundings; tests replace the clock, folders and encoders.
    struct Environment {
        std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
        std::function<bool()> isSandboxed = [] { return isAppSandboxed(); };
        std::function<UserFolders()> userFolders = [] { return UserFolders::current(); };
        // The interface's texts, followed as the language changes (they must outlive the
        // pipeline); none: the system language.
        const AppStrings* strings = nullptr;
        // TIFF bytes for the clipboard, made (from the copy's PNG) only when a program asks for
        // TIFF; offered only while a TIFF writer is available (asked at the first copy: it loads
        // the image plugins).
        std::function<std::optional<QByteArray>(const QImage&)> tiffData = &CaptureOutputPipeline::defaultTIFFData;
        std::function<bool()> hasTIFFWriter = &CaptureOutputPipeline::hasDefaultTIFFWriter;
        FileSystemCalls* fileSystemCalls = &systemFileSystemCalls();
    };

    CaptureOutputPipeline(ImageExportService& exportService, SecurityScopedBookmarkStore& bookmarkStore,
                          Pasteboard& pasteboard);
    CaptureOutputPipeline(ImageExportService& exportService, SecurityScopedBookmarkStore& bookmarkStore,
                          Pasteboard& pasteboard, Environment environment);

    // Renders, encodes and commits a new file; never replaces an existing one.
    QCoro::Task<CaptureSaveOutput> save(QImage image, AnnotationDrawing annotations, QString source,
                                        ScreenshotStyle style, QString saveDirectory, ExportPreferences preferences,
                                        CaptureSessionCheck sessionCheck);

    // Puts the already styled image on the clipboard as PNG (and TIFF when possible) and writes a
    // preview; returns the preview's path, none when it could not be written. The clipboard only
    // announces the formats: PNG is encoded once, for the preview and the first program that
    // pastes it, and TIFF only when a program asks for it.
    QCoro::Task<std::optional<QString>> copy(QImage image, QString source, CaptureSessionCheck sessionCheck);

    // Removes the staging files that saves which never ended (the program was killed) left in
    // the folders captures go to: the save folder, and the Desktop and Downloads of the presets.
    // On the thread pool; returns how many were removed.
    QCoro::Task<int> removeStaleStagingFiles(QString saveDirectory) const;

    // Renders once, then copies and/or saves as the preferences say. A later failure does not
    // undo an earlier step.
    QCoro::Task<CaptureFinalizeOutput> finalize(QImage image, AnnotationDrawing annotations,
                                                QString source, ScreenshotStyle style, QString saveDirectory,
                                                ExportPreferences preferences, CaptureSessionCheck sessionCheck);

    // A window capture carries its own shadow, so it gets no rounded corners or drawn shadow.
    static ScreenshotStyle effectiveStyle(const QString& source, const ScreenshotStyle& style);
    // Moves the staged file (its path, `staged`) into its folder under the first free candidate
    // name; returns its path. Throws FileSystemError with the failing error number (EIO for an
    // unknown one). Blocking.
    static QString commitStagedFile(const QString& staged, const QString& stem, const QString& extension,
                                    FileSystemCalls& calls);

    // At the end of the program, before the saves still running are done: keeps each capture
    // whose bytes are all written and gives up the others (SaveInProgress::settleAtQuit). GUI
    // thread; blocking.
    std::vector<SaveInProgress::Settlement> settleSavesAtQuit();

    // Throws ImageExportError or TransparentImageRendererError.
    QByteArray encode(const QImage& image, ExportFileFormat format, double jpgQuality) const;
    // The PNG of a capture, a large one encoded in runs side by side. Throws PNGEncoderError.
    static QByteArray pngData(const QImage& image);

    static std::optional<QByteArray> defaultTIFFData(const QImage& image);
    static bool hasDefaultTIFFWriter();

    ImageExportService& exportService;
    AnnotationRenderer annotationRenderer;
    SecurityScopedBookmarkStore& bookmarkStore;
    Pasteboard& pasteboard;

private:
    struct Rendered {
        QImage pinImage;
        QImage styledImage;
        // No style drawn: both are the same pixels.
        bool styledIsPin() const { return styledImage.cacheKey() == pinImage.cacheKey(); }
    };
    QCoro::Task<Rendered> render(QImage image, AnnotationDrawing annotations, QString source,
                                 ScreenshotStyle style);
    // `png`: the PNG the clipboard made of the same image, if any; a PNG save writes its bytes
    // instead of encoding the image again.
    QCoro::Task<CaptureSaveOutput> saveRendered(Rendered rendered, QString source, QString saveDirectory,
                                                ExportPreferences preferences, CaptureSessionCheck sessionCheck,
                                                std::shared_ptr<PasteboardData> png = nullptr);
    // `copy` of the image that `png` encodes.
    QCoro::Task<std::optional<QString>> copyWith(std::shared_ptr<PasteboardData> png, QString source,
                                                 CaptureSessionCheck sessionCheck);
    static std::shared_ptr<PasteboardData> lazyPNG(QImage image);

    Environment environment_;
    // The saves between their encoding and their end, in the order they began. GUI thread.
    std::vector<std::shared_ptr<SaveInProgress>> savesInProgress_;
};

} // namespace tavrinox
