/*
 * Checks how typed settings are read from and written to a key-value store. Most tests work on
 * both sides at once: they put raw values into the store and read them through the settings
 * object, or call a setter and look at the raw value and the signals. A value that is missing, of
 * the wrong type or unknown has to read as the default. The last test uses a real JSON file with a
 * second store writing to it, and checks that the change arrives without a reload.
 */
#include "app/settings/AppSettings.h"
#include "app/foundation/settings/SettingsKeys.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include "platform/fake/InMemoryUserDefaults.h"
#include "platform/linux/JsonFileUserDefaults.h"
#include "tests/support/Eventually.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TempDir.h"

namespace tavrinox {
namespace {

namespace Keys = SettingsKeys;

// One Boolean setting as a row of data. The member pointers let a single test run the same checks
// on every switch, so a mismatch between a key, getter, setter and signal shows up in its row.
struct Switch {
    const QString& key;
    bool (AppSettings::*read)() const;
    void (AppSettings::*write)(bool);
    void (AppSettings::*changed)();
    // What the getter returns while no Boolean is stored. The test writes the opposite of it, so a
    // read default and a read value can be told apart.
    bool fallback;
};

// A new switch is covered only once it has a row here. Completed onboarding has none because it
// does not fit the pattern: setting it to false removes its key, as checked further down, where
// these switches store false.
const Switch kSwitches[] = {
    {Keys::showsDockIcon, &AppSettings::showsDockIcon, &AppSettings::setShowsDockIcon, &AppSettings::showsDockIconChanged, false},
    {Keys::completionSound, &AppSettings::completionSound, &AppSettings::setCompletionSound,
     &AppSettings::completionSoundChanged, false},
    {Keys::debugModeEnabled, &AppSettings::debugModeEnabled, &AppSettings::setDebugModeEnabled,
     &AppSettings::debugModeEnabledChanged, false},
    {Keys::onboardingPermissionRestartPending, &AppSettings::onboardingPermissionRestartPending,
     &AppSettings::setOnboardingPermissionRestartPending, &AppSettings::onboardingPermissionRestartPendingChanged, false},
    {Keys::includeCursor, &AppSettings::includeCursor, &AppSettings::setIncludeCursor, &AppSettings::includeCursorChanged, false},
    {Keys::excludePinnedImages, &AppSettings::excludePinnedImages, &AppSettings::setExcludePinnedImages,
     &AppSettings::excludePinnedImagesChanged, true},
    {Keys::quickRegionCapture, &AppSettings::quickRegionCapture, &AppSettings::setQuickRegionCapture,
     &AppSettings::quickRegionCaptureChanged, false},
    {Keys::windowShadow, &AppSettings::windowShadow, &AppSettings::setWindowShadow, &AppSettings::windowShadowChanged, true},
    {Keys::copyToClipboard, &AppSettings::copyToClipboard, &AppSettings::setCopyToClipboard,
     &AppSettings::copyToClipboardChanged, true},
    {Keys::saveToLocal, &AppSettings::saveToLocal, &AppSettings::setSaveToLocal, &AppSettings::saveToLocalChanged, true},
    {Keys::openAnnotation, &AppSettings::openAnnotation, &AppSettings::setOpenAnnotation, &AppSettings::openAnnotationChanged,
     true},
    {Keys::showNotification, &AppSettings::showNotification, &AppSettings::setShowNotification,
     &AppSettings::showNotificationChanged, true},
    {Keys::captureAdvancedExpanded, &AppSettings::captureAdvancedExpanded, &AppSettings::setCaptureAdvancedExpanded,
     &AppSettings::captureAdvancedExpandedChanged, false},
    {Keys::dashboardAdvancedExpanded, &AppSettings::dashboardAdvancedExpanded,
     &AppSettings::setDashboardAdvancedExpanded, &AppSettings::dashboardAdvancedExpandedChanged, true},
    {Keys::exportAdvancedExpanded, &AppSettings::exportAdvancedExpanded, &AppSettings::setExportAdvancedExpanded,
     &AppSettings::exportAdvancedExpandedChanged, false},
};

// Every switch: absent and stored with another type read as its default (a text "true" is not
// a Boolean); a stored Boolean is read; the setter stores a Boolean and announces the change.
TEST(AppSettings, SwitchesReadOnlyStoredBooleansAndStoreBooleans)
{
    for (const Switch& s : kSwitches) {
        SCOPED_TRACE(s.key.toStdString());
        // A new store for each row, so the first read really finds nothing stored.
        InMemoryUserDefaults defaults;
        AppSettings settings(defaults);
        EXPECT_EQ((settings.*s.read)(), s.fallback);
        // The text says the opposite of the default, so a conversion would be noticed: a switch
        // with default false gets "true" and must still read false.
        defaults.setString(s.key, s.fallback ? QStringLiteral("false") : QStringLiteral("true"));
        EXPECT_EQ((settings.*s.read)(), s.fallback);
        // The same with a number: 1 where the default is false, 0 where it is true.
        defaults.setInteger(s.key, s.fallback ? 0 : 1);
        EXPECT_EQ((settings.*s.read)(), s.fallback);
        // The first value of the right type, and the first that may change the result.
        defaults.setBool(s.key, !s.fallback);
        EXPECT_EQ((settings.*s.read)(), !s.fallback);

        // The spies are created after the direct writes above, so they count the setter's signal
        // alone. The store holds the opposite value at this point, which makes the setter's call a
        // real change.
        QSignalSpy changed(&settings, s.changed);
        QSignalSpy anyLanguage(&settings, &AppSettings::languageChanged);
        (settings.*s.write)(s.fallback);
        // Going back to the default is stored as an explicit Boolean; the key is not removed.
        EXPECT_EQ(defaults.object(s.key), QVariant(s.fallback));
        EXPECT_EQ(changed.count(), 1);
        // The language signal stands in for the unrelated settings, which must stay silent.
        EXPECT_EQ(anyLanguage.count(), 0);
    }
}

// The typed values: unknown or mistyped texts read as the default; the setters store the raw
// values the program has always stored.
TEST(AppSettings, ChoicesReadTheirRawValuesAndStoreThemExactly)
{
    // Each entry is unusable in its own way: unknown words such as "klingon", wrong case as in
    // "Dark" or "JPG", a number where a text belongs, a delay of "61" that is not accepted, and a
    // quality given as text. The empty file name template is the exception, since it is a valid
    // value.
    InMemoryUserDefaults defaults({{Keys::language, QStringLiteral("klingon")},
                                   {Keys::appearance, QStringLiteral("Dark")},
                                   {Keys::textRecognitionEngine, QStringLiteral("PPOCRv6Tiny")},
                                   {Keys::onboardingStep, QStringLiteral("celebration")},
                                   {Keys::defaultCaptureMethod, 3},
                                   {Keys::captureDelay, QStringLiteral("61")},
                                   {Keys::savePreset, QStringLiteral("attic")},
                                   {Keys::format, QStringLiteral("JPG")},
                                   {Keys::jpgQuality, QStringLiteral("0.5")},
                                   {Keys::filenameTemplate, QString()}});
    AppSettings settings(defaults);
    EXPECT_EQ(settings.language(), AppLanguage::system);
    EXPECT_EQ(settings.appearance(), AppAppearance::system);
    EXPECT_EQ(settings.textRecognitionEngine(), TextRecognitionEngine::appleVision);
    EXPECT_EQ(settings.onboardingStep(), OnboardingStep::permissions);
    EXPECT_EQ(settings.defaultCaptureMethod(), QStringLiteral("region"));
    EXPECT_EQ(settings.captureDelay(), std::nullopt);
    EXPECT_EQ(settings.savePreset(), ExportSavePreset::local);
    EXPECT_EQ(settings.format(), ExportFileFormat::png);
    // The stored "0.5" is a text, so it does not count as a quality and the default applies.
    EXPECT_EQ(settings.jpgQuality(), 0.9);
    EXPECT_EQ(settings.filenameTemplate(), QString());  // empty stays empty; a capture uses the default

    // The setters write over the unusable values, so a bad entry does not block a later choice.
    settings.setLanguage(AppLanguage::japanese);
    settings.setAppearance(AppAppearance::dark);
    settings.setTextRecognitionEngine(TextRecognitionEngine::ppOCRv6Tiny);
    settings.setOnboardingStep(OnboardingStep::shortcuts);
    settings.setDefaultCaptureMethod(QStringLiteral("scrolling"));
    settings.setCaptureDelay(5);
    settings.setSavePreset(ExportSavePreset::downloads);
    settings.setFormat(ExportFileFormat::webp);
    settings.setJpgQuality(0.55);
    settings.setDeviceFrame(ExportDeviceFrame::macBook);
    // The exact texts matter because files already written contain them. If a raw value were
    // renamed, the old text would be unknown and the user's choice would read as the default. The
    // delay is stored as the text "5" although the setter takes a number, while the quality stays
    // a number.
    const std::pair<QString, QVariant> stored[] = {
        {Keys::language, QStringLiteral("japanese")},
        {Keys::appearance, QStringLiteral("dark")},
        {Keys::textRecognitionEngine, QStringLiteral("ppOCRv6Tiny")},
        {Keys::onboardingStep, QStringLiteral("shortcuts")},
        {Keys::defaultCaptureMethod, QStringLiteral("scrolling")},
        {Keys::captureDelay, QStringLiteral("5")},
        {Keys::savePreset, QStringLiteral("downloads")},
        {Keys::format, QStringLiteral("webp")},
        {Keys::jpgQuality, 0.55},
        {Keys::deviceFrame, QStringLiteral("macBook")},
    };
    for (const auto& [key, value] : stored) {
        // Looks into the store directly. A getter and a setter that shared the same mistake would
        // agree with each other and hide it.
        EXPECT_EQ(defaults.object(key), value) << key.toStdString();
    }
    EXPECT_EQ(settings.language(), AppLanguage::japanese);
    EXPECT_EQ(settings.captureDelay(), 5);
    EXPECT_EQ(settings.format(), ExportFileFormat::webp);

    // No delay is stored as the text "none"; the key stays in the store.
    settings.setCaptureDelay(std::nullopt);
    EXPECT_EQ(defaults.object(Keys::captureDelay), QVariant(QStringLiteral("none")));
    settings.setOnboardingCompleted(true);
    EXPECT_EQ(defaults.object(Keys::onboardingCompleted), QVariant(true));
    settings.setOnboardingCompleted(false);
    // Not completed is expressed by the missing key, not by a stored false.
    EXPECT_FALSE(defaults.contains(Keys::onboardingCompleted));
}

// A write by key from anywhere (another part of the program, a hand-edited file read anew)
// announces the change of its setting and of no other.
// Texts are read only from stored texts: a number or a Boolean is not taken for its text ("5" for
// a delay, "1" for a delay of one second, "7" for a section).
TEST(AppSettings, TextsReadOnlyStoredTexts)
{
    InMemoryUserDefaults defaults({{Keys::captureDelay, qint64(5)},
                                   {Keys::selectedNavigationSection, qint64(7)},
                                   {Keys::language, qint64(1)},
                                   {Keys::appearance, true},
                                   {Keys::launchAtLoginSilent, QStringLiteral("false")}});
    AppSettings settings(defaults);
    // The number 5 is not a delay, whereas the text "5" in the test above is.
    EXPECT_EQ(settings.captureDelay(), std::nullopt);
    EXPECT_EQ(settings.selectedNavigationSection(), std::nullopt);
    EXPECT_EQ(settings.language(), AppLanguage::system);
    EXPECT_EQ(settings.appearance(), AppAppearance::system);
    // The other direction: this setting wants a Boolean, so the text "false" is ignored and the
    // default, true, applies.
    EXPECT_TRUE(settings.launchAtLoginSilently());
    // Written to the store behind the settings object, so the next read also shows that it looks
    // at the store again and keeps no earlier result.
    defaults.setValue(Keys::captureDelay, true);
    EXPECT_EQ(settings.captureDelay(), std::nullopt);
}

TEST(AppSettings, AnyWriteOfAKeyAnnouncesItsSettingOnly)
{
    InMemoryUserDefaults defaults;
    AppSettings settings(defaults);
    const struct {
        const QString& key;
        void (AppSettings::*changed)();
    } cases[] = {
        {Keys::language, &AppSettings::languageChanged},
        {Keys::selectedNavigationSection, &AppSettings::selectedNavigationSectionChanged},
        {Keys::screenshotStyle, &AppSettings::screenshotStyleChanged},
        {Keys::saveDirectoryPath, &AppSettings::saveDirectoryPathChanged},
        {Keys::defaultCaptureMethod, &AppSettings::defaultCaptureMethodChanged},
        {Keys::captureDelay, &AppSettings::captureDelayChanged},
        {Keys::deviceFrame, &AppSettings::deviceFrameChanged},
        // The older switch decides the frame while none is stored.
        {Keys::legacyMacFrame, &AppSettings::deviceFrameChanged},
    };
    // The rows share one store and one settings object. By the last row a device frame text is
    // already stored, yet a write to the older switch still has to announce the frame.
    for (const auto& c : cases) {
        QSignalSpy changed(&settings, c.changed);
        QSignalSpy format(&settings, &AppSettings::formatChanged);
        // "x" is not a valid value for most of these keys. The announcement follows the write to
        // the key and does not depend on whether the value can be read.
        defaults.setString(c.key, QStringLiteral("x"));
        EXPECT_EQ(changed.count(), 1) << c.key.toStdString();
        // The format signal is the control: none of the keys in the table belongs to it.
        EXPECT_EQ(format.count(), 0) << c.key.toStdString();
    }
    QSignalSpy format(&settings, &AppSettings::formatChanged);
    // A key that no setting uses must be passed over quietly.
    defaults.setString(QStringLiteral("unrelated.key"), QStringLiteral("x"));
    EXPECT_EQ(format.count(), 0);
}

// What the capture flows read at each capture, written by another process into the settings
// file by its stored key (here a second store over the file, with its own values in memory as
// another process has): once the file is taken in, the next read through AppSettings sees it.
TEST(AppSettings, TheCaptureSettingsFollowAnotherProcesssWrites)
{
    // Declared first and so destroyed last: the store over the file is gone before the folder is
    // removed.
    test::TempDir dir;
    const QString path = dir.file("Tavrinox/defaults.json");
    JsonFileUserDefaults mine(path);
    AppSettings settings(mine);
    struct Case {
        // Spelled out and not taken from the key constants, so the test also holds the names used
        // in the file. Changing a constant would make its row fail.
        const char* key;
        bool stored;  // each the opposite of its default
        // A plain function pointer, which only a lambda without captures converts to; that is why
        // the settings are passed as an argument.
        bool (*read)(AppSettings&);
    };
    const Case cases[] = {
        {"export.copyToClipboard.v1", false, [](AppSettings& s) { return s.exportPreferences(false).copyToClipboard; }},
        {"export.saveToLocal.v1", false, [](AppSettings& s) { return s.exportPreferences(false).saveToLocal; }},
        {"export.openAnnotation.v1", false, [](AppSettings& s) { return s.exportPreferences(false).openAnnotation; }},
        {"export.showNotification.v1", false,
         [](AppSettings& s) { return s.exportPreferences(false).showNotification; }},
        {"capture.excludePinnedImages.v1", false, [](AppSettings& s) { return s.excludePinnedImages(); }},
        {"capture.includeCursor.v1", true, [](AppSettings& s) { return s.includeCursor(); }},
        {"capture.quickRegionCapture.v1", true, [](AppSettings& s) { return s.quickRegionCapture(); }},
        {"capture.windowShadow.v1", false, [](AppSettings& s) { return s.windowShadow(); }},
        {"general.completionSound.v1", true, [](AppSettings& s) { return s.completionSound(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // The key is not in the file yet, so this reads the default, the opposite of the value
        // about to be written.
        EXPECT_EQ(c.read(settings), !c.stored);
        // This second store lives only for this statement, so its write has to be in the file by
        // the time it is destroyed. The first store learns of the value from the file alone.
        JsonFileUserDefaults(path).setBool(QString::fromLatin1(c.key), c.stored);
        // The first store never writes this key itself, so finding it there proves that the file
        // was taken in. That happens some time after the write, hence the wait. The assertion
        // stops the test here, since the read below would otherwise still see the default.
        ASSERT_TRUE(test::waitUntil([&] { return mine.contains(QString::fromLatin1(c.key)); },
                                    std::chrono::seconds(5), "the outside write"));
        EXPECT_EQ(c.read(settings), c.stored);
    }
}

} // namespace
} // namespace tavrinox
