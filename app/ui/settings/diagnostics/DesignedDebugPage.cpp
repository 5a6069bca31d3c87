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

QWidget* column(int spacing)
{
    auto* widget = new QWidget;
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return widget;
}

QWidget* logView(const QString& text)
{
    auto* label = new QLabel(text);
    label->setObjectName(QStringLiteral("recentLogsText"));
    label->setFont(TavrinoxFont::monospaced());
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

DesignedDebugPage::DesignedDebugPage(AppSettings& settings, DebugLogStore& log, PermissionStatusController& permissions,
                                     DebugPageLinks links, QWidget* parent)
    : ObservingPage(settings, parent), log_(log), permissions_(permissions), links_(std::move(links))
{
    rebuildOn(&settings, &AppSettings::debugModeEnabledChanged);
    rebuildOn(&permissions_, &PermissionStatusController::permissionSnapshotChanged);
    rebuildOn(links_.changed);
    rebuildNow();
}

QString DesignedDebugPage::displayedLogFilePath(const QString& path, const QString& home)
{
    return abbreviatedPath(QDir::cleanPath(path), QDir::cleanPath(home));
}

void DesignedDebugPage::setDebugMode(bool enabled)
{
    links_.setDebugMode(enabled);
}

QWidget* DesignedDebugPage::build()
{
    const AppStrings strings = this->strings();
    const AppLanguage language = strings.language;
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

    const QString saveFolderName = QFileInfo(links_.saveDirectory()).fileName();
    const QString home = links_.homeFolder();
    auto* logFile = new DesignedInfoRow(strings.text(AppStringKey::logFile),
                                        displayedLogFilePath(log_.fileURL(), home),
                                        QStringLiteral("doc.text"));
    logFile->setObjectName(QStringLiteral("logFileRow"));
    auto* permission = new DesignedInfoRow(strings.text(AppStringKey::screenRecording),
                                           strings.text(permissions_.permissionSnapshot().screenCaptureGranted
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
        const QString logs = log_.recentLogsText();
        auto* logCard = new DesignedCard(16, 12, std::nullopt);
        logCard->addContent(logView(logs.isEmpty() ? strings.text(AppStringKey::noLogs) : logs));
        stack->addWidget(new DesignedSection(strings.text(AppStringKey::recentLogs), logCard));

        struct Tile {
            AppStringKey title;
            const LocalizedText& detail;
            const char* symbol;
            const char* name;
            std::function<void()> action;
        };
        const Tile tiles[] = {
            {AppStringKey::revealDebugLog, Texts::revealDetail, "square.and.arrow.up", "revealDebugLog",
             [this] { links_.revealDebugLog(); }},
            {AppStringKey::clearDebugLogs, Texts::clearDetail, "trash", "clearDebugLogs",
             [this] {
                 log_.clear();
                 permissions_.refreshPermissionSnapshot();
             }},
            {AppStringKey::refreshDiagnostics, Texts::refreshDetail, "arrow.clockwise", "refreshDiagnostics",
             [this] { permissions_.refreshPermissionSnapshot(); }},
            {AppStringKey::copyDebugReport, Texts::copyDetail, "doc.on.doc", "copyDebugReport",
             [this] { links_.copyDebugReport(); }},
        };
        QList<QWidget*> rows;
        for (const Tile& tile : tiles) {
            auto* button = new DesignedActionTile(strings.text(tile.title), tile.detail.in(language),
                                                  QString::fromLatin1(tile.symbol));
            button->setObjectName(QString::fromLatin1(tile.name));
            connect(button, &QAbstractButton::clicked, this, tile.action);
            rows.append(button);
        }
        stack->addWidget(dividedCard(rows));
    } else {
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
        rowLayout->addWidget(texts, 1);
        auto* enable = new TavrinoxButton(TavrinoxButton::Kind::secondary, Texts::enableDebugMode.in(language));
        enable->setObjectName(QStringLiteral("enableDebugMode"));
        enable->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
        connect(enable, &QAbstractButton::clicked, this, [this] { setDebugMode(true); });
        rowLayout->addWidget(enable, 0, Qt::AlignVCenter);
        card->addContent(row);
        stack->addWidget(card);
    }

    return new DesignedPage(strings.text(AppStringKey::debug), Texts::subtitle.in(language), body);
}

} // namespace tavrinox
