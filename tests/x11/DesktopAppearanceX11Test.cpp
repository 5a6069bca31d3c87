// The real program under "Follow system" on a desktop that announces its colour scheme through
// the settings portal: the main window takes the announced scheme at start and follows a change.
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QObject>

#include <gtest/gtest.h>

#include "tests/support/Eventually.h"
#include "tests/support/QtPrinters.h"
#include "tests/x11/TavrinoxProgramSupport.h"
#include "tests/x11/X11CaptureSupport.h"

namespace tavrinox::test {

// A stand-in for the desktop's settings portal: answers the colour scheme and announces changes.
class SettingsPortalStub : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
    static constexpr char kPath[] = "/org/freedesktop/portal/desktop";

    explicit SettingsPortalStub(uint scheme) : scheme_(scheme) {}
    ~SettingsPortalStub() override
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        bus.unregisterObject(QLatin1String(kPath));
        bus.unregisterService(QStringLiteral("org.freedesktop.portal.Desktop"));
    }

    // False when another portal already runs on this bus.
    bool publish()
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        return bus.registerObject(QLatin1String(kPath), this, QDBusConnection::ExportAllSlots)
               && bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop"));
    }

    void announce(uint scheme)
    {
        scheme_ = scheme;
        QDBusMessage signal = QDBusMessage::createSignal(QLatin1String(kPath), QStringLiteral("org.freedesktop.portal.Settings"),
                                                         QStringLiteral("SettingChanged"));
        signal << QStringLiteral("org.freedesktop.appearance") << QStringLiteral("color-scheme")
               << QVariant::fromValue(QDBusVariant(scheme_));
        QDBusConnection::sessionBus().send(signal);
    }

public slots:
    QDBusVariant ReadOne(const QString& nameSpace, const QString& key)
    {
        ++reads;
        return nameSpace == QLatin1String("org.freedesktop.appearance") && key == QLatin1String("color-scheme")
                   ? QDBusVariant(scheme_)
                   : QDBusVariant(QVariant());
    }

public:
    int reads = 0;

private:
    uint scheme_;
};

namespace {

using namespace std::chrono_literals;

// The colour of a point of the page beside its content, in the visible main window.
std::optional<QColor> pageColour()
{
    const QStringList windows = visibleMainWindows();
    if (windows.isEmpty()) {
        return std::nullopt;
    }
    const auto info = commandOutput(QStringLiteral("xwininfo"), {QStringLiteral("-id"), windows.constFirst()});
    if (!info) {
        return std::nullopt;
    }
    int x = -1;
    int y = -1;
    for (const QString& line : info->split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(QLatin1String("Absolute upper-left X:"))) {
            x = trimmed.section(QLatin1Char(':'), 1).trimmed().toInt();
        } else if (trimmed.startsWith(QLatin1String("Absolute upper-left Y:"))) {
            y = trimmed.section(QLatin1Char(':'), 1).trimmed().toInt();
        }
    }
    const QImage screen = readRootPixels();
    // Past the sidebar (148) and its divider, in the page's left margin, well below the menu bar.
    const QPoint point(x + 148 + 1 + 6, y + 200);
    if (x < 0 || y < 0 || !screen.rect().contains(point)) {
        return std::nullopt;
    }
    return screen.pixelColor(point);
}

TEST(DesktopAppearanceX11, FollowSystemTakesTheSchemeTheDesktopAnnounces)
{
    SettingsPortalStub portal(1);  // prefers dark
    if (!portal.publish()) {
        GTEST_SKIP() << "a settings portal already runs on this bus";
    }
    TavrinoxProcess program;
    program.writeSettings({{QStringLiteral("general.appearance.v1"), QStringLiteral("system")}});
    program.start({QStringLiteral("--open-main-window")});
    ASSERT_TRUE(program.isRunning());
    const QColor dark(0x0A, 0x0B, 0x0D);
    const QColor light(0xFF, 0xFF, 0xFF);
    std::optional<QColor> seen;
    EXPECT_TRUE(waitUntil([&] { return (seen = pageColour()) == dark; }, 10s, "the dark page"))
        << (seen ? seen->name().toStdString() : "no window") << program.output().toStdString();
    EXPECT_GT(portal.reads, 0);

    portal.announce(2);  // prefers light
    EXPECT_TRUE(waitUntil([&] { return (seen = pageColour()) == light; }, 5s, "the light page"))
        << (seen ? seen->name().toStdString() : "no window");
}

} // namespace
} // namespace tavrinox::test

#include "DesktopAppearanceX11Test.moc"
