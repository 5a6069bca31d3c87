// The real program in the test session: tray icon, tray menu, single instance, hot keys, quit.
#include <algorithm>

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <algorithm>
#include <cstring>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

#include "app/foundation/AppSettingsStore.h"
#include "app/foundation/settings/SettingsKeys.h"
#include "app/output/ExportPreferences.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/Eventually.h"
#include "tests/support/OutsideFileTraps.h"
#include "tests/x11/StatusNotifierWatcherStub.h"
#include "tests/x11/TavrinoxProgramSupport.h"

namespace tavrinox::test {
namespace {

using namespace std::chrono_literals;

// Blocks until the command ends. QProcess::execute() gives a negative value when the program can't
// be started or crashes, so true means a normal exit with code 0.
bool run(const QString& program, const QStringList& arguments)
{
    return QProcess::execute(program, arguments) == 0;
}

// Each test gets a new fixture: a program with its own temporary home, and a separate X connection
// to watch it with. Members go in reverse order, so the X connection closes first and then the
// destructor of `program` sends SIGTERM and reports an exit that is not orderly as a failure of
// the test.
class TavrinoxProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both calls just put files into the temporary home; nothing runs yet. A test can
        // therefore still rewrite the settings or replace a file before it starts the program.
        program.writeSettings();
        program.enableSilentLoginStart();
    }

    // Started as a silent login start: tray icon, no window.
    void startInTray(const QStringList& arguments = {})
    {
        // The helper returns void because the ASSERT macros need it. It is done once the tray icon
        // is embedded, which says nothing about the hot keys: a test that presses one calls
        // awaitHotkeys() as well.
        program.start(arguments);
        // start() has already waited up to 5 s for the process to come up, so a program that can't
        // be run fails here with its output and not after the 40 s wait below.
        ASSERT_TRUE(program.isRunning()) << program.output().toStdString();
        ASSERT_TRUE(waitUntil([this] { return x11.embeddedTrayIcon().has_value(); }, programStartTimeout,
                              "the tray icon to be embedded"))
            << program.output().toStdString();
    }

    TavrinoxProcess program;
    X11Windows x11;
};

TEST_F(TavrinoxProgramTest, SilentStartEmbedsTheTrayIconAndOpensNoWindow)
{
    startInTray();
    // The tray host reparented our icon into its own window.
    EXPECT_TRUE(x11.centre(*x11.embeddedTrayIcon()).has_value());
    EXPECT_TRUE(visibleMainWindows().isEmpty());
    EXPECT_TRUE(program.isRunning());
}

TEST_F(TavrinoxProgramTest, SecondStartOpensTheMainWindowOfTheFirstAndEnds)
{
    // The main window must be absent first, or its appearance later would prove nothing about the
    // second start.
    startInTray();
    ASSERT_TRUE(visibleMainWindows().isEmpty());

    // runSecondStart() yields an empty optional on a timeout or a crash, and that never equals 0,
    // so this one comparison covers all three ways to fail: a hang, a crash and a non-zero code.
    EXPECT_EQ(program.runSecondStart({QStringLiteral("--open-main-window")}), 0);
    // The end of the second process doesn't mean that the first one has drawn its window yet, so
    // the window is polled for on its own.
    ASSERT_TRUE(waitUntil([] { return !visibleMainWindows().isEmpty(); }, programStartTimeout, "the main window to show"));
    const QString window = visibleMainWindows().constFirst();
    const auto pid = commandOutput(QStringLiteral("xdotool"), {QStringLiteral("getwindowpid"), window});
    ASSERT_TRUE(pid.has_value());
    // The window has to belong to the process started first; the second one is gone by now.
    // trimmed() takes off the newline that xdotool prints after the number.
    EXPECT_EQ(pid->trimmed().toLongLong(), program.pid());

    // Closing it returns the program to the tray; it keeps running.
    ASSERT_TRUE(run(QStringLiteral("xdotool"), {QStringLiteral("windowclose"), window}) ||
                run(QStringLiteral("xdotool"), {QStringLiteral("windowunmap"), window}));
    EXPECT_TRUE(waitUntil([] { return visibleMainWindows().isEmpty(); }, 5s, "the main window to close"));
    EXPECT_TRUE(program.isRunning());
}

