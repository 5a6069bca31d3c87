/*
 * Each setter compares first, then stores and only then signals, so a slot reading the model back
 * sees the new value and repeats stay silent.
 */
#include "app/foundation/models/CaptureStatusModel.h"

namespace tavrinox {

void CaptureStatusModel::setLastStatus(const QString& status)
{
    if (lastStatus_ != status) {
        lastStatus_ = status;
        emit lastStatusChanged();
    }
}

void CaptureStatusModel::setPendingRecoveryAction(std::optional<AppRecoveryAction> action)
{
    if (pendingRecoveryAction_ != action) {
        pendingRecoveryAction_ = action;
        emit pendingRecoveryActionChanged();
    }
}

} // namespace tavrinox
