// The editor's floating panels as the user meets them: the action palette ends the session with
// its output, the panels sit where their placement puts them and move by their handles, a panel
// nobody built is left out, and a whole-display capture gets the sidebar instead.
#include "app/annotation/AnnotationActionPalette.h"
#include "app/annotation/AnnotationButtonStyles.h"
#include "app/annotation/AnnotationFullDisplaySidebar.h"
#include "app/annotation/AnnotationOverlayController.h"
#include "app/annotation/AnnotationPanelHost.h"
#include "app/annotation/AnnotationSidePanelHeight.h"
#include "app/annotation/panels/AnnotationToolPalette.h"
#include "app/annotation/panels/StandardAnnotationEditorPanels.h"
#include "core/layout/AnnotationPanelPlacement.h"
#include "tests/support/AwaitTask.h"
#include "tests/support/Eventually.h"
#include "tests/support/GeometryPrinters.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>

#include <QCoro/QCoroSignal>

using namespace tavrinox;
using test::awaitTask;
using Action = AnnotationActionPalette::Action;
using Kind = AnnotationOverlayPanelKind;
using Placement = AnnotationPanelPlacement;

namespace {

// The unnamed namespace keeps this type apart from the one of the same name in the controller's
// tests.
struct Cancelled : std::exception {};

// One 1440 x 900 screen; the selection (500, 300, 400, 200) in window-system coordinates is
// the view rectangle (500, 400, 400, 200).
const Rect kSelection(500, 300, 400, 200);
// The y axis is turned over between the two: 900 - 300 - 200 = 400 for the top edge. The x
// position and the size stay as they are.
const Rect kLocalSelection(500, 400, 400, 200);

// Opens an editor on a single screen, with whichever panel factories a test supplies. Without
// factories the action palette is still there, which is what the palette tests rely on.
struct Editor {
    explicit Editor(AnnotationEditorPanelFactories panels = {})
        : controller(AnnotationOverlayController::Environment{
              [] {
                  WindowSystemScreen ws;
                  ws.frame = Rect(0, 0, 1440, 900);
                  return QList<AnnotationOverlayScreen>{{ws, QRect(0, 0, 1440, 900)}};
              },
              [] { return std::make_exception_ptr(Cancelled()); }, nullptr,
              [](const QList<QWidget*>& windows, bool) {
                  for (QWidget* w : windows) {
                      w->hide();
                  }
              },
              nullptr, std::move(panels)})
    {
    }

    // The source name decides the set-up: "fullDisplay" selects the whole screen and fixes the
    // selection, while other names use kSelection and leave it editable. The controller's panels
    // depend on the name too: "window" brings drag handles and "fullDisplay" the sidebar.
    QCoro::Task<AnnotationOverlayResult> open(QString source = QStringLiteral("region"), AppLanguage language = AppLanguage::english)
    {
        AnnotationEditRequest r;
        r.selectionRect = source == QLatin1String("fullDisplay") ? Rect(0, 0, 1440, 900) : kSelection;
        r.sourceName = source;
        r.isSelectionEditable = source != QLatin1String("fullDisplay");
        r.strings.language = language;
        r.image = QImage(400, 200, QImage::Format_ARGB32_Premultiplied);
        r.image.fill(Qt::white);
        // Code after the wait reaches the counter through the captured pointer, and a lambda's
        // captures live in the lambda object and not in the coroutine. Both the editor and the
        // stored callback must therefore live until the timer has fired.
        r.onRecognizeText = [this](QList<quint32>, Rect) -> QCoro::Task<QString> {
            ++readingsRunning;
            QTimer timer;
            timer.setSingleShot(true);
            // Long enough for a test to see the button in its reading state before the answer
            // comes.
            timer.start(50);
            co_await qCoro(&timer, &QTimer::timeout);
            --readingsRunning;
            co_return QStringLiteral("read");
        };
        return controller.edit(r);
    }

    // QList::value() gives a null pointer when no window is open, and host() and button() pass
    // that on, so a test can ask for a button without checking the steps between.
    AnnotationOverlayWindow* window() const { return controller.windows().value(0); }
    AnnotationPanelHost* host() const { return window() ? window()->panels() : nullptr; }
    AnnotationActionButton* button(Action action) const
    {
        AnnotationActionPalette* palette = host() ? host()->actionPalette() : nullptr;
        return palette ? palette->button(action) : nullptr;
    }

