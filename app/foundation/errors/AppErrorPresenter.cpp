/*
 * Maps a caught failure to the status line, permission and recovery action that the user is
 * offered. The presenter rethrows the error, and the first catch clause that fits picks the rule;
 * fixed texts are chosen in the interface language. Errors without a rule of their own, and
 * capture errors that do not point to a missing permission, share one fallback at the end. The
 * permission snapshot matters to the capture rule alone.
 */
#include "app/foundation/errors/AppErrorPresenter.h"

#include "app/capture/ScreenCaptureKitCaptureError.h"
#include "app/foundation/SecurityScopedBookmarkStore.h"
#include "app/foundation/errors/AppErrorKinds.h"
#include "app/foundation/localization/AppStrings.h"
#include "app/output/FileSystemErrorTexts.h"
#include "core/logging/LogMetadataSanitizer.h"
#include "core/style/TransparentImageRenderer.h"

namespace tavrinox {

namespace {

// Limit given to the sanitizer for the capture error's text in the warning log.
constexpr int kMaxLoggedDescription = 500;

// Shared by both rules that blame the permission, so they show the same text and recovery. It sets
// no log event; the capture rule adds one itself.
AppErrorPresentation screenRecordingPresentation(AppLanguage language)
{
    return {PrivacyPermission::screenRecording, AppStrings{language}.text(AppStringKey::screenRecordingDenied),
            AppRecoveryAction::openScreenRecordingSettings, std::nullopt};
}

QString scrollingStatus(const ScrollingCaptureFailure& failure, AppLanguage language)
{
    switch (failure.kind()) {
    case ScrollingCaptureFailure::Kind::regionExceedsMaximumHeight: {
        // The number is joined in by hand, in plain digits: a limit of 20000 reads "exceeds the
        // 20000-pixel height limit". Whoever throws this kind must pass the height, because the
        // default of 0 would be shown as it is.
        const QString n = QString::number(failure.maximumHeight());
        const QString texts[] = {
            QStringLiteral("The selected region exceeds the ") + n + QStringLiteral("-pixel height limit."),
            QStringLiteral("所选区域已超过 ") + n + QStringLiteral(" 像素高度上限。"),
            QStringLiteral("選択範囲が ") + n + QStringLiteral(" ピクセルの高さ上限を超えています。"),
            QStringLiteral("La región supera el límite de ") + n + QStringLiteral(" píxeles de altura."),
            QStringLiteral("선택 영역이 ") + n + QStringLiteral("픽셀 높이 한도를 초과합니다."),
        };
        // The indexes follow the order of the array above, so a new text has to be added in both
        // places. A language without a case gets English.
        switch (resolvedLanguage(language)) {
        case AppLanguage::simplifiedChinese: return texts[1];
        case AppLanguage::japanese: return texts[2];
        case AppLanguage::spanish: return texts[3];
        case AppLanguage::korean: return texts[4];
        default: return texts[0];
        }
    }
    case ScrollingCaptureFailure::Kind::regionTooSmall:
        return LocalizedText{"The selected area is too small. Choose a larger scrolling region.",
                             "所选区域太小，请重新选择更大的滚动区域。",
                             "選択範囲が小さすぎます。より大きな範囲を選択してください。",
                             "El área es demasiado pequeña. Selecciona una región más grande.",
                             "선택 영역이 너무 작습니다. 더 큰 스크롤 영역을 선택하세요."}
            .in(language);
    case ScrollingCaptureFailure::Kind::couldNotAlignFrames:
        return LocalizedText{
            "The page changed too much to stitch reliably. Use a smaller region and avoid animations or parallax "
            "effects.",
            "页面变化过大，无法可靠拼接。请缩小区域，并避开动画或视差效果后重试。",
            "ページの変化が大きく、正確に結合できません。範囲を小さくし、アニメーションや視差効果を避けてください。",
            "La página cambió demasiado. Usa una región menor y evita animaciones o efectos de paralaje.",
            "페이지 변화가 너무 커 안정적으로 연결할 수 없습니다. 영역을 줄이고 애니메이션이나 시차 효과를 피하세요."}
            .in(language);
    }
    // Each kind returns above; this is reached only with a value outside the enum.
    return {};
}

} // namespace

AppErrorPresentation AppErrorPresenter::presentation(const std::exception_ptr& error, const PermissionSnapshot& snapshot,
                                                     AppLanguage language) const
{
    try {
        // The error must hold an exception, since rethrowing a null pointer is undefined.
        std::rethrow_exception(error);
    } catch (const AppPermissionError&) {
        return screenRecordingPresentation(language);
    } catch (const ScreenCaptureKitCaptureError& capture) {
        // Both conditions are needed: with the permission granted, the same error must have
        // another cause, and sending the user to the settings would not help. In that case control
        // leaves the handler without trying the later clauses and reaches the fallback at the end.
        if (capture.isScreenRecordingDenial() && !snapshot.screenCaptureGranted) {
            AppErrorPresentation presentation = screenRecordingPresentation(language);
            // The user sees only the permission text, so the log event keeps what the capture
            // error itself said.
            presentation.warningLog = AppLogEvent{
                DebugLogLevel::warning,
                QStringLiteral("ScreenCaptureKit failure treated as screen recording denial"),
                {{QStringLiteral("error"),
                  LogMetadataSanitizer::sanitizeErrorDescription(capture.description(), kMaxLoggedDescription)}}};
            return presentation;
        }
    } catch (const ScrollingCaptureFailure& scrolling) {
        return {std::nullopt, scrollingStatus(scrolling, language), AppRecoveryAction::captureScrollingRegion,
                std::nullopt};
    } catch (const SaveDirectoryRevealError&) {
        // errorDescription also knows this error and the file-system one below, but it takes no
        // language; these rules come first so that the status follows the interface language.
        return {std::nullopt,
                LocalizedText{"The save folder could not be opened. Choose it again on the Export or Permissions page.",
                              "无法打开保存文件夹。请在“导出”或“权限”页面中重新选择保存位置。",
                              "保存フォルダを開けませんでした。「書き出し」または「権限」ページでもう一度選択してください。",
                              "No se pudo abrir la carpeta. Vuelve a elegirla en la página Exportar o Permisos.",
                              "저장 폴더를 열 수 없습니다. 내보내기 또는 권한 페이지에서 다시 선택하세요."}
                    .in(language),
                AppRecoveryAction::revealDebugLog, std::nullopt};
    } catch (const FileSystemError& fileSystem) {
        return {std::nullopt, fileSystemErrorStatus(fileSystem, language), AppRecoveryAction::revealDebugLog,
                std::nullopt};
    } catch (const TransparentImageRendererError&) {
        // The text quotes a page and a switch by their labels, so renaming either means changing
        // all five strings.
        return {std::nullopt,
                LocalizedText{"The screenshot style could not be applied to this capture. Turn off “Draw extra "
                              "shadow” on the Capture page and try again.",
                              "无法将截图样式应用到此截图。请在“截图”页面中关闭“额外绘制阴影”后重试。",
                              "このキャプチャにスタイルを適用できませんでした。「撮影」ページで「追加の影を描画」を"
                              "オフにしてから、もう一度お試しください。",
                              "No se pudo aplicar el estilo a esta captura. Desactiva «Dibujar sombra extra» en la "
                              "página Captura e inténtalo de nuevo.",
                              "이 캡처에 스타일을 적용할 수 없습니다. 캡처 페이지에서 '추가 그림자 그리기'를 끈 뒤 다시 "
                              "시도하세요."}
                    .in(language),
                AppRecoveryAction::revealDebugLog, std::nullopt};
    } catch (...) {
    }
    // errorDescription rethrows the same pointer a second time, which exception_ptr allows.
    // Cancellations are not filtered out here: a UserCancellationError would show its what() text,
    // so callers that want silence have to ask isUserCancellation first.
    return {std::nullopt, errorDescription(error), AppRecoveryAction::revealDebugLog, std::nullopt};
}

} // namespace tavrinox