TEST_F(TavrinoxProgramTest, RegisteredHotKeyReachesTheApplicationState)
{
    startInTray();
    ASSERT_TRUE(program.awaitHotkeys());

    // The log is kept from the start of the program, so the line must be missing before the key
    // press for its later appearance to count as the effect of that press.
    ASSERT_FALSE(program.debugLog().contains(QStringLiteral("Capture requested action=region")));
    // Without a window argument xdotool feeds the key in through the X server's test extension, so
    // it goes through key grabs as a real key press does, whichever window has the focus.
    ASSERT_TRUE(run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+super+s")}));
    // The region action starts a capture: the screen is frozen and the selection overlay waits.
    EXPECT_TRUE(waitUntil(
        [this] { return program.debugLog().contains(QStringLiteral("Capture requested action=region")); }, 5s,
        "the region action in the debug log"))
        << program.debugLog().toStdString();
    // Waited for apart from the request above, so a failure tells a key press that never arrived
    // from a capture that could not freeze the screen.
    EXPECT_TRUE(waitUntil(
        [this] { return program.debugLog().contains(QStringLiteral("Frozen screen capture succeeded context=region")); },
        5s, "the frozen screen"))
        << program.debugLog().toStdString();
    // Escape ends the selection as a user cancellation.
    ASSERT_TRUE(run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Escape")}));
    EXPECT_TRUE(waitUntil(
        [this] { return program.debugLog().contains(QStringLiteral("Operation cancelled by user")); }, 5s,
        "the cancellation in the debug log"))
        << program.debugLog().toStdString();
}

TEST_F(TavrinoxProgramTest, QuitFromTheTrayMenuEndsWithZeroAndLeavesNoGrab)
{
    startInTray();
    ASSERT_TRUE(program.awaitHotkeys());
    // Gives the last check of this test its meaning: the grab has to be refused while the program
    // runs, or its success after the exit would show nothing about a release.
    ASSERT_FALSE(anotherClientCanGrabRegionShortcut()) << "the program should hold the region shortcut";

    // The count includes the tray icon's own window, so the menu is recognised by the number
    // rising above the value taken before the click, not by its being non-zero.
    const auto visibleWindows = [this] { return visibleWindowsOf(program.pid()).size(); };
    const qsizetype before = visibleWindows();
    std::optional<QPoint> icon;
    // The assignment inside the condition keeps the point from the poll that succeeded, and the
    // click below uses that same point. Waiting for the embedded icon alone would not do, since
    // trayIconTarget() also asks for it to be viewable and wholly on the screen.
    ASSERT_TRUE(waitUntil([&] { return (icon = x11.trayIconTarget()).has_value(); }, 5s, "the tray icon in place"));
    // One xdotool call moves the pointer and then presses button 3, the right button, so the click
    // lands where the move ended.
    ASSERT_TRUE(run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(icon->x()),
                                                QString::number(icon->y()), QStringLiteral("click"),
                                                QStringLiteral("3")}));
    // The menu opens with nothing selected: Up selects its last item, Quit.
    ASSERT_TRUE(waitUntil([&] { return visibleWindows() > before; }, 5s, "the tray menu to open"));
    ASSERT_TRUE(run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Up"), QStringLiteral("Return")}));

    EXPECT_EQ(program.waitForExit(5s), 0) << program.output().toStdString();
    // The X server drops a client's grabs when its connection closes, so once the program has
    // ended another client must get the shortcut with all four lock states.
    EXPECT_TRUE(anotherClientCanGrabRegionShortcut());
}

// Makes a round trip to the server for each call. The 0 argument (only_if_exists) has the server
// create an atom it doesn't know yet, so XCB_ATOM_NONE comes back just when there is no reply. The
// reply belongs to the caller and is freed here; free() accepts null.
xcb_atom_t internAtom(xcb_connection_t* c, const char* name)
{
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, quint16(strlen(name)), name), nullptr);
    const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return result;
}

