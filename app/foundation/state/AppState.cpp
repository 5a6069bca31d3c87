/*
 * Builds the application state by creating its models, services and flows in dependency order and
 * relaying their change signals as signals of its own. Setters here mostly write into the owning
 * model or the stored settings; the change signal that comes back does the rest, so a write made
 * elsewhere has the same effects. Construction order matters because later parts take references
 * to earlier ones, and reading the persisted state comes near the end, when the parts it fills
 * exist. The destructor stops the flows and hot keys while every member is still alive.
 */
#include "app/foundation/state/AppState.h"
#include "app/settings/AppSettings.h"
#include "app/settings/UnusableStoredSettings.h"
#include "app/foundation/AppAppearance.h"

#include "core/io/PosixFile.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QPointer>
#include <QProcessEnvironment>

#include "app/capture/CaptureExclusionRegistry.h"
#include "app/capture/CaptureTask.h"
#include "app/capture/RecentCaptureState.h"
#include "app/capture/FrontmostApplicationRestorer.h"
#include "app/capture/FrozenScreenCaptureService.h"
#include "app/capture/ScreenCaptureKitService.h"
#include "app/capture/ScreenCaptureWorkflowController.h"
#include "app/capture/flow/CaptureFlowController.h"
#include "app/capture/flow/CaptureFlowSteps.h"
#include "app/capture/scrolling/ScrollingCaptureProgressController.h"
#include "app/capture/scrolling/ScrollingCaptureService.h"
#include "app/capture/selection/ScreenshotOverlayController.h"
#include "app/foundation/LaunchAtLoginController.h"
#include "app/foundation/models/CaptureActions.h"
#include "app/foundation/models/CaptureStatusModel.h"
#include "app/foundation/models/ColorHistoryModel.h"
#include "app/foundation/models/LaunchAtLoginModel.h"
#include "app/foundation/models/SupportActions.h"
#include "app/foundation/models/CaptureFolderService.h"
#include "app/foundation/SecurityScopedBookmarkStore.h"
#include "app/settings/InterfaceTexts.h"
#include "app/foundation/notifications/NotificationDeliveryController.h"
#include "app/foundation/WindowNotices.h"
#include "app/foundation/shortcuts/ShortcutBindings.h"
#include "app/foundation/models/NavigationRequests.h"
#include "app/permissions/onboarding/OnboardingService.h"
#include "app/foundation/shortcuts/ShortcutRuntimeController.h"
#include "app/ocr/TextRecognitionFlow.h"
#include "app/ocr/TextRecognitionWorkflowController.h"
#include "app/output/CaptureOutputPipeline.h"
#include "app/output/CaptureStatusTexts.h"
#include "app/output/ExportPreferences.h"
#include "app/output/ImageExportService.h"
#include "app/output/pinned/PinnedOverlayController.h"
#include "app/permissions/SystemPermissionService.h"
#include "core/color/ColorSampler.h"
#include "core/shortcuts/ShortcutStore.h"
#include "platform/NullServices.h"
#include "platform/UserDefaultsShortcutStorage.h"
#include "app/settings/ExportPreferencesReading.h"

