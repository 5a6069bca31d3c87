/*
 * Keeps pinned panels in a map by identifier and publishes their native window ids whenever the
 * map or the exclusion setting changes. A panel's content view asks for a replacement or an
 * addition, which starts a coroutine: choose a file, decode it on another thread, then refit the
 * asking panel or show a new one. Since panels and the controller can disappear while a file is
 * decoding, these flows hold guarded pointers and check them after each wait. A panel that closes
 * leaves the map first and is deleted later.
 */
#include "app/output/pinned/PinnedOverlayController.h"

#include "app/capture/CaptureExclusionRegistry.h"
#include "app/foundation/concurrency/TaskCancellation.h"
#include "app/output/SaveDirectoryPicker.h"
#include "app/output/pinned/PinnedOverlayHostingView.h"
#include "app/output/pinned/PinnedOverlayPanel.h"
#include "app/output/pinned/PinnedOverlayTexts.h"
#include "app/output/pinned/PinnedOverlayView.h"
#include "app/ui/components/DesignedAlertSheet.h"
#include "core/layout/PinnedPanelGeometry.h"
#include "platform/FileDialogHistory.h"
#include "platform/FloatingWindowHints.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QScreen>

#include <cmath>
#include <utility>

namespace tavrinox {

namespace {

Rect toRect(const QRect& r) { return Rect{double(r.x()), double(r.y()), double(r.width()), double(r.height())}; }

// Position and size are rounded separately, so the far edge can move by a pixel: x 0.5 with width
// 10.5 becomes 1 and 11, ending at 12 instead of 11.
QRect toQRect(const Rect& r)
{
    return QRect(int(std::lround(r.origin.x)), int(std::lround(r.origin.y)), int(std::lround(r.size.width)),
                 int(std::lround(r.size.height)));
}

Size pixelSize(const QImage& image) { return Size{double(image.width()), double(image.height())}; }

// Falls back to the first listed screen when there is no primary one, and gives none when no
// screen is connected.
std::optional<Rect> mainScreenArea()
{
    if (QScreen* primary = QGuiApplication::primaryScreen()) {
        return toRect(primary->availableGeometry());
    }
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (!screens.isEmpty()) {
        return toRect(screens.first()->availableGeometry());
    }
    return std::nullopt;
}

// Where a panel is kept reachable: every screen's available area.
Rect reachableArea(const Rect& fallback = PinnedPanelMetrics::fallbackScreenArea)
{
    std::vector<Rect> areas;
    for (QScreen* screen : QGuiApplication::screens()) {
        areas.push_back(toRect(screen->availableGeometry()));
    }
    return PinnedPanelGeometry::keepVisibleArea(areas, mainScreenArea(), fallback);
}

QSize panelAspect(const QImage& image)
{
    const Size aspect = PinnedPanelGeometry::aspectRatio(pixelSize(image));
    return QSize(int(std::lround(aspect.width)), int(std::lround(aspect.height)));
}

} // namespace

PinnedOverlayController::PinnedOverlayController(Dependencies dependencies, QObject* parent)
    : QObject(parent), dependencies_(std::move(dependencies))
{
}

PinnedOverlayController::~PinnedOverlayController()
{
    // The map is emptied before any panel is deleted, so the final publish sends an empty list and
    // no id of a deleted window stays listed.
    const QMap<QUuid, PinnedOverlayPanel*> panels = std::exchange(windows_, {});
    for (PinnedOverlayPanel* panel : panels) {
        // Disconnected first, so that deleting the panel cannot call back into forgetPanel.
        disconnect(panel, &PinnedOverlayPanel::closed, this, nullptr);
        delete panel;
    }
    publishCaptureExclusion();
}

QUuid PinnedOverlayController::showPinnedImage(const QImage& image, const QString& title, const AppStrings& strings,
                                               std::optional<QRect> capturePlace)
{
    // Asked again for each new panel; the answer also covers the panels already open, because the
    // whole list is published below. Without a callback, panels are excluded.
    excluded_ = dependencies_.excludesPanelsFromCaptures ? dependencies_.excludesPanelsFromCaptures() : true;
    const QUuid id = QUuid::createUuid();
    const QRect frame = capturePlace && !capturePlace->isEmpty()
                            ? toQRect(PinnedPanelGeometry::frameAtCapture(toRect(*capturePlace), reachableArea()))
                            : toQRect(PinnedPanelGeometry::initialFrame(pixelSize(image), mainScreenArea()));
    auto* panel = new PinnedOverlayPanel(frame, dependencies_.windowHints);
    panel->setWindowTitle(title);
    // The handler captures the identifier, not the panel, and forgetPanel looks the panel up in
    // the map.
    connect(panel, &PinnedOverlayPanel::closed, this, [this, id] { forgetPanel(id); });
    installContent(image, title, strings, *panel, id);
    windows_.insert(id, panel);
    panel->orderFront();
    // Comes after the insert and orderFront, because publishing walks the map and skips panels
    // that have no native window yet.
    publishCaptureExclusion();
    return id;
}

void PinnedOverlayController::installContent(const QImage& image, const QString& title, const AppStrings& strings,
                                             PinnedOverlayPanel& panel, QUuid id)
{
    // An image without area has no usable ratio, so the panel keeps the one it had.
    if (image.width() > 0 && image.height() > 0) {
        panel.setContentAspectRatio(panelAspect(image));
    }
    QPointer<PinnedOverlayPanel> weakPanel(&panel);
    auto* view = new PinnedOverlayView(image, title, PinnedOverlayTexts::forStrings(strings), PinnedOverlayViewOptions{});
    // The strings are captured by copy, because the request can come long after the caller's
    // reference is gone.
    connect(view, &PinnedOverlayView::replaceRequested, this, [this, weakPanel, id, strings] {
        if (weakPanel) {
            // Dropping the task does not stop the flow: a QCoro coroutine starts at once and keeps
            // its own frame until it ends.
            QCoro::Task<> flow = replaceImage(weakPanel, id, strings);
            (void)flow;  // runs on; nothing cancels it
        }
    });
    // Needs no check of the asking panel, which serves only as the parent for dialogs; the image
    // gets a panel of its own.
    connect(view, &PinnedOverlayView::addRequested, this, [this, weakPanel, strings] {
        QCoro::Task<> flow = addPinnedImage(strings, weakPanel);
        (void)flow;
    });
    connect(view, &PinnedOverlayView::closeRequested, &panel, &PinnedOverlayPanel::beginAnimatedClose);
    panel.setContent(new PinnedOverlayHostingView(view));
    panel.setWindowTitle(title);
}

void PinnedOverlayController::setCaptureExclusion(bool excluded)
{
    excluded_ = excluded;
    publishCaptureExclusion();
}

void PinnedOverlayController::forgetPanel(QUuid id)
{
    // Taking the entry out first makes a second call for the same identifier do nothing, so the
    // panel is deleted and reported once.
    PinnedOverlayPanel* panel = windows_.take(id);
    if (!panel) {
        return;
    }
    panel->deleteLater();  // it is still finishing its close
    publishCaptureExclusion();
    emit panelClosed();
}

std::optional<QString> PinnedOverlayController::chooseImageFile(QWidget* over)
{
    const QString folder = dependencies_.chooserFolder ? dependencies_.chooserFolder() : QString();
    return dependencies_.chooseImageFile ? dependencies_.chooseImageFile(over, folder)
                                         : chooseImageFileWithDialog(over, folder);
}

void PinnedOverlayController::fitPanel(PinnedOverlayPanel& panel, const QImage& image)
{
    if (image.width() > 0 && image.height() > 0) {
        panel.setContentAspectRatio(panelAspect(image));
    }
    // The current frame is also passed on as the fallback area, in place of the fixed default.
    const QRect current = panel.geometry();
    panel.setGeometry(toQRect(PinnedPanelGeometry::refittedFrame(toRect(current), pixelSize(image),
                                                                 reachableArea(toRect(current)))));
}

QCoro::Task<std::optional<PinnedOverlayController::ChosenImage>>
PinnedOverlayController::chooseAndLoadImage(QPointer<QWidget> over)
{
    // The event loop runs during the await below and the controller may be destroyed meanwhile, so
    // the code after it goes through this pointer.
    QPointer<PinnedOverlayController> self(this);
    const std::optional<QString> file = chooseImageFile(over);
    if (!file) {
        emit fileFlowFinished();
        co_return std::nullopt;
    }
    try {
        QCoro::Task<QImage> loading = loadPinnedImage(*file, dependencies_.decodePolicy);
        QImage image = co_await loading;
        ChosenImage chosen{std::move(image), QFileInfo(*file).fileName()};
        // The end of the flow is not signalled here: the caller does that once the image is shown.
        // The branches without an image signal it themselves, directly or through alert().
        co_return chosen;
    } catch (const TaskCancelledError&) {
        if (self) {
            emit self->fileFlowFinished();
        }
    } catch (const PinnedImageFileError& error) {
        if (self) {
            self->alert(over, error.description());
        }
    } catch (...) {
        // Any other exception is shown as a file that cannot be decoded, so it does not escape
        // into a coroutine nobody awaits.
        if (self) {
            self->alert(over, PinnedImageFileError::cannotDecode(*file).description());
        }
    }
    co_return std::nullopt;
}

// The parameters are taken by value because the coroutine outlives the call that started it;
// references could dangle after the first wait.
QCoro::Task<> PinnedOverlayController::replaceImage(QPointer<PinnedOverlayPanel> panel, QUuid id, AppStrings strings)
{
    QPointer<PinnedOverlayController> self(this);
    QCoro::Task<std::optional<ChosenImage>> choosing = chooseAndLoadImage(QPointer<QWidget>(panel.data()));
    const std::optional<ChosenImage> chosen = co_await choosing;
    // Nothing is signalled here, since chooseAndLoadImage has already reported a cancelled or
    // refused choice.
    if (!chosen) {
        co_return;
    }
    // The panel may have closed, or its entry changed, while the file was decoding.
    if (!self || !panel || self->windows_.value(id) != panel.data()) {
        // The decoded image is dropped, but the flow still reports its end while the controller
        // exists.
        if (self) {
            emit self->fileFlowFinished();
        }
        co_return;
    }
    self->fitPanel(*panel, chosen->image);
    self->installContent(chosen->image, chosen->fileName, strings, *panel, id);
    emit self->fileFlowFinished();
}

QCoro::Task<> PinnedOverlayController::addPinnedImage(AppStrings strings, QPointer<PinnedOverlayPanel> asking)
{
    QPointer<PinnedOverlayController> self(this);
    QCoro::Task<std::optional<ChosenImage>> choosing = chooseAndLoadImage(QPointer<QWidget>(asking.data()));
    const std::optional<ChosenImage> chosen = co_await choosing;
    if (!chosen || !self) {
        co_return;
    }
    // No capture place is given, so the new panel gets the initial frame for the main screen.
    self->showPinnedImage(chosen->image, chosen->fileName, strings);
    emit self->fileFlowFinished();
}

void PinnedOverlayController::publishCaptureExclusion()
{
    if (!dependencies_.captureExclusions) {
        return;
    }
    QList<std::uint32_t> ids;
    // With exclusion off the list stays empty and is still sent, so the panels do not remain
    // listed from before.
    if (excluded_) {
        for (PinnedOverlayPanel* panel : std::as_const(windows_)) {
            // winId() would force a native window into being, so panels without one are passed
            // over.
            if (panel->testAttribute(Qt::WA_WState_Created)) {
                ids.append(std::uint32_t(panel->winId()));
            }
        }
    }
    dependencies_.captureExclusions->setExcludedWindows(captureExclusionOwner(), ids);
}

void PinnedOverlayController::alert(QWidget* over, const QString& message)
{
    if (dependencies_.presentAlert) {
        dependencies_.presentAlert(over, message);
    } else {
        presentPinnedImageAlert(over, message);
    }
    // Signalled here for each refused file, so the callers of alert() must not signal it again.
    emit fileFlowFinished();
}

namespace {

// A panel stays above all windows: its dialogs must too, or the panel covers them.
void keepAbove(QWidget& dialog, const QWidget* over)
{
    // The flag is set before the dialog is shown, because Qt hides a visible window when its flags
    // change.
    if (over && over->window()->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
        dialog.setWindowFlag(Qt::WindowStaysOnTopHint);
    }
}

} // namespace

std::optional<QString> chooseImageFileWithDialog(QWidget* over, const QString& folder)
{
    QStringList patterns;
    for (const QByteArray& format : QImageReader::supportedImageFormats()) {
        // Each format name becomes a pattern, such as "png" to "*.png"; joined with spaces they
        // form a single filter.
        patterns.append(QStringLiteral("*.") + QString::fromLatin1(format));
    }
    makeFileDialogHistoryPrivate();
    QFileDialog dialog(over ? over->window() : nullptr);
    keepAbove(dialog, over);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(patterns.join(QLatin1Char(' ')));
    const QString start = folder.isEmpty() ? SaveDirectoryPicker().chooserStartFolder(QString()) : folder;
    dialog.setDirectory(start);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().constFirst();
}

void presentPinnedImageAlert(QWidget* over, const QString& message)
{
    DesignedAlertSheet sheet(message, QString(), over ? over->window() : nullptr);
    sheet.setObjectName(QStringLiteral("pinnedImageAlert"));
    keepAbove(sheet, over);
    // The error describes itself in English, so the one button does too.
    sheet.setDefaultButton(sheet.addButton(QStringLiteral("OK"), DesignedAlertSheet::Role::action));
    // Blocks until the sheet is closed, so alert() reports the end of the flow only after the user
    // has answered.
    sheet.exec();
}

} // namespace tavrinox
