// The page gallery: renders the main window (menu bar, sidebar and every section's page in its
// main states) and its menus, the help sheets, alerts and menus, every onboarding step and the
// completion screen, the permission guidance panel, the tray menu with disabled items, the
// scrolling progress panel, the editor with its panels over a capture (the text-recognition panel
// with a text among them), the selection overlay with a selection, the colour picker's loupe and
// a pinned panel, in the five interface languages and five looks (light and dark over a desktop
// of the other kind, "Follow system" over a light and over a dark desktop, and a live switch:
// opened light, then dark, then following a desktop that turns dark), to PNG files, each once its
// animations have settled. It checks every visible text widget for being cut or overlapping,
// every text against what is really drawn behind it (disabled menu items for a second shade),
// every view switched live for a colour it never shows when opened in the look it ends in, and
// every designed surface for a fill that is not a design colour of the active appearance.
//   tavrinox_page_gallery [--output DIR] [--check] [--language RAW] [--look NAME]
// Exit status 1 when --check finds anything; the findings are printed one per line.

#include <QAbstractAnimation>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QProgressBar>
#include <QTimer>
#include <QStandardPaths>
#include <QTextStream>
#include <QThreadPool>

#include <functional>
#include <iostream>

#include "app/annotation/AnnotationOverlayController.h"
#include "app/annotation/AnnotationOverlayWindow.h"
#include "app/annotation/AnnotationTextRecognitionPanel.h"
#include "app/annotation/panels/StandardAnnotationEditorPanels.h"
#include "app/capture/scrolling/ScrollingCaptureProgressPanel.h"
#include "app/capture/selection/ScreenshotOverlayView.h"
#include "app/color/ColorPickerOverlayView.h"
#include "app/foundation/design/AccessibilityPreferences.h"
#include "app/foundation/design/ApplicationAppearance.h"
#include "app/foundation/shortcuts/ShortcutRecorderView.h"
#include "app/foundation/DebugLogStore.h"
#include "app/foundation/models/CaptureActions.h"
#include "app/foundation/models/CaptureStatusModel.h"
#include "app/foundation/models/ColorHistoryModel.h"
#include "app/foundation/shortcuts/ShortcutBindings.h"
#include "app/foundation/tray/TrayIconController.h"
#include "app/output/flows/AnnotationOutputFailureAlert.h"
#include "app/output/pinned/PinnedOverlayController.h"
#include "app/output/pinned/PinnedOverlayPanel.h"
#include "app/permissions/PermissionFlow/FloatingDropPanel.h"
#include "app/permissions/PermissionFlow/PermissionStatusProviders.h"
#include "app/permissions/PermissionWorkflowController.h"
#include "app/permissions/onboarding/OnboardingProgress.h"
#include "app/permissions/onboarding/OnboardingService.h"
#include "app/permissions/onboarding/OnboardingView.h"
#include "app/settings/AppSettings.h"
#include "app/settings/InterfaceTexts.h"
#include "app/settings/OnboardingStep.h"
#include "app/ui/NavigationSelection.h"
#include "app/ui/about/AboutInfoSheet.h"
#include "app/ui/components/DesignedAlertSheet.h"
#include "app/ui/components/DesignedPage.h"
#include "app/ui/components/DesignedRows.h"
#include "app/ui/components/ShortcutRecordingKeycaps.h"
#include "app/ui/mainwindow/ContentView.h"
#include "app/ui/mainwindow/MainWindow.h"
#include "app/ui/settings/shortcuts/DesignedShortcutsPage.h"
#include "platform/fake/FakePrivacyAccessProbe.h"
#include "platform/fake/FakeProgramLauncher.h"
#include "tests/gallery/DesignColourCheck.h"
#include "tests/gallery/TextContrastCheck.h"
#include "tests/gallery/TextFitCheck.h"
#include "tests/support/ColorSamples.h"
#include "tests/support/EnvironmentScope.h"
#include "tests/support/Eventually.h"
#include "tests/support/PageDependenciesFixture.h"
#include "tests/support/TextContrast.h"

