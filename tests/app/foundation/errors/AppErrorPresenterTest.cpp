/*
 * Checks how a caught exception becomes what the user sees: a status text, a permission to ask
 * for, a recovery action and sometimes a warning for the log. Two table-driven tests walk their
 * rows through five languages, matching the language at an index of kLanguages with the expected
 * text at the same index. One sends errors through AppErrorPresenter together with a permission
 * snapshot, the other asks recoveryActionTitle for the titles of the actions. A separate test
 * covers isUserCancellation, which sorts the user's own cancellations from real failures.
 */
#include "app/capture/ScreenCaptureKitCaptureError.h"
#include "app/foundation/SecurityScopedBookmarkStore.h"
#include "app/foundation/errors/AppErrorKinds.h"
#include "app/foundation/localization/AppStrings.h"
#include "app/foundation/errors/AppErrorPresenter.h"
#include "app/output/FileSystemError.h"
#include "core/concurrency/Cancellation.h"
#include "core/style/TransparentImageRenderer.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <unistd.h>

using namespace tavrinox;

namespace {

// The order is a contract: statuses and titles below are indexed by position in this array, so
// inserting or moving a language means reordering each row, and the loops' bound of 5 must follow
// its length.
constexpr AppLanguage kLanguages[] = {AppLanguage::english, AppLanguage::simplifiedChinese, AppLanguage::japanese,
                                      AppLanguage::spanish, AppLanguage::korean};

PermissionSnapshot snapshot(bool granted)
{
    PermissionSnapshot s;
    s.screenCaptureGranted = granted;
    return s;
}

// An exception type that the presenter cannot know, since it exists just in this test; it drives
// the fallback row.
class OtherError : public std::exception {
public:
    const char* what() const noexcept override { return "Something else failed at /home/alice/file.png"; }
};

// A flow's own cancellation kind.
class OverlayCancelled : public UserCancellationError {};

} // namespace

TEST(AppErrorPresenter, TellsTheUsersOwnCancellationApart)
{
    EXPECT_TRUE(isUserCancellation(std::make_exception_ptr(CancellationError())));
    // OverlayCancelled is local to this test, so it can be recognised only through its base
    // UserCancellationError.
    EXPECT_TRUE(isUserCancellation(std::make_exception_ptr(OverlayCancelled())));
    EXPECT_FALSE(isUserCancellation(std::make_exception_ptr(OtherError())));
    EXPECT_FALSE(isUserCancellation(std::make_exception_ptr(ScreenCaptureKitCaptureError::emptySourceRect())));
    // A null exception_ptr is valid input and means no cancellation; it must not be rethrown, as
    // rethrowing null is undefined.
    EXPECT_FALSE(isUserCancellation({}));
}

