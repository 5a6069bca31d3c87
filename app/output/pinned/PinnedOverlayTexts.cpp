/*
 * Keeps the wording in constant tables, one LocalizedText for each text, and builds a plain struct
 * of strings from one language. A change of language therefore needs a new struct.
 */
#include "app/output/pinned/PinnedOverlayTexts.h"

namespace tavrinox {

namespace {

// The languages stand in the same order in each table: English, Chinese, Japanese, Spanish,
// Korean.
constexpr LocalizedText kDrag{"Drag the image to move the pinned capture", "拖动图片可移动贴图",
                              "画像をドラッグしてピン留めを移動", "Arrastra la imagen para mover la captura fijada",
                              "이미지를 드래그해 고정 캡처 이동"};
constexpr LocalizedText kMenu{"Menu", "菜单", "メニュー", "Menú", "메뉴"};
constexpr LocalizedText kReplace{"Replace pinned file", "替换 Pin 文件", "ピン留めファイルを置き換え",
                                 "Reemplazar archivo fijado", "고정 파일 교체"};
constexpr LocalizedText kReplaceButton{"Replace", "替换", "置換", "Reemplazar", "교체"};
constexpr LocalizedText kAdd{"Add pinned window", "增加 Pin 窗口", "ピン留めウィンドウを追加", "Añadir ventana fijada",
                             "고정 창 추가"};
constexpr LocalizedText kAddButton{"New", "新建", "新規", "Nuevo", "새로 만들기"};
constexpr LocalizedText kClose{"Close pinned window", "关闭 Pin", "ピン留めを閉じる", "Cerrar ventana fijada",
                               "고정 창 닫기"};

} // namespace

PinnedOverlayTexts PinnedOverlayTexts::forLanguage(AppLanguage language)
{
    // Filled by position: the order has to follow the struct's fields, and as all of them are
    // strings, a swapped pair would still compile.
    return PinnedOverlayTexts{kDrag.in(language),          kMenu.in(language), kReplace.in(language),
                              kReplaceButton.in(language), kAdd.in(language),  kAddButton.in(language),
                              kClose.in(language)};
}

PinnedOverlayTexts PinnedOverlayTexts::forStrings(const AppStrings& strings)
{
    return forLanguage(resolvedLanguage(strings.language));
}

} // namespace tavrinox
