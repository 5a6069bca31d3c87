/*
 * Keeps two launch flags in step with the platform's login item and the stored settings, and
 * reports each requested change. derive() computes both flags from the item's live status. A
 * change goes to the item or the settings, and the status text and the log entry follow from the
 * outcome. After a change to the item its status is asked again, so the flags show what took
 * effect and not what was requested.
 */
#include "app/foundation/LaunchAtLoginController.h"

#include "app/foundation/localization/AppStrings.h"
#include "core/logging/LogMetadataSanitizer.h"

namespace tavrinox {

namespace {
QString flag(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }
} // namespace

LaunchAtLoginController::LaunchAtLoginController(LoginItemService& loginItem, const AppSettingsStore& settings,
                                                 DebugLogStore& log, LanguageProvider language, StatusSink status)
    : service_(loginItem), settings_(&settings), log_(&log), language_(std::move(language)), status_(std::move(status))
{
    derive();
}

void LaunchAtLoginController::derive()
{
    launchAtLogin_ = service_.status() == LoginItemStatus::enabled;
    // The stored quiet-start setting is only masked while launch at login is off, not cleared
    // here, so it counts again once the item is enabled.
    launchAtLoginSilently_ = launchAtLogin_ && settings_->launchAtLoginSilently();
}

void LaunchAtLoginController::refreshLaunchAtLoginState()
{
    derive();
}

void LaunchAtLoginController::setLaunchAtLogin(bool requested)
{
    std::optional<QString> failure;
    try {
        service_.setEnabled(requested);
    } catch (const LoginItemError& error) {
        // Caught before std::exception because this error brings its own localised text; either
        // way the text goes to the status line as it is and to the log sanitised.
        failure = error.localizedDescription();
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
    // The flags follow the item's real status, also after a failure.
    derive();

    if (failure) {
        status_(*failure);
        log_->log(DebugLogLevel::error, QStringLiteral("Launch at login change failed"),
                  {{QStringLiteral("requested"), flag(requested)},
                   {QStringLiteral("enabled"), flag(launchAtLogin_)},
                   {QStringLiteral("error"), LogMetadataSanitizer::sanitizeErrorDescription(
                                                 *failure, LogMetadataSanitizer::kLogValueMaxLength)}});
        return;
    }
    const AppLanguage language = language_();
    QString text = AppStrings{language}.text(requested ? AppStringKey::launchAtLoginEnabled
                                                       : AppStringKey::launchAtLoginDisabled);
    // No error does not mean enabled: the item may still wait for approval in the desktop's
    // settings. The flag is then still off after derive(), and the hint replaces the "enabled"
    // text.
    if (requested && !launchAtLogin_) {
        text = approvalHint(language);
    }
    status_(text);
    log_->log(DebugLogLevel::info, QStringLiteral("Launch at login changed"),
              {{QStringLiteral("requested"), flag(requested)},
               {QStringLiteral("enabled"), flag(launchAtLogin_)},
               {QStringLiteral("silent"), flag(launchAtLoginSilently_)}});
}

void LaunchAtLoginController::setLaunchAtLoginSilently(bool requested)
{
    // Quiet start cannot be on by itself: with launch at login off, a request for true gives
    // false, and false is what gets stored, shown and logged as enabled. The last derived flag is
    // used; the item is not asked again here.
    const bool value = requested && launchAtLogin_;
    launchAtLoginSilently_ = value;
    settings_->setLaunchAtLoginSilently(value);
    status_(quietStartText(value, language_()));
    log_->log(DebugLogLevel::info, QStringLiteral("Silent launch at login changed"),
              {{QStringLiteral("requested"), flag(requested)},
               {QStringLiteral("enabled"), flag(launchAtLoginSilently_)},
               {QStringLiteral("launchAtLogin"), flag(launchAtLogin_)}});
}

QString LaunchAtLoginController::approvalHint(AppLanguage language)
{
    // The desktop's session settings switched the autostart entry off.
    return LocalizedText{
        "Turn on Tavrinox in your desktop's startup applications settings, or leave it off for now.",
        "请在桌面环境的开机启动应用设置中启用 Tavrinox，或暂时保持关闭。",
        "デスクトップの自動起動アプリの設定で Tavrinox をオンにするか、今はオフのままにしてください。",
        "Activa Tavrinox en los ajustes de aplicaciones de inicio de tu escritorio, o déjalo desactivado por ahora.",
        "데스크톱의 시작 프로그램 설정에서 Tavrinox를 켜거나, 지금은 꺼 둔 상태로 두세요.",
    }.in(language);
}

QString LaunchAtLoginController::quietStartText(bool quiet, AppLanguage language)
{
    if (quiet) {
        return LocalizedText{
            "The main window will stay hidden after login.",
            "登录启动时不会自动展示主窗口。",
            "ログイン起動時にメインウィンドウを自動表示しません。",
            "La ventana principal permanecerá oculta al iniciar sesión.",
            "로그인 시작 후 기본 창을 자동으로 표시하지 않습니다.",
        }.in(language);
    }
    return LocalizedText{
        "The main window will open after login.",
        "登录启动时会展示主窗口。",
        "ログイン起動時にメインウィンドウを表示します。",
        "La ventana principal se abrirá al iniciar sesión.",
        "로그인 시작 후 기본 창을 표시합니다.",
    }.in(language);
}

} // namespace tavrinox
