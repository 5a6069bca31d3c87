/*
 * Builds the debug page as a fresh widget tree from the current settings, log, folders and
 * permission snapshot. The constructor subscribes to the sources' change signals, and each rebuild
 * goes through build() again, so the labels are plain copies of values and need no updating of
 * their own. Debug mode picks the lower half: recent logs with action tiles, or a card that offers
 * to turn logging on. User actions go out through the sources, and the page follows when one of
 * the watched signals fires.
 */
#include "app/ui/settings/diagnostics/DesignedDebugPage.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/foundation/DebugLogStore.h"
#include "app/foundation/VersionText.h"
#include "app/foundation/design/PaletteRoleBinding.h"
#include "app/foundation/design/TavrinoxButton.h"
#include "app/foundation/design/TavrinoxColor.h"
#include "app/foundation/design/TavrinoxFont.h"
#include "app/foundation/models/CaptureFolders.h"
#include "app/foundation/models/CaptureStatusModel.h"
#include "app/foundation/models/SupportActions.h"
#include "app/output/CaptureStatusTexts.h"
#include "app/permissions/PermissionStatusController.h"
#include "app/settings/AppSettings.h"
#include "app/ui/components/ComponentSupport.h"
#include "app/ui/components/DesignedCard.h"
#include "app/ui/components/DesignedIcon.h"
#include "app/ui/components/DesignedPage.h"
#include "app/ui/components/DesignedRows.h"
#include "app/ui/components/DesignedSection.h"
#include "app/ui/components/DesignedTiles.h"
#include "app/ui/components/TavrinoxScrollConfiguration.h"
#include "app/ui/components/WrappedTextBlock.h"
#include "app/ui/settings/diagnostics/DiagnosticsPageTexts.h"