namespace tavrinox::gallery {

namespace {

struct Variant {
    QString name;
    UserDefaults::Values defaults;
    // Brings the page into its state once it is shown.
    std::function<void(DetailPageDependencies&, QWidget* page)> prepare;
};

// Lets posted events run and brings every animation with an end to it, so a view is drawn as it
// rests, not mid-fade. A pulse that runs forever is held at its start, where it rests between
// beats, so every drawing of the view is the same. Work a view hands to the thread pool (the
// onboarding's check of screen-capture access when it shows) is waited for, since its answer
// can still change the view: a granted check moves the onboarding past its first step.
void settle()
{
    for (int round = 0; round < 8; ++round) {
        if (!QThreadPool::globalInstance()->waitForDone(30'000)) {
            qFatal("The gallery's views left work on the thread pool that did not finish");
        }
        for (int i = 0; i < 4; ++i) {
            QCoreApplication::processEvents();
        }
        // Outside an event loop nothing deletes what was handed to deleteLater.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        bool moved = false;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            for (QAbstractAnimation* animation : window->findChildren<QAbstractAnimation*>()) {
                if (animation->state() != QAbstractAnimation::Running) {
                    continue;
                }
                if (animation->loopCount() > 0) {
                    animation->setCurrentTime(animation->totalDuration());
                } else {
                    animation->pause();
                    animation->setCurrentTime(0);
                }
                moved = true;
            }
        }
        if (!moved && round > 0 && QThreadPool::globalInstance()->activeThreadCount() == 0) {
            return;
        }
    }
}

// What the editor's text recognition finds: lines in the scripts of the five languages.
const QString kRecognizedText = QStringLiteral("Release notes 1.4\n多语言文字识别\n画面のテキスト認識\nReconocimiento de texto\n텍스트 인식");

// A save folder whose path is far wider than any row.
const QString kLongFolder = QStringLiteral(
    "/srv/shared/Screenshots of every project this year/Client work for the second half/"
    "Reviews and handovers with the design team/Tavrinox");

QList<Variant> variantsOf(AppNavigationSection section)
{
    switch (section) {
    case AppNavigationSection::shortcuts:
        return {{QStringLiteral("default"), {}, {}},
                {QStringLiteral("refused-and-recording"),
                 {},
                 [](DetailPageDependencies& program, QWidget* page) {
                     program.shortcuts.update(QStringLiteral("window"), Shortcut::defaultRegionCapture);
                     if (auto* shortcuts = dynamic_cast<DesignedShortcutsPage*>(page)) {
                         shortcuts->row(CaptureAction::scrolling)->keycaps()->recorder()->startRecording();
                     }
                 }}};
    case AppNavigationSection::export_:
        return {{QStringLiteral("default"), {}, {}},
                {QStringLiteral("jpg-expanded"),
                 {{QStringLiteral("export.format.v1"), QStringLiteral("jpg")},
                  {QStringLiteral("export.pngDefaultMigration.v1"), true},
                  {QStringLiteral("ui.export.advancedExpanded.v1"), true},
                  {QStringLiteral("export.saveToLocal.v1"), false}},
                 {}},
                {QStringLiteral("webp-expanded"),
                 {{QStringLiteral("export.format.v1"), QStringLiteral("webp")},
                  {QStringLiteral("ui.export.advancedExpanded.v1"), true},
                  {QStringLiteral("export.savePreset.v1"), QStringLiteral("downloads")}},
                 {}}};
    case AppNavigationSection::permissions:
        return {{QStringLiteral("default"), {}, {}},
                {QStringLiteral("long-folder"), {{QStringLiteral("saveDirectoryPath"), kLongFolder}}, {}}};
    case AppNavigationSection::dashboard:
        return {{QStringLiteral("default"), {}, {}},
                {QStringLiteral("long-folder"), {{QStringLiteral("saveDirectoryPath"), kLongFolder}}, {}},
                // The status card with a failure and its recovery.
                {QStringLiteral("status-card"),
                 {},
                 [](DetailPageDependencies& program, QWidget*) {
                     program.captureStatus.setLastStatus(
                         QStringLiteral("Screen capture was refused: the display server gave no image."));
                     program.captureStatus.setPendingRecoveryAction(AppRecoveryAction::recheckPermissions);
                 }}};
    case AppNavigationSection::capture:
        return {{QStringLiteral("default"), {}, {}},
                {QStringLiteral("expanded"), {{QStringLiteral("ui.capture.advancedExpanded.v1"), true}}, {}}};
    case AppNavigationSection::color:
        return {{QStringLiteral("default"), {}, {}},
                // A colour picked, with recent ones.
                {QStringLiteral("picked"),
                 {},
                 [](DetailPageDependencies& program, QWidget*) {
                     const QList<ColorSample> recent{test::sampleOf(94, 106, 210), test::sampleOf(240, 180, 0),
                                                     test::sampleOf(5, 177, 105), test::sampleOf(207, 32, 47)};
                     program.colorHistory.setRecentColorSamples(recent);
                     program.colorHistory.setLastColorSample(recent.constFirst());
                 }}};
    case AppNavigationSection::debug:
        return {{QStringLiteral("off"), {{QStringLiteral("debug.mode.enabled.v1"), false}}, {}},
                {QStringLiteral("on"),
                 {{QStringLiteral("debug.mode.enabled.v1"), true}},
                 [](DetailPageDependencies& program, QWidget*) {
                     program.log.log(DebugLogLevel::info, QStringLiteral("Capture requested"),
                                     {{QStringLiteral("source"), QStringLiteral("region")}});
                     program.captureStatus.setLastStatus(QStringLiteral("Ready"));
                 }}};
    default:
        return {{QStringLiteral("default"), {}, {}}};
    }
}

// The look a window is drawn in: the appearance setting and the desktop's palette under it. A
// live switch opens light and changes while the window shows.
enum class Look { light, dark, systemLight, systemDark, liveToDark };
constexpr Look kLooks[] = {Look::light, Look::dark, Look::systemLight, Look::systemDark, Look::liveToDark};

QString nameOf(Look look)
{
    switch (look) {
    case Look::light: return QStringLiteral("light");
    case Look::dark: return QStringLiteral("dark");
    case Look::systemLight: return QStringLiteral("system-light");
    case Look::systemDark: return QStringLiteral("system-dark");
    case Look::liveToDark: return QStringLiteral("light-to-dark");
    }
    return {};
}

QString settingOf(Look look)
{
    switch (look) {
    case Look::light:
    case Look::liveToDark: return QStringLiteral("light");
    case Look::dark: return QStringLiteral("dark");
    default: return QStringLiteral("system");
    }
}

// A stock desktop palette, far from the design's colours, so a surface that takes it shows.
QPalette desktopPalette(bool dark)
{
    QPalette palette;
    const QColor window = dark ? QColor(0x35, 0x35, 0x35) : QColor(0xEF, 0xEB, 0xE7);
    const QColor text = dark ? QColor(0xEE, 0xEE, 0xEE) : QColor(0x10, 0x10, 0x10);
    for (const auto role : {QPalette::Window, QPalette::Button, QPalette::AlternateBase}) {
        palette.setColor(role, window);
    }
    palette.setColor(QPalette::Base, dark ? QColor(0x2A, 0x2A, 0x2A) : QColor(0xFA, 0xFA, 0xF5));
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(role, text);
    }
    return palette;
}

