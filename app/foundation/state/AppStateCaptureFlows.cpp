// Entry points of the capture, colour and recognition flows. Each flow fills its entry in when
// it is built; until then the entry says so on the status line, never silently.

#include "app/foundation/state/AppState.h"
#include "app/foundation/state/FlowAvailabilityText.h"

namespace tavrinox {

QString captureFlowUnavailableText(const QString& flowTitle, AppLanguage language)
{
    const QString english = QStringLiteral("%1 is not available yet.");
    const QString texts[] = {
        english,
        QStringLiteral("%1 暂不可用。"),
        QStringLiteral("%1 はまだ利用できません。"),
        QStringLiteral("%1: aún no está disponible."),
        QStringLiteral("%1 기능은 아직 사용할 수 없습니다."),
    };
    switch (resolvedLanguage(language)) {
    case AppLanguage::simplifiedChinese: return texts[1].arg(flowTitle);
    case AppLanguage::japanese: return texts[2].arg(flowTitle);
    case AppLanguage::spanish: return texts[3].arg(flowTitle);
    case AppLanguage::korean: return texts[4].arg(flowTitle);
    default: return english.arg(flowTitle);
    }
}

void AppState::reportFlowUnavailable(const QString& flow, const QString& title)
{
    setLastStatus(captureFlowUnavailableText(title, strings_.language));
    log(DebugLogLevel::warning, QStringLiteral("Flow not available"), {{QStringLiteral("flow"), flow}});
}

void AppState::startCapture(CaptureAction action)
{
    reportFlowUnavailable(rawValue(action), title(action, strings_));
}

void AppState::performDefaultCaptureMethod()
{
    startCapture(CaptureAction::region);
}

void AppState::startScrollingCapture()
{
    log(DebugLogLevel::info, QStringLiteral("Capture requested"), {{QStringLiteral("action"), QStringLiteral("scrolling")}});
    reportFlowUnavailable(QStringLiteral("scrolling"), strings_.text(AppStringKey::scrolling));
}

void AppState::recognizeSelection()
{
    reportFlowUnavailable(QStringLiteral("recognizeSelection"), QStringLiteral("OCR"));
}

void AppState::pinRecentCapture()
{
    reportFlowUnavailable(QStringLiteral("pinRecentCapture"),
                          LocalizedText{"Pinning", "钉图", "ピン留め", "Fijar capturas", "고정"}.in(strings_.language));
}

} // namespace tavrinox
