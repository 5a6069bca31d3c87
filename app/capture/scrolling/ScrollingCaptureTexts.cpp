/*
 * Puts the states of a scrolling capture into words, with no state of its own: a text depends on
 * the arguments alone. A fixed text is a LocalizedText whose five entries stand in the order
 * English, Simplified Chinese, Japanese, Spanish, Korean, and in() picks one of them. The progress
 * line is built in two layers, the phase text first and the heights appended to it. Stop reasons
 * give an optional, which separates an end worth a notification from an ordinary one.
 */
#include "app/capture/scrolling/ScrollingCaptureTexts.h"

#include "app/foundation/localization/AppStrings.h"

namespace tavrinox {

QString scrollingPanelTitle(AppLanguage language)
{
    // The entries are told apart by position alone, so a text in the wrong slot still compiles and
    // shows up in the wrong language.
    return LocalizedText{"Capturing scrolling content", "正在生成长截图", "スクロールキャプチャ中",
                         "Capturando contenido desplazable", "스크롤 캡처 중"}
        .in(language);
}

QString scrollingPanelFirstDetail(AppLanguage language)
{
    // None of the progress phases covers the time before the first frame exists, hence a text
    // outside scrollingPhaseText().
    return LocalizedText{"Preparing the first frame…", "正在准备第一帧…", "最初のフレームを準備中…",
                         "Preparando el primer fotograma…", "첫 프레임 준비 중…"}
        .in(language);
}

QString scrollingPanelFinishButton(AppLanguage language)
{
    // The hints to scroll manually name this label in the same language, so a new wording here has
    // to be carried over to them.
    return LocalizedText{"Finish", "完成", "完了", "Finalizar", "완료"}.in(language);
}

QString scrollingPanelCancelButton(AppLanguage language)
{
    return LocalizedText{"Cancel", "取消", "キャンセル", "Cancelar", "취소"}.in(language);
}

// frameCount is read for the stitched phase alone; with the other phases its value makes no
// difference.
QString scrollingPhaseText(ScrollingCaptureProgressPhase phase, int frameCount, AppLanguage language)
{
    // Without a default label, a compiler that warns about switches can point out a phase added to
    // the enum but not here.
    switch (phase) {
    case ScrollingCaptureProgressPhase::waitingForScroll:
        return LocalizedText{"Scroll manually, then click Finish", "请手动滚动页面，完成后点击完成",
                             "手動でスクロールし、完了したら「完了」をクリック",
                             "Desplázate manualmente y pulsa Finalizar", "직접 스크롤한 뒤 완료를 클릭하세요"}
            .in(language);
    case ScrollingCaptureProgressPhase::settling:
        return LocalizedText{"Waiting for the view to settle…", "正在等待画面稳定…", "画面が安定するのを待っています…",
                             "Esperando a que la vista se estabilice…", "화면이 안정되기를 기다리는 중…"}
            .in(language);
    case ScrollingCaptureProgressPhase::repeatingContent:
        return LocalizedText{"The content repeats: nothing new joined", "内容重复，未拼接新内容",
                             "内容が繰り返しのため結合できません", "El contenido se repite: nada nuevo unido",
                             "내용이 반복되어 새로 연결되지 않음"}
            .in(language);
    case ScrollingCaptureProgressPhase::unalignedContent:
        return LocalizedText{"The view changed too much to join", "画面变化过大，无法拼接",
                             "画面の変化が大きく結合できません", "La vista cambió demasiado para unirla",
                             "화면 변화가 커서 연결할 수 없음"}
            .in(language);
    case ScrollingCaptureProgressPhase::stitched: {
        // The number stands at a different place in each language, which fixed entries cannot
        // express: 12 gives "Stitched 12 frames" but "12 fotogramas unidos".
        const QString n = QString::number(frameCount);
        // The setting can be AppLanguage::system, which matches none of these labels; left
        // unresolved, it would end in the English default.
        switch (resolvedLanguage(language)) {
        case AppLanguage::simplifiedChinese: return QStringLiteral("已拼接 ") + n + QStringLiteral(" 帧");
        case AppLanguage::japanese: return n + QStringLiteral(" フレームを結合済み");
        case AppLanguage::spanish: return n + QStringLiteral(" fotogramas unidos");
        case AppLanguage::korean: return n + QStringLiteral("개 프레임 연결됨");
        default: return QStringLiteral("Stitched ") + n + QStringLiteral(" frames");
        }
    }
    }
    // Reached only with a value that is no enumerator, such as a cast integer.
    return {};
}

QString scrollingProgressDetail(ScrollingCaptureProgressPhase phase, int frameCount, int outputHeight,
                                int maximumOutputHeight, AppLanguage language)
{
    // Three stitched frames at 2400 of 32768 read "Stitched 3 frames  ·  2400 / 32768 px" in
    // English. QString::number adds no digit grouping, unlike the height message of
    // scrollingStopMessage().
    return scrollingPhaseText(phase, frameCount, language) + QStringLiteral("  ·  ") + QString::number(outputHeight)
        + QStringLiteral(" / ") + QString::number(maximumOutputHeight) + QStringLiteral(" px");
}

QString scrollingWhileScrollingStatus(AppLanguage language)
{
    // Says the same as the waitingForScroll phase but is a literal of its own, so the two are
    // changed together.
    return LocalizedText{"Scroll manually, then click Finish", "请手动滚动页面，完成后点击“完成”",
                         "手動でスクロールし、完了したら「完了」をクリック", "Desplázate manualmente y pulsa Finalizar",
                         "직접 스크롤한 뒤 완료를 클릭하세요"}
        .in(language);
}

QString scrollingFinishingStatus(AppLanguage language)
{
    return LocalizedText{"Finishing scrolling capture…", "正在完成长截图…", "スクロールキャプチャを完了しています…",
                         "Finalizando la captura desplazable…", "스크롤 캡처를 완료하는 중…"}
        .in(language);
}

QString scrollingStoppingStatus(AppLanguage language)
{
    return LocalizedText{"Stopping scrolling capture…", "正在停止长截图…", "スクロールキャプチャを停止しています…",
                         "Deteniendo la captura desplazable…", "스크롤 캡처 중지 중…"}
        .in(language);
}

QString scrollingStoppedStatus(AppLanguage language)
{
    return LocalizedText{"Scrolling capture stopped", "长截图已停止", "スクロールキャプチャを停止しました",
                         "Captura desplazable detenida", "스크롤 캡처 중지됨"}
        .in(language);
}

QString scrollingEndedEarlyTitle(AppLanguage language)
{
    return LocalizedText{"Scrolling capture ended early", "长截图已提前结束", "スクロールキャプチャが途中で終了しました",
                         "La captura desplazable terminó antes", "스크롤 캡처가 일찍 끝났습니다"}
        .in(language);
}

// Test the optional before use. Every message given says that the result was kept, since these
// reasons end a capture without making it fail.
std::optional<QString> scrollingStopMessage(ScrollingCaptureStopReason reason, AppLanguage language)
{
    switch (reason) {
    case ScrollingCaptureStopReason::maximumFrames:
        return LocalizedText{"The frame limit was reached; the valid capture was kept.",
                             "已达到长截图帧数上限，已保留当前结果。",
                             "フレーム上限に達したため、有効な結果を保持しました。",
                             "Se alcanzó el límite de fotogramas; se conservó la captura válida.",
                             "프레임 한도에 도달해 유효한 캡처를 유지했습니다."}
            .in(language);
    case ScrollingCaptureStopReason::maximumHeight:
        // The number is part of the text, grouped as each language does it (32.768 in Spanish),
        // and equals the default of maximumOutputHeight; the two have to change together.
        return LocalizedText{"The 32,768-pixel height limit was reached; the valid capture was kept.",
                             "已达到 32,768 像素高度上限，已保留当前结果。",
                             "32,768 ピクセルの高さ上限に達したため、有効な結果を保持しました。",
                             "Se alcanzó el límite de 32.768 píxeles; se conservó la captura válida.",
                             "32,768픽셀 높이 한도에 도달해 유효한 캡처를 유지했습니다."}
            .in(language);
    case ScrollingCaptureStopReason::ambiguousShift:
        // The two Spanish pieces are adjacent literals that the compiler joins into one entry; a
        // comma between them would push the Korean text out of its slot.
        return LocalizedText{"The content repeats too much to tell how far it scrolled; the capture was kept up to there.",
                             "内容重复过多，无法判断滚动了多少，已保留此前的结果。",
                             "内容の繰り返しが多くスクロール量を判別できないため、その手前までの結果を保持しました。",
                             "El contenido se repite demasiado para saber cuánto se desplazó; se conservó la captura "
                             "hasta ese punto.",
                             "내용이 너무 반복되어 스크롤 거리를 알 수 없어, 그 전까지의 캡처를 유지했습니다."}
            .in(language);
    case ScrollingCaptureStopReason::finishedByUser:
    case ScrollingCaptureStopReason::endOfContent:
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace tavrinox
