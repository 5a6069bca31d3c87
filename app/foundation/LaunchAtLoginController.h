#pragma once

// The application's two launch-at-login flags and the user's changes to them: "launch at
// login" follows the login item (on only while it is enabled); the quiet start is a stored
// setting that counts only while launch at login is on. Every change ends with a status line
// and a log entry. GUI thread.

#include "app/foundation/AppSettingsStore.h"
#include "app/foundation/DebugLogStore.h"
#include "app/foundation/LaunchAtLoginService.h"
#include "app/foundation/localization/AppLanguage.h"

#include <functional>

namespace tavrinox {

class LaunchAtLoginController {
public:
    using LanguageProvider = std::function<AppLanguage()>;
    using StatusSink = std::function<void(const QString&)>;

    // Derives both flags at once. All references must outlive the controller.
    LaunchAtLoginController(LoginItemService& loginItem, const AppSettingsStore& settings, DebugLogStore& log,
                            LanguageProvider language, StatusSink status);

    bool launchAtLogin() const { return launchAtLogin_; }
    bool launchAtLoginSilently() const { return launchAtLoginSilently_; }

    void refreshLaunchAtLoginState();
    void setLaunchAtLogin(bool requested);
    void setLaunchAtLoginSilently(bool requested);

    static QString approvalHint(AppLanguage language);
    static QString quietStartText(bool quiet, AppLanguage language);

private:
    void derive();

    LaunchAtLoginService service_;
    const AppSettingsStore* settings_;
    DebugLogStore* log_;
    LanguageProvider language_;
    StatusSink status_;
    bool launchAtLogin_ = false;
    bool launchAtLoginSilently_ = false;
};

} // namespace tavrinox
