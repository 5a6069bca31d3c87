// A region capture through AppState with the program's services, from the answered pick to the
// file in the save folder: the cut from the frozen screen, PNG encoding, the staged write, the
// clipboard and the report, with the editor turned off (it would wait for the user). The selection
// is 1000 x 600 points. Run it inside the test session:
//   scripts/with-x11-session.sh -- build/bench/RegionCaptureToFileBenchmark
#include "app/capture/selection/ScreenshotOverlayController.h"
#include "app/foundation/settings/SettingsKeys.h"
#include "app/foundation/state/AppState.h"
#include "app/output/ExportPreferences.h"
#include "platform/linux/JsonFileUserDefaults.h"
#include "program/ProgramAppServices.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using namespace tavrinox;

template <typename Condition>
bool spinUntil(Condition condition)
{
    QDeadlineTimer deadline(20000);
    while (!condition()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir temp;
    qputenv("XDG_CONFIG_HOME", temp.filePath("config").toUtf8());
    qputenv("XDG_STATE_HOME", temp.filePath("state").toUtf8());
    QApplication app(argc, argv);

    const QString settings = temp.filePath("config/settings.json");
    JsonFileUserDefaults(settings).setBool(ExportPreferenceKeys::openAnnotation, false);
    AppState state(makeProgramAppServices(settings));
    const QString folder = temp.filePath("Captures");
    QDir().mkpath(folder);
    state.setSaveDirectory(folder);
    state.setPresentationCardEnabled(false);
    ScreenshotOverlayController* overlay = state.overlayController();
    if (!overlay) {
        std::fprintf(stderr, "no screen-capture layer\n");
        return 1;
    }
    overlay->preparePanels();

    constexpr int kRuns = 11;  // the first warms up and is not counted
    std::vector<double> milliseconds;
    for (int run = 0; run < kRuns; ++run) {
        state.startCapture(CaptureAction::region);
        if (!spinUntil([&] { return !overlay->windows().isEmpty() && overlay->activePresentationID(); })) {
            std::fprintf(stderr, "the overlay did not appear\n");
            return 1;
        }
        ScreenshotOverlayView* view = overlay->windows().first()->contentView();
        QElapsedTimer timer;
        timer.start();
        const ScreenAtScale screen = view->screenAtScale();
        const QRect pixels(desktopPixelAt(view->mapToGlobal(QPointF(100, 100)), {screen}),
                           (QSizeF(1000, 600) * screen.scale).toSize());
        overlay->finishRegionSelection(pixels, *overlay->activePresentationID());
        if (!spinUntil([&] { return !state.isCaptureRunning(); })
            || QDir(folder).entryList(QDir::Files).size() != run + 1) {
            std::fprintf(stderr, "the capture did not land: %s\n", qPrintable(state.lastStatus()));
            return 1;
        }
        if (run > 0) {
            milliseconds.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
    }
    std::sort(milliseconds.begin(), milliseconds.end());
    std::printf("region 1000x600 to file (pick answered -> file committed and reported), %zu runs: median %.1f ms, max %.1f ms\n",
                milliseconds.size(), milliseconds[milliseconds.size() / 2], milliseconds.back());
    return 0;
}