// The desktop under the next window: forced looks sit on a desktop of the other kind; a live
// switch starts on a light one.
void useDesktop(Look look)
{
    const bool darkDesktop = look == Look::systemDark || look == Look::light;
    const QPalette desktop = desktopPalette(darkDesktop);
    QApplication::setPalette(desktop);
    ApplicationAppearance::setDesktopPreference(std::nullopt);
    ApplicationAppearance::setDesktopPalette(desktop);
}

// With a live look, the switches a user makes while the view shows: to dark, to "Follow system"
// (the desktop still light), and the desktop turning dark. Nothing for the other looks.
void switchLive(AppSettings& settings, Look look)
{
    if (look != Look::liveToDark) {
        return;
    }
    settings.setAppearance(AppAppearance::dark);
    settle();
    settings.setAppearance(AppAppearance::system);
    settle();
    ApplicationAppearance::setDesktopPreference(ColorScheme::dark);
    settle();
}

// With a live look, back to where it starts, light on a light desktop, for the next view of the
// same session.
void restartLive(AppSettings& settings, Look look)
{
    if (look != Look::liveToDark) {
        return;
    }
    ApplicationAppearance::setDesktopPreference(std::nullopt);
    settings.setAppearance(AppAppearance::light);
    settle();
}

constexpr AppLanguage kLanguages[] = {AppLanguage::english, AppLanguage::simplifiedChinese, AppLanguage::japanese,
                                      AppLanguage::spanish, AppLanguage::korean};

// The section's page, or the scrolling page inside a host.
DesignedPage* designedPageOf(QWidget* detail)
{
    if (auto* page = dynamic_cast<DesignedPage*>(detail)) {
        return page;
    }
    return detail ? detail->findChild<DesignedPage*>() : nullptr;
}

struct Run {
    QString outputFolder;
    bool check = false;
    QStringList findings;
    int images = 0;

    // The colours each view shows when opened in the look a live switch ends in, by the view's
    // name without its look.
    QHash<QString, QHash<QRgb, int>> restingColours;