// Asks the window to close the way a window manager's close button does (WM_DELETE_WINDOW);
// xdotool's windowclose destroys the window instead.
void requestClose(const X11Windows& x11, xcb_window_t window)
{
    xcb_connection_t* c = x11.connection();
    // Zeroed as a whole because xcb_send_event() always sends 32 bytes, including the fields that
    // are not set below.
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    // The layout ICCCM gives for such a message: the type is WM_PROTOCOLS, the first data word
    // names the protocol and the second carries a timestamp. Format 32 above says that the data
    // are read as 32-bit words.
    event.type = internAtom(c, "WM_PROTOCOLS");
    event.data.data32[0] = internAtom(c, "WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    // With an empty event mask the server delivers the event to the client that created the
    // window, whatever events that client has selected.
    xcb_send_event(c, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    // xcb only queues the request. Without the flush it could stay in the buffer while the caller
    // waits for the window to close.
    xcb_flush(c);
}

// Whether the window's own _NET_WM_STATE holds _NET_WM_STATE_SKIP_TASKBAR.
bool skipsTaskbar(const X11Windows& x11, xcb_window_t window)
{
    xcb_connection_t* c = x11.connection();
    const auto atom = [c](const char* name) { return internAtom(c, name); };
    const xcb_atom_t skip = atom("_NET_WM_STATE_SKIP_TASKBAR");
    // The length of 1024 counts 32-bit units, so up to 1024 atoms are read.
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, atom("_NET_WM_STATE"), XCB_ATOM_ATOM, 0, 1024), nullptr);
    bool found = false;
    // The server answers with format 0 when the window has no such property. That case, like a
    // failed request, leaves `found` false: the window does not skip the taskbar.
    if (reply && reply->format == 32) {
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
        // The value length is in bytes and an atom takes 4, so a reply of 8 bytes holds 2 atoms.
        // std::find() returns the end pointer when the atom is not among them.
        found = std::find(atoms, atoms + xcb_get_property_value_length(reply) / 4, skip)
                != atoms + xcb_get_property_value_length(reply) / 4;
    }
    free(reply);
    return found;
}

TEST_F(TavrinoxProgramTest, TheTaskbarSettingHoldsForTheMainWindowAfterReopening)
{
    // The state is the reverse of the setting: with `shows` false the window must carry the skip
    // state, with `shows` true it must not.
    for (const bool shows : {false, true}) {
        // On the first pass nothing runs and this returns at once. On the second it ends the
        // program that started with the other setting, since startInTray() has to begin a new
        // process that finds the new value at its start.
        program.stop();
        program.writeSettings({{QStringLiteral("general.showsDockIcon.v1"), shows}});
        startInTray();
        // The second opening is the point of the test: the window was closed in between, and the
        // state has to be there again when the same process shows it anew.
        for (int opening = 0; opening < 2; ++opening) {
            ASSERT_EQ(program.runSecondStart({QStringLiteral("--open-main-window")}), 0);
            ASSERT_TRUE(waitUntil([] { return !visibleMainWindows().isEmpty(); }, programStartTimeout, "the main window"))
                << "setting " << shows << ", opening " << opening;
            // xdotool prints window ids in decimal, which toULong() reads by default. The id is
            // looked up at each opening because a reopened window may have another one.
            const auto window = xcb_window_t(visibleMainWindows().constFirst().toULong());
            // The window manager has taken the window's state once it is framed and shown.
            EXPECT_TRUE(waitUntil([&] { return skipsTaskbar(x11, window) == !shows; }, 5s, "the taskbar state"))
                << "setting " << shows << ", opening " << opening;
            requestClose(x11, window);
            ASSERT_TRUE(waitUntil([] { return visibleMainWindows().isEmpty(); }, 5s, "the main window to close"));
        }
    }
}

