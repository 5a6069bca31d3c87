#pragma once

// The dashboard: header, the status card while a recovery is pending, the save location, the
// quick actions (quick capture switch and six capture buttons), three common settings, the
// card of further settings with the cleanup of old captures, and the current shortcuts. Every
// action goes through AppState; every setting is a typed setting or an AppState field.

#include <QPointer>

#include <functional>
#include <optional>

#include "app/output/CaptureAction.h"
#include "app/output/CaptureCleanup.h"
#include "app/ui/components/ObservingPage.h"

#include <QMessageBox>

namespace tavrinox {

class AppState;

class DesignedDashboardPage : public ObservingPage {
public:
    static constexpr int kSettingsRowHeight = 75;
    static constexpr int kSaveRowHeight = 90;

    // Without `onOpenShortcuts` the page selects the Shortcuts section itself.
    explicit DesignedDashboardPage(AppState& state, std::function<void()> onOpenShortcuts = {},
                                   QWidget* parent = nullptr);

    // A period chosen in the cleanup menu and not yet confirmed or cancelled.
    std::optional<CaptureCleanupPeriod> pendingCleanupPeriod() const { return pendingCleanupPeriod_; }
    // The confirmation on screen, or null.
    QMessageBox* cleanupConfirmation() const { return confirmation_; }

    // Logs the request and starts the capture, whatever the default capture method says.
    void requestDashboardCapture(CaptureAction action);

protected:
    QWidget* build() override;

private:
    QWidget* buildStatusCard();
    QWidget* buildSaveLocationRow();
    QWidget* buildQuickActions();
    QWidget* buildCommonSettings();
    QWidget* buildAdvancedSettings();
    QWidget* buildShortcutOverview();
    QWidget* buildShortcutRow(int offset, CaptureAction action);
    void chooseCleanupPeriod(CaptureCleanupPeriod period);
    void finishCleanupConfirmation(bool confirmed);
    QString onOff(bool on) const;
    AppState& appState() const { return state_; }

    AppState& state_;
    std::function<void()> onOpenShortcuts_;
    std::optional<CaptureCleanupPeriod> pendingCleanupPeriod_;
    QPointer<QMessageBox> confirmation_;
};

} // namespace tavrinox
