/*
 * Packs what a permission button needs into one set of callbacks: the interface language, the
 * pane's status, the opening of the guidance and, for some panes, the system prompt.
 * permissionFlowButtonHooks fills them in that order and stops after the language when the pane's
 * text is not known. The callbacks hold their own copies of the pane and the language function, so
 * they can run long after the call that built them. States and languages pass through the two
 * switch functions on their way to the button or the controller.
 */
#include "app/permissions/PermissionFlowButtonHooks.h"

#include "app/permissions/PermissionFlow/PermissionFlowController.h"
#include "app/permissions/PermissionFlow/PermissionStatusRegistry.h"

#include <QPointer>

namespace tavrinox {

namespace {

using Authorization = PermissionFlowButton::Authorization;

// The pane's own answer for the panes the desktop would grant through a prompt.
std::shared_ptr<const ProbedPermissionStatusProvider> promptProvider(PermissionFlowPane pane)
{
    // A null result is meaningful: permissionFlowButtonHooks then leaves systemPrompt unset. Only
    // the four panes listed here get a provider.
    switch (pane) {
    case PermissionFlowPane::camera:
        return std::make_shared<CameraPermissionStatusProvider>();
    case PermissionFlowPane::microphone:
        return std::make_shared<MicrophonePermissionStatusProvider>();
    case PermissionFlowPane::calendars:
        return std::make_shared<CalendarPermissionStatusProvider>(CalendarEntityType::event);
    case PermissionFlowPane::reminders:
        return std::make_shared<CalendarPermissionStatusProvider>(CalendarEntityType::reminder);
    default:
        return nullptr;
    }
}

QUrl applicationURL(const QString& application)
{
    const QUrl url(application);
    return url.scheme().isEmpty() ? QUrl::fromLocalFile(application) : url;
}

} // namespace

Authorization permissionFlowButtonAuthorization(PermissionAuthorizationState state)
{
    switch (state) {
    case PermissionAuthorizationState::granted: return Authorization::granted;
    case PermissionAuthorizationState::notGranted: return Authorization::notGranted;
    case PermissionAuthorizationState::unknown: return Authorization::unknown;
    case PermissionAuthorizationState::checking: return Authorization::checking;
    }
    return Authorization::unknown;
}

QString permissionFlowLocaleIdentifier(AppLanguage language)
{
    // resolvedLanguage runs first, and the system case still maps to English, so the result is a
    // usable identifier for every enumerator.
    switch (resolvedLanguage(language)) {
    case AppLanguage::simplifiedChinese: return QStringLiteral("zh-Hans");
    case AppLanguage::japanese: return QStringLiteral("ja");
    case AppLanguage::spanish: return QStringLiteral("es");
    case AppLanguage::korean: return QStringLiteral("ko");
    case AppLanguage::system:
    case AppLanguage::english: return QStringLiteral("en");
    }
    return QStringLiteral("en");
}

PermissionFlowButton::Hooks permissionFlowButtonHooks(PermissionFlowController& controller, const QString& pane,
                                                      std::function<AppLanguage()> language)
{
    PermissionFlowButton::Hooks hooks;
    // Copied, not moved, because openGuidance captures the same function again below.
    hooks.language = language;
    const std::optional<PermissionFlowPane> known = permissionFlowPaneFromRawValue(pane);
    if (!known) {
        // For an unknown pane status, openGuidance and systemPrompt keep their default values;
        // only the language is set.
        return hooks;
    }
    const PermissionFlowPane flowPane = *known;
    // Captures the pane alone and asks the registry at each call, so no state is cached between
    // two refreshes.
    hooks.status = [flowPane]() -> std::optional<Authorization> {
        return permissionFlowButtonAuthorization(PermissionStatusRegistry::provider(flowPane)->authorizationState());
    };
    // A QPointer becomes null when the controller is destroyed, which a captured reference could
    // not show. The callback must test it before each use.
    QPointer<PermissionFlowController> guidance(&controller);
    hooks.openGuidance = [guidance, flowPane, language](const QString&, const QStringList& suggestedApplications,
                                                        std::optional<QRect> sourceFrame) {
        if (!guidance) {
            return;
        }
        // The language is asked for at press time, not when the hooks are built. An empty language
        // function counts as AppLanguage::system, since calling an empty std::function would
        // throw.
        guidance->setLocaleIdentifier(permissionFlowLocaleIdentifier(language ? language() : AppLanguage::system));
        QList<QUrl> urls;
        for (const QString& application : suggestedApplications) {
            urls.append(applicationURL(application));
        }
        // Stays empty when the button gives no frame, and open receives that absence rather than a
        // zero rectangle.
        std::optional<Rect> source;
        if (sourceFrame) {
            source = Rect{double(sourceFrame->x()), double(sourceFrame->y()), double(sourceFrame->width()),
                          double(sourceFrame->height())};
        }
        guidance->open(flowPane, urls, source);
    };
    // Both prompt callbacks capture the shared pointer, so one provider serves them and lives
    // until the last copy of either is gone.
    if (std::shared_ptr<const ProbedPermissionStatusProvider> provider = promptProvider(flowPane)) {
        // No desktop here asks the user: the answer is always known, so `request` is never needed.
        hooks.systemPrompt = PermissionFlowButton::SystemPrompt{
            [provider]() -> std::optional<Authorization> {
                return permissionFlowButtonAuthorization(provider->authorizationState());
            },
            [provider](std::function<void(Authorization)> answer) {
                provider->requestAccess(
                    [answer](PermissionAuthorizationState state) { answer(permissionFlowButtonAuthorization(state)); });
            },
        };
    }
    return hooks;
}

} // namespace tavrinox
