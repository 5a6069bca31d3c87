/*
 * Maps each text of the recognition panel to its translations and returns the one for the given
 * language.
 */
#include "app/annotation/AnnotationTextRecognitionTexts.h"

#include "app/foundation/localization/AppStrings.h"

namespace tavrinox {

// The tables are function-local statics, built on the first call and reused afterwards. A new text
// needs an enumerator, a table and a case here.
QString annotationTextRecognitionText(AnnotationTextRecognitionText text, AppLanguage language)
{
    using T = AnnotationTextRecognitionText;
    // English, Simplified Chinese, Japanese, Spanish, Korean.
    static const LocalizedText title{"Text recognition", "文字识别", "文字認識", "Reconocimiento de texto", "텍스트 인식"};
    static const LocalizedText closeTooltip{"Close", "关闭", "閉じる", "Cerrar", "닫기"};
    static const LocalizedText closeLabel{"Close text recognition panel", "关闭文字识别面板", "文字認識パネルを閉じる",
                                          "Cerrar panel de reconocimiento", "텍스트 인식 패널 닫기"};
    static const LocalizedText recognizing{"Recognizing text in the screenshot...", "正在识别截图中的文字...",
                                           "スクリーンショットの文字を認識しています...",
                                           "Reconociendo texto en la captura...", "스크린샷의 텍스트를 인식 중..."};
    static const LocalizedText copy{"Copy text", "复制文本", "テキストをコピー", "Copiar texto", "텍스트 복사"};
    static const LocalizedText again{"Recognize again", "重新识别", "再認識", "Reconocer de nuevo", "다시 인식"};
    // There is no default branch, so a compiler that checks switches over enums can point out an
    // enumerator left without a case.
    switch (text) {
    case T::title: return title.in(language);
    case T::closeTooltip: return closeTooltip.in(language);
    case T::closeAccessibilityLabel: return closeLabel.in(language);
    case T::recognizing: return recognizing.in(language);
    case T::copyButton: return copy.in(language);
    case T::againButton: return again.in(language);
    }
    // Reached only for a value that matches no enumerator, which gives a null string.
    return {};
}

} // namespace tavrinox