    AnnotationOverlayController controller;
    // Readings still waiting on their timer; a test that starts one lets it end before its own end,
    // as the program's event loop would, so that nothing is left suspended.
    int readingsRunning = 0;
};

// The content's rectangle in window coordinates. Any handle strip above the content is left out,
// so the same expectation serves panels with and without one.
QRect contentGeometry(AnnotationMovablePanel* panel)
{
    return QRect(panel->mapTo(panel->window(), panel->content()->geometry().topLeft()), panel->content()->size());
}

// Rounds outwards to whole pixels: x 10.5 with width 4 becomes 10 with width 5, as the result must
// cover both edges.
QRect aligned(const Rect& r) { return QRectF(r.origin.x, r.origin.y, r.size.width, r.size.height).toAlignedRect(); }

// The last argument gives the buttons still held after the event, so a release passes none.
// sendEvent() delivers at once, and the effects can be checked on the next line.
void sendMouse(QWidget* widget, QEvent::Type type, QPoint local, QPointF global, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(local), global, Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// A press, moves along `path` (offsets from the press) and a release, as the pointer would; the
// pointer's screen position is what counts, as the widget may move under it.
void drag(QWidget* widget, QPoint from, const QList<QPoint>& path)
{
    // Taken once, before the press. Each step is an offset from this point and not from the step
    // before: (-20, -30) followed by (-40, -60) ends 40 left and 60 up.
    const QPointF origin = widget->mapToGlobal(QPointF(from));
    sendMouse(widget, QEvent::MouseButtonPress, from, origin, Qt::LeftButton);
    for (const QPoint& step : path) {
        sendMouse(widget, QEvent::MouseMove, from + step, origin + QPointF(step), Qt::LeftButton);
    }
    // For an empty path value() returns (0, 0), so the release falls on the press and the drag
    // becomes a click.
    const QPoint last = path.value(path.size() - 1);
    sendMouse(widget, QEvent::MouseButtonRelease, from + last, origin + QPointF(last), Qt::NoButton);
}

// A bare widget has no size hint of its own, so the sizes measured in the tests are those the host
// gives it. The caller has to take ownership, as no parent is set.
QWidget* plainPanel() { return new QWidget(); }

} // namespace

TEST(AnnotationActionPalette, SavePinAndCopyFinishWithTheOpenTextAndCancelDropsIt)
{
    struct Case {
        Action action;
        // No kind means that the action ends the session with the cancellation exception instead
        // of a result.
        std::optional<AnnotationOverlayResult::Kind> kind;
    } cases[] = {{Action::save, AnnotationOverlayResult::Kind::save},
                 {Action::pin, AnnotationOverlayResult::Kind::pin},
                 {Action::copy, AnnotationOverlayResult::Kind::copy},
                 {Action::cancel, std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.action));
        Editor editor;
        QCoro::Task<AnnotationOverlayResult> task = editor.open();
        ASSERT_NE(editor.button(c.action), nullptr);
        AnnotationEditorModel& model = editor.window()->model();
        model.setSelectedTool(AnnotationTool::text);
        // The point lies inside the local selection, which spans 500 to 900 across and 400 to 600
        // down. The entry is left open on purpose, so the button itself has to complete it.
        model.beginTextEntry(Point{600, 450});
        model.setTextEntryText(QStringLiteral("note"));

        QTest::mouseClick(editor.button(c.action), Qt::LeftButton);
        if (!c.kind) {
            EXPECT_THROW(awaitTask(std::move(task)), Cancelled);
            continue;
        }
        const AnnotationOverlayResult result = awaitTask(std::move(task));
        EXPECT_EQ(result.kind, *c.kind);
        // The request starts without annotations, so the one found here can come only from the
        // open text entry.
        ASSERT_EQ(result.output.drawing.annotations.size(), 1u);
        EXPECT_EQ(result.output.drawing.annotations[0].text, QStringLiteral("note"));
        // The result is in window-system coordinates again, with y 300 and not the 400 used inside
        // the view.
        EXPECT_EQ(result.output.selectionRect, kSelection);
        EXPECT_TRUE(editor.controller.windows().isEmpty());
    }
}

