/*
 * Supplies the setup's wording: functions for text that depends on a step or a number, constants
 * for text that does not. The view asks for a string in the current language when it builds or
 * refreshes a widget, so nothing here reacts to a language change by itself. Inside each
 * LocalizedText the order is fixed: English, Simplified Chinese, Japanese, Spanish, Korean.
 * Swapping two entries still compiles and shows the wrong language.
 */
#include "app/permissions/onboarding/OnboardingTexts.h"

namespace tavrinox::OnboardingTexts {

// Each language has its own word order, so the sentence is assembled per case rather than from one
// pattern. For position 2 of 4, English gives "Step 2 of 4", while Japanese and Korean put the
// total first: "4 ステップ中 2" and "4단계 중 2".
QString stepCounter(int position, int count, AppLanguage language)
{
    const QString n = QString::number(position);
    const QString t = QString::number(count);
    // Switches on the resolved language, not on the argument itself; a result matching none of the
    // four cases takes the English branch.
    switch (resolvedLanguage(language)) {
    case AppLanguage::simplifiedChinese:
        return QStringLiteral("第 ") + n + QStringLiteral(" 步，共 ") + t + QStringLiteral(" 步");
    case AppLanguage::japanese:
        return t + QStringLiteral(" ステップ中 ") + n;
    case AppLanguage::spanish:
        return QStringLiteral("Paso ") + n + QStringLiteral(" de ") + t;
    case AppLanguage::korean:
        return t + QStringLiteral("단계 중 ") + n;
    default:
        return QStringLiteral("Step ") + n + QStringLiteral(" of ") + t;
    }
}

// The large heading of a step's card. The switch has no default label, which lets a compiler that
// checks enum switches point out a step added without a title; such a step would get an empty
// heading.
QString stepTitle(OnboardingStep step, AppLanguage language)
{
    switch (step) {
    case OnboardingStep::permissions:
        return LocalizedText{"Allow capture permission", "允许截图权限", "撮影権限を許可", "Permitir permiso de captura",
                             "캡처 권한 허용"}
            .in(language);
    case OnboardingStep::shortcuts:
        return LocalizedText{"Set one default capture shortcut", "设置一个默认截图键", "標準の撮影ショートカットを設定",
                             "Configura un atajo de captura", "기본 캡처 단축키 하나 설정"}
            .in(language);
    case OnboardingStep::saveLocation:
        return LocalizedText{"Choose where captures are saved", "选择截图保存到哪里", "撮影の保存先を選択",
                             "Elige dónde se guardan las capturas", "캡처 저장 위치 선택"}
            .in(language);
    case OnboardingStep::launchAtLogin:
        return LocalizedText{"Keep Tavrinox ready after login", "让 Tavrinox 开机后自动待命", "ログイン後も Tavrinox を待機",
                             "Mantén Tavrinox listo al iniciar sesión", "로그인 후 Tavrinox 대기"}
            .in(language);
    }
    return {};
}

// The paragraph under the heading, picked by step in the same way as stepTitle. The view wraps it
// and sets no height limit on it, so a longer translation makes the card taller.
QString stepSubtitle(OnboardingStep step, AppLanguage language)
{
    switch (step) {
    case OnboardingStep::permissions:
        // The screen is readable wherever an X display is; there is no permission list to drag into.
        return LocalizedText{
            "We'll check that Tavrinox can read the screen of your X11 session, and show you what to do if it can't.",
            "我们会检查 Tavrinox 能否读取 X11 会话的屏幕，如果不能，会告诉你该怎么做。",
            "Tavrinox が X11 セッションの画面を読み取れるか確認し、読み取れない場合は対処方法を表示します。",
            "Comprobaremos que Tavrinox puede leer la pantalla de tu sesión X11 y te diremos qué hacer si no puede.",
            "Tavrinox가 X11 세션의 화면을 읽을 수 있는지 확인하고, 읽을 수 없으면 해결 방법을 알려 드립니다."}
            .in(language);
    case OnboardingStep::shortcuts:
        return LocalizedText{
            "Choose a default capture behavior and record one shortcut. Add separate shortcuts later in Settings.",
            "选一个默认截图方式，再录制一个快捷键。其他独立快捷键以后可以在设置里添加。",
            "標準の撮影方法を選び、ショートカットを1つ録画します。個別の設定はあとで追加できます。",
            "Elige un comportamiento y graba un atajo. Más adelante puedes añadir atajos separados en Ajustes.",
            "기본 캡처 방식을 고르고 단축키 하나를 녹화하세요. 개별 단축키는 나중에 설정할 수 있습니다."}
            .in(language);
    case OnboardingStep::saveLocation:
        return LocalizedText{"Choose the location. We'll create the folder.", "选好位置，文件夹我们来建。",
                             "場所を選ぶだけ。フォルダはこちらで作成します。",
                             "Elige la ubicación. Nosotros creamos la carpeta.",
                             "위치를 선택하세요. 폴더는 자동으로 만듭니다."}
            .in(language);
    case OnboardingStep::launchAtLogin:
        return LocalizedText{"One last choice. You can change it anytime in Settings.",
                             "最后一个选择，随时可以在设置里更改。", "最後の選択です。設定でいつでも変更できます。",
                             "Una última elección. Puedes cambiarla cuando quieras en Ajustes.",
                             "마지막 선택입니다. 언제든 설정에서 변경할 수 있습니다."}
            .in(language);
    }
    return {};
}

// Labels the card's main button with the act it stands for on that step, so only the shortcuts
// step reads a plain "Continue". Of the passed strings just the language is read.
QString primaryButtonTitle(OnboardingStep step, const AppStrings& strings)
{
    switch (step) {
    case OnboardingStep::permissions:
        return LocalizedText{"Check again", "重新检查", "もう一度確認", "Comprobar de nuevo", "다시 확인"}.in(
            strings.language);
    case OnboardingStep::shortcuts:
        return LocalizedText{"Continue", "继续", "続ける", "Continuar", "계속"}.in(strings.language);
    case OnboardingStep::saveLocation:
        return LocalizedText{"Choose save folder", "选择保存文件夹", "保存フォルダを選択", "Elegir carpeta", "저장 폴더 선택"}
            .in(strings.language);
    case OnboardingStep::launchAtLogin:
        return LocalizedText{"Allow & finish", "允许并完成", "許可して完了", "Permitir y finalizar", "허용하고 완료"}.in(
            strings.language);
    }
    return {};
}

// The position is the dot's place among the steps now in use, counted from 1, as in stepCounter.
// Korean puts the number before the word, so position 3 gives "3단계" where English gives "Step 3".
QString stepDotAccessibilityLabel(int position, AppLanguage language)
{
    const QString n = QString::number(position);
    switch (resolvedLanguage(language)) {
    case AppLanguage::simplifiedChinese:
        return QStringLiteral("第 ") + n + QStringLiteral(" 步");
    case AppLanguage::japanese:
        return QStringLiteral("ステップ ") + n;
    case AppLanguage::spanish:
        return QStringLiteral("Paso ") + n;
    case AppLanguage::korean:
        return n + QStringLiteral("단계");
    default:
        return QStringLiteral("Step ") + n;
    }
}

// These constants have external linkage only because the included header declares them extern; a
// namespace-scope const is otherwise local to its file, and the view would fail to link. Adjacent
// literals join into one argument, so a sentence broken between words keeps its trailing space,
// and a comma stands only between languages: one dropped comma would merge two translations and
// shift those after it.
const LocalizedText permissionExplanation{
    "Screen capture lets Tavrinox capture what you select. It needs an X11 session: under Wayland, log in to an "
    "X11 session and reopen Tavrinox; setup resumes here.",
    "允许屏幕捕获，才能截取你选中的内容。这需要 X11 会话：在 Wayland 下，请登录 X11 会话后重新打开 Tavrinox；设置会在这里继续。",
    "画面の撮影を許可すると選択した内容を撮影できます。X11 セッションが必要です。Wayland では X11 セッションでログインし直して "
    "Tavrinox を開いてください。設定はここから続行します。",
    "Permite la captura de pantalla para obtener tu selección. Necesita una sesión X11: en Wayland, inicia una sesión X11 "
    "y vuelve a abrir Tavrinox; la configuración continúa aquí.",
    "선택한 내용을 캡처하려면 화면 캡처를 허용하세요. X11 세션이 필요합니다. Wayland에서는 X11 세션으로 로그인한 뒤 "
    "Tavrinox를 다시 여세요. 설정이 여기서 계속됩니다."};
const LocalizedText notificationsTitle{"Capture notifications · optional", "截图完成通知 · 可选", "撮影完了通知・任意",
                                       "Avisos de captura · opcional", "캡처 완료 알림 · 선택 사항"};
// The desktop's notification service shows them without asking; the user turns them off there.
const LocalizedText notificationsExplanation{
    "Tavrinox tells you through your desktop's notifications when a capture is copied or saved. Turning them off "
    "won't affect capture.",
    "截图复制或保存后，Tavrinox 会通过桌面通知告诉你。关闭通知也不影响截图。",
    "撮影をコピーまたは保存すると、Tavrinox がデスクトップの通知でお知らせします。通知をオフにしても撮影できます。",
    "Tavrinox te avisa con las notificaciones del escritorio cuando una captura se copia o se guarda. Desactivarlas "
    "no afecta a las capturas.",
    "캡처를 복사하거나 저장하면 Tavrinox가 데스크톱 알림으로 알려 줍니다. 알림을 꺼도 캡처할 수 있습니다."};

const LocalizedText folderTitle{"Keep captures in a Tavrinox folder", "自动整理到 Tavrinox 文件夹",
                                "Tavrinox フォルダに保存", "Guardar en una carpeta Tavrinox", "Tavrinox 폴더에 저장"};
// Promises a subfolder inside the chosen place and no overwriting, so it has to change together
// with the code that creates the folder.
const LocalizedText folderExplanation{
    "Choose a location and we'll create a Tavrinox folder inside it. An existing folder is reused without "
    "overwriting files.",
    "选择一个位置，我们会在里面创建 Tavrinox 文件夹。已有同名文件夹会直接使用，不会覆盖文件。",
    "場所を選ぶと、その中に Tavrinox フォルダを作成します。同名フォルダがあればファイルを上書きせず使用します。",
    "Elige una ubicación y crearemos una carpeta Tavrinox. Si ya existe, se usará sin sobrescribir archivos.",
    "위치를 선택하면 안에 Tavrinox 폴더를 만듭니다. 같은 폴더가 있으면 파일을 덮어쓰지 않고 사용합니다."};
// Shown only when a save folder is already bookmarked, as the label of the button that keeps it.
const LocalizedText useCurrentLocation{"Use current location", "使用当前位置", "現在の場所を使う",
                                       "Usar ubicación actual", "현재 위치 사용"};

// Worded as a question because the card answers it with two buttons: the primary one for yes and
// notNow for no.
const LocalizedText launchQuestion{"Allow Tavrinox to start at login?", "允许 Tavrinox 在登录时启动吗？",
                                   "ログイン時に Tavrinox を起動しますか？",
                                   "¿Permitir que Tavrinox se abra al iniciar sesión?",
                                   "로그인 시 Tavrinox 실행을 허용할까요?"};
const LocalizedText launchExplanation{
    "Your capture shortcuts will be ready next time. You can also enable this later in Settings.",
    "下次开机，截图快捷键就能直接使用。你也可以稍后在设置中开启。",
    "次回から撮影ショートカットをすぐ使えます。あとで設定から有効にすることもできます。",
    "Tus atajos estarán listos la próxima vez. También puedes activarlo luego en Ajustes.",
    "다음 로그인부터 캡처 단축키를 바로 쓸 수 있습니다. 나중에 설정에서 켤 수도 있습니다."};

// chooserTitle heads the tiles and recorderTitle the recorder below them; the "selected above" in
// recorderHelp depends on that order in the card.
const LocalizedText chooserTitle{"Default capture behavior", "默认截图行为", "標準の撮影動作",
                                 "Comportamiento de captura predeterminado", "기본 캡처 동작"};
const LocalizedText recorderTitle{"Default capture shortcut", "默认截图快捷键", "標準の撮影ショートカット",
                                  "Atajo de captura predeterminado", "기본 캡처 단축키"};
const LocalizedText recorderHelp{
    "Record one key combination. It will use the capture behavior selected above.",
    "点击录制一个组合键。按下后会按上面选择的方式截图。",
    "キーの組み合わせを1つ録画します。上で選んだ方法で撮影します。",
    "Graba una combinación. Usará el comportamiento elegido arriba.",
    "키 조합 하나를 녹화하세요. 위에서 선택한 방식으로 캡처합니다."};
const LocalizedText recorderNote{
    "You can change the default behavior or set separate shortcuts for other capture actions later in Settings.",
    "要更改默认截图行为，或设置其他单独快捷键，可以之后在设置里调整。",
    "標準の撮影動作や、撮影方法ごとのショートカットはあとで設定から変更できます。",
    "Más adelante puedes cambiar el comportamiento predeterminado o configurar atajos separados en Ajustes.",
    "기본 동작을 바꾸거나 캡처 방식별 단축키를 설정하려면 나중에 설정에서 변경하세요."};
// Takes the place of the key caps while a recording runs; recorderListening is the recorder's own
// title at the same time, so the two should read well side by side.
const LocalizedText recorderPress{"Press a new key combination", "按下新的组合键", "新しいキーの組み合わせを押す",
                                  "Pulsa una nueva combinación", "새 키 조합을 누르세요"};
const LocalizedText recorderListening{"Listening…", "等待按键…", "キー待機中…", "Escuchando…", "입력 대기 중…"};
const LocalizedText recorderAgain{"Record again", "重新录入", "再入力", "Grabar de nuevo", "다시 입력"};
// The view passes this only as the recorder's accessibility title, where "Record again" alone
// would not say what is being recorded.
const LocalizedText recorderChange{"Change default capture shortcut", "更改默认截图快捷键",
                                   "標準の撮影ショートカットを変更", "Cambiar el atajo predeterminado",
                                   "기본 캡처 단축키 변경"};

const LocalizedText completionTitle{"You're ready", "准备好了", "準備ができました", "Todo listo", "준비 완료"};
const LocalizedText completionButton{"Finish and open Tavrinox", "完成并打开 Tavrinox", "完了して Tavrinox を開く",
                                     "Finalizar y abrir Tavrinox", "완료하고 Tavrinox 열기"};
// Belongs to the launch-at-login card alone; the back label sits in the footer, which outlives the
// cards, and is set again on each header refresh.
const LocalizedText notNow{"Not now", "暂不", "今はしない", "Ahora no", "나중에"};
const LocalizedText back{"Back", "上一步", "戻る", "Atrás", "뒤로"};

} // namespace tavrinox::OnboardingTexts
