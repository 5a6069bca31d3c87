/*
 * Maps privacy panes to status providers in one table shared by the whole process. Every access
 * takes the registry's mutex, and lookups hand out shared pointers, so a provider is queried
 * outside the lock and outlives its removal from the table. The table starts with the defaults;
 * screen recording is added by a separate call.
 */
#include "app/permissions/PermissionFlow/PermissionStatusRegistry.h"

#include <mutex>

namespace tavrinox {

namespace {

QHash<PermissionFlowPane, PermissionStatusProviderPointer> defaultTable()
{
    return {
        {PermissionFlowPane::accessibility, std::make_shared<AccessibilityPermissionStatusProvider>()},
        {PermissionFlowPane::calendars, std::make_shared<CalendarPermissionStatusProvider>(CalendarEntityType::event)},
        {PermissionFlowPane::fullDiskAccess, std::make_shared<FullDiskAccessPermissionStatusProvider>()},
        {PermissionFlowPane::microphone, std::make_shared<MicrophonePermissionStatusProvider>()},
        {PermissionFlowPane::reminders, std::make_shared<RemindersPermissionStatusProvider>()},
    };
}

struct Registry {
    std::mutex lock;
    QHash<PermissionFlowPane, PermissionStatusProviderPointer> table = defaultTable();
};

Registry& registry()
{
    static Registry instance;  // made once, safely from any thread
    return instance;
}

} // namespace

PermissionStatusProviderPointer PermissionStatusRegistry::provider(PermissionFlowPane pane)
{
    Registry& r = registry();
    const std::lock_guard guard(r.lock);
    // value() gives null both for a pane without an entry and for one stored as null by
    // registerProviders, so both end in the unsupported provider.
    if (const PermissionStatusProviderPointer found = r.table.value(pane)) {
        return found;
    }
    return std::make_shared<UnsupportedPermissionStatusProvider>();
}

void PermissionStatusRegistry::registerProvider(PermissionStatusProviderPointer provider, PermissionFlowPane pane)
{
    Registry& r = registry();
    const std::lock_guard guard(r.lock);
    if (provider) {
        r.table.insert(pane, std::move(provider));
    } else {
        r.table.remove(pane);
    }
}

void PermissionStatusRegistry::registerProviders(const QHash<PermissionFlowPane, PermissionStatusProviderPointer>& providers)
{
    Registry& r = registry();
    // One lock covers the whole batch, so a lookup on another thread sees either none or all of
    // the new entries.
    const std::lock_guard guard(r.lock);
    for (auto it = providers.constBegin(); it != providers.constEnd(); ++it) {
        r.table.insert(it.key(), it.value());
    }
}

void PermissionStatusRegistry::resetToDefaults()
{
    Registry& r = registry();
    const std::lock_guard guard(r.lock);
    // Replaces the whole table, so a screen-recording provider registered earlier is gone until
    // registerProvider is called again.
    r.table = defaultTable();
}

void PermissionFlowScreenRecordingStatus::registerProvider()
{
    PermissionStatusRegistry::registerProvider(std::make_shared<ScreenRecordingPermissionStatusProvider>(),
                                               PermissionFlowPane::screenRecording);
}

} // namespace tavrinox
