// The real program under "Follow system" on a desktop that announces its colour scheme through
// the settings portal: the main window takes the announced scheme at start and follows a change;
// and every text of every page stays readable while the user switches the appearance and the
// desktop turns dark with the window open.
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QObject>

#include <gtest/gtest.h>

#include "app/foundation/localization/AppStrings.h"
#include "app/ui/mainwindow/SidebarItems.h"
#include "app/ui/settings/GeneralPageTexts.h"
#include "core/navigation/AppNavigation.h"
#include "tests/support/Eventually.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TextContrast.h"
#include "tests/x11/AccessibilityTree.h"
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

// The main window's screen rectangle; none while it is not shown.
std::optional<QRect> mainWindowRect()
{
    const QStringList windows = visibleMainWindows();
    if (windows.isEmpty()) {
        return std::nullopt;
    }
    X11Windows x11;
    const xcb_window_t window = windows.constFirst().toUInt();
    xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(x11.connection(), xcb_get_geometry(x11.connection(), window), nullptr);
    const auto origin = x11.onRoot(window);
    std::optional<QRect> rect;
    if (geometry && origin) {
        rect = QRect(*origin, QSize(geometry->width, geometry->height));
    }
    free(geometry);
    return rect;
}

// The labels of the main window that read faintly against what the screen shows behind them,
// each with its contrast; the labels scrolled out of the window are not on the screen to read.
QStringList faintLabels(const AccessibilityTree& accessibility, qint64 pid, int* checked)
{
    QStringList faint;
    const auto window = mainWindowRect();
    if (!window) {
        return {QStringLiteral("no main window")};
    }
    const QImage screen = readRootPixels();
    *checked = 0;
    for (const AccessibilityTree::Element& label : accessibility.elements(pid, AccessibilityTree::labelRole)) {
        if (!window->contains(label.extents) || label.name.trimmed().isEmpty()) {
            continue;
        }
        ++*checked;
        const double contrast = apparentTextContrast(screen.copy(label.extents));
        if (contrast < kMinimumTextContrast) {
            faint.append(QStringLiteral("\"%1\" (%2)").arg(label.name.left(40)).arg(contrast, 0, 'f', 2));
        }
    }
    return faint;
}

TEST(DesktopAppearanceX11, EveryTextOfEveryPageStaysReadableThroughLiveSwitches)
{
    SettingsPortalStub portal(2);  // prefers light
    if (!portal.publish()) {
        GTEST_SKIP() << "a settings portal already runs on this bus";
    }
    AccessibilityTree accessibility;
    ASSERT_TRUE(accessibility.isConnected());
    TavrinoxProcess program;
    program.writeSettings({{QStringLiteral("general.appearance.v1"), QStringLiteral("light")},
                           {QStringLiteral("general.language.v1"), QStringLiteral("english")},
                           {QStringLiteral("selectedNavigationSection"), QStringLiteral("general")}});
    program.start({QStringLiteral("--open-main-window")});
    ASSERT_TRUE(program.isRunning());
    const QColor dark(0x0A, 0x0B, 0x0D);
    const QColor light(0xFF, 0xFF, 0xFF);
    std::optional<QColor> seen;
    ASSERT_TRUE(waitUntil([&] { return (seen = pageColour()) == light; }, 10s, "the light page"))
        << (seen ? seen->name().toStdString() : "no window") << program.output().toStdString();

    const AppStrings english{AppLanguage::english};
    const auto click = [](const QRect& target) {
        return movePointer(target.center()) && xdotool({QStringLiteral("click"), QStringLiteral("1")});
    };
    // The appearance chosen on the General page's menu, as the user chooses it: the menu lists
    // "Follow system", "Light" and "Dark"; from its top the keys reach the one at `index`. (The
    // toolkit leaves popup menus out of the accessibility tree.)
    const auto choose = [&](int index) {
        std::optional<QRect> target;
        ASSERT_TRUE(waitUntil([&] {
            return (target = accessibility.element(program.pid(), english.text(sectionTitleKey(AppNavigationSection::general)),
                                                   AccessibilityTree::checkBoxRole))
                .has_value();
        }, 5s, "the General row"));
        ASSERT_TRUE(click(*target));
        ASSERT_TRUE(waitUntil([&] {
            return (target = accessibility.button(program.pid(), GeneralText::interfaceAppearance.in(AppLanguage::english)))
                .has_value();
        }, 5s, "the appearance menu"));
        const qsizetype before = visibleWindowsOf(program.pid()).size();
        ASSERT_TRUE(click(*target));
        ASSERT_TRUE(waitUntil([&] { return visibleWindowsOf(program.pid()).size() > before; }, 5s, "the menu"));
        for (int i = 0; i <= index; ++i) {
            ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Down")}));
        }
        ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Return")}));
    };
    // Every page in turn, each read once its texts have repainted: a text left in the colour of
    // the appearance before the switch never comes to read.
    const auto everyPageReads = [&](const char* when) {
        for (const AppNavigationSection section : kAllAppNavigationSections) {
            const QString title = english.text(sectionTitleKey(section));
            SCOPED_TRACE(std::string(when) + ", " + title.toStdString());
            std::optional<QRect> row;
            ASSERT_TRUE(waitUntil([&] {
                return (row = accessibility.element(program.pid(), title, AccessibilityTree::checkBoxRole)).has_value();
            }, 5s, "the sidebar row"));
            ASSERT_TRUE(click(*row));
            ASSERT_TRUE(waitUntil([&] {
                return accessibility.element(program.pid(), title, AccessibilityTree::labelRole).has_value();
            }, 5s, "the page's title"));
            QStringList faint;
            int checked = 0;
            EXPECT_TRUE(waitUntil([&] { return (faint = faintLabels(accessibility, program.pid(), &checked)).isEmpty(); },
                                  5s, "every text to read"))
                << faint.join(QStringLiteral(", ")).toStdString();
            EXPECT_GT(checked, 2);
        }
    };

    everyPageReads("light");

    choose(2);
    ASSERT_TRUE(waitUntil([&] { return (seen = pageColour()) == dark; }, 5s, "the dark page"));
    everyPageReads("dark");

    choose(0);
    ASSERT_TRUE(waitUntil([&] { return (seen = pageColour()) == light; }, 5s, "the page of a light desktop"));
    everyPageReads("following a light desktop");

    portal.announce(1);  // the desktop turns dark
    ASSERT_TRUE(waitUntil([&] { return (seen = pageColour()) == dark; }, 5s, "the page of the desktop turned dark"));
    everyPageReads("following the desktop turned dark");
}

} // namespace
} // namespace tavrinox::test

#include "DesktopAppearanceX11Test.moc"
