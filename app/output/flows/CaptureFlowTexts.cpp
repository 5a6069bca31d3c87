/*
 * Supplies the user-visible texts of the capture flows in five languages. The texts are passed by
 * position, in the order English, Chinese, Japanese, Spanish, Korean, and one is picked by
 * language; a swapped pair would show the wrong language without a compile error. Texts that carry
 * a name go through a shared helper, which sets the name before or after the fixed part.
 */
#include "app/output/flows/CaptureFlowTexts.h"

#include "app/foundation/localization/AppStrings.h"

namespace tavrinox {

namespace {
// The name is joined as each language places it.
QString joined(const QString& name, AppLanguage language, const char* english, const char* chinese,
               const char* japanese, const char* spanish, const char* korean, bool nameFirstInJapaneseSpanishKorean)
{
    // The separating space belongs to the fixed text, as nothing is inserted at the join: "Saved "
    // keeps its trailing space and " guardado" its leading one.
    const QString fixed = LocalizedText{english, chinese, japanese, spanish, korean}.in(language);
    // The side is chosen by the resolved language: where the value passed in resolves to another
    // one, comparing it directly could put the name on the wrong side.
    const AppLanguage resolved = resolvedLanguage(language);
    // English and Chinese keep the name last whatever the flag says; passing false puts it last in
    // the other three too.
    const bool nameFirst = nameFirstInJapaneseSpanishKorean
        && (resolved == AppLanguage::japanese || resolved == AppLanguage::spanish || resolved == AppLanguage::korean);
    return nameFirst ? name + fixed : fixed + name;
}
} // namespace

QString savedCaptureStatus(const QString& fileName, AppLanguage language)
{
    // For "a.png" this gives "Saved a.png" in English and "a.png guardado" in Spanish.
    return joined(fileName, language, "Saved ", "已保存 ", " を保存しました", " guardado", " 저장됨", true);
}

QString captureFailedNotificationTitle(AppLanguage language)
{
    return LocalizedText{"Capture failed", "截图失败", "撮影に失敗しました", "La captura falló", "캡처 실패"}.in(language);
}

QString copiedCaptureNotificationBody(AppLanguage language)
{
    return LocalizedText{"Copied to the clipboard and ready to paste.", "已复制到剪贴板，可直接粘贴使用。",
                         "クリップボードにコピーしました。すぐに貼り付けできます。",
                         "Copiado al portapapeles y listo para pegar.", "클립보드에 복사되어 바로 붙여넣을 수 있습니다."}
        .in(language);
}

QString keptCaptureNotificationBody(AppLanguage language)
{
    // The text refers to the Pin entry of the tray menu, so a new label there has to be carried
    // over here in each language.
    return LocalizedText{
        "The capture remains in this session; use Pin in the tray menu to keep the recent capture visible.",
        "截图保留在当前会话中；如需继续查看，可从托盘菜单将最近截图钉住。",
        "撮影は現在のセッションに保持されます。トレイメニューの「ピン留め」で最近の撮影を表示できます。",
        "La captura permanece en esta sesión; usa Fijar en el menú de la bandeja del sistema para mantener visible la "
        "captura reciente.",
        "캡처는 현재 세션에 유지됩니다. 트레이 메뉴의 고정을 사용해 최근 캡처를 계속 표시할 수 있습니다."}
        .in(language);
}

QString pinningTitle(AppLanguage language)
{
    return LocalizedText{"Pinning", "钉图", "ピン留め", "Fijar capturas", "고정"}.in(language);
}

QString nothingToPinStatus(AppLanguage language)
{
    return LocalizedText{"No recent capture is available to pin.", "暂无可钉住的最近截图",
                         "ピン留めできる最近の撮影がありません", "No hay captura reciente para fijar.",
                         "고정할 최근 캡처가 없습니다"}
        .in(language);
}

QString recentCaptureDefaultTitle(AppLanguage language)
{
    return LocalizedText{"Recent capture", "最近截图", "最近の撮影", "Captura reciente", "최근 캡처"}.in(language);
}

QString recentCapturePinnedStatus(const QString& title, AppLanguage language)
{
    return joined(title, language, "Pinned ", "已钉住 ", " をピン留めしました", " fijada", " 고정됨", true);
}

QString pinnedCapturePanelTitle(const QString& sourceName, AppLanguage language)
{
    // An empty name is not replaced by a default: the title is then the fixed part alone, "Pinned
    // " with its space in English.
    return joined(sourceName, language, "Pinned ", "贴图 ", " をピン留め", " fijada", " 고정", true);
}

QString pinnedScreenshotStatus(AppLanguage language)
{
    return LocalizedText{"Pinned screenshot", "已钉住截图", "スクリーンショットをピン留めしました", "Captura fijada",
                         "스크린샷 고정됨"}
        .in(language);
}

OutputFailureAlertTexts outputFailureAlertTexts(AppLanguage language)
{
    // Filled by position: the message, the return button, then the cancel button.
    return {LocalizedText{"Output failed. Your annotations are preserved.", "输出失败，标注已保留",
                          "出力に失敗しました。注釈は保持されています。",
                          "Error al exportar. Tus anotaciones se conservan.",
                          "출력하지 못했습니다. 주석은 보존되어 있습니다."}
                .in(language),
            LocalizedText{"Return to annotations", "返回标注重试", "注釈に戻る", "Volver a las anotaciones",
                          "주석으로 돌아가기"}
                .in(language),
            LocalizedText{"Cancel", "取消", "キャンセル", "Cancelar", "취소"}.in(language)};
}

} // namespace tavrinox