TEST(AnnotationActionPalette, ControlReturnPressesCopy)
{
    Editor editor;
    QCoro::Task<AnnotationOverlayResult> task = editor.open();
    ASSERT_NE(editor.window(), nullptr);
    // The coordinator's key table gives no command for Ctrl+Return, so this copy doesn't come from
    // its rule for plain Return.
    QTest::keyClick(editor.window()->canvas(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(awaitTask(std::move(task)).kind, AnnotationOverlayResult::Kind::copy);
}

TEST(AnnotationActionPalette, OcrReadsWhileTheOtherActionsStayAvailable)
{
    Editor editor;
    QCoro::Task<AnnotationOverlayResult> task = editor.open();
    AnnotationActionButton* ocr = editor.button(Action::textRecognition);
    ASSERT_NE(ocr, nullptr);
    EXPECT_EQ(ocr->text(), QStringLiteral("OCR"));
    EXPECT_EQ(ocr->toolTip(), QStringLiteral("Text recognition OCR"));
    QTest::mouseClick(ocr, Qt::LeftButton);
    // The click returns while the reading waits on its timer, so the busy state can be checked
    // without running the event loop.
    EXPECT_FALSE(ocr->isEnabled());
    EXPECT_EQ(ocr->text(), QStringLiteral("Reading"));
    EXPECT_EQ(ocr->symbol(), QStringLiteral("hourglass"));
    EXPECT_TRUE(editor.button(Action::save)->isEnabled());
    EXPECT_TRUE(editor.button(Action::cancel)->isEnabled());
    // The button is enabled again once the reading has ended, which makes it the signal to look at
    // the recognised text.
    ASSERT_TRUE(test::waitUntil([&] { return ocr->isEnabled(); }));
    EXPECT_EQ(editor.window()->model().recognizedText(), QStringLiteral("read"));
    EXPECT_EQ(ocr->symbol(), QStringLiteral("text.viewfinder"));
    EXPECT_FALSE(editor.controller.windows().isEmpty());  // the editor stays open
    editor.controller.sessions().cancelActiveSession();
    EXPECT_THROW(awaitTask(std::move(task)), Cancelled);
}

TEST(AnnotationActionPalette, TextsFollowTheInterfaceLanguage)
{
    struct Case {
        AppLanguage language;
        const char* pin;
        const char* pinTooltip;
    } cases[] = {{AppLanguage::english, "Pin", "Pin image"},
                 {AppLanguage::japanese, "ピン留め", "画像をピン留め"},
                 {AppLanguage::korean, "고정", "이미지 고정"}};
    // A new editor for each language, because the language is handed over with the edit request.
    for (const Case& c : cases) {
        Editor editor;
        QCoro::Task<AnnotationOverlayResult> task = editor.open(QStringLiteral("region"), c.language);
        ASSERT_NE(editor.button(Action::pin), nullptr);
        EXPECT_EQ(editor.button(Action::pin)->text(), QString::fromUtf8(c.pin));
        EXPECT_EQ(editor.button(Action::pin)->toolTip(), QString::fromUtf8(c.pinTooltip));
        // The accessible name carries the long text of the tooltip, not the short label on the
        // button.
        EXPECT_EQ(editor.button(Action::pin)->accessibleName(), QString::fromUtf8(c.pinTooltip));
        editor.controller.sessions().cancelActiveSession();
        EXPECT_THROW(awaitTask(std::move(task)), Cancelled);
    }
}

TEST(AnnotationPanelHost, PanelsSitBesideTheSelectionAndAMissingOneIsLeftOut)
{
    AnnotationEditorPanelFactories factories;
    // No factory for text recognition is given, which is why its panel is missing below.
    factories.toolPalette = [](AnnotationEditorModel&, QWidget*) { return plainPanel(); };
    Editor editor(factories);
    QCoro::Task<AnnotationOverlayResult> task = editor.open();
    AnnotationPanelHost* host = editor.host();
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->panel(Kind::ocr), nullptr);
    EXPECT_EQ(host->sidebar(), nullptr);
    const Rect view(0, 0, 1440, 900);

    // The bar below the selection, right edges aligned; no handle strip outside window captures.
    AnnotationMovablePanel* actions = host->panel(Kind::actions);
    ASSERT_NE(actions, nullptr);
    EXPECT_EQ(actions->handle(), nullptr);
    const Point barCenter = Placement::actionBarCenter(kLocalSelection, view, std::nullopt);
    // The expected place is worked out from the placement function and then checked once more in
    // plain numbers, so a change in that function shows as well. The selection ends at 900, and
    // 900 - 408 = 492; its bottom is 600, which leaves a gap of 8.
    EXPECT_EQ(contentGeometry(actions), aligned(Rect(barCenter.x - 204, barCenter.y - 22, 408, 44)));
    EXPECT_EQ(contentGeometry(actions), QRect(492, 608, 408, 44));

    // The palette sits left of the selection where its tallest form (530) would, top edge first:
    // 164 high in adjust mode, 508 with a tool's style panel.
    AnnotationMovablePanel* tools = host->panel(Kind::tools);
    ASSERT_NE(tools, nullptr);
    EXPECT_TRUE(tools->isVisible());
    const Point toolsCenter = Placement::toolPaletteCenter(kLocalSelection, 530, view, std::nullopt, true);
    // The centre is that of the 530 form, so the top is always centre - 265 whatever the present
    // height. Going from 164 to 508 moves the bottom edge alone.
    EXPECT_EQ(contentGeometry(tools), aligned(Rect(toolsCenter.x - 113, toolsCenter.y - 265, 226, 164)));
    editor.window()->model().setSelectedTool(AnnotationTool::arrow);
    editor.window()->model().setInteractionMode(AnnotationInteractionMode::annotate);
    EXPECT_EQ(contentGeometry(tools), aligned(Rect(toolsCenter.x - 113, toolsCenter.y - 265, 226, 508)));
    // Growing the bar by 7 on every side before the test demands a gap between the panels, not
    // merely that they don't overlap.
    EXPECT_FALSE(contentGeometry(tools).intersects(contentGeometry(actions).adjusted(-7, -7, 7, 7)));

    // Moving the selection brings the panels along.
    editor.window()->model().setInteractionMode(AnnotationInteractionMode::adjustSelection);
    const QRect before = contentGeometry(actions);
    AnnotationCanvasWidget* canvas = editor.window()->canvas();
    // Starts inside the selection in adjust mode, which makes the drag move it. The last offset
    // counts, so its corner goes from (500, 400) to (460, 340).
    drag(canvas, QPoint(700, 500), {QPoint(-20, -30), QPoint(-40, -60)});
    ASSERT_EQ(editor.window()->model().localSelection(), kLocalSelection.offsetBy(-40, -60));
    EXPECT_EQ(contentGeometry(actions), before.translated(-40, -60));

    editor.controller.sessions().cancelActiveSession();
    EXPECT_THROW(awaitTask(std::move(task)), Cancelled);
}

TEST(AnnotationPanelHost, TheTextRecognitionPanelTakesThePalettesPlace)
{
    AnnotationEditorPanelFactories factories;
    factories.toolPalette = [](AnnotationEditorModel&, QWidget*) { return plainPanel(); };
    factories.textRecognitionPanel = [](AnnotationEditorModel&, QWidget*) { return plainPanel(); };
    Editor editor(factories);
    QCoro::Task<AnnotationOverlayResult> task = editor.open();
    AnnotationPanelHost* host = editor.host();
    ASSERT_NE(host, nullptr);
    AnnotationMovablePanel* ocr = host->panel(Kind::ocr);
    ASSERT_NE(ocr, nullptr);
    // The panel is built along with the others and stays hidden until it is asked for.
    EXPECT_FALSE(ocr->isVisible());
    QTest::mouseClick(editor.button(Action::textRecognition), Qt::LeftButton);
    EXPECT_TRUE(ocr->isVisible());
    // The two share one place, so showing the recognised text has to hide the tools; the action
    // bar has its own place and stays.
    EXPECT_FALSE(host->panel(Kind::tools)->isVisible());
    EXPECT_TRUE(host->panel(Kind::actions)->isVisible());
    const Point centre = Placement::textRecognitionPanelCenter(kLocalSelection, Rect(0, 0, 1440, 900));
    // Half of 380 is 190 and half of 288 is 144, which turns the centre into the top left corner.
    EXPECT_EQ(contentGeometry(ocr), aligned(Rect(centre.x - 190, centre.y - 144, 380, 288)));
    editor.controller.sessions().cancelActiveSession();
    EXPECT_THROW(awaitTask(std::move(task)), Cancelled);
    // Cancelling the session doesn't stop the reading's timer, and the reading still writes to the
    // editor when it resumes.
    EXPECT_TRUE(test::waitUntil([&] { return editor.readingsRunning == 0; }, std::chrono::seconds(5), "the reading's end"));
}

TEST(AnnotationPanelHost, WindowCapturePanelsMoveByTheirHandles)
{
    Editor editor;
    // The same selection as a region capture; the name alone brings the handles.
    QCoro::Task<AnnotationOverlayResult> task = editor.open(QStringLiteral("window"));
    AnnotationPanelHost* host = editor.host();
    ASSERT_NE(host, nullptr);
    AnnotationMovablePanel* actions = host->panel(Kind::actions);
    ASSERT_NE(actions, nullptr);
    AnnotationPanelDragHandle* handle = actions->handle();
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handle->toolTip(), QStringLiteral("Drag this module"));
    EXPECT_EQ(handle->accessibleName(), QStringLiteral("Drag module"));
    // The strip of 28 points sits above the content.
    EXPECT_EQ(actions->geometry().height(), 44 + 28);
    EXPECT_EQ(contentGeometry(actions).top(), actions->geometry().top() + 28);

    EXPECT_FALSE(handle->isVisible());
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    // The enter event goes to the panel and not to the handle, as the handle is still hidden and
    // appears because its panel is hovered.
    QApplication::sendEvent(actions, &enter);
    EXPECT_EQ(host->hoveredPanelKind(), Kind::actions);
    EXPECT_TRUE(handle->isVisible());

    const QRect before = contentGeometry(actions);
    // A move under 2 points is no drag.
    drag(handle, QPoint(10, 10), {QPoint(1, 0)});
    EXPECT_EQ(contentGeometry(actions), before);
    // No stored centre means that the panel still follows its automatic placement. A tiny movement
    // must not pin it.
    EXPECT_FALSE(host->panelCenter(Kind::actions));

    // Written out instead of calling drag(), because the state has to be checked between the press
    // and the release. The local position stays at (10, 10) and just the screen position changes.
    const QPointF origin = handle->mapToGlobal(QPointF(10, 10));
    sendMouse(handle, QEvent::MouseButtonPress, QPoint(10, 10), origin, Qt::LeftButton);
    sendMouse(handle, QEvent::MouseMove, QPoint(10, 10), origin + QPointF(-150, -100), Qt::LeftButton);
    EXPECT_EQ(host->activePanelDragKind(), Kind::actions);
    // Leaving the panel mid-drag keeps the handle.
    QEvent leave(QEvent::Leave);
    // The pointer may leave the panel during a fast drag; hiding the handle then would take away
    // the widget that receives the moves.
    QApplication::sendEvent(actions, &leave);
    EXPECT_TRUE(handle->isVisible());
    sendMouse(handle, QEvent::MouseMove, QPoint(10, 10), origin + QPointF(-300, -100), Qt::LeftButton);
    sendMouse(handle, QEvent::MouseButtonRelease, QPoint(10, 10), origin + QPointF(-300, -100), Qt::NoButton);
    EXPECT_FALSE(host->activePanelDragKind());
    // The shift is the last pointer offset, (-300, -100), and not the sum of the two moves.
    EXPECT_EQ(contentGeometry(actions), before.translated(-300, -100));
    ASSERT_TRUE(host->panelCenter(Kind::actions));

    // Once moved, the panel stays where the user put it when the selection moves.
    editor.window()->model().setInteractionMode(AnnotationInteractionMode::adjustSelection);
    drag(editor.window()->canvas(), QPoint(700, 500), {QPoint(-20, -30), QPoint(-40, -60)});
    ASSERT_EQ(editor.window()->model().localSelection(), kLocalSelection.offsetBy(-40, -60));
    // The stored centre outranks the automatic placement, so the selection's move by (-40, -60)
    // has no effect here.
    EXPECT_EQ(contentGeometry(actions), before.translated(-300, -100));

    // Dragged far away, it stops 12 points inside the view.
    drag(handle, QPoint(10, 10), {QPoint(5000, 5000)});
    // QRect::bottomRight() is the last pixel inside the rectangle, hence the extra 1: the corner
    // is (1427, 887).
    EXPECT_EQ(contentGeometry(actions).bottomRight(), QPoint(1440 - 12 - 1, 900 - 12 - 1));
    editor.controller.sessions().cancelActiveSession();
    EXPECT_THROW(awaitTask(std::move(task)), Cancelled);
}

