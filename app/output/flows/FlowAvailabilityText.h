#pragma once

#include <QString>

#include "app/foundation/localization/AppLanguage.h"

namespace tavrinox {

// The status of a flow that is not built yet, e.g. "Region is not available yet.".
QString captureFlowUnavailableText(const QString& flowTitle, AppLanguage language);

} // namespace tavrinox
