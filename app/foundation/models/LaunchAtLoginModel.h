#pragma once

// The two launch-at-login flags as the interface shows them: "launch at login" (the login item is
// enabled) and the quiet start. Owns the login-item controller that applies the user's changes;
// without one (no login-item support) both flags stay off and changes do nothing.

#include <QObject>

#include <memory>

namespace tavrinox {

class LaunchAtLoginController;

class LaunchAtLoginModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool launchAtLogin READ launchAtLogin WRITE setLaunchAtLogin NOTIFY launchAtLoginChanged)
    Q_PROPERTY(bool launchAtLoginSilently READ launchAtLoginSilently WRITE setLaunchAtLoginSilently NOTIFY
                   launchAtLoginSilentlyChanged)
public:
    explicit LaunchAtLoginModel(std::unique_ptr<LaunchAtLoginController> controller, QObject* parent = nullptr);
    ~LaunchAtLoginModel() override;

    bool launchAtLogin() const { return launchAtLogin_; }
    bool launchAtLoginSilently() const { return launchAtLoginSilently_; }
    // None without login-item support.
    LaunchAtLoginController* controller() const { return controller_.get(); }

public slots:
    void setLaunchAtLogin(bool enabled);
    void setLaunchAtLoginSilently(bool silently);
    // Reads the login item again (it may have been changed outside the program).
    void refresh();

signals:
    void launchAtLoginChanged();
    void launchAtLoginSilentlyChanged();

private:
    void takeControllerFlags();

    std::unique_ptr<LaunchAtLoginController> controller_;
    bool launchAtLogin_ = false;
    bool launchAtLoginSilently_ = false;
};

} // namespace tavrinox