TEST(AnnotationPanelHost, AWholeDisplayCaptureGetsTheDraggableSidebar)
{
    AnnotationEditorPanelFactories factories;
    // Counts how often the palette for the side of a selection is built; a whole-display capture
    // must use the sections factory in its place.
    int toolPalettes = 0;
    factories.toolPalette = [&](AnnotationEditorModel&, QWidget*) {
        ++toolPalettes;
        return plainPanel();
    };
    factories.toolPaletteSections = [](AnnotationEditorModel&, QWidget*) { return plainPanel(); };
    Editor editor(factories);
    QCoro::Task<AnnotationOverlayResult> task = editor.open(QStringLiteral("fullDisplay"));
    AnnotationPanelHost* host = editor.host();
    ASSERT_NE(host, nullptr);
    AnnotationFullDisplaySidebar* sidebar = host->sidebar();
    ASSERT_NE(sidebar, nullptr);
    EXPECT_EQ(toolPalettes, 0);
    EXPECT_EQ(host->panel(Kind::actions), nullptr);
    EXPECT_NE(sidebar->tools(), nullptr);
    EXPECT_EQ(host->actionPalette()->form(), AnnotationActionPalette::Form::sidebarRow);
    // Rectangle tool: side panel 508, so 568 high; 44 points from the left, centred. The mosaic's
    // shorter panel keeps its top where it was.
    EXPECT_EQ(sidebar->geometry(), QRect(44, 450 - 284, 236, 568));
    EXPECT_EQ(host->fullDisplaySidebarCenter(), (Point{162, 450}));
    editor.window()->model().setSelectedTool(AnnotationTool::mosaic);
    // The top stays at 166; centring the lower height anew would have moved it to (900 - 432) / 2
    // = 234 and the tools along with it.
    EXPECT_EQ(sidebar->geometry(), QRect(44, 450 - 284, 236, 432));

    // Under 8 points the sidebar stays; beyond, it follows and is kept 44 points inside.
    drag(sidebar, QPoint(100, 10), {QPoint(5, 0)});
    EXPECT_EQ(sidebar->geometry().topLeft(), QPoint(44, 450 - 284));
    // The first step passes the threshold of 8, and the second sets the place: 44 + 300 = 344
    // across and 166 + 40 = 206 down.
    drag(sidebar, QPoint(100, 10), {QPoint(10, 0), QPoint(300, 40)});
    EXPECT_EQ(sidebar->geometry().topLeft(), QPoint(344, 450 - 284 + 40));
    // From 344 the pointer asks for a place far outside the left edge, and the sidebar stops at
    // its margin of 44.
    drag(sidebar, QPoint(100, 10), {QPoint(-20, 0), QPoint(-2000, 0)});
    EXPECT_EQ(sidebar->geometry().left(), 44);

    // A drag that starts on a button moves the sidebar without pressing it; a click still works.
    AnnotationActionButton* save = editor.button(Action::save);
    ASSERT_NE(save, nullptr);
    // The press lands on the button, but 30 points are well over the threshold, so the sidebar
    // moves to 74 and the button's click is dropped.
    drag(save, QPoint(5, 5), {QPoint(30, 0)});
    EXPECT_EQ(sidebar->geometry().left(), 44 + 30);
    // Had the drag pressed Save, the session would have ended and its windows would be gone.
    EXPECT_FALSE(editor.controller.windows().isEmpty());
    QTest::mouseClick(save, Qt::LeftButton);
    const AnnotationOverlayResult result = awaitTask(std::move(task));
    EXPECT_EQ(result.kind, AnnotationOverlayResult::Kind::save);
    EXPECT_EQ(result.output.selectionRect, Rect(0, 0, 1440, 900));
}