namespace tavrinox {

namespace {

QString flag(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

// The current colour when nothing usable is stored. Its name is looked up in the default names, as
// for a picked colour, instead of being written out here.
ColorSample blackSample()
{
    const RGBColor black = RGBColor::make(0, 0, 0, 1);
    return ColorSample{black, ColorEncoding::sRGB, ColorSampler::nearestName(black, ColorSampler::defaultNames())};
}

// Fills the entries a caller left empty, so AppState never meets a missing service.
void completeServices(AppServices& services)
{
    if (!services.userDefaults) {
        qFatal("AppState needs user defaults");
    }
    // The null objects let later code dereference the registrar and the pasteboard without a test.
    // The screen-capture provider, the application workspace and the login item get no such
    // replacement, so code that uses them has to test for null, as the constructor does.
    if (!services.hotkeyRegistrar) {
        services.hotkeyRegistrar = std::make_unique<NullGlobalHotkeyRegistrar>();
    }
    if (!services.notificationCenter) {
        services.notificationCenter = std::make_shared<NullUserNotificationCenter>(QStringLiteral("not configured"));
    }
    if (!services.pasteboard) {
        services.pasteboard = std::make_unique<NullPasteboard>();
    }
    if (!services.textRecognizer) {
        services.textRecognizer = std::make_shared<NullTextRecognizer>();
    }
    // Built from two other entries of the same struct, so whatever the caller put there must
    // already be in place. Either may still be null at this point.
    if (!services.permissionService) {
        services.permissionService =
            std::make_unique<SystemPermissionService>(services.screenCaptureAccess, services.screenCaptureProvider);
    }
}

} // namespace

AppStateOptions AppStateOptions::current()
{
    AppStateOptions options;
    options.arguments = QCoreApplication::arguments();
    // An unset variable and an empty one both give an empty string here, so both count as not
    // sandboxed.
    options.sandboxed = !QProcessEnvironment::systemEnvironment().value(QStringLiteral("APP_SANDBOX_CONTAINER_ID")).isEmpty();
    return options;
}

// The argument is moved into services_, so everything below must read services_ and not the
// parameter. services_ is also the first member declared, which makes it the last destroyed; the
// controllers built here keep references into it.
AppState::AppState(AppServices services, AppStateOptions options, QObject* parent)
    : QObject(parent), services_(std::move(services))
{
    completeServices(services_);
    // Comes before the services because the capture folders, the support actions and the
    // onboarding dereference captureStatus_, and a connection below needs captureActions_.
    setUpPublishedModels();
    idleMemoryRelease_ = std::make_unique<IdleMemoryRelease>();
    if (const std::shared_ptr<ScreenCaptureProvider> provider = services_.screenCaptureProvider) {
        // The lambda holds its own shared pointer, so the provider stays alive for as long as this
        // release is registered.
        idleMemoryRelease_->addRelease([provider] { provider->releaseIdleMemory(); });
    }
    recentCapture_ = std::make_unique<RecentCaptureState>();
    idleMemoryRelease_->addRelease([this] { recentCapture_->compactPinSourceImage(); });
    // Compacting the pin image leaves the larger copy's memory to be given back, so the release is
    // asked for as soon as the compaction is reported.
    connect(recentCapture_.get(), &RecentCaptureState::pinSourceCompacted, idleMemoryRelease_.get(),
            &IdleMemoryRelease::releaseNow);
    connect(recentCapture_.get(), &RecentCaptureState::lastResultChanged, this, &AppState::lastResultChanged);
    windowNotices_ = std::make_unique<WindowNotices>();
    connect(windowNotices_.get(), &WindowNotices::added, this, &AppState::windowNoticeAdded);

    // Services, in the order later steps rely on: the log first, the shortcut runtime last.
    debugLogStore_ = std::make_unique<DebugLogStore>(*services_.userDefaults, services_.logFolder);
    if (services_.systemLogSink) {
        debugLogStore_->setSystemLogSink(services_.systemLogSink);
    }
    // The argument is ignored: whatever changed, the same check runs. The observation is kept in a
    // member declared after the log, the settings and the notices, so it ends before the objects
    // its callback may need.
    settingsWrites_ = services_.userDefaults->observe([this](const QString&) { reportSettingsWriteProblem(); });
    // Chosen once and used for both the settings store and the save-folder bookmark store, so the
    // two work on the same bookmarks.
    FolderBookmarks& bookmarks = services_.folderBookmarks ? *services_.folderBookmarks : systemFolderBookmarks();
    appSettingsStore_ = std::make_unique<AppSettingsStore>(*services_.userDefaults, bookmarks, services_.userFolders);
    settings_ = std::make_unique<AppSettings>(*appSettingsStore_);
    texts_ = std::make_unique<InterfaceTexts>(*settings_);
    connect(settings_.get(), &AppSettings::screenshotStyleChanged, this, &AppState::styleChanged);
    // Without a provider this stays null. screenCaptureService() dereferences it without a test,
    // so callers may use that getter only when there is a screen-capture layer.
    if (services_.screenCaptureProvider) {
        screenCaptureService_ = std::make_unique<ScreenCaptureKitService>(services_.screenCaptureProvider);
    }
    exportService_ = std::make_unique<ImageExportService>();
    // The same rule holds here: frontmostApplicationRestorer() may be called only when the
    // services offer a workspace.
    if (services_.applicationWorkspace) {
        frontmostApplicationRestorer_ = std::make_unique<FrontmostApplicationRestorer>(*services_.applicationWorkspace);
    }
    notificationDeliveryController_ =
        std::make_unique<NotificationDeliveryController>(services_.notificationCenter, services_.fileRevealer);
    saveDirectoryBookmarkStore_ = std::make_unique<SecurityScopedBookmarkStore>(
        *services_.userDefaults, SecurityScopedBookmarkStore::saveDirectoryKey(), bookmarks);
    // Each source is a dereferenced member, so the settings, texts, status, log and bookmark store
    // must all exist by now. The start folder is resolved before the connection below is made, so
    // finding it emits no saveDirectoryChanged.
    captureFolders_ = std::make_unique<CaptureFolderService>(
        CaptureFolderService::Sources{.settings = *settings_,
                                      .texts = *texts_,
                                      .status = *captureStatus_,
                                      .log = *debugLogStore_,
                                      .bookmarkStore = *saveDirectoryBookmarkStore_,
                                      .services = services_},
        appSettingsStore_->resolveSaveDirectory(options.sandboxed));
    connect(captureFolders_.get(), &CaptureFolders::saveDirectoryChanged, this, &AppState::saveDirectoryChanged);
    // A lambda, because handleError is overloaded with a template and its bare address would be
    // ambiguous.
    connect(captureFolders_.get(), &CaptureFolderService::failed, this,
            [this](const std::exception_ptr& failure) { handleError(failure); });
    // captureActions_ dates from setUpPublishedModels, but this request can be joined only now
    // that its receiver exists.
    connect(captureActions_.get(), &CaptureActions::oldCapturesCleanupRequested, captureFolders_.get(),
            &CaptureFolderService::moveOldCapturesToTrash);

    setUpPermissionGuidance();
    permissionStatusController_ = std::make_unique<PermissionStatusController>(
        *services_.permissionService, *notificationDeliveryController_, *debugLogStore_, *settings_,
        services_.mouseLocation);
    connect(permissionStatusController_.get(), &PermissionStatusController::statusReported, this,
            &AppState::setLastStatus);
    // A confirmed grant settles the request for a permission and the recovery offered with it.
    // With no permission pending, the recovery action is left alone, since it may belong to
    // another failure, such as one with the save folder.
    connect(permissionStatusController_.get(), &PermissionStatusController::screenCaptureGrantConfirmed, this, [this] {
        if (pendingPermission_) {
            setPendingPermission(std::nullopt);
            setPendingRecoveryAction(std::nullopt);
        }
    });
    connect(permissionStatusController_.get(), &PermissionStatusController::guidanceRequested, this,
            &AppState::permissionGuidanceRequested);
    // Every guidance request (the onboarding, the Permissions page, a recovery) reaches the one
    // screen-recording guide; other listeners hear it after the guide has opened.
    connect(this, &AppState::permissionGuidanceRequested, this, &AppState::openScreenRecordingGuide);
    // Read before connecting, so the first change is compared with the access found at start and
    // not with the member's initial false. Qt calls slots in connection order, so
    // followScreenCaptureGrant runs before listeners of AppState's own permissionSnapshotChanged.
    screenCaptureGranted_ = permissionStatusController_->permissionSnapshot().screenCaptureGranted;
    connect(permissionStatusController_.get(), &PermissionStatusController::permissionSnapshotChanged, this,
            &AppState::followScreenCaptureGrant);
    connect(permissionStatusController_.get(), &PermissionStatusController::permissionSnapshotChanged, this,
            &AppState::permissionSnapshotChanged);
    connect(permissionStatusController_.get(), &PermissionStatusController::notificationAuthorizationStatusChanged,
            this, &AppState::notificationAuthorizationStatusChanged);
    connect(permissionStatusController_.get(), &PermissionStatusController::deliveriesInFlightChanged, this,
            &AppState::unfinishedWorkChanged);
    // The pasteboard was filled in by completeServices, while the file revealer may still be null;
    // both go in as plain pointers and remain owned by services_.
    supportActions_ = std::make_unique<SupportActions>(*settings_, *debugLogStore_, *permissionStatusController_,
                                                       *captureStatus_, services_.pasteboard.get(),
                                                       services_.fileRevealer.get());

    // Without a login item the model is still created, around a null controller, so
    // launchAtLoginModel() and the connections below have an object to work with. The language is
    // asked for through a lambda, so each call gets the current one.
    std::unique_ptr<LaunchAtLoginController> loginItem;
    if (services_.loginItem) {
        loginItem = std::make_unique<LaunchAtLoginController>(
            *services_.loginItem, *appSettingsStore_, *debugLogStore_, [this] { return strings().language; },
            [this](const QString& status) { setLastStatus(status); });
    }
    launchAtLoginModel_ = std::make_unique<LaunchAtLoginModel>(std::move(loginItem));
    connect(launchAtLoginModel_.get(), &LaunchAtLoginModel::launchAtLoginChanged, this, &AppState::launchAtLoginChanged);
    connect(launchAtLoginModel_.get(), &LaunchAtLoginModel::launchAtLoginSilentlyChanged, this,
            &AppState::launchAtLoginSilentlyChanged);

    setUpShortcutBindings();

    setUpPinnedPanels();
    setUpCaptureFlows();
    setUpProgramIntegrations();
    // Has to follow the steps above: it builds the onboarding, which dereferences the permission
    // controller, the capture folders and the login model.
    readPersistedState(options);
    // A language written by any hand (a page, the tray, a test) takes effect through the texts.
    connect(texts_.get(), &InterfaceTexts::changed, this, &AppState::followLanguage);

    // Connected without applying the stored value. The activation handler can be installed only
    // after construction, so a call from here would switch nothing.
    connect(settings_.get(), &AppSettings::showsDockIconChanged, this, &AppState::applyShowsDockIcon);

    // The debug log may be off (its flag may have been in a damaged file): the problems also go
    // to the standard error output.
    for (const QString& problem : std::as_const(services_.startupProblems)) {
        qWarning().noquote() << "Tavrinox start-up:" << problem;
        debugLogStore_->log(DebugLogLevel::warning, QStringLiteral("Start-up problem"),
                            {{QStringLiteral("detail"), problem}});
    }
    // Last, because readPersistedState has just set the status to the ready text, which would
    // overwrite a problem reported earlier.
    reportStartupProblems();
}

AppState::~AppState()
{
    // The body runs before any member is destroyed, so flows still waiting for the user can end
    // with all their services present. Left to member destruction, the order would follow the
    // declarations in the header. The hot keys go next, while the registrar in services_ still
    // exists.
    endCaptureFlows();
    shortcutBindings_->unregisterHotkeys();
}

void AppState::readPersistedState(const AppStateOptions& options)
{
    UserDefaults& defaults = *services_.userDefaults;

    // Said once at start, so a hand-edited or damaged value does not fall back unnoticed. The
    // values stay stored as they are.
    for (const QString& key : unusableStoredSettings(defaults)) {
        qWarning().noquote() << "Tavrinox start-up: the stored setting" << key << "cannot be used; its default applies";
        log(DebugLogLevel::warning, QStringLiteral("Stored setting ignored"), {{QStringLiteral("key"), key}});
    }
    // Runs after the scan above, so the warnings describe the values as they were found and not as
    // the migration may leave them.
    migratePNGDefaultFormat(defaults);
    // The whole argument has to match, so "--reset-onboarding=1" does nothing. The reset must come
    // before setUpOnboarding, which builds the onboarding service on these settings.
    if (options.arguments.contains(QStringLiteral("--reset-onboarding"))) {
        settings_->resetOnboarding();
    }
    setUpOnboarding();

    // Every run starts with the default region: x 200 to 1100 and y 200 to 800 in global display
    // coordinates. The member is assigned directly, so no selectedRegionChanged is emitted.
    selectedRegion_ = Rect(kSelectedRegionDefaultX, kSelectedRegionDefaultY, kSelectedRegionDefaultWidth,
                           kSelectedRegionDefaultHeight);


    const std::optional<PersistedColorState> colorState = settings_->colorState();
    // With no stored state only the current sample is set; the recent colours and the encoding
    // keep the model's own initial values.
    if (!colorState) {
        colorHistory_->setLastColorSample(blackSample());
    } else {
        // The selected sample wins, then the newest recent one, then black. With nothing selected
        // and the recent colours red, blue, the current colour becomes red; with both empty it
        // becomes black in sRGB.
        const ColorSample current = colorState->selectedSample ? *colorState->selectedSample
                                    : !colorState->recentSamples.isEmpty() ? colorState->recentSamples.first()
                                                                           : blackSample();
        colorHistory_->setLastColorSample(current);
        colorHistory_->setRecentColorSamples(colorState->recentSamples);
        // The encoding is taken from the sample chosen above, so the picker continues in the
        // format of the colour on show.
        colorHistory_->setColorEncoding(current.encoding);
    }
    // followLanguage later recognises this exact text and translates it when the language changes.
    setLastStatus(strings().text(AppStringKey::ready));
}

// ---- Building the owners AppState joins -------------------------------------------------------

void AppState::setUpPublishedModels()
{
    // Each model is connected right after it is made, so later writes, including those of
    // readPersistedState, already reach the signals of AppState.
    captureStatus_ = std::make_unique<CaptureStatusModel>();
    connect(captureStatus_.get(), &CaptureStatusModel::lastStatusChanged, this, &AppState::lastStatusChanged);
    connect(captureStatus_.get(), &CaptureStatusModel::pendingRecoveryActionChanged, this,
            &AppState::pendingRecoveryActionChanged);

    navigation_ = std::make_unique<NavigationRequests>();
    connect(navigation_.get(), &NavigationRequests::sectionRequested, this, &AppState::navigationSectionRequested);

    colorHistory_ = std::make_unique<ColorHistoryModel>();
    connect(colorHistory_.get(), &ColorHistoryModel::lastColorSampleChanged, this, &AppState::lastColorSampleChanged);
    connect(colorHistory_.get(), &ColorHistoryModel::recentColorSamplesChanged, this,
            &AppState::recentColorSamplesChanged);
    connect(colorHistory_.get(), &ColorHistoryModel::colorEncodingChanged, this, &AppState::colorEncodingChanged);
    connect(colorHistory_.get(), &ColorHistoryModel::recentSampleSelected, this, &AppState::announceRecentColorSample);

    // Actions asked for from the program's own window.
    captureActions_ = std::make_unique<CaptureActions>();
    // The lambda adds the origin. Requests from the program's own window say so, whereas a hot key
    // arrives through performCaptureAction and gets the default, elsewhere.
    connect(captureActions_.get(), &CaptureActions::colorPickerRequested, this,
            [this] { requestColorPicker(CaptureOrigin::ownWindow); });
    connect(captureActions_.get(), &CaptureActions::recentCaptureRequested, this, &AppState::openRecentCapture);
    connect(captureActions_.get(), &CaptureActions::recoveryActionRequested, this,
            [this](AppRecoveryAction action) { performRecoveryAction(action, CaptureOrigin::ownWindow); });
    connect(captureActions_.get(), &CaptureActions::presentationCardChangeRequested, this,
            &AppState::setPresentationCardEnabled);
}

void AppState::setUpShortcutBindings()
{
    // Ownership is nested: the bindings own the runtime controller, which owns the store, which
    // owns the storage. The user defaults and the registrar are only referenced and belong to
    // services_, so services_ must outlive the bindings.
    shortcutBindings_ = std::make_unique<ShortcutBindings>(
        std::make_unique<ShortcutRuntimeController>(
            std::make_unique<ShortcutStore>(std::make_unique<UserDefaultsShortcutStorage>(*services_.userDefaults)),
            *services_.hotkeyRegistrar),
        strings(), *debugLogStore_);
    ShortcutBindings* bindings = shortcutBindings_.get();
    connect(bindings, &ShortcutBindings::statusReported, this, &AppState::setLastStatus);
    connect(bindings, &ShortcutBindings::actionTriggered, this, &AppState::performCaptureAction);
    connect(bindings, &ShortcutBindings::shortcutsChanged, this, &AppState::shortcutsChanged);
    connect(bindings, &ShortcutBindings::reportsChanged, this, &AppState::shortcutReportsChanged);
    connect(bindings, &ShortcutBindings::probeMessagesChanged, this, &AppState::hotkeyProbeMessagesChanged);
    connect(bindings, &ShortcutBindings::updateErrorsChanged, this, &AppState::shortcutUpdateErrorsChanged);
    connect(bindings, &ShortcutBindings::activeRecorderCountChanged, this,
            &AppState::activeShortcutRecorderCountChanged);
}

// Reached from the hot keys through actionTriggered. The switch has no default branch, so a
// compiler that checks enum switches can point out an action added later and not handled here.
void AppState::performCaptureAction(CaptureAction action)
{
    switch (action) {
    case CaptureAction::region:
        // The region action runs the user's default capture method, which need not be a region
        // capture; captureRegion() is the call that asks for a region directly.
        performDefaultCaptureMethod();
        return;
    case CaptureAction::window:
    case CaptureAction::fullDisplay:
        log(DebugLogLevel::info, QStringLiteral("Capture requested"), {{QStringLiteral("action"), rawValue(action)}});
        startCapture(action);
        return;
    case CaptureAction::colorPicker:
        requestColorPicker();
        return;
    case CaptureAction::scrolling:
        startScrollingCapture();
        return;
    case CaptureAction::openMainWindow:
        openMainWindow();
        return;
    case CaptureAction::openRecentCapture:
        openRecentCapture();
        return;
    }
}

void AppState::setUpOnboarding()
{
    onboarding_ = std::make_unique<OnboardingService>(OnboardingService::Sources{
        .settings = *settings_,
        .texts = *texts_,
        .permissionService = *services_.permissionService,
        .permissions = *permissionStatusController_,
        .status = *captureStatus_,
        .folders = *captureFolders_,
        .launchAtLogin = *launchAtLoginModel_,
        .navigation = *navigation_,
        .log = *debugLogStore_});
    // The progress object belongs to onboarding_. These connections are made after the service is
    // built, so values it sets while being constructed are not announced; windows read them
    // through the getters.
    OnboardingProgress* progress = &onboarding_->progress();
    connect(progress, &OnboardingProgress::stepChanged, this, &AppState::onboardingStepChanged);
    connect(progress, &OnboardingProgress::presentedChanged, this, &AppState::isOnboardingPresentedChanged);
    connect(progress, &OnboardingProgress::permissionRestartPendingChanged, this,
            &AppState::onboardingPermissionRestartPendingChanged);
}

void AppState::log(DebugLogLevel level, const QString& message, const LogMetadata& metadata)
{
    debugLogStore_->log(level, message, metadata);
}

// ---- Published fields -------------------------------------------------------------------------

ScreenshotStyle AppState::style() const { return settings_->screenshotStyle(); }

// Writes the setting and emits nothing itself: styleChanged comes from the connection to
// screenshotStyleChanged, so it is also emitted when a page writes the style directly.
void AppState::setStyle(const ScreenshotStyle& style) { settings_->setScreenshotStyle(style); }

void AppState::setColorEncoding(ColorEncoding encoding) { colorHistory_->setColorEncoding(encoding); }

AppLanguage AppState::language() const { return texts_->language(); }
const AppStrings& AppState::strings() const { return texts_->strings(); }

void AppState::setLanguage(AppLanguage language) { settings_->setLanguage(language); }

// Runs once the texts have already switched, so strings() gives the new language and the old one
// has to be passed in.
void AppState::followLanguage(AppLanguage previous)
{
    emit languageChanged();
    emit stringsChanged();
    refreshShortcutReports();
    // The status is stored as finished text, so the ready state is recognised by comparing with
    // the old language's wording. Going from English to German, an English ready text is replaced,
    // while a message about a saved file stays in English until the next status.
    if (lastStatus() == AppStrings{previous}.text(AppStringKey::ready)) {
        setLastStatus(strings().text(AppStringKey::ready));
    }
}

void AppState::setSelectedRegion(const Rect& region)
{
    // Setting an equal region emits nothing. The value is stored before the signal, so a listener
    // that reads selectedRegion() gets the new one.
    if (!(selectedRegion_ == region)) {
        selectedRegion_ = region;
        emit selectedRegionChanged();
    }
}

void AppState::setLastStatus(const QString& status) { captureStatus_->setLastStatus(status); }

void AppState::setLastColorSample(const std::optional<ColorSample>& sample)
{
    colorHistory_->setLastColorSample(sample);
}

void AppState::setRecentColorSamples(const QList<ColorSample>& samples)
{
    colorHistory_->setRecentColorSamples(samples);
}

void AppState::setPendingPermission(std::optional<PrivacyPermission> permission)
{
    // Clearing a permission that is already clear emits nothing, since two empty optionals compare
    // equal.
    if (pendingPermission_ != permission) {
        pendingPermission_ = permission;
        emit pendingPermissionChanged();
    }
}

void AppState::setPendingRecoveryAction(std::optional<AppRecoveryAction> action)
{
    captureStatus_->setPendingRecoveryAction(action);
}

const PermissionSnapshot& AppState::permissionSnapshot() const
{
    return permissionStatusController_->permissionSnapshot();
}

void AppState::setPermissionSnapshot(const PermissionSnapshot& snapshot)
{
    permissionStatusController_->setPermissionSnapshot(snapshot);
}

NotificationAuthorizationStatus AppState::notificationAuthorizationStatus() const
{
    return permissionStatusController_->notificationAuthorizationStatus();
}

CaptureOutputPipeline& AppState::captureOutputPipeline()
{
    // Made on the first call and kept from then on. The check needs no lock because AppState lives
    // on the GUI thread.
    if (!captureOutputPipeline_) {
        // The titles of the outputs follow the interface language.
        CaptureOutputPipeline::Environment environment;
        // A pointer and not a copy, which is how a later language change reaches the pipeline.
        // texts_ is declared before captureOutputPipeline_ and therefore outlives it.
        environment.strings = &strings();
        if (services_.userFolders) {
            // The folders are copied into the lambda, so a change to services_.userFolders after
            // the first use does not reach the pipeline.
            environment.userFolders = [folders = *services_.userFolders] { return folders; };
        }
        captureOutputPipeline_ = std::make_unique<CaptureOutputPipeline>(*exportService_, *saveDirectoryBookmarkStore_,
                                                                         *services_.pasteboard, std::move(environment));
    }
    return *captureOutputPipeline_;
}

// ---- Derived values ---------------------------------------------------------------------------

QString AppState::saveDirectoryDisplayPath() const
{
    return captureFolders_->saveDirectoryDisplayPath();
}

bool AppState::isSaveDirectoryWritable() const { return captureFolders_->isSaveDirectoryWritable(); }

// ---- Settings with side effects ---------------------------------------------------------------

bool AppState::showsDockIcon() const { return settings_->showsDockIcon(); }

// The stored value is the only copy: a write from a page, the tray or another process lands in
// applyShowsDockIcon through the setting's change signal.
void AppState::setShowsDockIcon(bool shows)
{
    // An unchanged value is not written again. After a real write the setting's signal calls
    // applyShowsDockIcon, so this method must not call it too, or the switch would run twice.
    if (shows != settings_->showsDockIcon()) {
        settings_->setShowsDockIcon(shows);
    }
}

void AppState::applyShowsDockIcon()
{
    const bool shows = settings_->showsDockIcon();
    emit showsDockIconChanged();
    // With no handler installed the result counts as applied, so a true in the log entry can also
    // mean that there was nothing to switch. Listeners of showsDockIconChanged have already been
    // told by then, whatever the handler answers.
    const bool applied = activationPolicyHandler_ ? activationPolicyHandler_(shows) : true;
    log(DebugLogLevel::info, QStringLiteral("Dock icon preference changed"),
        {{QStringLiteral("visible"), flag(shows)}, {QStringLiteral("activationPolicyApplied"), flag(applied)}});
}

void AppState::setPresentationCardEnabled(bool enabled)
{
    // Reads the whole style, changes one flag and writes the whole style back, so the other style
    // values are kept. The log entry is written even when the flag already had this value.
    ScreenshotStyle style = settings_->screenshotStyle();
    style.setPresentationCardEnabled(enabled);
    setStyle(style);
    log(DebugLogLevel::info, QStringLiteral("Presentation card export changed"),
        {{QStringLiteral("enabled"), flag(enabled)}});
}

// ---- Main window ------------------------------------------------------------------------------

void AppState::openMainWindow()
{
    emit mainWindowRequested();
    // Replaces whatever status was showing, so a caller with a message of its own has to set it
    // after this call.
    setLastStatus(strings().text(AppStringKey::ready));
    log(DebugLogLevel::info, QStringLiteral("Main window requested"));
}

void AppState::openHelp()
{
    const QString section = QStringLiteral("about");
    // Stored as well as requested: a window created by the request below can read its section from
    // the settings, and one already open follows the signal. Both happen before the window comes
    // to the front, so it need not appear on another section first.
    settings_->setSelectedNavigationSection(section);
    navigation_->showSection(section);
    // This also sets the ready status and writes its own log entry, so opening the help leaves two
    // entries in the log.
    openMainWindow();
    log(DebugLogLevel::info, QStringLiteral("Help requested"));
}

} // namespace tavrinox