namespace tavrinox {

namespace Texts = DiagnosticsPageTexts;

namespace {

// Gives a bare container whose layout is a QVBoxLayout without margins; build() relies on that
// exact type when it casts the layout back.
QWidget* column(int spacing)
{
    auto* widget = new QWidget;
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return widget;
}

// Wraps the log text in a scroll area that grows with its content from 126 to 240 pixels; longer
// logs scroll inside it.
QWidget* logView(const QString& text)
{
    auto* label = new QLabel(text);
    label->setObjectName(QStringLiteral("recentLogsText"));
    label->setFont(TavrinoxFont::monospaced());
    // Plain text keeps characters such as < and & in a log line from being read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    label->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    label->setWordWrap(true);
    label->setMinimumHeight(126);
    bindPaletteRole(label, QPalette::WindowText, TavrinoxColor::textSecondary());

    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("recentLogsScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // The label wraps, so sideways scrolling is not needed; hiding the native vertical bar does
    // not stop the wheel from moving the view.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setWidget(label);
    label->setAutoFillBackground(false);  // setWidget turned it on: the card shows through
    attachTavrinoxScrollConfiguration(label);
    scroll->setMinimumHeight(126);
    scroll->setMaximumHeight(240);
    return scroll;
}

} // namespace

// Nothing here listens to the log store, so new log lines appear at the next rebuild, whatever
// caused it.
DesignedDebugPage::DesignedDebugPage(AppSettings& settings, DebugPageSources sources, QWidget* parent)
    : ObservingPage(settings, parent), sources_(sources)
{
    rebuildOn(&settings, &AppSettings::debugModeEnabledChanged);
    rebuildOn(&sources_.permissions, &PermissionStatusController::permissionSnapshotChanged);
    rebuildOn(&sources_.folders, &CaptureFolders::saveDirectoryChanged);
    // build() shows nothing from the status model; a change there still serves to read the recent
    // logs again.
    rebuildOn(&sources_.status, &CaptureStatusModel::lastStatusChanged);
    rebuildOn(&sources_.status, &CaptureStatusModel::pendingRecoveryActionChanged);
    // The first build comes last because build() reads sources_, and a virtual call made from the
    // base constructor would not reach this class.
    rebuildNow();
}

QString DesignedDebugPage::displayedLogFilePath(const QString& path, const QString& home)
{
    // Both paths are normalised first, so doubled or trailing slashes do not disturb the
    // shortening: "/home/me//logs/a.log" and "/home/me/" reach abbreviatedPath as
    // "/home/me/logs/a.log" and "/home/me".
    return abbreviatedPath(QDir::cleanPath(path), QDir::cleanPath(home));
}

// The one way this page changes debug mode, used by the switch and by the enable button. It does
// not touch the widgets; the page is rebuilt when the setting reports its change.
void DesignedDebugPage::setDebugMode(bool enabled)
{
    sources_.actions.setDebugMode(enabled);
}

QWidget* DesignedDebugPage::build()
{
    const AppStrings strings = this->strings();
    const AppLanguage language = strings.language;
    // Read once, so the toggle's detail text and the lower half of the page cannot disagree within
    // one build. The switch itself reads the setting live through its binding.
    const bool debugOn = settings().debugModeEnabled();

    QWidget* body = column(18);
    auto* stack = static_cast<QVBoxLayout*>(body->layout());

    auto* toggle = new DesignedToggleRow(Texts::debugMode.in(language),
                                         (debugOn ? Texts::debugModeOnDetail : Texts::debugModeOffDetail).in(language),
                                         QStringLiteral("ladybug"),
                                         Binding<bool>{[this] { return settings().debugModeEnabled(); },
                                                       [this](const bool& on) { setDebugMode(on); }});
    toggle->setObjectName(QStringLiteral("debugModeToggle"));
    toggle->toggle()->setObjectName(QStringLiteral("debugModeSwitch"));
    stack->addWidget(dividedCard({toggle}));

    // Only the last path component is shown: "/home/me/Pictures/Shots" reads "Shots". For a path
    // that ends in a slash, QFileInfo returns an empty name.
    const QString saveFolderName = QFileInfo(sources_.folders.saveDirectory()).fileName();
    const QString home = sources_.folders.homeFolder();
    auto* logFile = new DesignedInfoRow(strings.text(AppStringKey::logFile),
                                        displayedLogFilePath(sources_.log.fileURL(), home),
                                        QStringLiteral("doc.text"));
    logFile->setObjectName(QStringLiteral("logFileRow"));
    // Shows the controller's stored snapshot and starts no new check; a changed snapshot arrives
    // through permissionSnapshotChanged and a rebuild.
    auto* permission = new DesignedInfoRow(strings.text(AppStringKey::screenRecording),
                                           strings.text(sources_.permissions.permissionSnapshot().screenCaptureGranted
                                                            ? AppStringKey::granted
                                                            : AppStringKey::notGranted),
                                           QStringLiteral("lock.shield"));
    permission->setObjectName(QStringLiteral("screenRecordingRow"));
    stack->addWidget(dividedCard({
        new DesignedInfoRow(strings.text(AppStringKey::appVersion), appVersionText(), QStringLiteral("app.badge")),
        new DesignedInfoRow(Texts::dataPath.in(language), saveFolderName, QStringLiteral("externaldrive")),
        logFile,
        new DesignedInfoRow(Texts::runtimeMode.in(language), QString::fromLatin1(Texts::kReleaseMode),
                            QStringLiteral("shippingbox")),
        permission,
    }));

    if (debugOn) {
        // The text is taken once per build, and an empty log shows the "no logs" text in its
        // place.
        const QString logs = sources_.log.recentLogsText();
        auto* logCard = new DesignedCard(16, 12, std::nullopt);
        logCard->addContent(logView(logs.isEmpty() ? strings.text(AppStringKey::noLogs) : logs));
        stack->addWidget(new DesignedSection(strings.text(AppStringKey::recentLogs), logCard));

        // `detail` may be a reference because it is bound to texts at namespace scope, which
        // outlive this local table.
        struct Tile {
            AppStringKey title;
            const LocalizedText& detail;
            const char* symbol;
            const char* name;
            std::function<void()> action;
        };
        const Tile tiles[] = {
            {AppStringKey::revealDebugLog, Texts::revealDetail, "square.and.arrow.up", "revealDebugLog",
             [this] { sources_.actions.revealDebugLog(); }},
            {AppStringKey::clearDebugLogs, Texts::clearDetail, "trash", "clearDebugLogs",
             [this] {
                 // Clearing comes before the refresh, so if the refresh leads to a rebuild, the
                 // page reads the log as it is after clearing.
                 sources_.log.clear();
                 sources_.permissions.refreshPermissionSnapshot();
             }},
            {AppStringKey::refreshDiagnostics, Texts::refreshDetail, "arrow.clockwise", "refreshDiagnostics",
             [this] { sources_.permissions.refreshPermissionSnapshot(); }},
            {AppStringKey::copyDebugReport, Texts::copyDetail, "doc.on.doc", "copyDebugReport",
             [this] { sources_.actions.copyDebugReport(); }},
        };
        QList<QWidget*> rows;
        for (const Tile& tile : tiles) {
            auto* button = new DesignedActionTile(strings.text(tile.title), tile.detail.in(language),
                                                  QString::fromLatin1(tile.symbol));
            button->setObjectName(QString::fromLatin1(tile.name));
            // connect() stores its own copy of the action, so the buttons keep working after the
            // local table is gone. With `this` as context, the connection ends with the page,
            // which the actions capture.
            connect(button, &QAbstractButton::clicked, this, tile.action);
            rows.append(button);
        }
        stack->addWidget(dividedCard(rows));
    } else {
        // Takes the place of logs and tiles while debug mode is off, so the log text is not even
        // read in that case.
        auto* card = new DesignedCard(16, 12, std::nullopt);
        card->setObjectName(QStringLiteral("loggingOffCard"));
        auto* row = new QWidget;
        auto* rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        rowLayout->setSpacing(14);
        rowLayout->addWidget(new DesignedIcon(QStringLiteral("doc.text.magnifyingglass")), 0, Qt::AlignVCenter);
        auto* texts = new WrappedTextBlock(4);
        auto* title = new TokenLabel(Texts::loggingOffTitle.in(language), TavrinoxFont::rowTitle(),
                                     TavrinoxColor::textPrimary());
        title->setWordWrap(true);
        auto* detail = new TokenLabel(Texts::loggingOffDetail.in(language), TavrinoxFont::caption(),
                                      TavrinoxColor::textSecondary());
        detail->setWordWrap(true);
        texts->addWidget(title);
        texts->addWidget(detail);
        // Stretch 1 hands all spare width to the texts, while the icon and the button keep their
        // own.
        rowLayout->addWidget(texts, 1);
        auto* enable = new TavrinoxButton(TavrinoxButton::Kind::secondary, Texts::enableDebugMode.in(language));
        enable->setObjectName(QStringLiteral("enableDebugMode"));
        // Minimum makes the preferred width a lower bound, so in a narrow window the texts wrap
        // further and the button's label stays whole.
        enable->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
        // Takes the same route as the switch above, so turning debug mode on has the same effect
        // from either control.
        connect(enable, &QAbstractButton::clicked, this, [this] { setDebugMode(true); });
        rowLayout->addWidget(enable, 0, Qt::AlignVCenter);
        card->addContent(row);
        stack->addWidget(card);
    }

    return new DesignedPage(strings.text(AppStringKey::debug), Texts::subtitle.in(language), body);
}

} // namespace tavrinox
