/*
 * Supplies the title, symbol and granted flag a permission button shows for each authorization.
 * standard picks a key and symbol and hands them to fromKey, which stores the English title; title
 * later looks the key up again in the same table for the language asked for.
 */
#include "app/permissions/PermissionFlowButtonState.h"

#include "app/foundation/localization/AppStrings.h"

namespace tavrinox {

namespace {

struct TitleRow {
    const char* key;
    LocalizedText title;
};

// The five texts of a row stand in the order English, Simplified Chinese, Japanese, Spanish,
// Korean. The keys must match those in standard, or the button shows the bare key.
const TitleRow kTitles[] = {
    {"permission_flow.button.granted", {"Granted", "已授权", "許可済み", "Concedido", "허용됨"}},
    {"permission_flow.button.grant", {"Grant", "授权", "許可する", "Conceder", "허용"}},
    {"permission_flow.button.open", {"Open", "打开", "開く", "Abrir", "열기"}},
    {"permission_flow.button.checking", {"Checking...", "检查中...", "確認中...", "Comprobando...", "확인 중..."}},
};

// Returns a pointer into the static table, valid for the whole run, or null for a key without a
// row.
const TitleRow* row(const QString& key)
{
    for (const TitleRow& candidate : kTitles) {
        if (key == QLatin1String(candidate.key)) {
            return &candidate;
        }
    }
    return nullptr;
}

} // namespace

PermissionFlowButtonState PermissionFlowButtonState::standard(Authorization authorization)
{
    switch (authorization) {
    case Authorization::granted:
        return fromKey(QStringLiteral("permission_flow.button.granted"), QStringLiteral("checkmark.seal.fill"), true);
    case Authorization::notGranted:
        return fromKey(QStringLiteral("permission_flow.button.grant"), QStringLiteral("arrow.right.circle.fill"), false);
    case Authorization::unknown:
        return fromKey(QStringLiteral("permission_flow.button.open"), QStringLiteral("arrow.right.circle.fill"), false);
    case Authorization::checking:
        return fromKey(QStringLiteral("permission_flow.button.checking"), QStringLiteral("clock"), false);
    }
    return {};
}

PermissionFlowButtonState PermissionFlowButtonState::fromKey(const QString& titleKey, const QString& systemImage,
                                                             bool isGranted)
{
    const TitleRow* found = row(titleKey);
    return {titleKey, found ? QString::fromUtf8(found->title.english) : titleKey, systemImage, isGranted};
}

// The lookup happens per call, so one state serves every language: the granted key reads
// "Concedido" in Spanish. A key without a row gives defaultTitle in all of them.
QString PermissionFlowButtonState::title(AppLanguage language) const
{
    const TitleRow* found = row(titleKey);
    return found ? found->title.in(language) : defaultTitle;
}

} // namespace tavrinox