// The taskbar setting written into the settings file by another process while the main window is
// open: the running program takes it, and the window enters and leaves the taskbar with it.
TEST_F(TavrinoxProgramTest, TheTaskbarSettingWrittenByAnotherProcessTakesEffect)
{
    // An unset variable reads as an empty string, so the test is skipped just when the session
    // says outright that it has no window manager.
    if (qEnvironmentVariable("X11_SESSION_WM") == QLatin1String("none")) {
        GTEST_SKIP() << "the taskbar state of a window already shown is the window manager's to change";
    }
    program.stop();
    program.writeSettings({{QStringLiteral("general.showsDockIcon.v1"), false}});
    startInTray();
    ASSERT_EQ(program.runSecondStart({QStringLiteral("--open-main-window")}), 0);
    ASSERT_TRUE(waitUntil([] { return !visibleMainWindows().isEmpty(); }, programStartTimeout, "the main window"));
    // Looks the window up by title at each poll instead of keeping an id. It is false when no main
    // window is visible, so a false result means "out of the taskbar" only while the window is
    // known to be open, which the wait above has established.
    const auto inTaskbar = [this] {
        const QStringList windows = visibleMainWindows();
        return !windows.isEmpty() && !skipsTaskbar(x11, xcb_window_t(windows.constFirst().toULong()));
    };
    // Settles the starting state. The loop then goes to true and back to false, so each pass waits
    // for a real change and can't pass on the state left from before.
    ASSERT_TRUE(waitUntil([&] { return !inTaskbar(); }, 5s, "the window out of the taskbar"));

    for (const bool shows : {true, false}) {
        // This writes from the test's process into the file of the running program, which is
        // neither restarted nor told of it in another way.
        program.writeSettings({{QStringLiteral("general.showsDockIcon.v1"), shows}});
        EXPECT_TRUE(waitUntil([&] { return inTaskbar() == shows; }, 5s, "the taskbar state")) << "setting " << shows;
    }
}

// Files the program reads from outside at every start, each replaced by a FIFO that no writer ever
// opens: the login item's entry (read before the tray icon appears) and the GTK settings (read
// when the main window draws its first tile). The program still comes up and keeps answering.
TEST_F(TavrinoxProgramTest, FifosInPlaceOfOutsideFilesStopNeitherTheStartNorTheMainWindow)
{
    // The same path that enableSilentLoginStart() builds from the autostart folder and the desktop
    // id, so the FIFO takes the place of the entry SetUp() registered.
    const QString entry = program.configHome() + QStringLiteral("/autostart/tavrinox.desktop");
    const QString gtkSettings = program.configHome() + QStringLiteral("/gtk-3.0/settings.ini");
    // The path has to be free for the FIFO. The assertion also shows that an entry was really
    // there, so the test does not trap a path nobody uses.
    ASSERT_TRUE(QFile::remove(entry));
    ASSERT_TRUE(makeFifo(entry));
    // TavrinoxProcess creates just its own config and state folders; the GTK folder has to be made
    // here.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(gtkSettings).absolutePath()));
    ASSERT_TRUE(makeFifo(gtkSettings));
    // A program stuck in one of them is let go at the end, so that it can be stopped.
    const auto release = qScopeGuard([&] {
        // Opening a FIFO for writing with O_NONBLOCK fails at once when no reader is there. With a
        // reader blocked in open(), it succeeds and lets that reader go on; closing the writer
        // then gives it end of file. The guard runs when the test body is left, before the
        // destructor of `program` waits for the exit.
        for (const QString& fifo : {entry, gtkSettings}) {
            const int writer = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (writer >= 0) {
                ::close(writer);
            }
        }
    });

    program.start();
    ASSERT_TRUE(waitUntil([this] { return x11.embeddedTrayIcon().has_value(); }, programStartTimeout,
                          "the tray icon to be embedded"))
        << program.output().toStdString();
    // The second process gets the same folders, so it too has to start and end with the FIFOs in
    // place.
    EXPECT_EQ(program.runSecondStart({QStringLiteral("--open-main-window")}), 0);
    ASSERT_TRUE(waitUntil([] { return !visibleMainWindows().isEmpty(); }, programStartTimeout, "the main window to show"));
    // Its first tiles are drawn; the program still answers a later start.
    EXPECT_EQ(program.runSecondStart({QStringLiteral("--open-main-window")}), 0);
    EXPECT_TRUE(program.isRunning());
}

