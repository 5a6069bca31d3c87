// Entry points of flows not built yet:
// each says so on the status line, never silently. The capture flows live in AppStateCapture*.cpp.

#include "app/foundation/state/AppState.h"
#include "app/output/flows/FlowAvailabilityText.h"

namespace tavrinox {

void AppState::reportFlowUnavailable(const QString& flow, const QString& title)
{
    setLastStatus(captureFlowUnavailableText(title, strings().language));
    log(DebugLogLevel::warning, QStringLiteral("Flow not available"), {{QStringLiteral("flow"), flow}});
}

} // namespace tavrinox
