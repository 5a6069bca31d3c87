/*
 * Holds the translated texts of text recognition and builds the status line from them. Each text
 * is a row with one entry per language, and column() turns a language into the index used for
 * every row. The status line joins a prefix, the character count and a suffix; the fixed texts are
 * looked up by their enum value. The count itself is worked out here too, in characters as a
 * reader sees them.
 */
#include "app/ocr/TextRecognitionTexts.h"

#include <QTextBoundaryFinder>

#include <array>

namespace tavrinox {

namespace {

// Columns: English, Simplified Chinese, Japanese, Spanish, Korean.
using Row = std::array<const char16_t*, 5>;

// The numbers must match the column order of Row: Japanese gives 2, so it picks the third entry.
// English, an unresolved system language and values not listed all end at 0, the English column.
std::size_t column(AppLanguage language)
{
    switch (resolvedLanguage(language)) {
    case AppLanguage::simplifiedChinese:
        return 1;
    case AppLanguage::japanese:
        return 2;
    case AppLanguage::spanish:
        return 3;
    case AppLanguage::korean:
        return 4;
    case AppLanguage::english:
    case AppLanguage::system:
        break;
    }
    return 0;
}

// The count goes between the two parts. In English, 42 characters copied with the system engine
// give "Copied text with system OCR (" + "42" + " characters)".
struct Affixes {
    Row prefix;
    Row suffix;
};

// Closes the bracket that each prefix opens, so the two must agree per language: full-width in
// Chinese and Japanese, plain in the other three.
constexpr Row kCountSuffix{u" characters)", u" 字符）", u" 文字）", u" caracteres)", u"자)"};

const Affixes kCopiedFallback{{u"PP-OCR did not produce text; copied text with system OCR (",
                               u"PP-OCR 未产出结果，已用系统 OCR 复制文本（",
                               u"PP-OCR の結果が空だったため、システム OCR でテキストをコピーしました（",
                               u"PP-OCR no produjo texto; se copió con OCR del sistema (",
                               u"PP-OCR 결과가 없어 시스템 OCR로 텍스트를 복사했습니다("},
                              kCountSuffix};
const Affixes kCopiedSystem{{u"Copied text with system OCR (", u"已用系统 OCR 复制文本（",
                             u"システム OCR でテキストをコピーしました（", u"Texto copiado con OCR del sistema (",
                             u"시스템 OCR로 텍스트를 복사했습니다("},
                            kCountSuffix};
const Affixes kCopiedModels{{u"Copied text with PP-OCRv4 (", u"已用 PP-OCRv4 复制文本（", u"PP-OCRv4 でテキストをコピーしました（",
                             u"Texto copiado con PP-OCRv4 (", u"PP-OCRv4로 텍스트를 복사했습니다("},
                            kCountSuffix};
const Affixes kShownFallback{{u"PP-OCR did not produce text; recognized text with system OCR (",
                              u"PP-OCR 未产出结果，已用系统 OCR 识别文本（",
                              u"PP-OCR の結果が空だったため、システム OCR でテキストを認識しました（",
                              u"PP-OCR no produjo texto; se reconoció con OCR del sistema (",
                              u"PP-OCR 결과가 없어 시스템 OCR로 텍스트를 인식했습니다("},
                             kCountSuffix};
const Affixes kShownSystem{{u"Recognized text with system OCR (", u"已用系统 OCR 识别文本（",
                            u"システム OCR でテキストを認識しました（", u"Texto reconocido con OCR del sistema (",
                            u"시스템 OCR로 텍스트를 인식했습니다("},
                           kCountSuffix};
const Affixes kShownModels{{u"Recognized text with PP-OCRv4 (", u"已用 PP-OCRv4 识别文本（", u"PP-OCRv4 でテキストを認識しました（",
                            u"Texto reconocido con PP-OCRv4 (", u"PP-OCRv4로 텍스트를 인식했습니다("},
                           kCountSuffix};

} // namespace

QString textRecognitionStatusText(TextRecognitionEngine engine, std::optional<TextRecognitionEngine> fallbackFrom,
                                  qint64 characterCount, AppLanguage language, RecognizedTextUse use)
{
    const bool copied = use == RecognizedTextUse::copied;
    const Affixes* affixes = nullptr;
    // The fallback is tested first because its engine is the platform recogniser, which would also
    // satisfy the next branch and lose the notice that the models gave no text. An empty
    // fallbackFrom compares unequal and goes on to the engine test.
    if (fallbackFrom == TextRecognitionEngine::ppOCRv6Tiny) {
        affixes = copied ? &kCopiedFallback : &kShownFallback;
    } else if (engine != TextRecognitionEngine::ppOCRv6Tiny) {
        affixes = copied ? &kCopiedSystem : &kShownSystem;
    } else {
        affixes = copied ? &kCopiedModels : &kShownModels;
    }
    // One index serves both parts, so prefix and suffix stay in the same language.
    const std::size_t c = column(language);
    return QString::fromUtf16(affixes->prefix[c]) + QString::number(characterCount)
        + QString::fromUtf16(affixes->suffix[c]);
}

QString textRecognitionText(TextRecognitionText text, AppLanguage language)
{
    // The row is chosen by the enum's numeric value, so the rows must keep the order of
    // TextRecognitionText, and a new value needs a row in the same place. For example,
    // selectionRecognizing is 2 and takes the third row. There is no bounds check on the index.
    // The table is built once, on first use.
    static const std::array<Row, 7> rows{{
        {u"Recognizing text in the screenshot...", u"正在识别截图文字...", u"スクリーンショットの文字を認識しています...",
         u"Reconociendo texto en la captura...", u"스크린샷의 텍스트를 인식 중..."},
        {u"Drag to select the text area for OCR...", u"拖拽选择要识别的文字区域...", u"OCR する文字範囲をドラッグして選択...",
         u"Arrastra para seleccionar el área de texto para OCR...", u"OCR할 텍스트 영역을 드래그해 선택..."},
        {u"Recognizing text in the selected area...", u"正在识别选区文字...", u"選択範囲の文字を認識しています...",
         u"Reconociendo texto en el área seleccionada...", u"선택 영역의 텍스트를 인식 중..."},
        {u"Selected text was copied to the clipboard.", u"选区识别结果已复制到剪贴板。",
         u"選択範囲の認識結果をクリップボードにコピーしました。", u"El texto seleccionado se copió al portapapeles.",
         u"선택 영역 인식 결과가 클립보드에 복사되었습니다."},
        {u"Recognizing text in the latest capture...", u"正在识别最近截图文字...", u"最近の撮影から文字を認識しています...",
         u"Reconociendo texto en la captura reciente...", u"최근 캡처의 텍스트를 인식 중..."},
        {u"Recognized text was copied to the clipboard.", u"识别结果已复制到剪贴板。",
         u"認識結果をクリップボードにコピーしました。", u"El texto reconocido se copió al portapapeles.",
         u"인식 결과가 클립보드에 복사되었습니다."},
        {u"No recent capture is available for OCR. Start a region capture first.",
         u"还没有最近截图可识别。先进行一次区域截图。",
         u"OCR できる最近の撮影がありません。まず範囲撮影を開始してください。",
         u"No hay captura reciente para OCR. Inicia una captura de región primero.",
         u"OCR할 최근 캡처가 없습니다. 먼저 영역 캡처를 시작하세요."},
    }};
    return QString::fromUtf16(rows[static_cast<std::size_t>(text)][column(language)]);
}

qint64 userPerceivedCharacterCount(const QString& text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qint64 count = 0;
    // The finder starts at 0 and returns -1 once it is past the end, so each positive position
    // closes one character. For "e", a combining acute accent and "x" it returns 2, 3 and -1,
    // which gives 2 although the string has 3 code units. Empty text gives -1 at once and a count
    // of 0.
    while (finder.toNextBoundary() > 0) {
        ++count;
    }
    return count;
}

} // namespace tavrinox