// The user's case: a tool whose style panel is taller or shorter than the last one's leaves every
// tool where it was, so the next click on the same place picks the same tool, in the palette
// beside a selection and in the whole-display sidebar alike.
TEST(AnnotationPanelHost, EveryToolStaysPutWhenAStylePanelOpensOrCloses)
{
    for (const QString source : {QStringLiteral("region"), QStringLiteral("fullDisplay")}) {
        SCOPED_TRACE(source.toStdString());
        // The real panels are needed here, since bare widgets have no tool buttons to measure.
        Editor editor(standardAnnotationEditorPanels(nullptr));
        QCoro::Task<AnnotationOverlayResult> task = editor.open(source);
        ASSERT_NE(editor.window(), nullptr);
        AnnotationEditorModel& model = editor.window()->model();
        const QList<AnnotationToolPaletteSections*> palettes =
            editor.window()->findChildren<AnnotationToolPaletteSections*>();
        // Exactly one set of tool buttons exists in either arrangement, so the rectangles below
        // belong to the ones the user sees.
        ASSERT_EQ(palettes.size(), 1);
        const auto toolsOnScreen = [&] {
            // Pending layout work has to be done before measuring, or the positions from before
            // the step would be read.
            QApplication::processEvents();
            QList<QRect> rects;
            for (const AnnotationIconButton* button : palettes.first()->toolButtons()) {
                rects.append(QRect(button->mapTo(editor.window(), QPoint(0, 0)), button->size()));
            }
            return rects;
        };
        const QList<QRect> first = toolsOnScreen();
        // Two empty lists would compare equal and prove nothing.
        ASSERT_FALSE(first.isEmpty());
        struct Step {
            const char* name;
            std::function<void()> act;
        };
        // The steps build on one another: "blocks" counts on the mosaic tool chosen by the step
        // before it. Between them they open style panels of different heights and also modes that
        // show none.
        const Step steps[] = {
            {"highlight", [&] { model.selectTool(AnnotationTool::highlight); }},
            {"smear", [&] { model.selectTool(AnnotationTool::mosaic); model.setSelectedMosaicMode(AnnotationMosaicMode::smear); }},
            {"blocks", [&] { model.setSelectedMosaicMode(AnnotationMosaicMode::block); }},
            {"text", [&] { model.selectTool(AnnotationTool::text); }},
            {"number", [&] { model.selectTool(AnnotationTool::number); }},
            {"arrow", [&] { model.selectTool(AnnotationTool::arrow); }},
            {"eraser", [&] { model.setInteractionMode(AnnotationInteractionMode::deleteAnnotations); }},
            {"selecting", [&] { model.setInteractionMode(AnnotationInteractionMode::selectAnnotations); }},
            {"adjusting", [&] { model.setInteractionMode(AnnotationInteractionMode::adjustSelection); }},
        };
        for (const Step& step : steps) {
            step.act();
            // Compared with the very first positions and not with those of the previous step, so
            // small shifts can't add up unnoticed.
            EXPECT_EQ(toolsOnScreen(), first) << "after " << step.name;
        }
        editor.controller.sessions().cancelActiveSession();
        EXPECT_THROW(awaitTask(std::move(task)), Cancelled);
    }
}