    void save(QWidget* widget, const QString& name)
    {
        const QImage image = widget->grab().toImage();
        if (!outputFolder.isEmpty()) {
            image.save(outputFolder + QLatin1Char('/') + name + QStringLiteral(".png"));
            ++images;
        }
        if (check) {
            compareWithRestingLook(image, name);
        }
    }

    // A view switched live must look as it does when opened in that look: a colour it shows in
    // many pixels and never shows when opened so was kept from before the switch.
    void compareWithRestingLook(const QImage& image, const QString& name)
    {
        const QString resting = QLatin1Char('-') + nameOf(Look::systemDark);
        const QString live = QLatin1Char('-') + nameOf(Look::liveToDark);
        if (name.contains(resting)) {
            restingColours.insert(QString(name).replace(resting, QString()), test::colourCounts(image));
            return;
        }
        if (!name.contains(live)) {
            return;
        }
        const auto it = restingColours.constFind(QString(name).replace(live, QString()));
        if (it == restingColours.cend()) {
            return;
        }
        const QHash<QRgb, int> counts = test::colourCounts(image);
        for (auto c = counts.cbegin(); c != counts.cend(); ++c) {
            if (c.value() >= kKeptColourPixels && !it->contains(c.key())) {
                findings.append(name + QStringLiteral(": %1 pixels of %2, a colour the view never shows when opened dark")
                                           .arg(c.value())
                                           .arg(QColor(c.key()).name()));
            }
        }
    }

    static constexpr int kKeptColourPixels = 12;

    void note(const QString& name, const QStringList& found)
    {
        for (const QString& finding : found) {
            findings.append(name + QStringLiteral(": ") + finding);
        }
    }

    void checkWindow(QWidget* window, const QString& name)
    {
        if (!check) {
            return;
        }
        for (const TextFitFinding& finding : findCutText(window)) {
            findings.append(name + QStringLiteral(": ") + finding.widget + QStringLiteral(" — ") + finding.reason);
        }
        note(name, findFaintText(window));
        note(name, findOffDesignColours(window, ApplicationAppearance::colorScheme()));
    }

    // The main window with the given settings, as the program shows it; the program's objects
    // and the window live in `session`. `adjust` changes the session's services before the
    // program's objects are made.
    struct Session {
        std::unique_ptr<test::PageDependenciesFixture> program;
        // Goes before the program's objects it was built from.
        std::unique_ptr<MainWindow> window;

        ContentView* view() const { return window->content(); }
        DetailPageDependencies& pages() const { return program->pages(); }
    };
    static void open(Session& session, UserDefaults::Values values, AppLanguage language, Look look,
                     const std::function<void(AppServices&)>& adjust = {})
    {
        useDesktop(look);
        values.insert(QStringLiteral("general.language.v1"), rawValue(language));
        values.insert(QStringLiteral("general.appearance.v1"), settingOf(look));
        session.program = std::make_unique<test::PageDependenciesFixture>(std::move(values));
        session.window = std::make_unique<MainWindow>(session.program->build(adjust), [](MainWindowCommand) {});
        session.window->show();
        settle();
    }

    // A page standing in for the screen under an overlay, as it looks in the look the overlay
    // rests in (after a live switch: opened dark), so a view switched live shows the same screen.
    static QImage standInScreen(const QString& section, AppLanguage language, Look look)
    {
        Session screen;
        open(screen, {{QStringLiteral("onboarding.completed.v1"), true}, {QStringLiteral("selectedNavigationSection"), section}},
             language, look == Look::liveToDark ? Look::systemDark : look);
        return screen.view()->grab().toImage();
    }