// Puts a stub StatusNotifierWatcher on the session bus and plays the panel: the program registers
// its tray item with the stub, and the tests read the menu and choose from it over D-Bus. The
// watcher must be published before the program starts. It lives in the test's own process, so it
// answers only while this process handles its events.
class TavrinoxStatusNotifierTest : public TavrinoxProgramTest {
protected:
    void SetUp() override
    {
        TavrinoxProgramTest::SetUp();
        watcher = std::make_unique<StatusNotifierWatcherStub>();
        // A skip in SetUp() leaves out the test body, but TearDown() still runs; stop() then
        // returns at once because nothing was started.
        if (!watcher->publish()) {
            GTEST_SKIP() << "a StatusNotifierWatcher already runs on this bus";
        }
    }
    void TearDown() override
    {
        // The program ends before the watcher goes, so its orderly exit, checked by stop(), never
        // has to cope with a watcher that vanishes.
        program.stop();
        watcher.reset();
    }

    // A call that keeps answering the program's own calls to our watcher while it waits.
    static QDBusMessage callProgram(const QString& service, const QString& path, const QString& interface,
                                    const QString& method, const QVariantList& arguments)
    {
        QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, method);
        call.setArguments(arguments);
        // A timeout after 5 s or a refusal comes back as a message of type ErrorMessage, not as an
        // exception, which is why openMenu() checks the type before it reads arguments.
        return QDBusConnection::sessionBus().call(call, QDBus::BlockWithGui, 5000);
    }

    // The item's menu as a panel reads it when it opens: AboutToShow, then the layout.
    std::optional<DBusMenuNode> openMenu()
    {
        if (watcher->registeredSenders().isEmpty()) {
            return std::nullopt;
        }
        // The latest registration is the program started last, which matters to a test that starts
        // several one after another.
        const QString service = watcher->registeredSenders().constLast();
        const QDBusMessage menuPath =
            callProgram(service, QStringLiteral("/StatusNotifierItem"), QStringLiteral("org.freedesktop.DBus.Properties"),
                        QStringLiteral("Get"), {QStringLiteral("org.kde.StatusNotifierItem"), QStringLiteral("Menu")});
        if (menuPath.type() != QDBusMessage::ReplyMessage || menuPath.arguments().isEmpty()) {
            return std::nullopt;
        }
        // The reply to Get wraps the value: a D-Bus variant holding an object path, whose text is
        // the path of the menu.
        const QString path =
            menuPath.arguments().constFirst().value<QDBusVariant>().variant().value<QDBusObjectPath>().path();
        const QString menuInterface = QStringLiteral("com.canonical.dbusmenu");
        // Id 0 is the root of the menu. This call has effects of its own: the program freezes the
        // screen at it, so each poll through openMenu() counts as one more opening of the menu.
        // Its reply is not used.
        callProgram(service, path, menuInterface, QStringLiteral("AboutToShow"), {0});
        // Asks for the tree below the root: parent 0, depth -1 for all levels, and an empty list
        // of names for all properties. The reply holds a revision number and then the layout,
        // hence the two arguments required and the index 1 below.
        const QDBusMessage layout =
            callProgram(service, path, menuInterface, QStringLiteral("GetLayout"), {0, -1, QStringList()});
        if (layout.type() != QDBusMessage::ReplyMessage || layout.arguments().size() < 2) {
            return std::nullopt;
        }
        DBusMenuNode root;
        layout.arguments().at(1).value<QDBusArgument>() >> root;
        // Kept for the Event calls of the tests, and set only after the whole menu has been read,
        // so a test must have opened the menu before it can choose an item.
        menuService = service;
        menuObjectPath = path;
        return root;
    }

    std::unique_ptr<StatusNotifierWatcherStub> watcher;
    QString menuService;
    QString menuObjectPath;
};

