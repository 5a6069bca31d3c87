/*
 * Judges drawn text by its pixels. With two images of one place, the glyph pixels are those that
 * differ between them, and they are measured for contrast or for their fit to one ink colour. With
 * a single image, its most frequent colour stands for the background. The menu helper blanks texts
 * and symbols while a callback draws, which can supply the image without text, and then puts them
 * back.
 */
#include "tests/support/TextContrast.h"

#include <QAction>
#include <QHash>
#include <QIcon>
#include <QPixmap>
#include <QWidget>

#include <algorithm>
#include <cmath>

#include "core/color/ColorValues.h"

namespace tavrinox::test {

namespace {

// Differences up to this much per channel are rounding, not a glyph.
constexpr int kUnchanged = 2;
// How far (per channel, 0-255) a glyph pixel may stray from the blend of background and ink.
constexpr double kBlendTolerance = 14;

double luminance(QRgb c)
{
    return relativeLuminance(qRed(c) / 255.0, qGreen(c) / 255.0, qBlue(c) / 255.0);
}

bool differs(QRgb a, QRgb b)
{
    // One channel is enough: a red value off by 3 counts as a glyph, while all three off by 2 do
    // not.
    return std::abs(qRed(a) - qRed(b)) > kUnchanged || std::abs(qGreen(a) - qGreen(b)) > kUnchanged
        || std::abs(qBlue(a) - qBlue(b)) > kUnchanged;
}

// Runs `glyph` for each pixel the glyphs changed: its colour with them and without.
template <typename Glyph>
void forEachGlyphPixel(const QImage& withText, const QImage& withoutText, Glyph glyph)
{
    // RGB32 stores one 32-bit value per pixel, which lets the scan lines below be read as QRgb.
    const QImage with = withText.convertToFormat(QImage::Format_RGB32);
    const QImage without = withoutText.convertToFormat(QImage::Format_RGB32);
    // Images of different sizes are compared only over the top left part they share.
    const int width = std::min(with.width(), without.width());
    const int height = std::min(with.height(), without.height());
    for (int y = 0; y < height; ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(with.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(without.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            if (differs(a[x], b[x])) {
                glyph(a[x], b[x]);
            }
        }
    }
}

} // namespace

QHash<QRgb, int> colourCounts(const QImage& image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    QHash<QRgb, int> counts;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            // The mask drops the alpha byte, so keys have the form 0xRRGGBB.
            ++counts[line[x] & 0xFFFFFF];
        }
    }
    return counts;
}

double colourContrast(const QColor& a, const QColor& b)
{
    return contrastRatio(luminance(a.rgb()), luminance(b.rgb()));
}

double drawnTextContrast(const QImage& withText, const QImage& withoutText)
{
    // A colour against itself has ratio 1, the lowest there is, so this start also serves when no
    // pixel changed.
    double best = 1;
    forEachGlyphPixel(withText, withoutText, [&](QRgb text, QRgb behind) {
        best = std::max(best, contrastRatio(luminance(text), luminance(behind)));
    });
    return best;
}

double apparentTextContrast(const QImage& area)
{
    const QHash<QRgb, int> counts = colourCounts(area);
    // An image without pixels has no most frequent colour, and the end iterator must not be read.
    if (counts.isEmpty()) {
        return 1;
    }
    // Holds only while the text covers fewer pixels than the colour behind it; a tie goes to
    // whichever colour the hash lists first.
    const QRgb background = std::max_element(counts.cbegin(), counts.cend()).key();
    double best = 1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        best = std::max(best, contrastRatio(luminance(it.key()), luminance(background)));
    }
    return best;
}

int pixelsOffInk(const QImage& withText, const QImage& withoutText, const QColor& ink)
{
    const double inkChannels[3] = {double(ink.red()), double(ink.green()), double(ink.blue())};
    int off = 0;
    forEachGlyphPixel(withText, withoutText, [&](QRgb text, QRgb behind) {
        const double pixel[3] = {double(qRed(text)), double(qGreen(text)), double(qBlue(text))};
        const double back[3] = {double(qRed(behind)), double(qGreen(behind)), double(qBlue(behind))};
        // The nearest blend background + t (ink - background), t in [0, 1].
        double along = 0;
        // Squared distance from background to ink; it is 0 when they are equal, and the nearest
        // blend is then the background itself.
        double length = 0;
        for (int c = 0; c < 3; ++c) {
            along += (pixel[c] - back[c]) * (inkChannels[c] - back[c]);
            length += (inkChannels[c] - back[c]) * (inkChannels[c] - back[c]);
        }
        // Projects the pixel on the line from background to ink. For black ink on white, grey 128
        // gives t about 0.5 and distance 0; pure red gives t about 0.67, a blend of 85 per channel
        // and distance 170, so it counts as off.
        const double t = length > 0 ? std::clamp(along / length, 0.0, 1.0) : 0.0;
        double distance = 0;
        for (int c = 0; c < 3; ++c) {
            // The largest channel error decides, so a tint in one channel isn't averaged away by
            // the other two.
            distance = std::max(distance, std::abs(pixel[c] - (back[c] + t * (inkChannels[c] - back[c]))));
        }
        if (distance > kBlendTolerance) {
            ++off;
        }
    });
    return off;
}

void withoutItemTexts(QWidget* menu, const std::function<void()>& draw)
{
    // Remembers whether the palette was the menu's own, since palette() also returns inherited
    // colours.
    const bool ownPalette = menu->testAttribute(Qt::WA_SetPalette);
    const QPalette palette = menu->palette();
    QPalette clear = palette;
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::HighlightedText,
                                QPalette::BrightText, QPalette::Light}) {
            clear.setColor(group, role, Qt::transparent);
        }
    }
    QHash<QAction*, QIcon> icons;
    for (QAction* action : menu->actions()) {
        if (action->icon().isNull()) {
            continue;
        }
        // Only actions with a symbol enter the map, so the others are left untouched on the way
        // back.
        icons.insert(action, action->icon());
        QIcon blank;
        for (const QSize& size : action->icon().availableSizes()) {
            QPixmap nothing(size);
            nothing.fill(Qt::transparent);
            blank.addPixmap(nothing);
        }
        action->setIcon(blank);
    }
    menu->setPalette(clear);
    // The drawing must be finished when this call returns, because the colours and symbols come
    // back right after it.
    draw();
    // An empty palette lets a menu that had none of its own inherit again; setting the saved one
    // would pin today's colours to it.
    menu->setPalette(ownPalette ? palette : QPalette());
    for (auto it = icons.cbegin(); it != icons.cend(); ++it) {
        // The keys are plain pointers, so the callback must not delete the menu's actions.
        it.key()->setIcon(it.value());
    }
}

} // namespace tavrinox::test
