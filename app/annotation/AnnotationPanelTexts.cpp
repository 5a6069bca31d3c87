/*
 * Keeps the wording as compile-time tables of five strings and hands out the entry for the
 * language asked for. Each function reads one table and keeps no state, so a caller that shows a
 * text must ask again when the language changes.
 */
#include "app/annotation/AnnotationPanelTexts.h"

namespace tavrinox::AnnotationPanelTexts {

namespace {

// English, Simplified Chinese, Japanese, Spanish, Korean.
constexpr LocalizedText kPinLabel{"Pin", "钉住", "ピン留め", "Fijar", "고정"};
// The strings are told apart by position alone, so a swapped pair still compiles and shows the
// wrong language.
constexpr LocalizedText kPinTooltip{"Pin image", "钉图", "画像をピン留め", "Fijar imagen", "이미지 고정"};
constexpr LocalizedText kTextRecognition{"Text recognition OCR", "文字识别 OCR", "文字認識 OCR", "Reconocimiento OCR",
                                         "문자 인식 OCR"};
constexpr LocalizedText kReading{"Reading", "识别中", "認識中", "Leyendo", "인식 중"};
constexpr LocalizedText kDragTooltip{"Drag this module", "拖动这个模块", "このモジュールをドラッグ",
                                     "Arrastrar este módulo", "이 모듈 드래그"};
constexpr LocalizedText kDragLabel{"Drag module", "拖动模块", "モジュールをドラッグ", "Arrastrar módulo", "모듈 드래그"};

} // namespace

QString pinLabel(AppLanguage language) { return kPinLabel.in(language); }
QString pinTooltip(AppLanguage language) { return kPinTooltip.in(language); }
QString textRecognitionActionTitle(AppLanguage language) { return kTextRecognition.in(language); }
QString readingLabel(AppLanguage language) { return kReading.in(language); }
QString dragHandleTooltip(AppLanguage language) { return kDragTooltip.in(language); }
QString dragHandleAccessibilityLabel(AppLanguage language) { return kDragLabel.in(language); }

} // namespace tavrinox::AnnotationPanelTexts
