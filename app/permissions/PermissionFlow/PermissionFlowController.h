#pragma once

// The guidance for one privacy permission: opens the desktop's settings program at the pane,
// shows the floating drop panel with a card of this program to drag into the settings list,
// keeps the panel below the settings window while it moves, and at the end closes the panel
// and, when the user closed it, gives the focus back to the program that was in front before.
// However many controllers exist, at most one shows a panel: the active controller. GUI thread.

#include "app/permissions/PermissionFlow/PermissionFlowPane.h"
#include "app/permissions/SystemSettingsKit/SettingsWindowTracker.h"
#include "app/permissions/SystemSettingsKit/SystemSettings.h"
#include "platform/ApplicationWorkspace.h"
#include "platform/ScreenCaptureAccess.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace tavrinox {

class FloatingDropPanel;

struct PermissionFlowConfiguration {
    // The programs to be granted the permission (desktop entries); they seed the card list.
    QList<QUrl> requiredAppURLs;
    // Accepted for the callers' sake; X11 has no trust prompt.
    bool promptForAccessibilityTrust = false;
    // None: the user's preferred language.
    std::optional<QString> localeIdentifier;
};

// What a controller runs on; shared by every controller of the process.
struct PermissionFlowEnvironment {
    std::shared_ptr<SystemSettings> settings;
    ApplicationWorkspace* workspace = nullptr;
    // The window list the tracker polls.
    std::shared_ptr<ScreenCaptureProvider> windows;
    // The screen-capture probe, for the notice when the session has no X access.
    std::shared_ptr<ScreenCaptureAccess> screenCaptureAccess;
    // This program's desktop entry; the card offers it when no other program is listed.
    QUrl ownDesktopEntry;
    // Off in tests that need no window.
    bool showsPanels = true;
};

class PermissionFlowController : public QObject {
    Q_OBJECT
public:
    PermissionFlowController(PermissionFlowConfiguration configuration, PermissionFlowEnvironment environment,
                             QObject* parent = nullptr);
    ~PermissionFlowController() override;

    // The controller that shows a panel now, if any.
    static PermissionFlowController* activeController();

    // Class of the settings program's windows (compared without case); empty without one.
    QString systemSettingsBundleIdentifier() const;
    const QList<QUrl>& droppedApps() const { return droppedApps_; }
    std::optional<PermissionFlowPane> currentPane() const { return currentPane_; }
    bool isSettingsFrontmost() const { return isSettingsFrontmost_; }
    bool isDraggingApp() const { return isDraggingApp_; }
    void setIsDraggingApp(bool dragging);
    const std::optional<QString>& localeIdentifier() const { return localeIdentifier_; }
    // Key of a guidance text that says why the settings cannot help here (no settings program
    // on this desktop, or no X access for screen recording); none when all is well.
    const std::optional<QString>& noticeKey() const { return noticeKey_; }
    const PermissionFlowConfiguration& configuration() const { return configuration_; }
    SettingsWindowTracker& tracker() { return *tracker_; }
    FloatingDropPanel* panel() const;
    const std::optional<Rect>& pendingLaunchSourceFrame() const { return pendingLaunchSourceFrame_; }
    // This program's window the panel sits below when no settings window will come: the one the
    // guidance was opened from. None when the settings program shows a window, or when the
    // guidance came from no window of ours (the panel then rests centred).
    QWidget* anchorWindow() const { return anchorWindow_.data(); }
    const std::optional<RunningApplication>& previousFrontmostApplication() const { return previous_; }

    // Told each program added to the card list.
    std::function<void(const QUrl&)> onDrop;

    // `sourceFrame`: toolkit coordinates the panel flies in from.
    void open(PermissionFlowPane pane, const QList<QUrl>& suggestedAppURLs, std::optional<Rect> sourceFrame);
    void setLocaleIdentifier(const std::optional<QString>& identifier);
    void reopenCurrentPane();
    void endGuidance(bool reactivatingPreviousApplication);
    // The first listed program, else this program's own desktop entry, else none.
    std::optional<QUrl> primaryAppURL() const;
    void addDroppedApp(const QUrl& url);
    void resetDroppedApps();
    // Brings the settings window forward and keeps the panel on top of it.
    void bringSettingsForward();

    // Local desktop entries (".desktop", any case), cleaned, without repeats, in order.
    static QList<QUrl> normalizedAppURLs(const QList<QUrl>& urls);
    static bool containsApp(const QUrl& url, const QList<QUrl>& list);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void droppedAppsChanged();
    void currentPaneChanged();
    void isSettingsFrontmostChanged();
    void isDraggingAppChanged();
    void localeIdentifierChanged();
    void noticeKeyChanged();

private:
    void addSuggestedApps(const QList<QUrl>& urls);
    void showPanel();
    void handleSettingsFrameChange(const Rect& frame);
    void rememberPreviousFrontmostApplication();
    void reactivatePreviousApplication();
    void updateSettingsFrontmost();
    void setNoticeKey(std::optional<QString> key);
    void setAnchorWindow(QWidget* window);
    // The frame the panel sits below: the settings window's, else the anchor window's.
    std::optional<Rect> placementFrame() const;

    PermissionFlowConfiguration configuration_;
    PermissionFlowEnvironment environment_;
    QList<QUrl> droppedApps_;
    std::optional<PermissionFlowPane> currentPane_;
    bool isSettingsFrontmost_ = false;
    bool isDraggingApp_ = false;
    std::optional<QString> localeIdentifier_;
    std::optional<QString> noticeKey_;
    std::unique_ptr<SettingsWindowTracker> tracker_;
    QPointer<FloatingDropPanel> panel_;
    std::optional<Rect> pendingLaunchSourceFrame_;
    QPointer<QWidget> anchorWindow_;
    std::optional<RunningApplication> previous_;
};

} // namespace tavrinox
