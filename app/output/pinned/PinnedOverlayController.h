#pragma once

// Owns every pinned image panel from the moment it is shown until it has closed. Images come
// from the program (the most recent capture, the editor's pin) or from a file the user picks
// with a panel's Replace or Add action. Also keeps the panels out of our own captures while the
// "capture.excludePinnedImages.v1" setting is on. GUI thread only.

#include "app/foundation/localization/AppStrings.h"
#include "app/output/pinned/PinnedImageDecoder.h"

#include <QCoro/QCoroTask>
#include <QImage>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

namespace tavrinox {

class CaptureExclusionRegistry;
class FloatingWindowHints;
class PinnedOverlayPanel;

class PinnedOverlayController : public QObject {
    Q_OBJECT
public:
    struct Dependencies {
        // The current value of "capture.excludePinnedImages.v1" (Settings::excludePinnedImages).
        std::function<bool()> excludesPanelsFromCaptures;
        // The modal image-file chooser over the panel that asked (may be null), starting in
        // `folder`; none when the user cancels. Empty means chooseImageFileWithDialog.
        std::function<std::optional<QString>(QWidget* over, const QString& folder)> chooseImageFile;
        // Where the chooser starts (the current save folder); empty means the user's Pictures folder.
        std::function<QString()> chooserFolder;
        // The modal alert for a file that cannot be pinned, over the panel that asked (may be
        // null). Empty means presentPinnedImageAlert.
        std::function<void(QWidget* over, const QString& message)> presentAlert;
        // Where the panels are listed while they stay out of captures; may be null.
        std::shared_ptr<CaptureExclusionRegistry> captureExclusions;
        // Above-others, every-desktop and aspect hints; may be null.
        std::shared_ptr<FloatingWindowHints> windowHints;
        PinnedImageDecodePolicy decodePolicy = PinnedImageDecodePolicy::standard();
    };

    // The registry owner name under which the panels are listed.
    static QString captureExclusionOwner() { return QStringLiteral("pinnedPanels"); }

    explicit PinnedOverlayController(Dependencies dependencies, QObject* parent = nullptr);
    ~PinnedOverlayController() override;

    // Creates, registers and shows a new panel: over `capturePlace` (the toolkit's global
    // coordinates) with the image at its captured place and size, else centred on the main
    // screen. Returns its identifier.
    QUuid showPinnedImage(const QImage& image, const QString& title, const AppStrings& strings,
                          std::optional<QRect> capturePlace = std::nullopt);
    // Builds the panel's content for the image (on show and on replace).
    void installContent(const QImage& image, const QString& title, const AppStrings& strings,
                        PinnedOverlayPanel& panel, QUuid id);
    // Applies to every panel now and to every later one until changed.
    void setCaptureExclusion(bool excluded);
    // Called by a panel's close handler once it has closed.
    void forgetPanel(QUuid id);

    // The Replace and Add flows: choose a file, decode it off the GUI thread, then replace the
    // panel's image or pin a new panel; a refused file gets the alert.
    struct ChosenImage {
        QImage image;
        QString fileName;
    };
    // The user's file, decoded; none when the choice was cancelled or the file refused (alerted).
    // The chooser and the alert show over `over`, the panel that asked.
    QCoro::Task<std::optional<ChosenImage>> chooseAndLoadImage(QPointer<QWidget> over);
    QCoro::Task<> replaceImage(QPointer<PinnedOverlayPanel> panel, QUuid id, AppStrings strings);
    QCoro::Task<> addPinnedImage(AppStrings strings, QPointer<PinnedOverlayPanel> asking);
    std::optional<QString> chooseImageFile(QWidget* over);
    // Resizes the panel for a new image, keeping its centre.
    void fitPanel(PinnedOverlayPanel& panel, const QImage& image);

    const QMap<QUuid, PinnedOverlayPanel*>& windows() const { return windows_; }
    bool panelsExcludedFromCaptures() const { return excluded_; }

signals:
    // A file flow ended (image shown, alert shown, or nothing chosen); for tests and benchmarks.
    void fileFlowFinished();
    // A panel closed and let go of its image.
    void panelClosed();

private:
    void publishCaptureExclusion();
    void alert(QWidget* over, const QString& message);

    Dependencies dependencies_;
    QMap<QUuid, PinnedOverlayPanel*> windows_;
    bool excluded_ = true;
};

// The standard chooser: one existing image file, no folders.
// A dialog of `over` (kept above it when `over` stays above all windows), starting in `folder`.
std::optional<QString> chooseImageFileWithDialog(QWidget* over, const QString& folder);
// The standard alert: the message and one OK button.
void presentPinnedImageAlert(QWidget* over, const QString& message);

} // namespace tavrinox
