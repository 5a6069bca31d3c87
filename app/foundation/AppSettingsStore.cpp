/*
 * Turns stored defaults into usable settings, replacing missing or undecodable values with a
 * fallback, and writes settings back. The style and the colour state travel as compact JSON, and a
 * DecodingError ends as the unmodified style or as no colour state. Two of the readers can also
 * write: resolving the save folder may store a new path, and loading the colour state may store a
 * migrated one. The methods can still be const because they change the defaults behind a pointer,
 * not the store itself.
 */
#include "app/foundation/AppSettingsStore.h"
#include "app/foundation/SettingDefaults.h"
#include "app/foundation/StoredSettings.h"
#include "app/foundation/settings/SettingsKeys.h"

#include "app/foundation/SecurityScopedBookmarkStore.h"
#include "core/color/RecentColorSamples.h"
#include "core/json/JsonDecoding.h"

#include <QDir>
#include <QRegularExpression>

namespace tavrinox {

namespace Keys = AppSettingsKeys;

namespace {

std::optional<PersistedColorState> decodeColorState(const QByteArray& data)
{
    try {
        return PersistedColorState::fromJson(JsonValueReader(parseJson(data)));
    } catch (const DecodingError&) {
        return std::nullopt;
    }
}

} // namespace

void AppSettingsStore::resetOnboarding() const
{
    defaults_->removeObject(Keys::onboardingCompleted);
    defaults_->setString(Keys::onboardingStep, QStringLiteral("permissions"));
    defaults_->setBool(Keys::onboardingPermissionRestartPending, false);
}

bool AppSettingsStore::launchAtLoginSilently() const
{
    return storedBool(*defaults_, Keys::launchAtLoginSilent).value_or(SettingDefaults::launchAtLoginSilent);
}

void AppSettingsStore::setLaunchAtLoginSilently(bool silently) const
{
    defaults_->setBool(Keys::launchAtLoginSilent, silently);
}

QString AppSettingsStore::resolveSaveDirectory(bool sandboxed) const
{
    // A bookmark that resolves wins over the stored path and is returned without the application
    // data check below.
    const SecurityScopedBookmarkStore bookmarkStore(*defaults_, Keys::saveDirectoryBookmark, *bookmarks_);
    if (const std::optional<QString> bookmarked = bookmarkStore.resolveBookmarkedURL()) {
        return *bookmarked;
    }
    const QString storedPath = storedString(*defaults_, Keys::saveDirectoryPath).value_or(QString());
    if (!storedPath.isEmpty()) {
        // Made absolute and cleaned first, so that ".." segments are folded away before the folder
        // check compares text.
        const QString path = QDir::cleanPath(QDir(storedPath).absolutePath());
        if (!sandboxed || isInsideApplicationSupport(path)) {
            return path;
        }
    }
    if (sandboxed) {
        const QString captures = applicationSupportCapturesDirectory();
        // Replaces a missing path or one outside the application data folder, so the stored
        // setting matches the folder in use.
        defaults_->setString(Keys::saveDirectoryPath, captures);
        return captures;
    }
    const UserFolders user = folders();
    // Without a pictures folder the result is the home folder itself, with no subfolder; neither
    // result is stored.
    return user.pictures ? QDir::cleanPath(*user.pictures + QStringLiteral("/Tavrinox")) : user.home;
}

QString AppSettingsStore::applicationSupportCapturesDirectory() const
{
    const UserFolders user = folders();
    const QString base = user.applicationSupport ? *user.applicationSupport : user.home + QStringLiteral("/.local/share");
    return QDir::cleanPath(base + QStringLiteral("/Tavrinox/Captures"));
}

bool AppSettingsStore::isInsideApplicationSupport(const QString& path) const
{
    const UserFolders user = folders();
    if (!user.applicationSupport) {
        return false;
    }
    const QString support = QDir::cleanPath(QDir(*user.applicationSupport).absolutePath());
    const QString candidate = QDir::cleanPath(QDir(path).absolutePath());
    // The added separator keeps a sibling out: with support "/data/app", "/data/app/x" is inside
    // but "/data/app2" is not. The root already ends in a slash, and a second one would match no
    // cleaned path.
    return candidate == support || candidate.startsWith(support == QLatin1String("/") ? support : support + QLatin1Char('/'));
}

ScreenshotStyle AppSettingsStore::loadStyle() const
{
    const std::optional<QByteArray> data = defaults_->dataForKey(Keys::screenshotStyle);
    if (!data) {
        return ScreenshotStyle::unmodified;
    }
    try {
        return ScreenshotStyle::fromJson(JsonValueReader(parseJson(*data)));
    } catch (const DecodingError&) {
        return ScreenshotStyle::unmodified;
    }
}

void AppSettingsStore::saveStyle(const ScreenshotStyle& style) const
{
    defaults_->setData(Keys::screenshotStyle, compactJson(style.toJson()));
}

void AppSettingsStore::saveLanguage(AppLanguage language) const
{
    defaults_->setString(Keys::language, rawValue(language));
}

std::optional<PersistedColorState> AppSettingsStore::loadColorState() const
{
    if (const std::optional<QByteArray> data = defaults_->dataForKey(Keys::colorState)) {
        std::optional<PersistedColorState> state = decodeColorState(*data);
        if (state) {
            // Only the returned copy is normalized; the stored data stays as it was.
            state->recentSamples = normalizedRecentColorSamples(state->recentSamples);
        }
        // Data under the current key settles the result even when it can't be decoded: the legacy
        // key is then not consulted.
        return state;
    }
    if (const std::optional<QByteArray> legacy = defaults_->dataForKey(Keys::legacyColorState)) {
        const std::optional<PersistedColorState> old = decodeColorState(*legacy);
        if (!old) {
            return std::nullopt;
        }
        PersistedColorState migrated;
        migrated.selectedSample = old->selectedSample;
        // The old recent list is not carried over; its first entry only stands in when no colour
        // was selected.
        if (!migrated.selectedSample && !old->recentSamples.isEmpty()) {
            migrated.selectedSample = old->recentSamples.constFirst();
        }
        // Once stored under the current key, the state is found by the first branch on the next
        // load, so the migration doesn't repeat.
        saveColorState(migrated);
        return migrated;
    }
    return std::nullopt;
}

void AppSettingsStore::saveColorState(const PersistedColorState& state) const
{
    defaults_->setData(Keys::colorState, compactJson(state.toJson()));
}

std::optional<int> AppSettingsStore::captureDelay() const
{
    // A missing text is read as "none", which the number pattern rejects.
    return captureDelayFromText(storedString(*defaults_, Keys::captureDelay).value_or(QStringLiteral("none")));
}

std::optional<int> AppSettingsStore::captureDelayFromText(const QString& text)
{
    // Whole decimal numbers only: no spaces, no fraction, at most one sign.
    static const QRegularExpression wholeNumber(QStringLiteral("^[+-]?[0-9]+$"));
    if (!wholeNumber.match(text).hasMatch()) {
        return std::nullopt;
    }
    // A negative or huge delay would stall or overflow the capture's wait.
    const QString digits = text.startsWith(QLatin1Char('+')) || text.startsWith(QLatin1Char('-')) ? text.mid(1) : text;
    bool ok = false;
    const qint64 seconds = digits.toLongLong(&ok);
    // The sign was cut off before parsing, so it is checked on the original text: "+5" gives 5 and
    // "-0" gives 0, while "-5" and "61" give no delay. A number too long for 64 bits clears ok.
    if (!ok || seconds > kMaximumCaptureDelay || (text.startsWith(QLatin1Char('-')) && seconds != 0)) {
        return std::nullopt;
    }
    return int(seconds);
}

} // namespace tavrinox
