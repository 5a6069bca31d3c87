// The real program's editor gives back what the user approved: every tool, in the styles the
// style panel offers, drawn with the pointer over a region, then the editor's canvas read from
// the screen with its chrome out of the way (no annotation selected, no brush ring, the pointer
// elsewhere, the panels beside the selection and the selection's frame left out), and the
// clipboard's image, the saved file and the pinned panel found equal to it pixel for pixel, on
// an unscaled desktop and on scaled ones (Scaled*).
#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

#include "app/annotation/AnnotationPanelTexts.h"
#include "app/foundation/settings/SettingsKeys.h"
#include "app/annotation/panels/AnnotationPanelTexts.h"
#include "app/foundation/settings/SettingsKeys.h"
#include "app/foundation/localization/AppStrings.h"
#include "tests/support/Eventually.h"
#include "tests/x11/AccessibilityTree.h"
#include "tests/x11/ScaledDesktop.h"
#include "tests/x11/TavrinoxProgramSupport.h"
#include "tests/x11/X11CaptureSupport.h"

namespace tavrinox::test {
namespace {

using namespace std::chrono_literals;

const AppStrings kEnglish(AppLanguage::english);

QString text(AppStringKey key) { return kEnglish.text(key); }
QString panelText(const LocalizedText& t) { return AnnotationPanelTexts::in(t, kEnglish); }

class AnnotationOutputEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(saveFolder.isValid());
        program.writeCaptureSettings(saveFolder.path(), {{SettingsKeys::openAnnotation, true}});
        ASSERT_TRUE(program.startInTray());
        // The most scaled monitor, wherever it lies where scales are mixed.
        const QList<Monitor> all = monitors();
        ASSERT_FALSE(all.isEmpty());
        monitor = *std::max_element(all.begin(), all.end(),
                                    [](const Monitor& a, const Monitor& b) { return a.scale < b.scale; });
        ASSERT_FALSE(monitor.pixels.isNull());
    }
    void TearDown() override { program.stop(); }

    // Where things are, in points of the monitor: the region leaves room for the tool palette on
    // its left and the action bar below it.
    QRect regionPoints() const { return QRect(monitor.points.topLeft() + QPoint(320, 220), QSize(460, 300)); }
    QRect patternPoints() const { return regionPoints().adjusted(-60, -40, 60, 40); }
    QPoint at(QPointF inRegion) const { return monitor.toRoot(QPointF(regionPoints().topLeft()) + inRegion); }
    // The part of the region compared: clear of the selection's frame and its rounded corners.
    QRect comparedRoot() const { return monitor.toRoot(regionPoints().adjusted(8, 8, -8, -8)); }
    QRect regionRoot() const { return monitor.toRoot(regionPoints()); }

