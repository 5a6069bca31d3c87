// The page gallery: renders every page of the main window's sections, in their main states, in
// light and dark and in the five interface languages, to PNG files, and checks every visible text
// for being cut or overlapping.
//   tavrinox_page_gallery [--output DIR] [--check]
// Exit status 1 when --check finds cut text; the findings are printed one per line.

#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTextStream>

#include <functional>
#include <iostream>

#include "app/foundation/shortcuts/ShortcutRecorderView.h"
#include "app/foundation/state/AppState.h"
#include "app/ui/components/DesignedPage.h"
#include "app/ui/mainwindow/ContentView.h"
#include "app/ui/mainwindow/NavigationSelection.h"
#include "app/ui/settings/shortcuts/DesignedShortcutsPage.h"
#include "app/ui/components/ShortcutRecordingKeycaps.h"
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

    void render(AppNavigationSection section, const Variant& variant, AppLanguage language, bool dark)
    {
        test::TempDir dir;
        UserDefaults::Values values = variant.defaults;
        values.insert(QStringLiteral("general.language.v1"), rawValue(language));
        values.insert(QStringLiteral("general.appearance.v1"), dark ? QStringLiteral("dark") : QStringLiteral("light"));
        values.insert(QStringLiteral("onboarding.completed.v1"), true);
        values.insert(QStringLiteral("selectedNavigationSection"), rawValue(section));
        test::FakeAppServices fakes(dir.path(), values);
        UserDefaults* defaults = fakes.defaults;
        AppState state(fakes.take());
        ContentView view(state, *defaults);
        view.show();
        settle();
        if (variant.prepare) {
            variant.prepare(state, view.detailPage());
            settle();
        }
        const QString name = QStringLiteral("%1-%2-%3-%4")
                                 .arg(rawValue(section), variant.name, rawValue(language),
                                      dark ? QStringLiteral("dark") : QStringLiteral("light"));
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
        }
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
    for (const AppNavigationSection section : kAllAppNavigationSections) {
        for (const gallery::Variant& variant : gallery::variantsOf(section)) {
            for (const AppLanguage language : gallery::kLanguages) {
                for (const bool dark : {false, true}) {
                    run.render(section, variant, language, dark);
                }
            }
        }
    }
    QTextStream out(stdout);
    for (const QString& finding : run.findings) {
        out << finding << '\n';
    }
    out << run.images << " images, " << run.findings.size() << " findings\n";
    return run.findings.isEmpty() ? 0 : 1;
}
