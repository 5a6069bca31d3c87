#pragma once

// The settings that need more than a plain read: onboarding reset, the silent launch flag, the
// save folder with its sandbox rules, the screenshot style and colour state as JSON (with the
// colour state's migration), the interface language and the capture delay. Holds no state:
// every call reads or writes the defaults at once, and nothing here ever fails.

#include <QString>

#include <optional>

#include "app/foundation/PersistedColorState.h"
#include "app/foundation/localization/AppLanguage.h"
#include "core/style/ScreenshotStyle.h"
#include "platform/FolderBookmarks.h"
#include "platform/UserDefaults.h"
#include "platform/UserFolders.h"

namespace tavrinox {

class AppSettingsStore {
public:
    // Without explicit folders the user's folders are read afresh at each call.
    explicit AppSettingsStore(UserDefaults& defaults, FolderBookmarks& bookmarks = systemFolderBookmarks(),
                              std::optional<UserFolders> folders = std::nullopt)
        : defaults_(&defaults), bookmarks_(&bookmarks), folders_(std::move(folders))
    {
    }

    UserDefaults& defaults() const { return *defaults_; }

    // Back to the first onboarding step.
    void resetOnboarding() const;
    // On unless the user turned it off.
    bool launchAtLoginSilently() const;
    void setLaunchAtLoginSilently(bool silently) const;

    // The save folder to use at start (not created here). A sandboxed process keeps its folder
    // inside the application data folder and stores the path it moved to.
    QString resolveSaveDirectory(bool sandboxed) const;
    // <application data>/Tavrinox/Captures
    QString applicationSupportCapturesDirectory() const;

    ScreenshotStyle loadStyle() const;
    void saveStyle(const ScreenshotStyle& style) const;

    void saveLanguage(AppLanguage language) const;

    // The stored colour state with duplicate colours dropped and at most 8 recent samples; a
    // state stored only by the first version is migrated and stored anew.
    std::optional<PersistedColorState> loadColorState() const;
    void saveColorState(const PersistedColorState& state) const;

    // Seconds to wait before a capture: a whole number from 0 to 60 (optionally signed "+"),
    // anything else ("none", negative, larger, not a number, not a text) means no delay.
    std::optional<int> captureDelay() const;
    // The delay a stored text stands for; none for "none" and for any text that is no delay.
    static std::optional<int> captureDelayFromText(const QString& text);

    static constexpr int kMaximumCaptureDelay = 60;

private:
    UserFolders folders() const { return folders_ ? *folders_ : UserFolders::current(); }
    bool isInsideApplicationSupport(const QString& path) const;

    UserDefaults* defaults_;
    FolderBookmarks* bookmarks_;
    std::optional<UserFolders> folders_;
};

} // namespace tavrinox
