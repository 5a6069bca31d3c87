/*
 * Builds the two palettes from constant tables through one shared template. It picks each name for
 * the resolved language and stores the same channel values twice, as a QColor and as an RGBAColor.
 * isSwatchSelected compares a current colour with the RGBAColor.
 */
#include "app/annotation/AnnotationColorSwatches.h"

#include <cmath>

namespace tavrinox {

namespace {

struct Entry {
    LocalizedText name;
    double red, green, blue;
};

// Rows appear in the list in this order. Names are positional, so a new row must keep English,
// Chinese, Japanese, Spanish, Korean.
const Entry kVivid[] = {
    {{"Vivid black", "醒目黑", "ビビッドブラック", "Negro vivo", "선명한 검정"}, 0.04, 0.05, 0.06},
    {{"Vivid white", "醒目白", "ビビッドホワイト", "Blanco vivo", "선명한 흰색"}, 1, 1, 1},
    {{"Vivid red", "醒目红", "ビビッドレッド", "Rojo vivo", "선명한 빨강"}, 1, 0.16, 0.14},
    {{"Vivid orange", "醒目橙", "ビビッドオレンジ", "Naranja vivo", "선명한 주황"}, 1, 0.49, 0.08},
    {{"Vivid yellow", "醒目黄", "ビビッドイエロー", "Amarillo vivo", "선명한 노랑"}, 1, 0.84, 0.08},
    {{"Vivid green", "醒目绿", "ビビッドグリーン", "Verde vivo", "선명한 초록"}, 0.12, 0.76, 0.30},
    {{"Vivid blue", "醒目蓝", "ビビッドブルー", "Azul vivo", "선명한 파랑"}, 0.12, 0.38, 1},
    {{"Vivid purple", "醒目紫", "ビビッドパープル", "Morado vivo", "선명한 보라"}, 0.62, 0.24, 0.92},
};

const Entry kMorandi[] = {
    {{"Morandi rose", "莫兰迪玫瑰", "モランディローズ", "Rosa Morandi", "모란디 로즈"}, 0.69, 0.48, 0.50},
    {{"Morandi clay", "莫兰迪陶土", "モランディクレイ", "Arcilla Morandi", "모란디 클레이"}, 0.72, 0.53, 0.43},
    {{"Morandi sand", "莫兰迪沙色", "モランディサンド", "Arena Morandi", "모란디 샌드"}, 0.73, 0.65, 0.50},
    {{"Morandi sage", "莫兰迪鼠尾草", "モランディセージ", "Salvia Morandi", "모란디 세이지"}, 0.50, 0.59, 0.49},
    {{"Morandi teal", "莫兰迪雾青", "モランディティール", "Verde azulado Morandi", "모란디 틸"}, 0.44, 0.59, 0.58},
    {{"Morandi slate", "莫兰迪灰蓝", "モランディスレート", "Azul pizarra Morandi", "모란디 슬레이트"}, 0.45, 0.54, 0.64},
    {{"Morandi lavender", "莫兰迪薰衣草", "モランディラベンダー", "Lavanda Morandi", "모란디 라벤더"}, 0.57, 0.52, 0.64},
    {{"Morandi taupe", "莫兰迪灰褐", "モランディトープ", "Topo Morandi", "모란디 토프"}, 0.55, 0.51, 0.47},
};

// N is deduced from the array, so an added row reaches the list with no count to update.
template <std::size_t N>
QList<AnnotationColorSwatch> swatches(const Entry (&entries)[N], const AppStrings& strings)
{
    const AppLanguage language = resolvedLanguage(strings.language);
    QList<AnnotationColorSwatch> result;
    for (const Entry& e : entries) {
        // QColor stores rounded integer channels; the RGBAColor keeps the table's doubles for the
        // comparison below.
        result.append({e.name.in(language), QColor::fromRgbF(float(e.red), float(e.green), float(e.blue), 1),
                       RGBAColor{e.red, e.green, e.blue, 1}});
    }
    return result;
}

} // namespace

QList<AnnotationColorSwatch> vividColorSwatches(const AppStrings& strings) { return swatches(kVivid, strings); }
QList<AnnotationColorSwatch> morandiColorSwatches(const AppStrings& strings) { return swatches(kMorandi, strings); }

bool isSwatchSelected(const AnnotationColorSwatch& swatch, const RGBAColor& current)
{
    // The tolerance lets a colour rounded to 8 bits still match: 0.49 becomes 125/255, about
    // 0.4902, well within 0.01. Alpha is not compared.
    return std::fabs(swatch.rgba.red - current.red) < 0.01 && std::fabs(swatch.rgba.green - current.green) < 0.01 &&
           std::fabs(swatch.rgba.blue - current.blue) < 0.01;
}

} // namespace tavrinox
