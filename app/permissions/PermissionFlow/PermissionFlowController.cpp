/*
 * Runs the guidance for a permission pane: it opens the settings program, shows the floating panel
 * and keeps that panel at the right window. open() records the pane, the click's frame, the anchor
 * window and the notice, then places the panel and starts the tracker, which reports the settings
 * window's frames. The first frame to arrive uses up the pending click frame and gets the launch
 * animation; later ones only move the panel. One slot holds the active controller, and
 * endGuidance() takes everything down and frees that slot.
 */
#include "app/permissions/PermissionFlow/PermissionFlowController.h"

#include "app/permissions/PermissionFlow/FloatingDropPanel.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>

namespace tavrinox {

namespace {

QPointer<PermissionFlowController>& active()
{
    // A QPointer turns null when its object is destroyed, so a deleted controller cannot be left
    // in the slot.
    static QPointer<PermissionFlowController> controller;
    return controller;
}

// Works on the text of the path only: /a/b/../x.desktop becomes /a/x.desktop, but symbolic links
// are not followed, so two links to one entry count as two programs.
QString cleanPath(const QUrl& url) { return QDir::cleanPath(url.toLocalFile()); }

Rect toRect(const QRect& r) { return Rect{double(r.x()), double(r.y()), double(r.width()), double(r.height())}; }

// This program's window under the middle of the source, the guidance panel aside.
QWidget* windowAt(const Rect& source)
{
    QWidget* window = QApplication::topLevelAt(QPoint(int(source.midX()), int(source.midY())));
    // Leaving out the panel keeps it from being placed below itself when the click came from it.
    return window && !qobject_cast<FloatingDropPanel*>(window) ? window->window() : nullptr;
}

bool isDesktopEntry(const QUrl& url)
{
    // Judged by the suffix alone, in any letter case; the file need not exist.
    return url.isLocalFile() && QFileInfo(cleanPath(url)).suffix().compare(QLatin1String("desktop"), Qt::CaseInsensitive) == 0;
}

} // namespace

PermissionFlowController::PermissionFlowController(PermissionFlowConfiguration configuration,
                                                   PermissionFlowEnvironment environment, QObject* parent)
    : QObject(parent), configuration_(std::move(configuration)), environment_(std::move(environment))
{
    droppedApps_ = normalizedAppURLs(configuration_.requiredAppURLs);
    localeIdentifier_ = configuration_.localeIdentifier;
    tracker_ = std::make_unique<SettingsWindowTracker>(environment_.windows, systemSettingsBundleIdentifier());
    updateSettingsFrontmost();
    // Both callbacks reach the controller through a queued call that is dropped once it is gone.
    tracker_->onFrameChange = [this](const Rect& frame) {
        QMetaObject::invokeMethod(this, [this, frame] { handleSettingsFrameChange(frame); }, Qt::QueuedConnection);
    };
    tracker_->onTrackingEnded = [this] {
        QMetaObject::invokeMethod(this, [this] { endGuidance(false); }, Qt::QueuedConnection);
    };
    if (environment_.workspace) {
        connect(environment_.workspace, &ApplicationWorkspace::applicationActivated, this,
                &PermissionFlowController::updateSettingsFrontmost);
    }
}

PermissionFlowController::~PermissionFlowController()
{
    // The tracker stops first, so its callbacks do not meet a controller that is being taken
    // apart. The panel has no parent widget that would delete it, so it is deleted here.
    tracker_->stop();
    if (panel_) {
        delete panel_.data();
    }
}

PermissionFlowController* PermissionFlowController::activeController() { return active().data(); }

FloatingDropPanel* PermissionFlowController::panel() const { return panel_.data(); }

QString PermissionFlowController::systemSettingsBundleIdentifier() const
{
    // Without a settings service the name is empty, which the comparisons below treat as matching
    // no program.
    return environment_.settings ? environment_.settings->windowClass() : QString();
}

void PermissionFlowController::setIsDraggingApp(bool dragging)
{
    if (isDraggingApp_ != dragging) {
        isDraggingApp_ = dragging;
        emit isDraggingAppChanged();
    }
}

QList<QUrl> PermissionFlowController::normalizedAppURLs(const QList<QUrl>& urls)
{
    // Keeps the order and the first of any duplicates: /a/x.desktop, /a/notes.txt and
    // /a/b/../x.desktop give /a/x.desktop alone. The order matters because primaryAppURL() takes
    // the first entry.
    QList<QUrl> result;
    for (const QUrl& url : urls) {
        if (!isDesktopEntry(url)) {
            continue;
        }
        const QUrl standardized = QUrl::fromLocalFile(cleanPath(url));
        if (!containsApp(standardized, result)) {
            result.append(standardized);
        }
    }
    return result;
}

bool PermissionFlowController::containsApp(const QUrl& url, const QList<QUrl>& list)
{
    const QString path = cleanPath(url);
    for (const QUrl& listed : list) {
        if (cleanPath(listed) == path) {
            return true;
        }
    }
    return false;
}

void PermissionFlowController::addSuggestedApps(const QList<QUrl>& urls)
{
    for (const QUrl& url : normalizedAppURLs(urls)) {
        if (containsApp(url, droppedApps_)) {
            continue;
        }
        // The list is changed before the signal and the callback, so listeners find the new entry
        // in it. Suggested programs call onDrop just as dropped ones do, once for each program
        // that is new.
        droppedApps_.append(url);
        emit droppedAppsChanged();
        if (onDrop) {
            onDrop(url);
        }
    }
}

void PermissionFlowController::addDroppedApp(const QUrl& url)
{
    // A URL that is no desktop entry, or is already listed, is passed over without a signal or a
    // callback.
    if (!isDesktopEntry(url)) {
        return;
    }
    const QUrl standardized = QUrl::fromLocalFile(cleanPath(url));
    if (containsApp(standardized, droppedApps_)) {
        return;
    }
    droppedApps_.append(standardized);
    emit droppedAppsChanged();
    if (onDrop) {
        onDrop(standardized);
    }
}

void PermissionFlowController::resetDroppedApps()
{
    // Goes back to the configured programs. The signal is sent even if the list is the same as
    // before, and onDrop is not called.
    droppedApps_ = normalizedAppURLs(configuration_.requiredAppURLs);
    emit droppedAppsChanged();
}

std::optional<QUrl> PermissionFlowController::primaryAppURL() const
{
    // The first listed program wins, and this program's own entry only stands in for an empty
    // list. If that is no desktop entry either, there is no value.
    if (!droppedApps_.isEmpty()) {
        return droppedApps_.constFirst();
    }
    if (isDesktopEntry(environment_.ownDesktopEntry)) {
        return QUrl::fromLocalFile(cleanPath(environment_.ownDesktopEntry));
    }
    return std::nullopt;
}

void PermissionFlowController::setNoticeKey(std::optional<QString> key)
{
    if (noticeKey_ != key) {
        noticeKey_ = std::move(key);
        emit noticeKeyChanged();
    }
}

void PermissionFlowController::open(PermissionFlowPane pane, const QList<QUrl>& suggestedAppURLs,
                                    std::optional<Rect> sourceFrame)
{
    if (PermissionFlowController* other = activeController(); other && other != this) {
        // The other controller gives up its panel and the slot before this one takes over. It does
        // not reactivate the earlier program, which would compete with the settings about to open.
        other->endGuidance(false);
    }
    // Has to come before the settings program is opened, while the program the user came from is
    // still in front.
    rememberPreviousFrontmostApplication();
    currentPane_ = pane;
    emit currentPaneChanged();
    // Also drops a frame left over from an earlier call, so the new launch cannot start at an old
    // click.
    pendingLaunchSourceFrame_ = sourceFrame;
    addSuggestedApps(suggestedAppURLs);

    const bool opensSettings = hasSettingsPage(pane);
    const bool hasSettings = environment_.settings && environment_.settings->isAvailable();
    const bool settingsStarted =
        opensSettings && environment_.settings && environment_.settings->open(settingsURL(pane));
    // No settings window will come to fly to: the panel goes below the window the user pressed
    // the button in, as it would below the settings window, and never over it. From no window
    // of ours it rests centred: parked at its launch point it would sit under the pointer.
    setAnchorWindow(!settingsStarted && sourceFrame ? windowAt(*sourceFrame) : nullptr);
    if (!settingsStarted && !anchorWindow_) {
        pendingLaunchSourceFrame_.reset();
    }
    std::optional<QString> notice;
    // Only one notice is shown, and missing capture access goes before a missing settings program.
    if (pane == PermissionFlowPane::screenRecording && environment_.screenCaptureAccess
        && !environment_.screenCaptureAccess->preflight().granted) {
        notice = QStringLiteral("permission_flow.panel.x11_required");
    } else if (opensSettings && !hasSettings) {
        notice = QStringLiteral("permission_flow.panel.no_settings_program");
    }
    setNoticeKey(notice);

    if (!showsDropPanel(pane)) {
        // A pane without a panel ends this controller's own guidance: its panel would point at
        // a list that is no longer shown.
        if (activeController() == this) {
            endGuidance(false);
        }
        return;
    }
    active() = this;
    if (!opensSettings) {
        tracker_->stop();  // a settings window of an earlier pane is no longer followed
    }
    // The panel is made before the tracker starts, because handleSettingsFrameChange() ignores
    // frames while there is no panel.
    showPanel();
    if (opensSettings) {
        tracker_->start(configuration_.promptForAccessibilityTrust);
    }
}

void PermissionFlowController::showPanel()
{
    if (!environment_.showsPanels) {
        return;
    }
    if (!panel_) {
        panel_ = new FloatingDropPanel(*this);
    }
    const std::optional<Rect> frame = placementFrame();
    if (!frame) {
        // There is no window to sit at yet. Without a click the panel is centred; with one it
        // waits at the click, and the pending frame is kept so that the first real frame can start
        // the flight from there.
        if (!pendingLaunchSourceFrame_) {
            panel_->centerOnScreen();
            panel_->orderFrontRegardless();
        } else {
            panel_->presentAtSourceFrame(*pendingLaunchSourceFrame_);
        }
        return;
    }
    if (pendingLaunchSourceFrame_) {
        panel_->animateLaunch(*pendingLaunchSourceFrame_, *frame);
        pendingLaunchSourceFrame_.reset();
    } else {
        panel_->followSettingsFrame(*frame);
    }
}

std::optional<Rect> PermissionFlowController::placementFrame() const
{
    // A tracked settings window goes before the anchor window, so the panel moves over to it as
    // soon as its frame is known.
    if (const std::optional<Rect>& settings = tracker_->currentFrame()) {
        return settings;
    }
    if (anchorWindow_ && anchorWindow_->isVisible()) {
        // frameGeometry() includes the title bar and borders, so the panel is placed by the
        // window's outer edges.
        return toRect(anchorWindow_->frameGeometry());
    }
    return std::nullopt;
}

void PermissionFlowController::setAnchorWindow(QWidget* window)
{
    if (anchorWindow_ == window) {
        return;
    }
    // The old window loses its filter first, so only the present anchor reports its moves. A
    // window that has been destroyed is already null here.
    if (anchorWindow_) {
        anchorWindow_->removeEventFilter(this);
    }
    anchorWindow_ = window;
    if (anchorWindow_) {
        anchorWindow_->installEventFilter(this);
    }
}

bool PermissionFlowController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == anchorWindow_.data() && (event->type() == QEvent::Move || event->type() == QEvent::Resize)) {
        // Asks placementFrame() and does not take the anchor's own geometry, so that moving the
        // anchor cannot pull the panel away from a tracked settings window.
        if (const std::optional<Rect> frame = placementFrame()) {
            handleSettingsFrameChange(*frame);
        }
    }
    return QObject::eventFilter(watched, event);
}