TEST_F(TavrinoxStatusNotifierTest, TrayMenuShowsTheItemsInTheConfiguredLanguage)
{
    program.writeSettings({{QStringLiteral("general.language.v1"), QStringLiteral("japanese")}});
    program.start();
    ASSERT_TRUE(waitUntil([this] { return !watcher->registeredSenders().isEmpty(); }, programStartTimeout,
                          "the program to register its tray item"))
        << program.output().toStdString();

    std::optional<DBusMenuNode> root;
    ASSERT_TRUE(waitUntil([&] { return (root = openMenu()) && !root->children.isEmpty(); }, 5s, "the tray menu"));
    QStringList labels;
    QStringList disabled;
    // Hidden items are passed over as a panel would. A separator appears in `labels` as a dash, so
    // the comparison below covers the grouping and order too, but it is never counted as disabled.
    for (const DBusMenuNode& item : root->children) {
        if (!item.isVisible()) {
            continue;
        }
        labels.append(item.isSeparator() ? QStringLiteral("—") : item.label());
        if (!item.isSeparator() && !item.isEnabled()) {
            disabled.append(item.label());
        }
    }
    EXPECT_EQ(labels, (QStringList{"メインウィンドウを開く", "設定を開く", "保存フォルダを開く", "—", "範囲撮影",
                                   "ウィンドウ撮影", "全画面撮影", "スクロール撮影", "—", "最近の撮影を開く", "ピン留め",
                                   "OCR", "最近の撮影を OCR", "カラー取得", "—", "Tavrinox を終了"}));
    // Nothing captured yet: the recent capture, its pin and its text wait for one.
    EXPECT_EQ(disabled, (QStringList{"最近の撮影を開く", "ピン留め", "最近の撮影を OCR"}));

    // Choosing Quit the way a panel does ends the program with 0.
    const DBusMenuNode& quit = root->children.constLast();
    // The arguments are the item id, the event name, a data variant and a timestamp. The suffix in
    // 0u matters: the timestamp must travel as an unsigned integer for the call to match the
    // method's signature.
    callProgram(menuService, menuObjectPath, QStringLiteral("com.canonical.dbusmenu"), QStringLiteral("Event"),
                {quit.id, QStringLiteral("clicked"), QVariant::fromValue(QDBusVariant(0)), 0u});
    EXPECT_EQ(program.waitForExit(5s), 0) << program.output().toStdString();
}

