/*
 * Checks how an exception, the current permissions and a language become the status text, pending
 * permission, recovery action and optional log warning shown to the user. Both tables are indexed
 * by the position of a language in kLanguages, so each row holds five expectations that are
 * checked in that same order. The presenter is given a type-erased exception pointer, so the rows
 * cover errors told apart by their type, by their message together with the permission state, and
 * the fallback for anything unrecognised.
 */
#include "app/capture/ScreenCaptureKitCaptureError.h"
#include "app/foundation/localization/AppStrings.h"
#include "app/foundation/state/AppErrorKinds.h"
#include "app/foundation/state/AppErrorPresenter.h"
#include "app/output/SecurityScopedBookmarkStore.h"
#include "core/concurrency/Cancellation.h"
#include "core/style/TransparentImageRenderer.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace tavrinox;

namespace {

// The order here is a contract with the five-element arrays of both tables: index 0 is English and
// index 4 is Korean. Adding or moving a language means changing those arrays and the loops' fixed
// bound of 5 as well, or texts get compared against the wrong language.
constexpr AppLanguage kLanguages[] = {AppLanguage::english, AppLanguage::simplifiedChinese, AppLanguage::japanese,
                                      AppLanguage::spanish, AppLanguage::korean};

PermissionSnapshot snapshot(bool granted)
{
    PermissionSnapshot s;
    s.screenCaptureGranted = granted;
    return s;
}

class OtherError : public std::exception {
public:
    // Deliberately contains a path, since the fallback row expects the text to come through word
    // for word in every language. The same literal is repeated as `other` in the rules test, and
    // the two must stay equal.
    const char* what() const noexcept override { return "Something else failed at /home/alice/file.png"; }
};

// A flow's own cancellation kind.
class OverlayCancelled : public UserCancellationError {};

} // namespace

TEST(AppErrorPresenter, TellsTheUsersOwnCancellationApart)
{
    EXPECT_TRUE(isUserCancellation(std::make_exception_ptr(CancellationError())));
    // Only a derived type is thrown here, so a check for the exact base type would miss it; every
    // flow may bring its own kind.
    EXPECT_TRUE(isUserCancellation(std::make_exception_ptr(OverlayCancelled())));
    EXPECT_FALSE(isUserCancellation(std::make_exception_ptr(OtherError())));
    EXPECT_FALSE(isUserCancellation(std::make_exception_ptr(ScreenCaptureKitCaptureError::emptySourceRect())));
    // An empty pointer holds no exception, and rethrowing it to inspect its type would be
    // undefined behaviour, so it has to be answered without a rethrow.
    EXPECT_FALSE(isUserCancellation({}));
}

