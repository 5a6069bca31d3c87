#pragma once

// The Permissions page of the main window: whether screen capture, notifications and the save
// folder are in place, one action per item, how to finish the setup, a recheck, and the privacy
// note. It keeps no state: it is rebuilt from the permission status and the save folder whenever
// what it shows changes.

#include <QAbstractButton>
#include <QWidget>

#include <functional>

#include "app/foundation/design/TavrinoxButton.h"
#include "app/foundation/localization/AppLanguage.h"
#include "platform/UserNotificationCenter.h"

class QVBoxLayout;

namespace tavrinox {

class CaptureFolders;
class DesignedPage;
class InterfaceTexts;
class PermissionStatusController;

// A secondary button with a symbol before its title.
class SymbolLabelButton : public TavrinoxButton {
public:
    SymbolLabelButton(const QString& title, const QString& systemImage, QWidget* parent = nullptr);
    const QString& systemImage() const { return systemImage_; }
    QSize sizeHint() const override;
    // Never narrower than its whole title.
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString systemImage_;
};

// What a permission row shows for its state.
struct PermissionRowLook {
    bool ready = false;
    QString statusText;
    QString statusSymbol;
    QString buttonTitle;
    QString buttonSymbol;
};

class DesignedPermissionsPage : public QWidget {
    Q_OBJECT
public:
    enum class NotificationButtonAction { requestAccess, openSettings };

    // Everything must outlive the page; `folders`: the folder row and its chooser.
    DesignedPermissionsPage(PermissionStatusController& permissions, InterfaceTexts& texts, CaptureFolders& folders,
                            QWidget* parent = nullptr);

    // Where the notifications row sends the user while notifications are denied: the desktop's
    // notification settings. Set once by the program; without one the button does nothing.
    static void setOpenNotificationSettingsHandler(std::function<void()> handler);

    static PermissionRowLook screenRecordingLook(bool granted, AppLanguage language);
    // What the screen-capture row says under its title: what access is for, or, without it, that
    // captures need an X11 session.
    static QString screenRecordingDetail(bool granted, AppLanguage language);
    static PermissionRowLook notificationsLook(NotificationAuthorizationStatus status, AppLanguage language);
    static PermissionRowLook folderLook(bool writable, AppLanguage language);
    static NotificationButtonAction notificationButtonAction(NotificationAuthorizationStatus status);

    DesignedPage* page() const { return page_; }

private:
    void scheduleRebuild();
    void rebuild();
    QWidget* permissionRow(const QString& objectName, const QString& systemImage, const QString& title,
                           const QString& detail, const PermissionRowLook& look, std::function<void()> action);
    QWidget* setupCard();
    QWidget* privacyCard();
    void pressNotifications();

    PermissionStatusController& permissions_;
    InterfaceTexts& texts_;
    CaptureFolders& folders_;
    QVBoxLayout* layout_;
    DesignedPage* page_ = nullptr;
    bool rebuildScheduled_ = false;
};

} // namespace tavrinox
