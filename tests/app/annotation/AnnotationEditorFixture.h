/*
 * Builds an AnnotationEditorModel with default services and a delay timer run by hand, and records
 * what its signals report. Tests act through the pointer methods and then read the model, the
 * recorded outputs or the timer's state. The outputs and the timer state are shared pointers, so
 * the fixture sees what the model's side writes to them.
 */
#pragma once

// A primary-screen editor on a 400 x 300 point screen whose selection is the view rectangle
// (100, 50, 200, 100), showing a 400 x 200 pixel capture: image x = 2 (vx - 100),
// image y = 200 - 2 (vy - 50).

#include "app/annotation/AnnotationEditorModel.h"
#include "tests/support/GeometryPrinters.h"

#include <QGuiApplication>
#include <QStyleHints>

#include <memory>
#include <vector>

namespace tavrinox::testing {

// A delay that runs only when the test says so.
class ManualDelayTimer final : public AnnotationDelayTimer {
public:
    // Held by both the timer, which the model owns, and the fixture, which can so inspect and run
    // the action after giving the timer away.
    struct State {
        std::function<void()> action;
        std::chrono::milliseconds delay{0};
        int starts = 0;
    };
    explicit ManualDelayTimer(std::shared_ptr<State> state) : state_(std::move(state)) {}
    void start(std::chrono::milliseconds delay, std::function<void()> action) override
    {
        // A new start replaces an action still waiting, so at most one is pending; the starts
        // counter goes up each time.
        state_->action = std::move(action);
        state_->delay = delay;
        ++state_->starts;
    }
    // The last delay and the count of starts stay readable after a cancel.
    void cancel() override { state_->action = nullptr; }
    bool isActive() const override { return bool(state_->action); }

private:
    std::shared_ptr<State> state_;
};

struct EditorFixture {
    struct Outputs {
        std::vector<AnnotationDrawing> copies;
        std::vector<Rect> rects;
        int cancels = 0;
        std::vector<ColorSample> committed;
        std::vector<ColorSample> picked;
    };

    std::shared_ptr<Outputs> outputs = std::make_shared<Outputs>();
    std::shared_ptr<ManualDelayTimer::State> colorTimer = std::make_shared<ManualDelayTimer::State>();
    // The model gets a bare pointer to this, so it is declared before the model and outlives it on
    // destruction.
    std::unique_ptr<AnnotationOverlayKeyboardCoordinator> keyboard =
        std::make_unique<AnnotationOverlayKeyboardCoordinator>();
    std::unique_ptr<AnnotationEditorModel> model;

    static AnnotationEditorInputs defaultInputs()
    {
        AnnotationEditorInputs inputs;
        inputs.screenFrame = Rect(0, 0, 400, 300);
        // Here y goes up from the bottom of the screen: the top edge is at 250 of 300, which is
        // view y = 50.
        inputs.selectionRect = Rect(100, 150, 200, 100);
        inputs.image = QImage(400, 200, QImage::Format_ARGB32_Premultiplied);
        inputs.image.fill(Qt::white);
        inputs.acceptsKeyboardCommands = true;
        return inputs;
    }

    explicit EditorFixture(AnnotationEditorInputs inputs = defaultInputs())
    {
        model = std::make_unique<AnnotationEditorModel>(std::move(inputs), AnnotationEditorServices{}, keyboard.get(),
                                                        std::make_unique<ManualDelayTimer>(colorTimer));
        auto out = outputs;
        QObject::connect(model.get(), &AnnotationEditorModel::finished, [out](const AnnotationOverlayResult& result) {
            // Results of other kinds are not recorded, so an empty list of copies does not mean
            // that nothing finished.
            if (result.kind == AnnotationOverlayResult::Kind::copy) {
                out->copies.push_back(result.output.drawing);
                out->rects.push_back(result.output.selectionRect);
            }
        });
        QObject::connect(model.get(), &AnnotationEditorModel::cancelRequested, [out] { ++out->cancels; });
        QObject::connect(model.get(), &AnnotationEditorModel::colorSampleCommitted,
                         [out](const ColorSample& s) { out->committed.push_back(s); });
        QObject::connect(model.get(), &AnnotationEditorModel::colorSamplePicked,
                         [out](const ColorSample& s) { out->picked.push_back(s); });
    }

    AnnotationEditorModel& m() { return *model; }

    // With an empty through this is a press, one move to the end and a release there.
    void drag(Point from, std::vector<Point> through, Point to)
    {
        model->pointerPressed(from);
        for (Point p : through) {
            model->pointerMoved(p);
        }
        model->pointerMoved(to);
        model->pointerReleased(to);
    }
    void click(Point at)
    {
        model->pointerPressed(at);
        model->pointerReleased(at);
    }
    void doubleClick(Point at)
    {
        // The first click is complete before the double click comes, so the model handles it as a
        // click of its own first.
        click(at);
        model->pointerDoubleClicked(at);
        model->pointerReleased(at);
    }
    void draw(AnnotationTool tool, Point from, Point to)
    {
        model->setInteractionMode(AnnotationInteractionMode::annotate);
        model->setSelectedTool(tool);
        drag(from, {}, to);
        model->commitPendingClick();
    }
    void runColorTimer()
    {
        // The action is taken out before it runs: the timer is then inactive, and an action that
        // starts it again keeps its new one. With nothing pending this does nothing.
        if (auto action = std::exchange(colorTimer->action, nullptr)) {
            action();
        }
    }
    qsizetype undoDepth() const { return model->history().undoStack.size(); }
};

} // namespace tavrinox::testing
