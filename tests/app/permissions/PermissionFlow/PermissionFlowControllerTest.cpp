/*
 * Runs the permission guidance against fake platform services: a controller opens a settings page,
 * shows a floating panel, follows the settings window with it and gives the focus back at the end.
 * FlowFixture holds the fakes and builds the controllers on them, so a test changes the fixture to
 * change what a controller sees, then waits where the reaction comes later. The active controller
 * is process-wide state, and opening a pane on one controller can end the guidance of another.
 * Further tests drive the panel, its view and the drag card directly, with the real drag replaced
 * by a callback.
 */
#include "app/permissions/PermissionFlow/AppDragCard.h"
#include "app/permissions/PermissionFlow/FloatingDropPanel.h"
#include "app/permissions/PermissionFlow/PermissionFlowController.h"
#include "app/permissions/PermissionFlow/PermissionFlowPanelView.h"
#include "core/layout/GuidancePanelGeometry.h"
#include "platform/fake/FakeApplicationWorkspace.h"
#include "platform/fake/FakeProgramLauncher.h"
#include "platform/fake/FakeScreenCaptureAccess.h"
#include "platform/fake/FakeScreenCaptureProvider.h"
#include "tests/support/Eventually.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TempDir.h"

#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QSet>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QToolButton>

#include <gtest/gtest.h>

namespace tavrinox {
namespace {

using namespace std::chrono_literals;

const RunningApplication kEditor{40, 7, QStringLiteral("Gedit")};
const RunningApplication kSettings{41, 9, QStringLiteral("Gnome-control-center")};

// Owns the fakes that the controllers work on. The launcher, windows and access are shared, so a
// change made through the fixture reaches controllers already built. The workspace is handed over
// as a plain pointer, so the fixture has to be declared before its controllers and outlive them.
struct FlowFixture {
    test::TempDir dir;
    std::shared_ptr<FakeProgramLauncher> launcher = std::make_shared<FakeProgramLauncher>();
    std::shared_ptr<FakeScreenCaptureProvider> windows = std::make_shared<FakeScreenCaptureProvider>();
    std::shared_ptr<FakeScreenCaptureAccess> access = std::make_shared<FakeScreenCaptureAccess>();
    FakeApplicationWorkspace workspace;
    QUrl ownEntry;

    FlowFixture()
    {
        ownEntry = entry(QStringLiteral("tavrinox.desktop"), QStringLiteral("Tavrinox"));
        workspace.frontmost = kEditor;
    }

    // Writes a minimal desktop entry into the temporary directory and returns its file URL.
    // Opening for writing truncates, so a second call with the same file name replaces the entry.
    QUrl entry(const QString& fileName, const QString& name)
    {
        QFile file(dir.file(fileName));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=true\n").arg(name).toUtf8());
        return QUrl::fromLocalFile(dir.file(fileName));
    }

    // Assembles what a controller needs from the fixture as it is at the call. ownEntry is copied
    // here, so a test that clears it must do so before asking for an environment; controllers
    // already built keep the entry they got.
    PermissionFlowEnvironment environment(const QString& desktop = QStringLiteral("GNOME"), bool panels = true)
    {
        PermissionFlowEnvironment e;
        // Pages of the installed settings program (as GNOME 45 has them, privacy among them).
        const SettingsPanelCatalogue installed = [](const QString& entry) {
            return entry == QLatin1String("gnome-privacy-panel.desktop")
                   || entry == QLatin1String("gnome-camera-panel.desktop")
                   || entry == QLatin1String("gnome-microphone-panel.desktop");
        };
        e.settings = std::make_shared<SystemSettings>(
            SystemSettings::Environment{launcher, &workspace, windows, desktop, {}, installed});
        e.workspace = &workspace;
        e.windows = windows;
        e.screenCaptureAccess = access;
        e.ownDesktopEntry = ownEntry;
        e.showsPanels = panels;
        return e;
    }

    std::unique_ptr<PermissionFlowController> controller(PermissionFlowConfiguration configuration = {},
                                                         const QString& desktop = QStringLiteral("GNOME"))
    {
        return std::make_unique<PermissionFlowController>(configuration, environment(desktop));
    }

