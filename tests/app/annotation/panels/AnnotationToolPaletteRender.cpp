// Renders the tool palette for a look at it, light and dark (disabled test; run with
// --gtest_also_run_disabled_tests --gtest_filter='*RenderToolPalette*').
// Files go to $TAVRINOX_GALLERY_DIR (default /tmp/tavrinox-gallery).

#include "app/annotation/panels/AnnotationColorPalette.h"
#include "app/annotation/panels/AnnotationStylePanels.h"
#include "app/annotation/panels/AnnotationToolPalette.h"
#include "app/foundation/design/MainWindowAppearanceBridge.h"
#include "tests/app/annotation/AnnotationEditorFixture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QPainter>

#include "core/color/ColorSampler.h"

using namespace tavrinox;
using namespace tavrinox::testing;

namespace {

// A stand-in for the frozen screen behind the panels.
class Backdrop : public QWidget {
protected:
    // The gradient runs from corner to corner of the current size, so it fills a window of
    // whatever size with varied colours behind the panels.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QLinearGradient gradient(0, 0, width(), height());
        gradient.setColorAt(0, QColor(70, 110, 160));
        gradient.setColorAt(1, QColor(200, 170, 120));
        painter.fillRect(rect(), gradient);
    }
};

TEST(AnnotationToolPalette, DISABLED_RenderToolPalette)
{
    const QString dir = qEnvironmentVariable("TAVRINOX_GALLERY_DIR", QStringLiteral("/tmp/tavrinox-gallery"));
    // Creates missing parent directories as well, and succeeds when the directory already exists.
    QDir().mkpath(dir);
    for (const auto appearance : {AppAppearance::light, AppAppearance::dark}) {
        AnnotationEditorInputs inputs = EditorFixture::defaultInputs();
        inputs.isSelectionEditable = true;
        // Declared before the host so that it is destroyed after it: the panels in the host go
        // first, then the models they show.
        std::vector<std::unique_ptr<EditorFixture>> editors;
        Backdrop host;
        // Four columns of 246 pixels and a left margin of 20 make 1004.
        host.resize(4 * 246 + 20, 640);
        MainWindowAppearanceBridge::apply(appearance, &host);
        AnnotationToolPalette* hovered = nullptr;
        const AnnotationTool tools[] = {AnnotationTool::rectangle, AnnotationTool::text, AnnotationTool::number,
                                        AnnotationTool::mosaic};
        for (int i = 0; i < 4; ++i) {
            editors.push_back(std::make_unique<EditorFixture>(inputs));
            AnnotationEditorModel& m = editors.back()->m();
            m.selectTool(tools[i]);
            if (i == 0) {
                // Gives the first column a picked colour and a drawn rectangle, so that the
                // picture also shows a palette in use.
                m.colorSelection().pick(ColorSampler::sample(RGBColor::make(0.9, 0.2, 0.3, 1), ColorEncoding::sRGB,
                                                             ColorSampler::defaultNames()));
                editors.back()->draw(AnnotationTool::rectangle, {120, 60}, {180, 90});
            }
            if (i == 3) {
                m.setSelectedMosaicMode(AnnotationMosaicMode::block);
            }
            AnnotationStylePanels panels = createAnnotationStylePanels(m, {}, &host);
            // The columns start at x = 20, 266, 512 and 758, each palette at its preferred size.
            panels.toolPalette->setGeometry(QRect(QPoint(20 + i * 246, 70), panels.toolPalette->sizeHint()));
            if (i == 1) {
                hovered = panels.toolPalette;
            }
        }
        host.show();
        // The help is switched on directly, since no pointer moves over the palette. The pointer
        // was set in the loop at i = 1, the text tool's column.
        hovered->sections()->updateHoveredToolHelp(QStringLiteral("Text"), true);
        // save() returns false when the picture cannot be written, which fails the test. The
        // appearance in the name keeps the dark picture from replacing the light one.
        EXPECT_TRUE(host.grab().save(QStringLiteral("%1/tool-palette-%2.png").arg(dir, rawValue(appearance))));

        // The custom-colour editor opens beside its palette.
        EditorFixture editor(inputs);
        editor.m().selectTool(AnnotationTool::arrow);
        Backdrop window;
        window.resize(900, 640);
        MainWindowAppearanceBridge::apply(appearance, &window);
        AnnotationStylePanels panels = createAnnotationStylePanels(editor.m(), {}, &window);
        // Placed towards the right of the 900 pixel window, which leaves the space to its left
        // free for the colour editor.
        panels.toolPalette->setGeometry(QRect(QPoint(650, 60), panels.toolPalette->sizeHint()));
        window.show();
        panels.colorPalette->customColorWell()->click();
        EXPECT_TRUE(window.grab().save(QStringLiteral("%1/custom-color-%2.png").arg(dir, rawValue(appearance))));
    }
}

} // namespace
