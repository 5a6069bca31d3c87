// The page gallery: renders every page of the main window's sections in their main states, the
// help sheets, alerts and menus, every onboarding step, the tray menu, the scrolling progress
// panel, the editor with its panels over a capture, the selection overlay with a selection, the
// colour picker's loupe and a pinned panel, in the five interface languages and four looks
// (light and dark over a desktop of the other kind, "Follow system" over a light and over a dark
// desktop), to PNG files. It checks every visible text widget for being cut or overlapping, and
// every designed surface for a fill that is not a design colour of the active appearance.
//   tavrinox_page_gallery [--output DIR] [--check]
// Exit status 1 when --check finds either; the findings are printed one per line.

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTimer>
#include <QStandardPaths>
#include <QTextStream>

#include <functional>
#include <iostream>

#include "app/annotation/AnnotationOverlayController.h"
#include "app/annotation/AnnotationOverlayWindow.h"
#include "app/annotation/panels/StandardAnnotationEditorPanels.h"
#include "app/capture/scrolling/ScrollingCaptureProgressPanel.h"
#include "app/capture/selection/ScreenshotOverlayView.h"
#include "app/color/ColorPickerOverlayView.h"
#include "app/foundation/design/ApplicationAppearance.h"
#include "app/foundation/program/PageLinks.h"
#include "app/foundation/shortcuts/ShortcutRecorderView.h"
#include "app/foundation/state/AppState.h"
#include "app/foundation/tray/TrayIconController.h"
#include "app/output/flows/AnnotationOutputFailureAlert.h"
#include "app/output/pinned/PinnedOverlayController.h"
#include "app/output/pinned/PinnedOverlayPanel.h"
#include "app/settings/OnboardingStep.h"
#include "app/ui/NavigationSelection.h"
#include "app/ui/about/AboutInfoSheet.h"
#include "app/ui/components/DesignedPage.h"
#include "app/ui/components/DesignedRows.h"
#include "app/ui/components/ShortcutRecordingKeycaps.h"
#include "app/ui/mainwindow/ContentView.h"
#include "app/ui/settings/shortcuts/DesignedShortcutsPage.h"
#include "tests/gallery/DesignColourCheck.h"
#include "tests/gallery/TextFitCheck.h"
#include "tests/support/FakeAppServices.h"
#include "tests/support/TempDir.h"