    void render(AppNavigationSection section, const Variant& variant, AppLanguage language, Look look)
    {
        Session session;
        UserDefaults::Values values = variant.defaults;
        values.insert(QStringLiteral("onboarding.completed.v1"), true);
        values.insert(QStringLiteral("selectedNavigationSection"), rawValue(section));
        open(session, values, language, look);
        MainWindow& window = *session.window;
        if (variant.prepare) {
            variant.prepare(session.pages(), session.view()->detailPage());
            settle();
        }
        switchLive(session.pages().settings, look);
        const QString name =
            QStringLiteral("%1-%2-%3-%4").arg(rawValue(section), variant.name, rawValue(language), nameOf(look));
        save(&window, name);
        // The whole page, unscrolled: as tall as its content.
        DesignedPage* page = designedPageOf(session.view()->detailPage());
        QWidget* measured = &window;
        if (page && page->widget()) {
            QWidget* content = page->widget();
            const int contentHeight = content->hasHeightForWidth() ? content->heightForWidth(page->viewport()->width())
                                                                    : content->sizeHint().height();
            const int height = std::max(page->height(), contentHeight);
            if (height > page->height()) {
                session.view()->detailPage()->setFixedHeight(height);
                session.view()->setFixedSize(ContentView::kSize.width(), height);
                window.setFixedSize(ContentView::kSize.width(), height + window.menuBar()->height());
                settle();
                save(page, name + QStringLiteral("-full"));
            }
            measured = page;
        }
        if (check) {
            for (const TextFitFinding& finding : findCutText(measured)) {
                findings.append(name + QStringLiteral(": ") + finding.widget + QStringLiteral(" — ") + finding.reason);
            }
            note(name, findFaintText(&window));
            note(name, findOffDesignColours(&window, ApplicationAppearance::colorScheme()));
        }
    }

    // Each menu of the main window's menu bar, open.
    void renderMenuBar(AppLanguage language, Look look)
    {
        Session session;
        open(session, {{QStringLiteral("onboarding.completed.v1"), true}}, language, look);
        switchLive(session.pages().settings, look);
        MainWindow& window = *session.window;
        int index = 0;
        for (QAction* action : window.menuBar()->actions()) {
            QMenu* menu = action->menu();
            if (!menu) {
                continue;
            }
            menu->popup(window.mapToGlobal(window.menuBar()->actionGeometry(action).bottomLeft()));
            settle();
            const QString name =
                QStringLiteral("menu-bar-%1-%2-%3").arg(++index).arg(rawValue(language), nameOf(look));
            save(menu, name);
            checkWindow(menu, name);
            menu->hide();
            settle();
        }
    }

    void renderOnboarding(AppLanguage language, Look look)
    {
        for (const OnboardingStep step : {OnboardingStep::permissions, OnboardingStep::shortcuts,
                                          OnboardingStep::saveLocation, OnboardingStep::launchAtLogin}) {
            Session session;
            open(session,
                 {{QStringLiteral("onboarding.completed.v1"), false},
                  {QStringLiteral("onboarding.step.v1"), rawValue(step)}},
                 language, look);
            session.pages().onboarding.progress().setStep(step);
            settle();
            switchLive(session.pages().settings, look);
            const QString name =
                QStringLiteral("onboarding-%1-%2-%3").arg(rawValue(step), rawValue(language), nameOf(look));
            save(session.window.get(), name);
            checkWindow(session.window.get(), name);
        }
    }

    // The completion screen as it rests: the confetti burst plays for two seconds of wall time
    // and then draws nothing, which is what the screen shows with reduce motion from the start.
    void renderOnboardingCompletion(AppLanguage language, Look look)
    {
        AccessibilityPreferences::setReduceMotionOverride(true);
        Session session;
        open(session,
             {{QStringLiteral("onboarding.completed.v1"), false},
              {QStringLiteral("onboarding.step.v1"), rawValue(OnboardingStep::launchAtLogin)}},
             language, look);
        session.view()->onboarding()->flow().finishWithoutLaunchAtLogin();
        settle();
        switchLive(session.pages().settings, look);
        const QString name = QStringLiteral("onboarding-completion-%1-%2").arg(rawValue(language), nameOf(look));
        save(session.window.get(), name);
        checkWindow(session.window.get(), name);
        AccessibilityPreferences::setReduceMotionOverride(std::nullopt);
    }

    void renderSheets(AppLanguage language, Look look)
    {
        for (const AboutInfoTopic topic : kAllAboutInfoTopics) {
            Session session;
            open(session, {{QStringLiteral("onboarding.completed.v1"), true}}, language, look);
            AboutInfoSheet sheet(topic, session.pages().texts.strings(), session.window.get());
            sheet.show();
            settle();
            switchLive(session.pages().settings, look);
            const QString name = QStringLiteral("sheet-%1-%2-%3").arg(rawValue(topic), rawValue(language), nameOf(look));
            save(&sheet, name);
            checkWindow(&sheet, name);
        }
    }