    // Replaces the whole window list with one settings window, so a second call moves that window:
    // identifier, class and process stay and the frame differs. The controller notices the change
    // later, hence the waits in the tests.
    void showSettingsWindow(const Rect& frame)
    {
        windows->content.windows = {{kSettings.windowID, frame, QStringLiteral("Settings"), kSettings.name,
                                     kSettings.processIdentifier}};
    }
};

// Of the two required URLs the desktop entry is kept and notes.txt is not. The opening then offers
// four URLs: the own entry by a detour, the other entry twice and a web address. One new entry
// comes of it, so the list ends as own entry, then other.
TEST(PermissionFlowController, ListsOnlyDesktopEntriesOnceEach)
{
    FlowFixture f;
    const QString path = f.ownEntry.toLocalFile();
    PermissionFlowConfiguration configuration;
    configuration.requiredAppURLs = {f.ownEntry, QUrl::fromLocalFile(f.dir.file(QStringLiteral("notes.txt")))};
    auto controller = f.controller(configuration);
    QList<QUrl> dropped;
    controller->onDrop = [&](const QUrl& url) { dropped.append(url); };
    ASSERT_EQ(controller->droppedApps(), QList<QUrl>{f.ownEntry});

    const QUrl other = f.entry(QStringLiteral("Other.DESKTOP"), QStringLiteral("Other"));
    // The directory sub is never created, so the path through it can only be matched to the own
    // entry by cleaning it as text; resolving it on disk would find nothing.
    const QString sub = f.dir.file(QStringLiteral("sub"));
    controller->open(PermissionFlowPane::microphone,
                     {QUrl::fromLocalFile(sub + QStringLiteral("/../tavrinox.desktop")), other, other,
                      QUrl(QStringLiteral("https://example.org/x.desktop"))},
                     std::nullopt);
    EXPECT_EQ(controller->droppedApps(), (QList<QUrl>{QUrl::fromLocalFile(path), other}));
    EXPECT_EQ(dropped, QList<QUrl>{other});
    EXPECT_EQ(controller->primaryAppURL(), QUrl::fromLocalFile(path));
}

TEST(PermissionFlowController, PrimaryAppIsTheOwnEntryOrNone)
{
    FlowFixture f;
    auto controller = f.controller();
    EXPECT_EQ(controller->primaryAppURL(), f.ownEntry);
    // Clearing the fixture's entry reaches only the environment built next. With neither an own
    // entry nor a required one there is no primary application.
    f.ownEntry = QUrl();
    auto without = std::make_unique<PermissionFlowController>(PermissionFlowConfiguration{}, f.environment());
    EXPECT_EQ(without->primaryAppURL(), std::nullopt);
}

TEST(PermissionFlowController, OpeningAPanelPaneShowsThePanelAndTracksTheSettings)
{
    FlowFixture f;
    auto controller = f.controller();
    // No settings window exists yet, so the click frame is held as the pending launch source,
    // while the panel is already shown and the tracker already runs.
    controller->open(PermissionFlowPane::accessibility, {}, Rect{100, 100, 32, 32});
    EXPECT_EQ(PermissionFlowController::activeController(), controller.get());
    ASSERT_EQ(f.launcher->launches.size(), 1);
    EXPECT_EQ(f.launcher->launches[0].second, QStringList{QStringLiteral("privacy")});
    ASSERT_NE(controller->panel(), nullptr);
    EXPECT_TRUE(controller->panel()->isVisible());
    EXPECT_TRUE(controller->tracker().isRunning());
    EXPECT_EQ(controller->previousFrontmostApplication(), kEditor);

    f.showSettingsWindow({200, 100, 900, 600});
    // The order of the two waits matters. The pending frame is cleared once the settings window is
    // found and the flight can begin; asking only whether the animation is over could succeed
    // before it had started.
    ASSERT_TRUE(test::waitUntil([&] { return !controller->pendingLaunchSourceFrame(); }, 2s, "the launch"));
    ASSERT_TRUE(test::waitUntil([&] { return !controller->panel()->isAnimatingLaunch(); }, 3s, "the launch end"));
    // The screens here are the test platform's: the panel is where the placement rule puts it.
    const auto placed = [&](const Rect& settings) {
        const Rect t = controller->panel()->targetFrame(settings);
        return controller->panel()->geometry() == QRect(int(t.minX()), int(t.minY()), int(t.width()), int(t.height()));
    };
    EXPECT_TRUE(placed({200, 100, 900, 600}));
    EXPECT_DOUBLE_EQ(controller->panel()->windowOpacity(), 1.0);

    f.showSettingsWindow({300, 150, 900, 600});  // moved
    EXPECT_TRUE(test::waitUntil([&] { return placed({300, 150, 900, 600}); }, 2s, "the move"));
    controller->endGuidance(false);
}

// Both rows leave the panel nothing to fly to: in one no program is known for the desktop, in the
// other the launcher reports failure. The click frame is then dropped at once instead of staying
// pending, and the panel is placed without a wait.
TEST(PermissionFlowController, WithoutASettingsWindowToComeThePanelRestsCentredNotUnderThePointer)
{
    struct Case {
        const char* name;
        QString desktop;
        bool starts;
    };
    const Case cases[] = {
        {"no settings program on this desktop", QString(), true},
        {"the settings program fails to start", QStringLiteral("GNOME"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FlowFixture f;
        f.launcher->starts = c.starts;
        auto controller = f.controller({}, c.desktop);
        controller->open(PermissionFlowPane::accessibility, {}, Rect{100, 100, 32, 32});
        EXPECT_EQ(controller->pendingLaunchSourceFrame(), std::nullopt);
        ASSERT_NE(controller->panel(), nullptr);
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        EXPECT_LE(std::abs(controller->panel()->geometry().center().x() - area.center().x()), 1);
        // The middle of the click frame: 100 + 32 / 2 = 116 on both axes.
        EXPECT_FALSE(controller->panel()->geometry().contains(QPoint(116, 116)));
        controller->endGuidance(false);
    }
}

// Opened from a window of ours with no settings window to come (screen capture, which the session
// grants): the panel flies from the click to below that window, past its sidebar, as it would to
// the settings window, and follows it; it never covers the page or the sidebar.
TEST(PermissionFlowController, WithoutASettingsWindowThePanelSitsBelowTheWindowItWasOpenedFrom)
{
    FlowFixture f;
    QWidget window;
    window.setGeometry(40, 30, 620, 300);
    window.show();
    auto controller = f.controller();
    controller->open(PermissionFlowPane::screenRecording, {}, Rect{500, 100, 32, 32});
    EXPECT_TRUE(f.launcher->launches.isEmpty());
    EXPECT_EQ(controller->anchorWindow(), &window);
    FloatingDropPanel* panel = controller->panel();
    ASSERT_NE(panel, nullptr);
    // Reads the window's frame anew at each poll, so the same check serves before and after the
    // move. It also demands that the flight is over, as a moving panel could pass through its
    // target.
    const auto placedBelow = [&] {
        const QRect w = window.frameGeometry();
        const Rect t = panel->targetFrame(Rect{double(w.x()), double(w.y()), double(w.width()), double(w.height())});
        return !panel->isAnimatingLaunch()
               && panel->geometry() == QRect(int(t.minX()), int(t.minY()), int(t.width()), int(t.height()));
    };
    EXPECT_TRUE(test::waitUntil(placedBelow, 3s, "the launch below the window"))
        << ::testing::PrintToString(panel->geometry());
    // QRect::bottom() is the last row inside the rectangle, y + height - 1, so adding 1 gives the
    // first row below it. With no window decoration that is 30 + 300 = 330, and the panel touches
    // the window without overlapping it.
    EXPECT_EQ(panel->geometry().top(), window.frameGeometry().bottom() + 1);
    EXPECT_EQ(panel->geometry().left(), window.frameGeometry().left() + 230);
    EXPECT_FALSE(panel->geometry().intersects(window.frameGeometry()));

    window.move(60, 10);
    EXPECT_TRUE(test::waitUntil(placedBelow, 2s, "the panel to follow the window"));
    controller->endGuidance(false);
    EXPECT_EQ(controller->anchorWindow(), nullptr);
}

TEST(PermissionFlowController, PaneWithoutPanelEndsAnotherControllersGuidanceWithoutReactivation)
{
    FlowFixture f;
    auto first = f.controller();
    auto second = f.controller();
    first->open(PermissionFlowPane::screenRecording, {}, std::nullopt);
    ASSERT_NE(first->panel(), nullptr);
    // Microphone is a pane without a panel, yet opening it on a second controller still takes the
    // guidance from the first. Nobody guides afterwards, so the active controller is null, and the
    // editor is not brought forward.
    second->open(PermissionFlowPane::microphone, {}, std::nullopt);
    EXPECT_EQ(first->panel(), nullptr);
    EXPECT_FALSE(first->tracker().isRunning());
    EXPECT_EQ(second->panel(), nullptr);
    EXPECT_EQ(PermissionFlowController::activeController(), nullptr);
    EXPECT_TRUE(f.workspace.activations.isEmpty());
}

TEST(PermissionFlowController, GuidingControllerSwitchedToAPaneWithoutPanelEndsItsOwnGuidance)
{
    FlowFixture f;
    auto controller = f.controller();
    controller->open(PermissionFlowPane::fullDiskAccess, {}, std::nullopt);
    ASSERT_NE(controller->panel(), nullptr);
    controller->open(PermissionFlowPane::calendars, {}, std::nullopt);
    EXPECT_EQ(controller->currentPane(), PermissionFlowPane::calendars);
    EXPECT_EQ(controller->panel(), nullptr);
    EXPECT_FALSE(controller->tracker().isRunning());
    EXPECT_EQ(PermissionFlowController::activeController(), nullptr);
}

TEST(PermissionFlowController, ClosingReactivatesTheApplicationInFrontBeforeTheFirstOpening)
{
    FlowFixture f;
    auto controller = f.controller();
    controller->open(PermissionFlowPane::screenRecording, {}, std::nullopt);
    // The settings program comes to the front between the two openings. Were it remembered at the
    // second one, closing would return the user to the settings instead of the editor.
    f.workspace.makeFrontmost(kSettings);
    EXPECT_TRUE(controller->isSettingsFrontmost());
    controller->open(PermissionFlowPane::accessibility, {}, std::nullopt);  // from the settings: not remembered
    EXPECT_EQ(controller->previousFrontmostApplication(), kEditor);
    ASSERT_NE(controller->panel(), nullptr);
    // The click is handled before click() returns, and the controller has let go of its panel by
    // then, so panel() has to be asked again rather than kept in a pointer.
    controller->panel()->view()->closeButton()->click();
    EXPECT_EQ(controller->panel(), nullptr);
    ASSERT_FALSE(f.workspace.activations.isEmpty());
    EXPECT_EQ(f.workspace.activations.last(), kEditor);
    EXPECT_EQ(controller->currentPane(), PermissionFlowPane::accessibility);  // kept for a reopening
}

TEST(PermissionFlowController, AQuitPreviousApplicationIsFoundAgainByItsClass)
{
    FlowFixture f;
    auto controller = f.controller();
    controller->open(PermissionFlowPane::screenRecording, {}, std::nullopt);
    // The editor's old process is gone, but a window with the same class name now belongs to
    // process 90. The application is found again by that name, so the activation goes to 90 and
    // not to the remembered process.
    f.workspace.terminatedProcesses.insert(kEditor.processIdentifier);
    f.windows->content.windows = {{77, {0, 0, 500, 400}, QStringLiteral("Editor"), kEditor.name, 90}};
    controller->endGuidance(true);
    ASSERT_EQ(f.workspace.activations.size(), 1);
    EXPECT_EQ(f.workspace.activations[0].processIdentifier, 90);
    f.workspace.activations.clear();
    controller->endGuidance(true);  // the remembered application was cleared
    EXPECT_TRUE(f.workspace.activations.isEmpty());
}

TEST(PermissionFlowController, SettingsQuittingEndsTheGuidanceWithoutReactivation)
{
    FlowFixture f;
    auto controller = f.controller();
    f.showSettingsWindow({200, 100, 900, 600});
    controller->open(PermissionFlowPane::accessibility, {}, std::nullopt);
    const qsizetype activations = f.workspace.activations.size();  // the settings brought forward
    // The tracker must have seen the window before it goes. A window that has not come yet and one
    // that has closed look alike in an empty list, and only the second ends the guidance.
    ASSERT_TRUE(test::waitUntil([&] { return controller->tracker().currentFrame().has_value(); }, 2s, "tracking"));
    f.windows->content.windows.clear();
    ASSERT_TRUE(test::waitUntil([&] { return controller->panel() == nullptr; }, 3s, "the end of the guidance"));
    EXPECT_EQ(f.workspace.activations.size(), activations);
    EXPECT_EQ(PermissionFlowController::activeController(), nullptr);
}

TEST(PermissionFlowController, NoticesSayWhyTheSettingsCannotHelp)
{
    FlowFixture f;
    auto controller = f.controller({}, QStringLiteral("LXQt"));
    controller->open(PermissionFlowPane::accessibility, {}, std::nullopt);
    EXPECT_EQ(controller->noticeKey(), QStringLiteral("permission_flow.panel.no_settings_program"));
    EXPECT_TRUE(f.launcher->launches.isEmpty());
    ASSERT_NE(controller->panel(), nullptr);
    EXPECT_FALSE(controller->panel()->view()->noticeLabel()->isHidden());
    EXPECT_TRUE(controller->panel()->view()->noticeLabel()->text().contains(QStringLiteral("settings")));

    // Still the LXQt controller: the notice now names the session instead of the settings program,
    // because screen capture is not granted there.
    f.access->granted = false;
    controller->open(PermissionFlowPane::screenRecording, {}, std::nullopt);
    EXPECT_EQ(controller->noticeKey(), QStringLiteral("permission_flow.panel.x11_required"));
    f.access->granted = true;
    auto gnome = f.controller();
    gnome->open(PermissionFlowPane::screenRecording, {}, std::nullopt);
    EXPECT_EQ(gnome->noticeKey(), std::nullopt);
    gnome->endGuidance(false);
}

TEST(PermissionFlowController, LocaleReopenAndLateFrames)
{
    FlowFixture f;
    auto controller = f.controller();
    int changes = 0;
    QObject::connect(controller.get(), &PermissionFlowController::localeIdentifierChanged, [&] { ++changes; });
    controller->setLocaleIdentifier(std::nullopt);
    EXPECT_EQ(changes, 0);
    controller->setLocaleIdentifier(QStringLiteral("ja"));
    EXPECT_EQ(changes, 1);
    controller->reopenCurrentPane();
    EXPECT_TRUE(f.launcher->launches.isEmpty());

    controller->open(PermissionFlowPane::accessibility, {}, std::nullopt);
    EXPECT_TRUE(controller->panel()->view()->titleText().contains(QStringLiteral("アクセシビリティ")));
    controller->endGuidance(false);
    // The pane survives the ending, so reopening launches the settings a second time, 1 + 1 = 2,
    // but it does not bring the panel back.
    controller->reopenCurrentPane();
    EXPECT_EQ(f.launcher->launches.size(), 2);
    // Calls the tracker's callback by hand, as a late report would. The event loop then gets a
    // turn, so that anything queued by it takes effect before the panel is checked.
    controller->tracker().onFrameChange(Rect{0, 0, 900, 600});  // after the end: nothing happens
    QCoreApplication::processEvents();
    EXPECT_EQ(controller->panel(), nullptr);
}

// The launch starts the panel at 0.58 of its size around the click, below the height its content
// needs: the window takes that frame, not its content's minimum height.
TEST(FloatingDropPanel, StartsItsLaunchAtTheMinimumScaleAroundTheClick)
{
    FlowFixture f;
    auto controller = f.controller();
    controller->open(PermissionFlowPane::screenRecording, {}, std::nullopt);
    FloatingDropPanel* panel = controller->panel();
    ASSERT_NE(panel, nullptr);
    // 771 is the frame's width of 1001 less the 230 by which an earlier test finds the panel set
    // in from the left. At 0.58 the start is 771 * 0.58 = 447.18 wide.
    panel->followSettingsFrame(Rect{0, 0, 1001, 300});  // a 771-point-wide panel
    ASSERT_EQ(panel->width(), 771);
    // Content that cannot be laid out any lower than it is high.
    const double contentHeight = panel->contentHeight(771);
    // The view now refuses to be lower than its content. If that minimum reached the window, the
    // panel would stay at its full height and the smaller start frame checked below would not be
    // taken.
    panel->view()->setMinimumHeight(int(contentHeight));
    for (const Rect& click : {Rect{300, 300, 32, 32}, Rect{120, 80, 32, 32}}) {
        panel->presentAtSourceFrame(click);
        // Rounded to the nearest pixel, where the placement checks truncate. It matters left of
        // zero: the second click has its middle at x 136, less than half of 447, so a start
        // centred on it begins near -87.6, which rounds to -88 but truncates to -87.
        const Rect start = guidanceLaunchStartFrame(click, Size{771, contentHeight});
        EXPECT_EQ(panel->geometry(), QRect(int(std::lround(start.minX())), int(std::lround(start.minY())),
                                           int(std::lround(start.width())), int(std::lround(start.height()))));
        panel->followSettingsFrame(Rect{0, 0, 1001, 300});
    }
    controller->endGuidance(false);
}

// No Linux settings program keeps a list to drag a program into: the panel says what grants the
// permission, with no arrow pointing up and no card. Screen capture is the session's to grant,
// so its guidance opens no settings program at all.
TEST(PermissionFlowController, GuidanceSaysWhatGrantsThePermissionInsteadOfADragList)
{
    struct Case {
        PermissionFlowPane pane;
        bool opensSettings;
        QStringList englishWords;
    };
    const Case cases[] = {
        {PermissionFlowPane::screenRecording, false, {"X11 session", "not in a Wayland one", "**Screen Capture**"}},
        {PermissionFlowPane::accessibility, true, {"no list of programs", "**Accessibility**"}},
        {PermissionFlowPane::fullDiskAccess, true, {"no list of programs", "**Full Disk Access**"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(rawValue(c.pane).toStdString());
        FlowFixture f;
        auto controller = f.controller();
        controller->setLocaleIdentifier(QStringLiteral("en"));
        controller->open(c.pane, {}, Rect{100, 100, 32, 32});
        EXPECT_EQ(f.launcher->launches.isEmpty(), !c.opensSettings);
        EXPECT_EQ(controller->tracker().isRunning(), c.opensSettings);
        ASSERT_NE(controller->panel(), nullptr);
        PermissionFlowPanelView* view = controller->panel()->view();
        const QString title = view->titleText();
        for (const QString& word : c.englishWords) {
            EXPECT_TRUE(title.contains(word)) << title.toStdString();
        }
        EXPECT_FALSE(title.contains(QStringLiteral("Drag"))) << title.toStdString();
        EXPECT_FALSE(title.contains(QStringLiteral("list above"))) << title.toStdString();
        EXPECT_EQ(view->card(), nullptr);
        EXPECT_TRUE(view->directionIcon()->isHidden());
        EXPECT_EQ(view->settingsButton()->isHidden(), !c.opensSettings);
        // Every language says it, with the permission's own title in bold.
        QSet<QString> wordings;
        for (const char* locale : {"en", "zh-Hans", "ja", "es", "ko"}) {
            controller->setLocaleIdentifier(QString::fromLatin1(locale));
            const QString localized = view->titleText();
            // Two markers make exactly one bold pair, which the next check ties to the
            // permission's title. Version 0 gives accessibility its plain name, not the one used
            // with version 27.
            EXPECT_EQ(localized.count(QStringLiteral("**")), 2) << localized.toStdString();
            EXPECT_TRUE(localized.contains(QStringLiteral("**") + localizedTitle(c.pane, QString::fromLatin1(locale), 0)
                                           + QStringLiteral("**")))
                << localized.toStdString();
            wordings.insert(localized);
        }
        // Five different texts for five languages: one that fell back to English would repeat a
        // wording and leave four.
        EXPECT_EQ(wordings.size(), 5);
        controller->reopenCurrentPane();
        EXPECT_EQ(f.launcher->launches.size(), c.opensSettings ? 2 : 0);
        controller->endGuidance(false);
    }
}

TEST(PermissionFlowPanelView, TitleButtonsAndCardFollowTheController)
{
    FlowFixture f;
    f.ownEntry = QUrl();
    auto controller = std::make_unique<PermissionFlowController>(PermissionFlowConfiguration{}, f.environment());
    PermissionFlowPanelView view(*controller);
    // No pane has been opened and there is no own entry, so the title uses general words for both.
    // titleText() keeps the asterisks, while the label receives them turned into HTML bold.
    EXPECT_EQ(view.titleText(), QStringLiteral("Drag **This App** to the list above to allow **Permission**."));
    EXPECT_EQ(view.titleLabel()->text(), QStringLiteral("Drag <b>This App</b> to the list above to allow <b>Permission</b>."));
    EXPECT_EQ(view.card(), nullptr);
    // isHidden() tells whether a widget was hidden by request, so it works although the view
    // itself is never shown; isVisible() would be false for every child.
    EXPECT_FALSE(view.settingsButton()->isHidden());
    f.workspace.makeFrontmost(kSettings);
    EXPECT_TRUE(view.settingsButton()->isHidden());

    controller->addDroppedApp(f.entry(QStringLiteral("tavrinox.desktop"), QStringLiteral("Tavrinox")));
    ASSERT_NE(view.card(), nullptr);
    EXPECT_EQ(view.card()->nameText(), QStringLiteral("Tavrinox"));
    EXPECT_TRUE(view.titleText().startsWith(QStringLiteral("Drag **Tavrinox**")));

    view.handleDragStateChange(true);
    EXPECT_TRUE(controller->isDraggingApp());
    EXPECT_TRUE(view.directionIcon()->isDragging());
    view.handleDragStateChange(false);
    EXPECT_FALSE(controller->isDraggingApp());
}

TEST(PermissionFlowPanelView, BoldMarkupNeedsClosedPairs)
{
    EXPECT_EQ(inlineBoldMarkup(QStringLiteral("a **b** <c>")), QStringLiteral("a <b>b</b> &lt;c&gt;"));
    // An opening marker without its partner gives no result rather than half-bold text, while text
    // without markers passes unchanged.
    EXPECT_EQ(inlineBoldMarkup(QStringLiteral("a **b")), std::nullopt);
    EXPECT_EQ(inlineBoldMarkup(QStringLiteral("plain")), QStringLiteral("plain"));
}

// Sends any left-button mouse event, not only presses. On release the set of held buttons is
// empty, because Qt reports the state after the event. Delivery is synchronous, so the event can
// live on the stack and a handler may call this again.
void press(QWidget& w, QEvent::Type type, QPointF at)
{
    QMouseEvent event(type, at, w.mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &event);
}

TEST(AppDragCard, DragStartsPastFourPointsAndCarriesTheDesktopEntry)
{
    FlowFixture f;
    AppDragCard card(f.ownEntry, QStringLiteral("es"));
    card.resize(300, 88);
    QList<bool> states;
    std::unique_ptr<QMimeData> carried;
    int drags = 0;
    card.onDragStateChange = [&](bool dragging) { states.append(dragging); };
    card.dragRunner = [&](std::unique_ptr<QMimeData> data) {
        // The move sent from inside this runner is 60 - 10 = 50 points from the press. Were it to
        // start a drag, the runner would be entered again without end, so the card has to ignore
        // moves while dragging.
        ++drags;
        // Further moves during the drag start nothing.
        press(card, QEvent::MouseMove, {60, 10});
        carried = std::move(data);
    };
    press(card, QEvent::MouseButtonPress, {10, 10});
    // From 10 to 14 is exactly 4 points, which is not yet a drag; 14.1 makes it 4.1 and starts
    // one. The positions are QPointF so that the fraction survives.
    press(card, QEvent::MouseMove, {14, 10});
    EXPECT_EQ(drags, 0);
    press(card, QEvent::MouseMove, {14.1, 10});
    EXPECT_EQ(drags, 1);
    // True comes before the runner and false after it, so a listener sees the drag end although no
    // release event is sent.
    EXPECT_EQ(states, (QList<bool>{true, false}));
    ASSERT_TRUE(carried);
    EXPECT_EQ(carried->urls(), QList<QUrl>{f.ownEntry});
    EXPECT_EQ(carried->text(), f.ownEntry.toLocalFile());
    EXPECT_FALSE(card.hasBegunDragging());

    press(card, QEvent::MouseMove, {40, 10});  // no press since the drag
    EXPECT_EQ(drags, 1);
    EXPECT_EQ(card.hintText(), QStringLiteral("Arrastrar"));
    EXPECT_GE(card.sizeHint().height(), AppDragCard::minimumHeight);
}

TEST(AppDragCard, NameIsTheEntrysNameElseItsFileName)
{
    test::TempDir dir;
    // Neither file exists, so no name can be read from it. The file name then loses its desktop
    // suffix, and one without a suffix is used whole.
    EXPECT_EQ(appDisplayName(QUrl::fromLocalFile(dir.file(QStringLiteral("missing.desktop")))), QStringLiteral("missing"));
    EXPECT_EQ(appDisplayName(QUrl::fromLocalFile(dir.file(QStringLiteral("noextension")))), QStringLiteral("noextension"));
}

} // namespace
} // namespace tavrinox