    // Where a showing control of the editor lies, in root pixels: the accessibility tree gives
    // the toolkit's points.
    std::optional<QRect> control(const QString& name, std::optional<uint> role = AccessibilityTree::pushButtonRole)
    {
        std::optional<QRect> found;
        waitUntil([&] { return (found = accessibility.element(program.pid(), name, role)).has_value(); }, 10s,
                  "the control");
        if (!found) {
            return std::nullopt;
        }
        const QPoint topLeft = monitor.toRoot(QPointF(found->topLeft()));
        return QRect(topLeft, monitor.toRoot(QPointF(found->topLeft() + QPoint(found->width(), found->height()))) - QPoint(1, 1));
    }
    void click(QPoint root, int button = 1)
    {
        ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QString::number(root.x()), QString::number(root.y()),
                             QStringLiteral("click"), QString::number(button)}));
    }
    void clickControl(const QString& name)
    {
        const std::optional<QRect> found = control(name);
        ASSERT_TRUE(found) << name.toStdString();
        click(found->center());
    }
    // A slider set where the pointer's middle button puts it, `fraction` along its track; it is
    // there once the slider says so.
    void setSlider(const QString& name, double fraction)
    {
        const std::optional<QRect> found = control(name, AccessibilityTree::sliderRole);
        ASSERT_TRUE(found) << name.toStdString();
        // Its ends are a few pixels in from the widget's edges.
        const int inset = std::min(found->width() / 4, 6);
        click(QPoint(found->left() + inset + int(std::lround(fraction * (found->width() - 1 - 2 * inset))),
                     found->center().y()),
              2);
        std::optional<AccessibilityTree::Value> value;
        EXPECT_TRUE(waitUntil(
            [&] {
                value = accessibility.sliderValue(program.pid(), name);
                const double range = value ? value->maximum - value->minimum : 0;
                return value && range > 0 &&
                       std::abs(value->current - (value->minimum + fraction * range)) <= 0.1 * range;
            },
            10s, "the slider's value"))
            << name.toStdString() << " at " << (value ? value->current : -1) << " for " << fraction;
    }
    void drag(const QList<QPointF>& inRegion)
    {
        const QPoint from = at(inRegion.first());
        QStringList words{QStringLiteral("mousemove"), QString::number(from.x()), QString::number(from.y()),
                          QStringLiteral("mousedown"), QStringLiteral("1")};
        for (qsizetype i = 1; i < inRegion.size(); ++i) {
            const QPoint a = at(inRegion[i - 1]);
            const QPoint b = at(inRegion[i]);
            for (int step = 1; step <= 6; ++step) {
                const QPoint p = a + (b - a) * step / 6;
                words << QStringLiteral("mousemove") << QString::number(p.x()) << QString::number(p.y());
            }
        }
        words << QStringLiteral("mouseup") << QStringLiteral("1");
        ASSERT_TRUE(xdotool(words));
    }
    // A freehand stroke through `inRegion`, each corner reached once the canvas has drawn the
    // stroke up to it: motion the program has not read yet is merged, which would cut corners.
    void stroke(const QList<QPointF>& inRegion)
    {
        ASSERT_TRUE(movePointer(at(inRegion.first())));
        ASSERT_TRUE(xdotool({QStringLiteral("mousedown"), QStringLiteral("1")}));
        for (qsizetype i = 1; i < inRegion.size(); ++i) {
            const QImage before = rootWindowPixels(regionRoot());
            ASSERT_TRUE(movePointer(at(inRegion[i])));
            ASSERT_TRUE(waitUntil([&] { return differingPixels(rootWindowPixels(regionRoot()), before) > 0; }, 10s,
                                  "the stroke drawn on"));
        }
        ASSERT_TRUE(xdotool({QStringLiteral("mouseup"), QStringLiteral("1")}));
    }
    void typeText(QPointF inRegion, const QString& typed)
    {
        const QImage before = rootWindowPixels(regionRoot());
        click(at(inRegion));
        ASSERT_TRUE(waitUntil([&] { return differingPixels(rootWindowPixels(regionRoot()), before) > 0; }, 10s,
                              "the text field"));
        ASSERT_TRUE(xdotool({QStringLiteral("type"), typed}));
        ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Return")}));
    }
    void tool(AppStringKey key) { clickControl(text(key)); }
    void colour(const char* name) { clickControl(QString::fromLatin1(name)); }

    // Drags the region into the editor, over the pattern.
    void openEditor()
    {
        const qsizetype before = program.debugLog().count(QStringLiteral("Annotation overlay presented"));
        const qsizetype windowsBefore = visibleWindowsOf(program.pid()).size();
        const qsizetype frozen = program.debugLog().count(QStringLiteral("Frozen screen capture succeeded context=region"));
        ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+super+s")}));
        ASSERT_TRUE(waitUntil(
            [&] {
                return program.debugLog().count(QStringLiteral("Frozen screen capture succeeded context=region")) > frozen;
            },
            10s, "the frozen screen"));
        const QRect root = regionRoot();
        ASSERT_TRUE(movePointer(root.topLeft()));
        ASSERT_TRUE(waitUntil([&] { return visibleWindowsOf(program.pid()).size() > windowsBefore; }, 10s,
                              "the selection overlay"));
        ASSERT_TRUE(xdotool({QStringLiteral("mousedown"), QStringLiteral("1")}));
        ASSERT_TRUE(movePointer(root.center()));
        ASSERT_TRUE(movePointer(root.bottomRight() + QPoint(1, 1)));
        ASSERT_TRUE(xdotool({QStringLiteral("mouseup"), QStringLiteral("1")}));
        ASSERT_TRUE(waitUntil(
            [&] { return program.debugLog().count(QStringLiteral("Annotation overlay presented")) > before; }, 15s,
            "the editor"))
            << program.debugLog().toStdString();
        ASSERT_TRUE(control(text(AppStringKey::save))) << "the action palette";
    }

    // One annotation of every tool, each in its own styles: colours, sizes, opacity, font size,
    // the text outline on and off, and both kinds of mosaic.
    void drawEveryTool()
    {
        tool(AppStringKey::rectangleTool);
        colour("Vivid red");
        setSlider(text(AppStringKey::annotationSize), 0.7);
        drag({{30, 30}, {150, 110}});

        tool(AppStringKey::ellipseTool);
        colour("Vivid blue");
        setSlider(text(AppStringKey::annotationSize), 0.1);
        drag({{170, 30}, {260, 100}});

        tool(AppStringKey::lineTool);
        colour("Vivid green");
        setSlider(text(AppStringKey::annotationSize), 1);
        drag({{280, 40}, {430, 90}});

        tool(AppStringKey::arrowTool);
        colour("Vivid orange");
        setSlider(text(AppStringKey::annotationSize), 0.4);
        drag({{420, 280}, {300, 180}});

        tool(AppStringKey::brushTool);
        colour("Vivid purple");
        setSlider(text(AppStringKey::annotationSize), 0.5);
        setSlider(text(AppStringKey::annotationOpacity), 0.6);
        stroke({{30, 200}, {60, 170}, {90, 230}, {120, 190}});
        setSlider(text(AppStringKey::annotationOpacity), 1);

        tool(AppStringKey::highlightTool);
        colour("Vivid yellow");
        drag({{150, 130}, {300, 160}});

        tool(AppStringKey::textTool);
        colour("Vivid black");
        setSlider(text(AppStringKey::annotationFont), 0.3);
        typeText({40, 122}, QStringLiteral("Tavrinox"));
        const std::optional<QRect> outline = control(text(AppStringKey::annotationOutline), AccessibilityTree::checkBoxRole);
        ASSERT_TRUE(outline);
        click(outline->center());
        colour("Vivid white");
        typeText({190, 225}, QStringLiteral("Gb"));

        tool(AppStringKey::numberTool);
        colour("Vivid red");
        click(at({330, 130}));
        colour("Vivid white");
        click(at({375, 135}));

        tool(AppStringKey::mosaicTool);
        const std::optional<QRect> mode = control(panelText(AnnotationPanelTexts::maskStyle), std::nullopt);
        ASSERT_TRUE(mode);
        click(QPoint(mode->left() + mode->width() / 4, mode->center().y()));  // smear
        setSlider(panelText(AnnotationPanelTexts::brushSize), 0.6);
        stroke({{160, 250}, {280, 275}, {330, 240}});
        click(QPoint(mode->right() - mode->width() / 4, mode->center().y()));  // blocks
        colour("Vivid green");
        drag({{380, 20}, {440, 60}});

        // A tool without a brush ring, and the pointer away from the selection and the panels.
        tool(AppStringKey::rectangleTool);
        ASSERT_TRUE(movePointer(monitor.pixels.topLeft() + QPoint(4, 4)));
    }

    // The canvas as the screen shows it, once it has stopped changing.
    QImage canvasOnScreen()
    {
        QImage last;
        QImage now;
        EXPECT_TRUE(waitUntil(
            [&] {
                last = now;
                now = rootWindowPixels(comparedRoot());
                return !now.isNull() && now == last;
            },
            10s, "the canvas to settle"));
        return now;
    }

    // The pixels of an output image over the compared part of the region.
    QImage comparedPart(const QImage& output) const
    {
        const QRect part = comparedRoot().translated(-regionRoot().topLeft());
        return output.convertToFormat(QImage::Format_RGB32).copy(part);
    }

    QImage clipboardImage()
    {
        const auto bytes = commandBytes(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("clipboard"),
                                                                  QStringLiteral("-t"), QStringLiteral("image/png"),
                                                                  QStringLiteral("-o")});
        return bytes ? QImage::fromData(*bytes, "PNG") : QImage();
    }

    // Draws everything into a new editor and reads its canvas; `pattern` shows behind.
    QImage annotatedCanvas(DevicePatternWindow& pattern)
    {
        if (!pattern.isVisible()) {
            pattern.show();
        }
        EXPECT_TRUE(waitUntilPainted(pattern)) << "the pattern on the screen";
        openEditor();
        drawEveryTool();
        const QImage canvas = canvasOnScreen();
        if (const QString dir = qEnvironmentVariable("TAVRINOX_TEST_SCREENSHOT_DIR"); !dir.isEmpty()) {
            rootWindowPixels().save(QDir(dir).filePath(QStringLiteral("annotated-editor-%1.png").arg(monitor.scale)));
        }
        return canvas;
    }

    void everyOutputIsTheCanvas()
    {
        DevicePatternWindow pattern(patternPoints());
        SCOPED_TRACE(monitor.name.toStdString() + " at scale " + std::to_string(monitor.scale));

        // Copy.
        QImage canvas = annotatedCanvas(pattern);
        ASSERT_FALSE(HasFatalFailure());
        const qsizetype copies = program.debugLog().count(QStringLiteral("Annotated capture copied"));
        clickControl(text(AppStringKey::copy));
        ASSERT_TRUE(waitUntil(
            [&] { return program.debugLog().count(QStringLiteral("Annotated capture copied")) > copies; }, 10s,
            "the copy"))
            << program.debugLog().toStdString();
        const QImage copied = clipboardImage();
        ASSERT_EQ(copied.size(), regionRoot().size());
        EXPECT_EQ(differingPixels(comparedPart(copied), canvas), 0) << "the clipboard's image";

        // Save.
        canvas = annotatedCanvas(pattern);
        ASSERT_FALSE(HasFatalFailure());
        clickControl(text(AppStringKey::save));
        QStringList files;
        ASSERT_TRUE(waitUntil(
            [&] {
                files = QDir(saveFolder.path()).entryList({QStringLiteral("*.png")}, QDir::Files);
                return files.size() == 1 && program.debugLog().contains(QStringLiteral("Annotated capture saved"));
            },
            10s, "the saved file"))
            << program.debugLog().toStdString();
        const QImage saved(QDir(saveFolder.path()).filePath(files.first()));
        ASSERT_EQ(saved.size(), regionRoot().size());
        EXPECT_EQ(differingPixels(comparedPart(saved), canvas), 0) << "the saved file";

        // Pin: the panel shows the capture where it was taken, as large; with the pattern gone it
        // alone shows there. At a fractional scale the panel is placed in points, within a pixel.
        canvas = annotatedCanvas(pattern);
        ASSERT_FALSE(HasFatalFailure());
        clickControl(AnnotationPanelTexts::pinTooltip(AppLanguage::english));
        ASSERT_TRUE(waitUntil([&] { return program.debugLog().contains(QStringLiteral("Annotated capture pinned")); },
                              10s, "the pin"))
            << program.debugLog().toStdString();
        pattern.hide();
        ASSERT_TRUE(movePointer(monitor.pixels.topLeft() + QPoint(4, 4)));
        const int slack = monitor.scale == std::floor(monitor.scale) ? 0 : 1;
        qsizetype differing = -1;
        const bool shown = waitUntil(
            [&] {
                for (int dy = -slack; dy <= slack; ++dy) {
                    for (int dx = -slack; dx <= slack; ++dx) {
                        differing = differingPixels(rootWindowPixels(comparedRoot().translated(dx, dy)), canvas);
                        if (differing == 0) {
                            return true;
                        }
                    }
                }
                return false;
            },
            10s, "the pinned panel");
        EXPECT_TRUE(shown) << "the pinned panel: " << differing << " pixels differ";
    }

    Monitor monitor;
    QTemporaryDir saveFolder;
    TavrinoxProcess program;
    AccessibilityTree accessibility;
};

TEST_F(AnnotationOutputEndToEndTest, EveryToolAndStyleIsCopiedSavedAndPinnedAsTheCanvasShowedIt)
{
    everyOutputIsTheCanvas();
}

// The same on the scaled desktops, where a point is two pixels (or one and a half).
class ScaledAnnotationOutputEndToEndTest : public AnnotationOutputEndToEndTest {};

TEST_F(ScaledAnnotationOutputEndToEndTest, EveryToolAndStyleIsCopiedSavedAndPinnedAsTheCanvasShowedIt)
{
    ASSERT_NE(monitor.scale, 1) << "the session is not scaled";
    everyOutputIsTheCanvas();
}

} // namespace
} // namespace tavrinox::test