    // The dashboard's cleanup period menu and the confirmation its choice opens.
    void renderCleanupConfirmation(AppLanguage language, Look look)
    {
        Session session;
        open(session,
             {{QStringLiteral("onboarding.completed.v1"), true},
              {QStringLiteral("selectedNavigationSection"), QStringLiteral("dashboard")}},
             language, look);
        switchLive(session.pages().settings, look);
        auto* row = session.window->findChild<DesignedMenuRow*>(QStringLiteral("dashboardCleanupRow"));
        if (!row) {
            findings.append(QStringLiteral("dashboard: no cleanup row"));
            return;
        }
        const QString suffix = QStringLiteral("%1-%2").arg(rawValue(language), nameOf(look));
        // The menu runs its own loop: it is drawn and its first period chosen from inside it.
        QTimer::singleShot(0, [&] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                save(menu, QStringLiteral("menu-cleanup-period-") + suffix);
                checkWindow(menu, QStringLiteral("menu-cleanup-period-") + suffix);
                menu->actions().constFirst()->trigger();
                menu->close();
            }
        });
        row->menuButton()->click();
        settle();
        auto* box = session.window->findChild<DesignedAlertSheet*>(QStringLiteral("dashboardCleanupConfirmation"));
        if (!box) {
            findings.append(QStringLiteral("alert-cleanup-") + suffix + QStringLiteral(": not shown"));
            return;
        }
        save(box, QStringLiteral("alert-cleanup-") + suffix);
        checkWindow(box, QStringLiteral("alert-cleanup-") + suffix);
        box->reject();
        settle();
    }

    void renderOutputFailureAlert(AppLanguage language, Look look)
    {
        Session session;
        open(session, {{QStringLiteral("onboarding.completed.v1"), true}}, language, look);
        std::stop_source stop;
        auto task = presentAnnotationOutputFailureAlert(
            std::make_exception_ptr(std::runtime_error("The disk is full.")), session.pages().texts.strings(),
            stop.get_token());
        settle();
        switchLive(session.pages().settings, look);
        const QString name = QStringLiteral("alert-output-failure-%1-%2").arg(rawValue(language), nameOf(look));
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* box = dynamic_cast<DesignedAlertSheet*>(window); box && box->isVisible()) {
                save(box, name);
                checkWindow(box, name);
            }
        }
        stop.request_stop();
        settle();
    }

    // The tray menu before any capture: the items that need one are disabled.
    void renderTrayMenu(AppLanguage language, Look look)
    {
        Session session;
        open(session, {{QStringLiteral("onboarding.completed.v1"), true}}, language, look);
        TrayIconController tray([language] { return TrayMenuState{language, false, false}; },
                                [](TrayMenuCommand, std::shared_ptr<const FrozenScreenCapture>) {});
        tray.install();
        QMenu* menu = tray.menu();
        menu->popup(QPoint(100, 100));
        settle();
        switchLive(session.pages().settings, look);
        const QString name = QStringLiteral("tray-menu-%1-%2").arg(rawValue(language), nameOf(look));
        save(menu, name);
        checkWindow(menu, name);
        menu->hide();
        settle();
    }

    // The permission guidance panel the status card's recovery opens for screen capture.
    void renderGuidancePanel(AppLanguage language, Look look)
    {
        test::EnvironmentScope desktop("XDG_CURRENT_DESKTOP");
        qputenv("XDG_CURRENT_DESKTOP", "GNOME");
        Session session;
        open(session, {{QStringLiteral("onboarding.completed.v1"), true}}, language, look, [](AppServices& services) {
            services.programLauncher = std::make_shared<FakeProgramLauncher>();
            services.privacyAccessProbe = std::make_shared<FakePrivacyAccessProbe>();
        });
        session.pages().captureActions.performRecoveryAction(AppRecoveryAction::openScreenRecordingSettings);
        settle();
        // The panel flies from the click to its place below the window it was opened from: it is
        // read once it rests there.
        const bool landed = test::waitUntil(
            [] {
                const QWidgetList windows = QApplication::topLevelWidgets();
                return std::none_of(windows.cbegin(), windows.cend(), [](QWidget* window) {
                    const auto* panel = dynamic_cast<FloatingDropPanel*>(window);
                    return panel && panel->isVisible() && panel->isAnimatingLaunch();
                });
            },
            std::chrono::seconds(5));
        switchLive(session.pages().settings, look);
        const QString name = QStringLiteral("guidance-panel-%1-%2").arg(rawValue(language), nameOf(look));
        if (!landed) {
            findings.append(name + QStringLiteral(": the panel's launch did not end"));
        }
        bool shown = false;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* panel = dynamic_cast<FloatingDropPanel*>(window); panel && panel->isVisible()) {
                save(panel, name);
                checkWindow(panel, name);
                shown = true;
            }
        }
        if (!shown) {
            findings.append(name + QStringLiteral(": the panel did not open"));
        }
        if (PermissionWorkflowController* workflow = session.program->permissionWorkflow()) {
            static_cast<ScreenRecordingPermissionGuide&>(workflow->screenRecordingGuide()).controller().endGuidance(false);
        }
        setPrivacyAccessProbe(nullptr);
        settle();
    }

    // The editor over a capture (a page of the gallery stands in for the screen), with the panels
    // of a region capture beside the selection, its text-recognition panel showing a text, and
    // the sidebar of a whole-display capture.
    void renderEditor(AppLanguage language, Look look)
    {
        const QImage page = standInScreen(QStringLiteral("dashboard"), language, look);
        Session session;
        open(session, {{QStringLiteral("onboarding.completed.v1"), true}}, language, look);
        const QRect screenRect(0, 0, 1440, 900);
        for (const QString& source : {QStringLiteral("region"), QStringLiteral("fullDisplay")}) {
            restartLive(session.pages().settings, look);
            const bool whole = source == QLatin1String("fullDisplay");
            AnnotationOverlayController controller(AnnotationOverlayController::Environment{
                [screenRect] {
                    WindowSystemScreen ws;
                    ws.frame = Rect(0, 0, screenRect.width(), screenRect.height());
                    return QList<AnnotationOverlayScreen>{{ws, screenRect}};
                },
                [] { return std::make_exception_ptr(std::runtime_error("closed")); }, nullptr,
                [](const QList<QWidget*>& windows, bool) {
                    for (QWidget* w : windows) {
                        w->hide();
                    }
                },
                nullptr, standardAnnotationEditorPanels(session.program->fakes.pasteboard)});
            AnnotationEditRequest request;
            request.selectionRect = whole ? Rect(0, 0, 1440, 900) : Rect(420, 250, 620, 400);
            request.sourceName = source;
            request.isSelectionEditable = !whole;
            request.strings = session.pages().texts.strings();
            request.image = whole ? page.scaled(1440, 900) : page.scaled(620, 400, Qt::KeepAspectRatioByExpanding);
            request.onRecognizeText = [](QList<quint32>, Rect) -> QCoro::Task<QString> { co_return kRecognizedText; };
            auto task = controller.edit(request);
            settle();
            switchLive(session.pages().settings, look);
            const QString name = QStringLiteral("editor-%1-%2-%3").arg(source, rawValue(language), nameOf(look));
            if (AnnotationOverlayWindow* window = controller.windows().value(0)) {
                save(window, name);
                checkWindow(window, name);
                if (auto* panel = window->findChild<AnnotationTextRecognitionPanel*>(); panel && !whole) {
                    panel->recognize();
                    settle();
                    const QString withText = QStringLiteral("editor-text-recognition-%1-%2").arg(rawValue(language), nameOf(look));
                    save(window, withText);
                    checkWindow(panel, withText);
                }
            } else {
                findings.append(name + QStringLiteral(": the editor did not open"));
            }
            controller.sessions().cancelActiveSession();
            settle();
        }
    }

    // The selection overlay with a selection being dragged, the colour picker with its loupe and
    // a pinned panel, each over a page of the gallery standing in for the screen.
    void renderOverlays(AppLanguage language, Look look)
    {
        const QImage page =
            standInScreen(QStringLiteral("general"), language, look).convertToFormat(QImage::Format_RGB32);
        Session session;
        open(session, {{QStringLiteral("onboarding.completed.v1"), true}}, language, look);
        const AppStrings strings = session.pages().texts.strings();
        const QString suffix = QStringLiteral("%1-%2").arg(rawValue(language), nameOf(look));
        {
            QWidget host;
            host.resize(page.size());
            auto* view = new ScreenshotOverlayView(
                ScreenshotOverlayMode::region, 1, strings, {}, ScreenshotOverlayPresentation{}, {},
                OverlayPanelGeometry{Rect(0, 0, page.width(), page.height()), Size{double(page.width()), double(page.height())}},
                &host);
            view->setSnapshot(page);
            view->setGeometry(host.rect());
            host.show();
            settle();
            const QPoint from(150, 160), to(470, 420);
            QMouseEvent press(QEvent::MouseButtonPress, QPointF(from), view->mapToGlobal(QPointF(from)), Qt::LeftButton,
                              Qt::LeftButton, {});
            QCoreApplication::sendEvent(view, &press);
            QMouseEvent move(QEvent::MouseMove, QPointF(to), view->mapToGlobal(QPointF(to)), Qt::NoButton,
                             Qt::LeftButton, {});
            QCoreApplication::sendEvent(view, &move);
            settle();
            switchLive(session.pages().settings, look);
            save(&host, QStringLiteral("overlay-selection-") + suffix);
            checkWindow(&host, QStringLiteral("overlay-selection-") + suffix);
        }
        {
            ColorPickerOverlayView picker(page.scaled(page.size() * 2), ColorEncoding::sRGB, strings);
            picker.resize(page.size());
            picker.show();
            settle();
            picker.movePointer(QPointF(180, 240));
            for (int i = 0; i < 20 && picker.isPointerUpdatePending(); ++i) {
                settle();
            }
            settle();
            save(&picker, QStringLiteral("loupe-") + suffix);
            checkWindow(&picker, QStringLiteral("loupe-") + suffix);
        }
        {
            restartLive(session.pages().settings, look);
            PinnedOverlayController pins(PinnedOverlayController::Dependencies{});
            pins.showPinnedImage(page.scaled(page.size() / 2), QStringLiteral("Tavrinox"), strings);
            settle();
            switchLive(session.pages().settings, look);
            for (QWidget* window : QApplication::topLevelWidgets()) {
                if (auto* panel = dynamic_cast<PinnedOverlayPanel*>(window); panel && panel->isVisible()) {
                    save(panel, QStringLiteral("pinned-panel-") + suffix);
                    checkWindow(panel, QStringLiteral("pinned-panel-") + suffix);
                    panel->close();
                }
            }
            settle();
        }
    }

    // The progress panel of a scrolling capture: as it opens, and with frames joined.
    void renderScrollingProgress(AppLanguage language, Look look)
    {
        Session session;
        open(session, {{QStringLiteral("onboarding.completed.v1"), true}}, language, look);
        ScrollingCaptureProgressPanel panel(language, false);
        panel.show();
        settle();
        switchLive(session.pages().settings, look);
        const QString name = QStringLiteral("scrolling-progress-%1-%2").arg(rawValue(language), nameOf(look));
        save(&panel, name);
        checkWindow(&panel, name);
        panel.progressBar()->setValue(panel.progressBar()->minimum()
                                      + (panel.progressBar()->maximum() - panel.progressBar()->minimum()) * 2 / 3);
        settle();
        save(&panel, name + QStringLiteral("-frames"));
        checkWindow(&panel, name + QStringLiteral("-frames"));
    }
};

} // namespace

} // namespace tavrinox::gallery

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    using namespace tavrinox;
    gallery::Run run;
    const QStringList arguments = app.arguments();
    // --language and --look narrow the run to one of each (raw language value, look name).
    QString onlyLanguage, onlyLook;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--output") && i + 1 < arguments.size()) {
            run.outputFolder = arguments[++i];
        } else if (arguments[i] == QLatin1String("--check")) {
            run.check = true;
        } else if (arguments[i] == QLatin1String("--language") && i + 1 < arguments.size()) {
            onlyLanguage = arguments[++i];
        } else if (arguments[i] == QLatin1String("--look") && i + 1 < arguments.size()) {
            onlyLook = arguments[++i];
        }
    }
    if (!run.outputFolder.isEmpty()) {
        QDir().mkpath(run.outputFolder);
    }
    for (const AppLanguage language : gallery::kLanguages) {
        for (const gallery::Look look : gallery::kLooks) {
            if ((!onlyLanguage.isEmpty() && onlyLanguage != rawValue(language))
                || (!onlyLook.isEmpty() && onlyLook != gallery::nameOf(look))) {
                continue;
            }
            for (const AppNavigationSection section : kAllAppNavigationSections) {
                for (const gallery::Variant& variant : gallery::variantsOf(section)) {
                    run.render(section, variant, language, look);
                }
            }
            run.renderMenuBar(language, look);
            run.renderOnboarding(language, look);
            run.renderOnboardingCompletion(language, look);
            run.renderSheets(language, look);
            run.renderCleanupConfirmation(language, look);
            run.renderOutputFailureAlert(language, look);
            run.renderTrayMenu(language, look);
            run.renderGuidancePanel(language, look);
            run.renderScrollingProgress(language, look);
            run.renderEditor(language, look);
            run.renderOverlays(language, look);
        }
    }
    QTextStream out(stdout);
    for (const QString& finding : run.findings) {
        out << finding << '\n';
    }
    out << run.images << " images, " << run.findings.size() << " findings\n";
    // A narrowing that names no language or look would otherwise pass having checked nothing.
    return run.findings.isEmpty() && run.images > 0 ? 0 : 1;
}
