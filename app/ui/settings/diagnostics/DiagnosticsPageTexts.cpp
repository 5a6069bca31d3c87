/*
 * Defines the Diagnostics page's wording as constants, each holding one text in English, Chinese,
 * Japanese, Spanish and Korean. The position of a string in the list decides its language, so a
 * new or edited entry must keep that order. The header comes first because its extern declarations
 * give these const objects external linkage; without them each would stay private to this file.
 */
#include "app/ui/settings/diagnostics/DiagnosticsPageTexts.h"

namespace tavrinox::DiagnosticsPageTexts {

const LocalizedText subtitle{"Diagnostics", "诊断信息", "診断", "Diagnóstico", "진단"};
const LocalizedText debugMode{"Debug mode", "调试模式", "デバッグモード", "Modo de depuración", "디버그 모드"};
// Forms a pair with debugModeOffDetail, one for each state of the switch, so a change to what gets
// recorded touches both.
const LocalizedText debugModeOnDetail{"Runtime logs and permission diagnostics are being recorded.",
                                      "正在记录运行日志和权限诊断。", "実行ログと権限診断を記録中です。",
                                      "Se registran logs y diagnósticos de permisos.",
                                      "실행 로그와 권한 진단을 기록 중입니다."};
const LocalizedText debugModeOffDetail{"Logs are off by default; enable this before recording diagnostics.",
                                       "默认不记录日志；开启后才会写入调试信息。",
                                       "ログは標準でオフです。診断記録前に有効にしてください。",
                                       "Los logs están desactivados por defecto; actívalos para diagnosticar.",
                                       "로그는 기본적으로 꺼져 있습니다. 진단 기록 전에 켜세요."};
const LocalizedText dataPath{"Data path", "数据路径", "データパス", "Ruta de datos", "데이터 경로"};
const LocalizedText runtimeMode{"Runtime mode", "运行模式", "実行モード", "Modo de ejecución", "실행 모드"};
// Linux has no Finder: the log is shown in the desktop's file manager.
const LocalizedText revealDetail{"Show in file manager", "在文件管理器中显示", "ファイルマネージャで表示",
                                 "Mostrar en el gestor de archivos", "파일 관리자에서 보기"};
const LocalizedText clearDetail{"Clear runtime logs", "清空运行日志", "実行ログを消去", "Borrar logs",
                                "실행 로그 지우기"};
const LocalizedText refreshDetail{"Refresh permission diagnostics", "刷新权限诊断", "権限診断を更新",
                                  "Actualizar diagnósticos", "권한 진단 새로고침"};
const LocalizedText copyDetail{"Copy diagnostic info", "复制调试信息", "診断情報をコピー", "Copiar diagnóstico",
                               "진단 정보 복사"};
const LocalizedText loggingOffTitle{"Logging is off", "日志未启用", "ログは無効です", "Registro desactivado",
                                    "로그 꺼짐"};
// Names the switch in the words of debugMode, except in Spanish, where "Modo de depuración" is
// shortened to "depuración". Renaming debugMode therefore means changing this sentence and
// enableDebugMode as well.
const LocalizedText loggingOffDetail{
    "Tavrinox records and shows runtime logs only after Debug mode is enabled.",
    "开启调试模式后，Tavrinox 才会开始记录并显示运行日志。",
    "デバッグモードを有効にすると、実行ログを記録して表示します。",
    "Tavrinox registra y muestra logs solo con depuración activada.",
    "디버그 모드를 켜야 실행 로그를 기록하고 표시합니다."};
const LocalizedText enableDebugMode{"Enable Debug mode", "开启调试模式", "デバッグモードを有効化",
                                    "Activar depuración", "디버그 모드 켜기"};

} // namespace tavrinox::DiagnosticsPageTexts