TEST(AppErrorPresenter, RulesInOrderInFiveLanguages)
{
    // One row is one error with its expected presentation. `granted` feeds the permission
    // snapshot, `permission` and `recovery` are compared as optionals, so an unexpected value
    // fails just as a missing one does, and `warning` says whether a log entry must accompany the
    // result.
    struct Case {
        const char* name;
        std::exception_ptr error;
        bool granted;
        std::optional<PrivacyPermission> permission;
        std::optional<AppRecoveryAction> recovery;
        bool warning;
        // English, Simplified Chinese, Japanese, Spanish, Korean; empty: the screen-recording text.
        std::array<QString, 5> statuses;
    };
    // The same denial message is used by two rows that differ only in `granted`. Not granted, it
    // counts as a missing permission and leads to the settings; granted, the message alone is not
    // believed and the error keeps its own description with the log file as recovery.
    const QString denial = QStringLiteral("Screen capture failed: permission denied");
    const auto deniedCapture = ScreenCaptureKitCaptureError::captureFailed(denial);
    const std::array<QString, 5> own = {deniedCapture.description(), deniedCapture.description(),
                                        deniedCapture.description(), deniedCapture.description(),
                                        deniedCapture.description()};
    const QString other = QStringLiteral("Something else failed at /home/alice/file.png");
    // The permission error is presented as a denial although its row has the permission granted,
    // so there the type decides and the snapshot does not. The height row passes 32768 and finds
    // that number in all five texts, which shows the limit is taken from the error.
    const Case cases[] = {
        {"permission error", std::make_exception_ptr(AppPermissionError()), true,
         PrivacyPermission::screenRecording, AppRecoveryAction::openScreenRecordingSettings, false, {}},
        {"capture denial while not granted", std::make_exception_ptr(deniedCapture), false,
         PrivacyPermission::screenRecording, AppRecoveryAction::openScreenRecordingSettings, true, {}},
        {"capture denial while granted", std::make_exception_ptr(deniedCapture), true, std::nullopt,
         AppRecoveryAction::revealDebugLog, false, own},
        {"too high", std::make_exception_ptr(ScrollingCaptureFailure(
                         ScrollingCaptureFailure::Kind::regionExceedsMaximumHeight, 32768)),
         true, std::nullopt, AppRecoveryAction::captureScrollingRegion, false,
         {"The selected region exceeds the 32768-pixel height limit.", "所选区域已超过 32768 像素高度上限。",
          "選択範囲が 32768 ピクセルの高さ上限を超えています。", "La región supera el límite de 32768 píxeles de altura.",
          "선택 영역이 32768픽셀 높이 한도를 초과합니다."}},
        {"too small", std::make_exception_ptr(ScrollingCaptureFailure(ScrollingCaptureFailure::Kind::regionTooSmall)),
         true, std::nullopt, AppRecoveryAction::captureScrollingRegion, false,
         {"The selected area is too small. Choose a larger scrolling region.", "所选区域太小，请重新选择更大的滚动区域。",
          "選択範囲が小さすぎます。より大きな範囲を選択してください。",
          "El área es demasiado pequeña. Selecciona una región más grande.",
          "선택 영역이 너무 작습니다. 더 큰 스크롤 영역을 선택하세요."}},
        {"save folder", std::make_exception_ptr(SaveDirectoryRevealError("/home/alice/Pictures/Tavrinox")), true,
         std::nullopt, AppRecoveryAction::revealDebugLog, false,
         {"The save folder could not be opened. Choose it again in General settings.",
          "无法打开保存文件夹。请在“通用”设置中重新选择保存位置。",
          "保存フォルダを開けませんでした。一般設定でもう一度選択してください。",
          "No se pudo abrir la carpeta. Vuelve a elegirla en los ajustes generales.",
          "저장 폴더를 열 수 없습니다. 일반 설정에서 다시 선택하세요."}},
        {"screenshot style",
         std::make_exception_ptr(
             TransparentImageRendererError(TransparentImageRendererError::Code::cannotCreateContext)),
         true, std::nullopt, AppRecoveryAction::revealDebugLog, false,
         {"The screenshot style could not be applied to this capture. Turn off “Draw extra shadow” in Capture settings "
          "and try again.",
          "无法将截图样式应用到此截图。请在“截图”设置中关闭“额外绘制阴影”后重试。",
          "このキャプチャにスタイルを適用できませんでした。「撮影」設定で「追加の影を描画」をオフにしてから、もう一度お試しください。",
          "No se pudo aplicar el estilo a esta captura. Desactiva «Dibujar sombra extra» en los ajustes de Captura e "
          "inténtalo de nuevo.",
          "이 캡처에 스타일을 적용할 수 없습니다. 캡처 설정에서 '추가 그림자 그리기'를 끈 뒤 다시 시도하세요."}},
        {"anything else", std::make_exception_ptr(OtherError()), false, std::nullopt, AppRecoveryAction::revealDebugLog,
         false, {other, other, other, other, other}},
    };
    const AppErrorPresenter presenter;
    for (const Case& c : cases) {
        for (int i = 0; i < 5; ++i) {
            SCOPED_TRACE(std::string(c.name) + " / " + rawValue(kLanguages[i]).toStdString());
            const AppErrorPresentation p = presenter.presentation(c.error, snapshot(c.granted), kLanguages[i]);
            // A row written with {} has five null strings, and isEmpty() is true for those, so the
            // expected text is looked up in the same language's own table instead of being
            // repeated here.
            const QString expected = c.statuses[i].isEmpty()
                                         ? AppStrings{kLanguages[i]}.text(AppStringKey::screenRecordingDenied)
                                         : c.statuses[i];
            EXPECT_EQ(p.status, expected);
            EXPECT_EQ(p.pendingPermission, c.permission);
            EXPECT_EQ(p.recoveryAction, c.recovery);
            // This has to be an ASSERT: the lines below dereference the optional, which would be
            // undefined if the warning were absent.
            ASSERT_EQ(p.warningLog.has_value(), c.warning);
            if (c.warning) {
                EXPECT_EQ(p.warningLog->level, DebugLogLevel::warning);
                EXPECT_EQ(p.warningLog->message, "ScreenCaptureKit failure treated as screen recording denial");
                // The original description goes into the metadata because the status line shows
                // the generic denial text and would otherwise hide what really failed.
                EXPECT_EQ(p.warningLog->metadata.value("error"), deniedCapture.description());
            }
        }
    }
}

TEST(AppErrorPresenter, RecoveryTitlesInFiveLanguages)
{
    // A null title means that the language has no literal here and is compared with its
    // openSettings string. Only the first row uses that, for Japanese, Spanish and Korean.
    struct Case {
        AppRecoveryAction action;
        std::array<const char*, 5> titles;
    };
    const Case cases[] = {
        {AppRecoveryAction::openScreenRecordingSettings, {"Open Settings", "打开设置", nullptr, nullptr, nullptr}},
        {AppRecoveryAction::revealDebugLog, {"Reveal Log File", "显示日志文件", "ログファイルを表示",
                                             "Mostrar archivo de registro", "로그 파일 보기"}},
        {AppRecoveryAction::captureRegion, {"Start Region Capture", "开始区域截图", "範囲撮影を開始",
                                            "Iniciar captura de región", "영역 캡처 시작"}},
        {AppRecoveryAction::captureScrollingRegion, {"Retry Scrolling Capture", "重新开始长截图",
                                                     "スクロールキャプチャを再試行", "Reintentar captura desplazable",
                                                     "스크롤 캡처 다시 시도"}},
        {AppRecoveryAction::openSaveFolder, {"Open Save Folder", "打开保存目录", "保存フォルダを開く", "Abrir carpeta",
                                             "저장 폴더 열기"}},
        {AppRecoveryAction::recheckPermissions, {"Recheck permissions", "重新检查权限", "権限を再確認",
                                                 "Comprobar permisos", "권한 다시 확인"}},
    };
    for (const Case& c : cases) {
        for (int i = 0; i < 5; ++i) {
            SCOPED_TRACE(rawValue(c.action).toStdString() + " / " + rawValue(kLanguages[i]).toStdString());
            const QString title = recoveryActionTitle(c.action, kLanguages[i]);
            if (c.titles[i]) {
                EXPECT_EQ(title, QString::fromUtf8(c.titles[i]));
            } else {
                // The desktop's settings, in that language's own table.
                EXPECT_EQ(title, AppStrings{kLanguages[i]}.text(AppStringKey::openSettings));
            }
        }
    }
}
