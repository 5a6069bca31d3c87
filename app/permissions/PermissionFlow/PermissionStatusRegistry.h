#pragma once

// The process-wide table from privacy pane to status provider; a pane without an entry gets
// the unsupported provider. Safe from any thread.

#include "app/permissions/PermissionFlow/PermissionFlowPane.h"
#include "app/permissions/PermissionFlow/PermissionStatusProviders.h"

#include <QHash>

#include <memory>

namespace tavrinox {

using PermissionStatusProviderPointer = std::shared_ptr<const PermissionStatusProviding>;

namespace PermissionStatusRegistry {

// Never fails; never null.
PermissionStatusProviderPointer provider(PermissionFlowPane pane);
// None removes the pane's entry.
void registerProvider(PermissionStatusProviderPointer provider, PermissionFlowPane pane);
// Replaces the entries of the panes named; others keep theirs.
void registerProviders(const QHash<PermissionFlowPane, PermissionStatusProviderPointer>& providers);
// Back to the first table (accessibility, calendars, full disk access, microphone, reminders).
void resetToDefaults();

} // namespace PermissionStatusRegistry

namespace PermissionFlowScreenRecordingStatus {
// Registers the screen-recording provider for its pane.
void registerProvider();
} // namespace PermissionFlowScreenRecordingStatus

} // namespace tavrinox
