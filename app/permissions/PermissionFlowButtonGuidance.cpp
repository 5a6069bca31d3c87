/*
 * Links a permission button to the status registry and to a guidance controller.
 * permissionFlowButtonSource builds the object that answers for the pane's status, and
 * connectPermissionFlowGuidance turns the button's guidance signal into an open call on the
 * controller. Both first turn the pane's text into a PermissionFlowPane; a text that names no pane
 * yields a null source and no connection. Small helpers translate states, languages and
 * application paths into the types the other side takes.
 */
#include "app/permissions/PermissionFlowButtonGuidance.h"

#include "app/permissions/PermissionFlow/PermissionFlowController.h"
#include "app/permissions/PermissionFlow/PermissionStatusRegistry.h"

#include "app/settings/AppSettings.h"

namespace tavrinox {

namespace {

using Authorization = PermissionFlowButton::Authorization;

// The pane's own answer for the panes the desktop would grant through a prompt.
std::shared_ptr<const ProbedPermissionStatusProvider> promptProvider(PermissionFlowPane pane)
{
    // Calendars and reminders share one provider class and differ only in the entity type. A pane
    // that falls to the default has no prompt, so a newly added pane stays without one until it
    // gets its own case.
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

// A pane's status from the registry, and the prompt's answer where the pane has one.
class RegistryStatusSource final : public PermissionFlowButton::StatusSource {
public:
    explicit RegistryStatusSource(PermissionFlowPane pane) : pane_(pane), prompt_(promptProvider(pane)) {}

    std::optional<Authorization> status() const override
    {
        // The provider is looked up on each call rather than kept, so the answer follows whatever
        // the registry holds at that moment. The optional is always filled here; an undecided
        // state arrives as Authorization::unknown, not as an empty value.
        return permissionFlowButtonAuthorization(PermissionStatusRegistry::provider(pane_)->authorizationState());
    }
    bool hasSystemPrompt() const override { return prompt_ != nullptr; }
    std::optional<Authorization> promptAnswer() const override
    {
        if (!prompt_) {
            return std::nullopt;
        }
        // No desktop here asks the user: the answer is always known, so requestPrompt is never needed.
        return permissionFlowButtonAuthorization(prompt_->authorizationState());
    }
    void requestPrompt(std::function<void(Authorization)> answer) const override
    {
        // Without a prompt provider nothing happens and answer is not called, so a caller must not
        // wait for it on such a pane. Otherwise the wrapper converts the provider's state before
        // passing it on.
        if (prompt_) {
            prompt_->requestAccess(
                [answer](PermissionAuthorizationState state) { answer(permissionFlowButtonAuthorization(state)); });
        }
    }

private:
    PermissionFlowPane pane_;
    // Chosen once at construction and null for a pane without a prompt; hasSystemPrompt reports
    // exactly that null test.
    std::shared_ptr<const ProbedPermissionStatusProvider> prompt_;
};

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
    // Reached only by a value outside the enumerators; the switch has no default so that a
    // compiler can point out a state added later.
    return Authorization::unknown;
}

QString permissionFlowLocaleIdentifier(AppLanguage language)
{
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

std::shared_ptr<const PermissionFlowButton::StatusSource> permissionFlowButtonSource(const QString& pane)
{
    const std::optional<PermissionFlowPane> known = permissionFlowPaneFromRawValue(pane);
    return known ? std::make_shared<RegistryStatusSource>(*known) : nullptr;
}

// Each call adds another connection, so calling it twice for one button would open the guidance
// twice per request. The lambda holds settings by reference, so settings must live as long as the
// connection.
void connectPermissionFlowGuidance(PermissionFlowButton& button, PermissionFlowController& controller,
                                   const AppSettings& settings)
{
    // The pane is read once, here. The lambda keeps its own copy, so a later change of the
    // button's pane does not alter what this connection opens.
    const std::optional<PermissionFlowPane> known = permissionFlowPaneFromRawValue(button.pane());
    if (!known) {
        return;
    }
    const PermissionFlowPane flowPane = *known;
    // The controller as context: the connection ends with it.
    QObject::connect(&button, &PermissionFlowButton::guidanceRequested, &controller,
                     [&controller, &settings, flowPane](const QString&, const QStringList& suggestedApplications,
                                                        const std::optional<QRect>& sourceFrame) {
                         // Set on each request and before open, so a language changed since the
                         // last press applies to the guidance about to appear.
                         controller.setLocaleIdentifier(permissionFlowLocaleIdentifier(settings.language()));
                         QList<QUrl> urls;
                         for (const QString& application : suggestedApplications) {
                             urls.append(applicationURL(application));
                         }
                         std::optional<Rect> source;
                         if (sourceFrame) {
                             // The casts are needed because brace initialisation refuses an
                             // implicit int to double conversion. A frame at 10, 20 sized 80 by 24
                             // becomes Rect{10, 20, 80, 24}; without a frame, source stays empty.
                             source = Rect{double(sourceFrame->x()), double(sourceFrame->y()),
                                           double(sourceFrame->width()), double(sourceFrame->height())};
                         }
                         controller.open(flowPane, urls, source);
                     });
}

} // namespace tavrinox