void PermissionFlowController::handleSettingsFrameChange(const Rect& frame)
{
    // A frame queued by the tracker can arrive after endGuidance() has closed the panel.
    if (!panel_) {
        return;
    }
    if (pendingLaunchSourceFrame_) {
        panel_->animateLaunch(*pendingLaunchSourceFrame_, frame);
        pendingLaunchSourceFrame_.reset();
    } else {
        panel_->followSettingsFrame(frame);
    }
}

void PermissionFlowController::setLocaleIdentifier(const std::optional<QString>& identifier)
{
    if (identifier == localeIdentifier_) {
        return;
    }
    localeIdentifier_ = identifier;
    emit localeIdentifierChanged();
    if (panel_) {
        panel_->setLocaleIdentifier(identifier);
    }
}

void PermissionFlowController::reopenCurrentPane()
{
    // Does nothing before the first open() or for a pane without a settings page. Tracker and
    // pending frame stay as they are.
    if (!currentPane_ || !hasSettingsPage(*currentPane_)) {
        return;
    }
    if (environment_.settings) {
        environment_.settings->open(settingsURL(*currentPane_));
    }
    if (panel_) {
        panel_->orderFrontRegardless();
    }
}

void PermissionFlowController::endGuidance(bool reactivatingPreviousApplication)
{
    tracker_->stop();
    if (panel_) {
        // panel_ is cleared before close(), so anything that runs during the closing finds no
        // panel and cannot place or raise it again.
        FloatingDropPanel* closing = panel_.data();
        panel_.clear();
        closing->close();
        closing->deleteLater();  // may be inside the panel's own click
    }
    pendingLaunchSourceFrame_.reset();
    setAnchorWindow(nullptr);
    // Another controller may hold the slot by now, and ending this one must not clear it.
    if (activeController() == this) {
        active().clear();
    }
    // Comes last, so the panel is already closed when the earlier program returns to the front.
    if (reactivatingPreviousApplication) {
        reactivatePreviousApplication();
    }
}

