/*
 * Puts a flow's title into a fixed sentence in the resolved language, or in English when that
 * language has no case.
 */
#include "app/output/flows/FlowAvailabilityText.h"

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
    // The cases pick rows by position, Japanese for example reading texts[2], so reordering the
    // array means renumbering them.
    switch (resolvedLanguage(language)) {
    case AppLanguage::simplifiedChinese: return texts[1].arg(flowTitle);
    case AppLanguage::japanese: return texts[2].arg(flowTitle);
    case AppLanguage::spanish: return texts[3].arg(flowTitle);
    case AppLanguage::korean: return texts[4].arg(flowTitle);
    default: return english.arg(flowTitle);
    }
}

} // namespace tavrinox
