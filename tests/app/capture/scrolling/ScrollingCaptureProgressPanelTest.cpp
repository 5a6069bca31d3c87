// The progress panel: its buttons fit their labels in every language and keep their order and
// right edge, the bar ends before them, and everything is drawn in the design's colours of the
// appearance in force.

#include <QImage>
#include <QLabel>
#include <QProgressBar>

#include <gtest/gtest.h>

#include "app/capture/scrolling/ScrollingCaptureProgressPanel.h"
#include "app/foundation/design/ColorScheme.h"
#include "app/foundation/design/TavrinoxButton.h"
#include "app/foundation/design/TavrinoxColor.h"
#include "tests/support/Eventually.h"

namespace tavrinox {
namespace {

TEST(ScrollingCaptureProgressPanel, ButtonsFitTheirLabelsInEveryLanguage)
{
    for (const AppLanguage language : {AppLanguage::english, AppLanguage::simplifiedChinese, AppLanguage::japanese,
                                       AppLanguage::spanish, AppLanguage::korean}) {
        SCOPED_TRACE(rawValue(language).toStdString());
        ScrollingCaptureProgressPanel panel(language, false);
        for (TavrinoxButton* button : {panel.finishButton(), panel.cancelButton()}) {
            EXPECT_GE(button->width(), 62);
            EXPECT_EQ(button->labelScale(), 1.0) << button->text().toStdString();
        }
        EXPECT_EQ(panel.cancelButton()->geometry().right() + 1, 410);
        EXPECT_LE(panel.finishButton()->geometry().right() + 8, panel.cancelButton()->x());
        EXPECT_LE(panel.progressBar()->geometry().right() + 10, panel.finishButton()->x());
        EXPECT_GE(panel.progressBar()->x(), 18);
    }
}

class PaintCounter : public QObject {
public:
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            ++count;
        }
        return QObject::eventFilter(watched, event);
    }
};

// A frame joins a few hundred pixels of the 32768 the bar stands for: each one still redraws it,
// not only once the joined height has grown by a chunk of the bar.
TEST(ScrollingCaptureProgressPanel, RedrawsTheBarForEveryFrameJoined)
{
    using namespace std::chrono_literals;
    ScrollingCaptureProgressPanel panel(AppLanguage::english, false);
    PaintCounter paints;
    panel.progressBar()->installEventFilter(&paints);
    panel.show();
    ASSERT_TRUE(test::waitUntil([&] { return paints.count > 0; }, 5s, "the panel drawn"));
    for (const int joined : {750, 1010, 1260}) {
        const int before = paints.count;
        panel.progressBar()->setValue(joined);
        EXPECT_TRUE(test::waitUntil([&] { return paints.count > before; }, 5s, "the bar redrawn")) << joined;
    }
}

QColor over(const QColor& top, const QColor& bottom)
{
    const double a = top.alphaF();
    return QColor::fromRgbF(float(top.redF() * a + bottom.redF() * (1 - a)),
                            float(top.greenF() * a + bottom.greenF() * (1 - a)),
                            float(top.blueF() * a + bottom.blueF() * (1 - a)));
}

bool near(QRgb pixel, const QColor& wanted)
{
    const QColor c(pixel);
    return std::abs(c.red() - wanted.red()) <= 3 && std::abs(c.green() - wanted.green()) <= 3
        && std::abs(c.blue() - wanted.blue()) <= 3;
}

// Whether some pixel of the area is close to the colour (a glyph's stroke in a text's colour).
bool shows(const QImage& image, const QRect& area, const QColor& wanted)
{
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (near(image.pixel(x, y), wanted)) {
                return true;
            }
        }
    }
    return false;
}

TEST(ScrollingCaptureProgressPanel, DrawsTheDesignsColoursInEveryAppearance)
{
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        SCOPED_TRACE(scheme == ColorScheme::light ? "light" : "dark");
        ScrollingCaptureProgressPanel panel(AppLanguage::english, false);
        panel.setProperty(kAppearancePropertyName, scheme == ColorScheme::light ? "light" : "dark");
        panel.progressBar()->setValue(8192);  // a quarter joined
        const QImage image = panel.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const auto token = [&](const DynamicColor& color) { return color.resolve(scheme, false); };
        QColor background = token(TavrinoxColor::panelBackground());
        background.setAlpha(255);

        EXPECT_TRUE(near(image.pixel(8, 8), background)) << std::hex << image.pixel(8, 8);
        const QRect bar = panel.progressBar()->geometry();
        const QPoint joined(bar.left() + bar.width() / 8, bar.center().y());
        const QPoint track(bar.right() - bar.width() / 8, bar.center().y());
        EXPECT_TRUE(near(image.pixel(joined), token(TavrinoxColor::accent()))) << std::hex << image.pixel(joined);
        EXPECT_TRUE(near(image.pixel(track), over(token(TavrinoxColor::subtleFill()), background)))
            << std::hex << image.pixel(track);
        // Finish is the primary button, Cancel the secondary one, each filled beside its label.
        const QRect finish = panel.finishButton()->geometry();
        const QRect cancel = panel.cancelButton()->geometry();
        EXPECT_TRUE(near(image.pixel(finish.left() + 4, finish.center().y()), token(TavrinoxColor::accentFill())));
        EXPECT_TRUE(near(image.pixel(cancel.left() + 4, cancel.center().y()), token(TavrinoxColor::controlBackground())));
        // The title in the primary text colour, the detail in the secondary one.
        EXPECT_TRUE(shows(image, QRect(18, 18, 240, 22), token(TavrinoxColor::textPrimary())));
        EXPECT_TRUE(shows(image, panel.detailLabel()->geometry(), token(TavrinoxColor::textSecondary())));
    }
}

} // namespace
} // namespace tavrinox