TEST(AnnotationPanelHost, SidePanelHeightFollowsTheModeAndTool)
{
    using M = AnnotationInteractionMode;
    using T = AnnotationTool;
    using Mosaic = AnnotationMosaicMode;
    // The rows show what decides first. Deleting gives 164 whatever the tool, even for text, which
    // has the tallest panel otherwise. Adjusting gives 164 when the selection is editable, but
    // with a fixed selection the rectangle's 508 applies. The mosaic mode matters for the mosaic
    // tool: 320 for smear and 448 for blocks.
    struct Case {
        M mode;
        bool editable;
        T tool;
        Mosaic mosaic;
        // The largest value in the table, 530 for text, is the height the palette's placement
        // reckons with, so a taller panel would need that placement changed too.
        double height;
    } cases[] = {
        {M::deleteAnnotations, false, T::text, Mosaic::smear, 164},
        {M::deleteAnnotations, true, T::rectangle, Mosaic::smear, 164},
        {M::adjustSelection, true, T::text, Mosaic::smear, 164},
        {M::adjustSelection, false, T::rectangle, Mosaic::smear, 508},
        {M::selectAnnotations, false, T::rectangle, Mosaic::smear, 508},
        {M::annotate, false, T::mosaic, Mosaic::smear, 320},
        {M::annotate, false, T::mosaic, Mosaic::block, 448},
        {M::annotate, false, T::number, Mosaic::block, 468},
        {M::annotate, false, T::text, Mosaic::block, 530},
        {M::annotate, false, T::highlight, Mosaic::block, 508},
    };
    for (const Case& c : cases) {
        // Exact comparison is fine, as whole numbers of this size are represented exactly in a
        // double.
        EXPECT_EQ(annotationSidePanelHeight(c.mode, c.editable, c.tool, c.mosaic), c.height)
            << int(c.mode) << " " << int(c.tool);
    }
}