// A panel shows the menu itself, after asking the program (AboutToShow): a capture chosen from it
// starts from the screen frozen then, before the panel drew the menu.
TEST_F(TavrinoxStatusNotifierTest, RegionFromThePanelsMenuStartsFromTheScreenFrozenAsTheMenuOpened)
{
    // The language is fixed because the item is found by its English label below.
    program.writeSettings({{QStringLiteral("general.language.v1"), QStringLiteral("english")}});
    program.start();
    ASSERT_TRUE(waitUntil([this] { return !watcher->registeredSenders().isEmpty(); }, programStartTimeout,
                          "the program to register its tray item"))
        << program.output().toStdString();
    std::optional<DBusMenuNode> root;
    ASSERT_TRUE(waitUntil([&] { return (root = openMenu()) && !root->children.isEmpty(); }, 5s, "the tray menu"));
    // The menu is only read over D-Bus and not drawn here, so the selection is recognised by the
    // number of visible windows rising above this one.
    const qsizetype windowsBefore = visibleWindowsOf(program.pid()).size();
    const auto region = std::find_if(root->children.cbegin(), root->children.cend(),
                                     [](const DBusMenuNode& item) { return item.label() == QLatin1String("Region"); });
    // Must hold before `region` is dereferenced: std::find_if() returns the end iterator when no
    // top-level item has the label.
    ASSERT_NE(region, root->children.cend());
    callProgram(menuService, menuObjectPath, QStringLiteral("com.canonical.dbusmenu"), QStringLiteral("Event"),
                {region->id, QStringLiteral("clicked"), QVariant::fromValue(QDBusVariant(0)), 0u});
    ASSERT_TRUE(waitUntil(
        [this] { return program.debugLog().contains(QStringLiteral("Frozen screen capture succeeded context=region")); },
        5s, "the frozen screen"))
        << program.debugLog().toStdString();
    EXPECT_TRUE(program.debugLog().contains(QStringLiteral("frozenBeforeMenu=true"))) << program.debugLog().toStdString();
    // The screen is frozen as the menu opens; Escape goes to the selection once it shows.
    ASSERT_TRUE(waitUntil([&] { return visibleWindowsOf(program.pid()).size() > windowsBefore; }, 5s,
                          "the selection to show"));
    ASSERT_TRUE(run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Escape")}));
    EXPECT_TRUE(waitUntil([this] { return program.debugLog().contains(QStringLiteral("Operation cancelled by user")); },
                          5s, "the cancellation"));
}

// A panel reports the menu's close and the chosen item as two messages, the close first when it
// draws its menu with Qt: either way the capture takes the screen frozen as the menu opened.
TEST_F(TavrinoxStatusNotifierTest, RegionFromThePanelsMenuKeepsItsFreezeWhicheverMessageComesFirst)
{
    program.writeSettings({{QStringLiteral("general.language.v1"), QStringLiteral("english")}});
    program.start();
    ASSERT_TRUE(waitUntil([this] { return !watcher->registeredSenders().isEmpty(); }, programStartTimeout,
                          "the program to register its tray item"))
        << program.output().toStdString();
    const auto event = [this](int id, const char* name) {
        callProgram(menuService, menuObjectPath, QStringLiteral("com.canonical.dbusmenu"), QStringLiteral("Event"),
                    {id, QString::fromLatin1(name), QVariant::fromValue(QDBusVariant(0)), 0u});
    };
    const QString frozen = QStringLiteral("Frozen screen capture succeeded context=region");
    // Both orders run against one program and one growing log. Looking for a line would find that
    // of the first pass again, so each pass compares counts with those taken just before it.
    for (const bool closedFirst : {true, false}) {
        SCOPED_TRACE(closedFirst ? "closed, then clicked" : "clicked, then closed");
        std::optional<DBusMenuNode> root;
        ASSERT_TRUE(waitUntil([&] { return (root = openMenu()) && !root->children.isEmpty(); }, 5s, "the tray menu"));
        const auto region = std::find_if(root->children.cbegin(), root->children.cend(),
                                         [](const DBusMenuNode& item) { return item.label() == QLatin1String("Region"); });
        ASSERT_NE(region, root->children.cend());
        const qsizetype freezesBefore = program.debugLog().count(frozen);
        const qsizetype cancelsBefore = program.debugLog().count(QStringLiteral("Operation cancelled by user"));
        const qsizetype windowsBefore = visibleWindowsOf(program.pid()).size();
        if (closedFirst) {
            // Item 0 stands for the menu as a whole, so this is the panel reporting that the menu
            // closed.
            event(0, "closed");
            event(region->id, "clicked");
        } else {
            event(region->id, "clicked");
            event(0, "closed");
        }
        ASSERT_TRUE(waitUntil([&] { return program.debugLog().count(frozen) > freezesBefore; }, 5s, "the frozen screen"))
            << program.debugLog().toStdString();
        const QString log = program.debugLog();
        // Cuts out the newest matching line: from the last occurrence of the text to the next
        // newline. The flag is then checked on this pass's capture and not on an earlier one.
        const QString line = log.mid(log.lastIndexOf(frozen)).section(QLatin1Char('\n'), 0, 0);
        EXPECT_TRUE(line.contains(QStringLiteral("frozenBeforeMenu=true"))) << line.toStdString();
        ASSERT_TRUE(waitUntil([&] { return visibleWindowsOf(program.pid()).size() > windowsBefore; }, 5s,
                              "the selection to show"));
        ASSERT_TRUE(run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Escape")}));
        // The next pass starts only after the cancellation is logged, so it opens the menu with
        // this capture already over.
        ASSERT_TRUE(waitUntil(
            [&] { return program.debugLog().count(QStringLiteral("Operation cancelled by user")) > cancelsBefore; }, 5s,
            "the cancellation"));
    }
}

// Quitting right after a full-display press, the two ways a desktop asks: the tray menu's Quit
// and SIGTERM (logout, shutdown). The capture being saved is waited for, then the program ends.
TEST_F(TavrinoxStatusNotifierTest, QuitRightAfterAFullDisplayPressStillSavesTheCapture)
{
    for (const bool bySignal : {false, true}) {
        SCOPED_TRACE(bySignal ? "SIGTERM" : "tray menu");
        QTemporaryDir saveFolder;
        ASSERT_TRUE(saveFolder.isValid());
        // A program of its own for each pass, with a new home and so an empty debug log; the
        // fixture's `program` is never started here. If an assertion leaves the test early, the
        // destructor of `app` still ends it.
        TavrinoxProcess app;
        app.writeSettings({{AppSettingsKeys::saveDirectoryPath, saveFolder.path()},
                           {ExportPreferenceKeys::saveToLocal, true},
                           {ExportPreferenceKeys::copyToClipboard, true},
                           {ExportPreferenceKeys::showNotification, true},
                           {ExportPreferenceKeys::openAnnotation, false},
                           {ExportPreferenceKeys::format, QStringLiteral("png")},
                           {ExportPreferenceKeys::includeCursor, false}});
        app.enableSilentLoginStart();
        // Compared with the count after the start, so a registration from the first pass can't be
        // taken for that of the second.
        const qsizetype itemsBefore = watcher->registeredSenders().size();
        app.start();
        ASSERT_TRUE(waitUntil(
            [&] {
                return watcher->registeredSenders().size() > itemsBefore &&
                       app.debugLog().contains(QStringLiteral("Hotkey registered"));
            },
            programStartTimeout, "the tray item and the hot keys"))
            << app.output().toStdString();
        // The menu is read before the capture, so that quitting later takes a single call and
        // falls while the save is under way.
        std::optional<DBusMenuNode> root;
        ASSERT_TRUE(waitUntil([&] { return (root = openMenu()) && !root->children.isEmpty(); }, 5s, "the tray menu"));
        const int quitItem = root->children.constLast().id;

        ASSERT_TRUE(run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("10"), QStringLiteral("10")}));
        ASSERT_TRUE(run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+super+c")}));
        ASSERT_TRUE(waitUntil(
            [&] { return app.debugLog().contains(QStringLiteral("Frozen screen capture succeeded context=fullDisplay")); },
            5s, "the full display to be taken"))
            << app.debugLog().toStdString();
        // The save has begun: quit now.
        if (bySignal) {
            // Sent directly instead of through stop(), which also accepts a program that dies of
            // the signal. Here such a death gives no exit code and fails the check for 0 below.
            ASSERT_EQ(::kill(pid_t(app.pid()), SIGTERM), 0);
        } else {
            callProgram(menuService, menuObjectPath, QStringLiteral("com.canonical.dbusmenu"), QStringLiteral("Event"),
                        {quitItem, QStringLiteral("clicked"), QVariant::fromValue(QDBusVariant(0)), 0u});
        }

        EXPECT_EQ(app.waitForExit(15s), 0) << app.output().toStdString();
        // Counted after the process has ended, so nothing can still be added. The folder is new
        // for each pass, which makes 1 the number of files from this one capture.
        const QStringList written = QDir(saveFolder.path()).entryList({QStringLiteral("*.png")}, QDir::Files);
        EXPECT_EQ(written.size(), 1) << "1 capture requested, " << written.size() << " written\n"
                                     << app.debugLog().toStdString();
        const QString log = app.debugLog();
        // Shows that the program ended for the reason this pass gave it, so the two passes really
        // cover two ways to quit.
        EXPECT_TRUE(log.contains(QStringLiteral("Quit requested reason=") +
                                 (bySignal ? QStringLiteral("SIGTERM") : QStringLiteral("trayMenu"))))
            << log.toStdString();
        EXPECT_TRUE(log.contains(QStringLiteral("Captured image finalized"))) << log.toStdString();
    }
}

} // namespace
} // namespace tavrinox::test
