/*
 * Gives each recovery action a fixed name and a button title. Titles come from two sources: three
 * actions borrow a key from the shared text tables, and the other three carry their five wordings
 * here. Both routes resolve `system` themselves, so callers may pass the user's setting unchanged.
 */
#include "app/foundation/models/AppRecoveryAction.h"

#include "app/foundation/localization/AppStrings.h"

namespace tavrinox {

QString rawValue(AppRecoveryAction action)
{
    // There is no default case, so compilers can warn when a new action lacks a name.
    switch (action) {
    case AppRecoveryAction::openScreenRecordingSettings: return QStringLiteral("openScreenRecordingSettings");
    case AppRecoveryAction::revealDebugLog: return QStringLiteral("revealDebugLog");
    case AppRecoveryAction::captureRegion: return QStringLiteral("captureRegion");
    case AppRecoveryAction::captureScrollingRegion: return QStringLiteral("captureScrollingRegion");
    case AppRecoveryAction::openSaveFolder: return QStringLiteral("openSaveFolder");
    case AppRecoveryAction::recheckPermissions: return QStringLiteral("recheckPermissions");
    }
    return {};
}

QString recoveryActionTitle(AppRecoveryAction action, AppLanguage language)
{
    switch (action) {
    // Action and key names may differ, so the key is picked by hand instead of through
    // actionTitle.
    case AppRecoveryAction::openScreenRecordingSettings:
        // The desktop's own settings, not a macOS place.
        return AppStrings{language}.text(AppStringKey::openSettings);
    case AppRecoveryAction::revealDebugLog: return AppStrings{language}.text(AppStringKey::revealDebugLog);
    case AppRecoveryAction::captureRegion:
        // The wordings follow LocalizedText's field order: English, Simplified Chinese, Japanese,
        // Spanish, Korean. Swapping two would compile and show the wrong language.
        return LocalizedText{"Start Region Capture", "开始区域截图", "範囲撮影を開始", "Iniciar captura de región",
                             "영역 캡처 시작"}
            .in(language);
    case AppRecoveryAction::captureScrollingRegion:
        return LocalizedText{"Retry Scrolling Capture", "重新开始长截图", "スクロールキャプチャを再試行",
                             "Reintentar captura desplazable", "스크롤 캡처 다시 시도"}
            .in(language);
    case AppRecoveryAction::openSaveFolder: return AppStrings{language}.text(AppStringKey::openSaveFolder);
    case AppRecoveryAction::recheckPermissions:
        return LocalizedText{"Recheck permissions", "重新检查权限", "権限を再確認", "Comprobar permisos",
                             "권한 다시 확인"}
            .in(language);
    }
    // A number outside the enum gets an empty title.
    return {};
}

} // namespace tavrinox