void PermissionFlowController::bringSettingsForward()
{
    if (environment_.settings) {
        environment_.settings->activate();
    }
    // Raised after the settings program is activated; in the other order the settings window could
    // come up over the panel.
    if (panel_) {
        panel_->orderFrontRegardless();
    }
}

void PermissionFlowController::rememberPreviousFrontmostApplication()
{
    if (!environment_.workspace) {
        return;
    }
    const std::optional<RunningApplication> front = environment_.workspace->frontmostApplication();
    if (!front) {
        // If no front program is known, an older one is forgotten, so the guidance does not end by
        // activating a program from an earlier run.
        previous_.reset();
        return;
    }
    const QString settingsClass = systemSettingsBundleIdentifier();
    // On this return previous_ keeps its value, so a pane opened while the settings are in front
    // still leads back to the program used before them.
    if (!settingsClass.isEmpty() && front->name.compare(settingsClass, Qt::CaseInsensitive) == 0) {
        return;  // the settings program is never remembered
    }
    previous_ = front;
}

void PermissionFlowController::reactivatePreviousApplication()
{
    // The value is taken out as it is read, so a second call does nothing.
    const std::optional<RunningApplication> previous = std::exchange(previous_, std::nullopt);
    if (!previous || !environment_.workspace) {
        return;
    }
    // A process that still runs is activated directly. A missing process number or an ended
    // process leads to the search by name below.
    if (previous->processIdentifier > 0 && !environment_.workspace->isTerminated(*previous)) {
        environment_.workspace->activate(*previous);
        return;
    }
    if (previous->name.isEmpty() || !environment_.windows) {
        return;
    }
    // Started again since: its new process is found by its window class.
    try {
        const ShareableContent content = environment_.windows->shareableContent();
        // The first window with exactly this owner name is used. Letter case counts here, unlike
        // in the comparisons with the settings program.
        for (const CaptureWindow& window : content.windows) {
            if (window.ownerName == previous->name) {
                environment_.workspace->activate(RunningApplication{window.ownerPID, window.windowID, window.ownerName});
                return;
            }
        }
    } catch (const std::exception&) {
        // No window list: nothing to activate.
    }
}

void PermissionFlowController::updateSettingsFrontmost()
{
    bool frontmost = false;
    const QString settingsClass = systemSettingsBundleIdentifier();
    // The test for an empty name keeps a front program without a name from passing as the settings
    // program when no settings service exists.
    if (environment_.workspace && !settingsClass.isEmpty()) {
        const std::optional<RunningApplication> front = environment_.workspace->frontmostApplication();
        frontmost = front && front->name.compare(settingsClass, Qt::CaseInsensitive) == 0;
    }
    // The signal is sent only when the answer changes, not at each switch between other programs.
    if (frontmost != isSettingsFrontmost_) {
        isSettingsFrontmost_ = frontmost;
        emit isSettingsFrontmostChanged();
    }
}

} // namespace tavrinox