TEST(AppErrorPresenter, RulesInOrderInFiveLanguages)
{
    struct Case {
        const char* name;
        std::exception_ptr error;
        // The grant in the snapshot. Among these rows it decides just for a capture denial:
        // AppPermissionError asks for the permission even when this is true, and OtherError asks
        // for nothing even when it is false.
        bool granted;
        std::optional<PrivacyPermission> permission;
        std::optional<AppRecoveryAction> recovery;
        // True where a warning log entry must come with the presentation; otherwise there must be
        // none.
        bool warning;
        // English, Simplified Chinese, Japanese, Spanish, Korean; empty: the screen-recording text.
        std::array<QString, 5> statuses;
    };
    const QString denial = QStringLiteral("Screen capture failed: permission denied");
    // Used by two rows that differ only in the grant. Not granted, it becomes the screen-recording
    // prompt plus a warning; granted, the same error is shown as an ordinary failure with its own
    // description.
    const auto deniedCapture = ScreenCaptureKitCaptureError::captureFailed(denial);
    // The description is not translated, so the same text is expected five times.
    const std::array<QString, 5> own = {deniedCapture.description(), deniedCapture.description(),
                                        deniedCapture.description(), deniedCapture.description(),
                                        deniedCapture.description()};
    // Has to match OtherError::what() exactly: the fallback shows the text unchanged, path
    // included.
    const QString other = QStringLiteral("Something else failed at /home/alice/file.png");
    // The save folder was moved away and a link to it stayed.
    test::TempDir dir;
    const QString link = dir.file("Shots");
    // The target is never created, so the link dangles. The row below reports EEXIST for
    // link/2024, yet the expected text names the link itself, so the presenter has to trace the
    // failure back to it. Without the link that row means nothing, hence the hard stop.
    ASSERT_EQ(::symlink(dir.file("moved").toLocal8Bit().constData(), link.toLocal8Bit().constData()), 0);
    const QString folder = QStringLiteral("/home/alice/Pictures/Tavrinox");
    // Taken at run time because the system's wording can differ between platforms and locales. It
    // appears as is in each language's sentence.
    const QString eio = QString::fromLocal8Bit(std::strerror(EIO));
    // The row with placeholders in its path guards how the texts are filled in. With chained arg()
    // calls on "%1 (%2)", the first would give "/tmp/%2 and %1 (%2)", and the second would then
    // replace the %1 inside the path instead of the %2 meant for the error text.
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
         {"The save folder could not be opened. Choose it again on the Export or Permissions page.",
          "无法打开保存文件夹。请在“导出”或“权限”页面中重新选择保存位置。",
          "保存フォルダを開けませんでした。「書き出し」または「権限」ページでもう一度選択してください。",
          "No se pudo abrir la carpeta. Vuelve a elegirla en la página Exportar o Permisos.",
          "저장 폴더를 열 수 없습니다. 내보내기 또는 권한 페이지에서 다시 선택하세요."}},
        {"disk full", std::make_exception_ptr(FileSystemError(ENOSPC, folder)), true, std::nullopt,
         AppRecoveryAction::revealDebugLog, false,
         {"Not enough disk space to save in the folder: " + folder
              + ". Free up disk space or choose another save folder on the Export or Permissions page.",
          "磁盘空间不足，无法保存到文件夹：" + folder + "。请释放磁盘空间，或在“导出”或“权限”页面中选择其他保存位置。",
          "ディスクの空き容量が足りないため、フォルダに保存できません：" + folder
              + "。ディスクの空き容量を増やすか、「書き出し」または「権限」ページで別の保存フォルダを選択してください。",
          "No hay espacio suficiente en el disco para guardar en la carpeta: " + folder
              + ". Libera espacio en el disco o elige otra carpeta en la página Exportar o Permisos.",
          "디스크 공간이 부족해 폴더에 저장할 수 없습니다: " + folder
              + ". 디스크 공간을 확보하거나 내보내기 또는 권한 페이지에서 다른 저장 폴더를 선택하세요."}},
        {"link to a folder that is gone",
         std::make_exception_ptr(FileSystemError::folderNotMade(EEXIST, link + "/2024")), true, std::nullopt,
         AppRecoveryAction::revealDebugLog, false,
         {"The save location is a link to a folder that no longer exists: " + link
              + ". Choose another save folder on the Export or Permissions page.",
          "保存位置是指向已不存在的文件夹的链接：" + link + "。请在“导出”或“权限”页面中选择其他保存位置。",
          "保存先は、存在しなくなったフォルダへのリンクです：" + link + "。「書き出し」または「権限」ページで別の保存フォルダを選択してください。",
          "La ubicación de guardado es un enlace a una carpeta que ya no existe: " + link
              + ". Elige otra carpeta en la página Exportar o Permisos.",
          "저장 위치가 더 이상 존재하지 않는 폴더를 가리키는 링크입니다: " + link
              + ". 내보내기 또는 권한 페이지에서 다른 저장 폴더를 선택하세요."}},
        {"a path holding a placeholder", std::make_exception_ptr(FileSystemError(EIO, "/tmp/%2 and %1")), true,
         std::nullopt, AppRecoveryAction::revealDebugLog, false,
         {"Could not write in the save folder /tmp/%2 and %1 (" + eio
              + "). Choose another save folder on the Export or Permissions page.",
          "无法写入保存文件夹 /tmp/%2 and %1（" + eio + "）。请在“导出”或“权限”页面中选择其他保存位置。",
          "保存フォルダ /tmp/%2 and %1 に書き込めませんでした（" + eio + "）。「書き出し」または「権限」ページで別の保存フォルダを選択してください。",
          "No se pudo escribir en la carpeta de guardado /tmp/%2 and %1 (" + eio
              + "). Elige otra carpeta en la página Exportar o Permisos.",
          "저장 폴더 /tmp/%2 and %1에 쓸 수 없습니다(" + eio + "). 내보내기 또는 권한 페이지에서 다른 저장 폴더를 선택하세요."}},
        {"screenshot style",
         std::make_exception_ptr(
             TransparentImageRendererError(TransparentImageRendererError::Code::cannotCreateContext)),
         true, std::nullopt, AppRecoveryAction::revealDebugLog, false,
         {"The screenshot style could not be applied to this capture. Turn off “Draw extra shadow” on the Capture "
          "page and try again.",
          "无法将截图样式应用到此截图。请在“截图”页面中关闭“额外绘制阴影”后重试。",
          "このキャプチャにスタイルを適用できませんでした。「撮影」ページで「追加の影を描画」をオフにしてから、もう一度お試しください。",
          "No se pudo aplicar el estilo a esta captura. Desactiva «Dibujar sombra extra» en la página Captura e "
          "inténtalo de nuevo.",
          "이 캡처에 스타일을 적용할 수 없습니다. 캡처 페이지에서 '추가 그림자 그리기'를 끈 뒤 다시 시도하세요."}},
        {"anything else", std::make_exception_ptr(OtherError()), false, std::nullopt, AppRecoveryAction::revealDebugLog,
         false, {other, other, other, other, other}},
    };
    const AppErrorPresenter presenter;
    for (const Case& c : cases) {
        for (int i = 0; i < 5; ++i) {
            // Names the row and the language in a failure message, as the checks below are shared
            // by them all.
            SCOPED_TRACE(std::string(c.name) + " / " + rawValue(kLanguages[i]).toStdString());
            const AppErrorPresentation p = presenter.presentation(c.error, snapshot(c.granted), kLanguages[i]);
            // The two rows with an empty list leave five null strings, which send the comparison
            // to the string table. A row can therefore not expect an empty status.
            const QString expected = c.statuses[i].isEmpty()
                                         ? AppStrings{kLanguages[i]}.text(AppStringKey::screenRecordingDenied)
                                         : c.statuses[i];
            EXPECT_EQ(p.status, expected);
            EXPECT_EQ(p.pendingPermission, c.permission);
            EXPECT_EQ(p.recoveryAction, c.recovery);
            // Has to stop the test on a mismatch: the lines below dereference warningLog, which is
            // undefined when it is empty.
            ASSERT_EQ(p.warningLog.has_value(), c.warning);
            if (c.warning) {
                EXPECT_EQ(p.warningLog->level, DebugLogLevel::warning);
                EXPECT_EQ(p.warningLog->message, "ScreenCaptureKit failure treated as screen recording denial");
                // Compares with deniedCapture directly, which holds as long as the single row with
                // a warning carries that error.
                EXPECT_EQ(p.warningLog->metadata.value("error"), deniedCapture.description());
            }
        }
    }
}

TEST(AppErrorPresenter, RecoveryTitlesInFiveLanguages)
{
    struct Case {
        AppRecoveryAction action;
        // Same language order as kLanguages. A null entry means that the title is the language's
        // openSettings text; it occurs just for openScreenRecordingSettings in Japanese, Spanish
        // and Korean.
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
                // The literals are decoded as UTF-8; read as Latin-1, the accented and East Asian
                // titles would not match.
                EXPECT_EQ(title, QString::fromUtf8(c.titles[i]));
            } else {
                // The desktop's settings, in that language's own table.
                EXPECT_EQ(title, AppStrings{kLanguages[i]}.text(AppStringKey::openSettings));
            }
        }
    }
}