namespace tavrinox::gallery {

namespace {

struct Variant {
    QString name;
    UserDefaults::Values defaults;
    // Brings the page into its state once it is shown.
    std::function<void(AppState&, QWidget* page)> prepare;
};

void settle()
{
    for (int i = 0; i < 8; ++i) {
        QCoreApplication::processEvents();
    }
}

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
                 [](AppState& state, QWidget* page) {
                     state.updateShortcut(QStringLiteral("window"), Shortcut::defaultRegionCapture);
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
    case AppNavigationSection::dashboard:
        return {{QStringLiteral("default"), {}, {}},
                {QStringLiteral("long-folder"), {{QStringLiteral("saveDirectoryPath"), kLongFolder}}, {}}};
    case AppNavigationSection::debug:
        return {{QStringLiteral("off"), {{QStringLiteral("debug.mode.enabled.v1"), false}}, {}},
                {QStringLiteral("on"),
                 {{QStringLiteral("debug.mode.enabled.v1"), true}},
                 [](AppState& state, QWidget*) {
                     state.debugLogStore().log(DebugLogLevel::info, QStringLiteral("Capture requested"),
                                               {{QStringLiteral("source"), QStringLiteral("region")}});
                     state.setLastStatus(QStringLiteral("Ready"));
                 }}};
    default:
        return {{QStringLiteral("default"), {}, {}}};
    }
}

// The look a window is drawn in: the appearance setting and the desktop's palette under it.
enum class Look { light, dark, systemLight, systemDark };
constexpr Look kLooks[] = {Look::light, Look::dark, Look::systemLight, Look::systemDark};

QString nameOf(Look look)
{
    switch (look) {
    case Look::light: return QStringLiteral("light");
    case Look::dark: return QStringLiteral("dark");
    case Look::systemLight: return QStringLiteral("system-light");
    case Look::systemDark: return QStringLiteral("system-dark");
    }
    return {};
}

QString settingOf(Look look)
{
    switch (look) {
    case Look::light: return QStringLiteral("light");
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

// The desktop under the next window: forced looks sit on a desktop of the other kind.
void useDesktop(Look look)
{
    const bool darkDesktop = look == Look::systemDark || look == Look::light;
    const QPalette desktop = desktopPalette(darkDesktop);
    QApplication::setPalette(desktop);
    ApplicationAppearance::setDesktopPreference(std::nullopt);
    ApplicationAppearance::setDesktopPalette(desktop);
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

    void save(QWidget* widget, const QString& name)
    {
        if (!outputFolder.isEmpty()) {
            widget->grab().save(outputFolder + QLatin1Char('/') + name + QStringLiteral(".png"));
            ++images;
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
        for (const QString& finding : findOffDesignColours(window, ApplicationAppearance::colorScheme())) {
            findings.append(name + QStringLiteral(": ") + finding);
        }
    }

    void render(AppNavigationSection section, const Variant& variant, AppLanguage language, Look look)
    {
        test::TempDir dir;
        useDesktop(look);
        UserDefaults::Values values = variant.defaults;
        values.insert(QStringLiteral("general.language.v1"), rawValue(language));
        values.insert(QStringLiteral("general.appearance.v1"), settingOf(look));
        values.insert(QStringLiteral("onboarding.completed.v1"), true);
        values.insert(QStringLiteral("selectedNavigationSection"), rawValue(section));
        test::FakeAppServices fakes(dir.path(), values);
        AppState state(fakes.take());
        ContentView view(mainWindowDependencies(state));
        view.show();
        settle();
        if (variant.prepare) {
            variant.prepare(state, view.detailPage());
            settle();
        }
        const QString name =
            QStringLiteral("%1-%2-%3-%4").arg(rawValue(section), variant.name, rawValue(language), nameOf(look));
        if (!outputFolder.isEmpty()) {
            view.grab().save(outputFolder + QLatin1Char('/') + name + QStringLiteral(".png"));
            ++images;
        }
        // The whole page, unscrolled: as tall as its content.
        DesignedPage* page = designedPageOf(view.detailPage());
        QWidget* measured = &view;
        if (page && page->widget()) {
            QWidget* content = page->widget();
            const int contentHeight = content->hasHeightForWidth() ? content->heightForWidth(page->viewport()->width())
                                                                    : content->sizeHint().height();
            const int height = std::max(page->height(), contentHeight);
            if (height > page->height()) {
                QWidget* host = view.detailPage();
                host->setFixedHeight(height);
                view.setFixedSize(ContentView::kSize.width(), height);
                settle();
                if (!outputFolder.isEmpty()) {
                    page->grab().save(outputFolder + QLatin1Char('/') + name + QStringLiteral("-full.png"));
                    ++images;
                }
            }
            measured = page;
        }
        if (check) {
            for (const TextFitFinding& finding : findCutText(measured)) {
                findings.append(name + QStringLiteral(": ") + finding.widget + QStringLiteral(" — ") + finding.reason);
            }
            for (const QString& finding : findOffDesignColours(&view, ApplicationAppearance::colorScheme())) {
                findings.append(name + QStringLiteral(": ") + finding);
            }
        }
    }

    // The main window's content with the given settings; the state and view live in `session`.
    struct Session {
        test::TempDir dir;
        std::unique_ptr<test::FakeAppServices> fakes;
        std::unique_ptr<AppState> state;
        std::unique_ptr<ContentView> view;
    };
    static void open(Session& session, UserDefaults::Values values, AppLanguage language, Look look)
    {
        useDesktop(look);
        values.insert(QStringLiteral("general.language.v1"), rawValue(language));
        values.insert(QStringLiteral("general.appearance.v1"), settingOf(look));
        session.fakes = std::make_unique<test::FakeAppServices>(session.dir.path(), values);
        session.state = std::make_unique<AppState>(session.fakes->take());
        session.view = std::make_unique<ContentView>(mainWindowDependencies(*session.state));
        session.view->show();
        settle();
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
            session.state->setOnboardingStep(step);
            settle();
            const QString name =
                QStringLiteral("onboarding-%1-%2-%3").arg(rawValue(step), rawValue(language), nameOf(look));
            save(session.view.get(), name);
            checkWindow(session.view.get(), name);
        }
    }

    void renderSheets(AppLanguage language, Look look)
    {
        Session session;
        open(session, {{QStringLiteral("onboarding.completed.v1"), true}}, language, look);
        for (const AboutInfoTopic topic : kAllAboutInfoTopics) {
            AboutInfoSheet sheet(topic, session.state->strings(), [] {}, session.view.get());
            sheet.show();
            settle();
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
        auto* row = session.view->findChild<DesignedMenuRow*>(QStringLiteral("dashboardCleanupRow"));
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
        auto* box = session.view->findChild<QMessageBox*>(QStringLiteral("dashboardCleanupConfirmation"));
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
            std::make_exception_ptr(std::runtime_error("The disk is full.")), session.state->strings(), stop.get_token());
        settle();
        const QString name = QStringLiteral("alert-output-failure-%1-%2").arg(rawValue(language), nameOf(look));
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<QMessageBox*>(window); box && box->isVisible()) {
                save(box, name);
                checkWindow(box, name);
            }
        }
        stop.request_stop();
        settle();
    }

    void renderTrayMenu(AppLanguage language, Look look)
    {
        Session session;
        open(session, {{QStringLiteral("onboarding.completed.v1"), true}}, language, look);
        TrayIconController tray([language] { return TrayMenuState{language, true, true}; },
                                [](TrayMenuCommand, std::shared_ptr<const FrozenScreenCapture>) {});
        tray.install();
        QMenu* menu = tray.menu();
        const QString name = QStringLiteral("tray-menu-%1-%2").arg(rawValue(language), nameOf(look));
        QTimer::singleShot(0, [&] {
            save(menu, name);
            checkWindow(menu, name);
            menu->close();
        });
        menu->exec(QPoint(100, 100));
        settle();
    }

    // The editor over a capture (a page of the gallery stands in for the screen), with the panels
    // of a region capture beside the selection and the sidebar of a whole-display capture.
    void renderEditor(AppLanguage language, Look look)
    {
        Session session;
        open(session,
             {{QStringLiteral("onboarding.completed.v1"), true},
              {QStringLiteral("selectedNavigationSection"), QStringLiteral("dashboard")}},
             language, look);
        const QImage page = session.view->grab().toImage();
        const QRect screenRect(0, 0, 1440, 900);
        for (const QString& source : {QStringLiteral("region"), QStringLiteral("fullDisplay")}) {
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
                nullptr, standardAnnotationEditorPanels(nullptr)});
            AnnotationEditRequest request;
            request.selectionRect = whole ? Rect(0, 0, 1440, 900) : Rect(420, 250, 620, 400);
            request.sourceName = source;
            request.isSelectionEditable = !whole;
            request.strings = session.state->strings();
            request.image = whole ? page.scaled(1440, 900) : page.scaled(620, 400, Qt::KeepAspectRatioByExpanding);
            auto task = controller.edit(request);
            settle();
            const QString name = QStringLiteral("editor-%1-%2-%3").arg(source, rawValue(language), nameOf(look));
            if (AnnotationOverlayWindow* window = controller.windows().value(0)) {
                save(window, name);
                checkWindow(window, name);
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
        Session session;
        open(session,
             {{QStringLiteral("onboarding.completed.v1"), true},
              {QStringLiteral("selectedNavigationSection"), QStringLiteral("general")}},
             language, look);
        const QImage page = session.view->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const AppStrings strings = session.state->strings();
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
            save(&host, QStringLiteral("overlay-selection-") + suffix);
            checkWindow(&host, QStringLiteral("overlay-selection-") + suffix);
        }
        {
            ColorPickerOverlayView picker(page.scaled(page.size() * 2), ColorEncoding::sRGB, strings, {});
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
            PinnedOverlayController pins(PinnedOverlayController::Dependencies{});
            pins.showPinnedImage(page.scaled(page.size() / 2), QStringLiteral("Tavrinox"), strings);
            settle();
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

    void renderScrollingProgress(AppLanguage language, Look look)
    {
        Session session;
        open(session, {{QStringLiteral("onboarding.completed.v1"), true}}, language, look);
        ScrollingCaptureProgressPanel panel(language, false);
        panel.show();
        settle();
        const QString name = QStringLiteral("scrolling-progress-%1-%2").arg(rawValue(language), nameOf(look));
        save(&panel, name);
        checkWindow(&panel, name);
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
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--output") && i + 1 < arguments.size()) {
            run.outputFolder = arguments[++i];
        } else if (arguments[i] == QLatin1String("--check")) {
            run.check = true;
        }
    }
    if (!run.outputFolder.isEmpty()) {
        QDir().mkpath(run.outputFolder);
    }
    for (const AppLanguage language : gallery::kLanguages) {
        for (const gallery::Look look : gallery::kLooks) {
            for (const AppNavigationSection section : kAllAppNavigationSections) {
                for (const gallery::Variant& variant : gallery::variantsOf(section)) {
                    run.render(section, variant, language, look);
                }
            }
            run.renderOnboarding(language, look);
            run.renderSheets(language, look);
            run.renderCleanupConfirmation(language, look);
            run.renderOutputFailureAlert(language, look);
            run.renderTrayMenu(language, look);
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
    return run.findings.isEmpty() ? 0 : 1;
}
