// Start-up of the real program: time from the process start until the tray host has embedded its
// icon, and resident memory 5 s after the start with nothing open. Median of 10 runs after one
// warm-up run, each a silent login start (tray only) with fresh settings.
// Needs the test session: scripts/with-x11-session.sh -- build/bench/ProgramStartupBench
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <thread>
#include <vector>

#include "platform/linux/JsonFileUserDefaults.h"
#include "platform/linux/XdgAutostartLoginItem.h"
#include "bench/MachineFigures.h"

namespace {

using tavrinox::bench::median;
using tavrinox::bench::residentMebibytes;

using Clock = std::chrono::steady_clock;
constexpr int kRuns = 10;
// Counted from the process start, not from the moment the icon appears. The printed texts spell
// out 5 s, so change them together with this value.
constexpr auto kRssDelay = std::chrono::seconds(5);

// WM_CLASS holds two strings, instance and class, each ended by a zero byte. Building the result
// with an explicit length keeps both, so a search can match either. The limit of 256 counts 4-byte
// units, that is 1024 bytes. A window that has vanished gives no reply and so an empty string.
QString windowClass(xcb_connection_t* c, xcb_window_t w)
{
    xcb_get_property_reply_t* reply =
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 256), nullptr);
    QString result;
    if (reply) {
        result = QString::fromLatin1(static_cast<const char*>(xcb_get_property_value(reply)),
                                     xcb_get_property_value_length(reply));
    }
    free(reply);
    return result;
}

// Searches depth first below top, without testing top itself, and stops at the first window whose
// class contains needle (case matters). A window destroyed during the walk counts as having no
// match. found is written only on a match.
bool subtreeHas(xcb_connection_t* c, xcb_window_t top, const char* needle, xcb_window_t* found = nullptr)
{
    xcb_query_tree_reply_t* reply = xcb_query_tree_reply(c, xcb_query_tree(c, top), nullptr);
    if (!reply) {
        return false;
    }
    bool has = false;
    const xcb_window_t* children = xcb_query_tree_children(reply);
    for (int i = 0; i < xcb_query_tree_children_length(reply) && !has; ++i) {
        if (windowClass(c, children[i]).contains(QLatin1String(needle))) {
            if (found) {
                *found = children[i];
            }
            has = true;
        } else {
            has = subtreeHas(c, children[i], needle, found);
        }
    }
    free(reply);
    return has;
}

bool trayIconEmbedded(xcb_connection_t* c, xcb_window_t root)
{
    xcb_window_t tray = 0;
    // The icon counts only beneath the tray host's window, so a program window elsewhere on the
    // screen does not end the wait. The && keeps the second search from running with tray still 0.
    return subtreeHas(c, root, "trayer", &tray) && subtreeHas(c, tray, "Tavrinox");
}

struct Sample {
    double trayMs;
    double rssMb;
};

std::optional<Sample> runOnce(xcb_connection_t* c, xcb_window_t root)
{
    // Each run gets its own folder, removed on return. It is declared before the process object,
    // so it outlives it.
    QTemporaryDir home;
    const QString config = home.filePath(QStringLiteral("config"));
    QDir().mkpath(config + QStringLiteral("/Tavrinox"));
    {
        tavrinox::JsonFileUserDefaults defaults(config + QStringLiteral("/Tavrinox/defaults.json"));
        defaults.setBool(QStringLiteral("onboarding.completed.v1"), true);
    }
    tavrinox::XdgAutostartLoginItem::Options login;
    login.autostartFolder = config + QStringLiteral("/autostart");
    login.desktopId = QStringLiteral("tavrinox");
    login.executablePath = QStringLiteral(TAVRINOX_PROGRAM_PATH);
    tavrinox::XdgAutostartLoginItem(login).registerItem();

    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The child reads the settings seeded above only because XDG_CONFIG_HOME points to the same
    // folder. The xcb platform makes its windows X11 windows, which the tree search can see.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    env.insert(QStringLiteral("XDG_STATE_HOME"), home.filePath(QStringLiteral("state")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);

    // The clock starts before start(), so creating the process is part of the measured time.
    const Clock::time_point started = Clock::now();
    program.start(QStringLiteral(TAVRINOX_PROGRAM_PATH), {});
    std::optional<double> trayMs;
    // Each pass costs a walk through the window tree plus the 500 µs sleep, which limits how
    // finely the time is resolved. Without an icon in 10 s, trayMs stays empty and the run yields
    // no sample.
    while (Clock::now() - started < std::chrono::seconds(10)) {
        if (trayIconEmbedded(c, root)) {
            trayMs = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
            break;
        }
        QThread::usleep(500);
    }
    std::optional<Sample> sample;
    if (trayMs) {
        // An icon after 400 ms leaves 4.6 s to sleep. If it took longer than 5 s, the moment has
        // passed and memory is read at once.
        std::this_thread::sleep_until(started + kRssDelay);
        sample = Sample{*trayMs, residentMebibytes(program.processId())};
    }
    program.terminate();
    if (!program.waitForFinished(5000)) {
        program.kill();
        program.waitForFinished(2000);
    }
    // The tray host forgets the icon once its window is gone.
    const Clock::time_point gone = Clock::now();
    // An icon left from this run would be found at once by the next one and give a start time near
    // zero. The 3 s limit keeps a stuck icon from blocking the benchmark.
    while (trayIconEmbedded(c, root) && Clock::now() - gone < std::chrono::seconds(3)) {
        QThread::msleep(5);
    }
    return sample;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    // xcb_connect returns an object even when it fails, so the error has to be asked for; a null
    // test would not catch it.
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "ProgramStartupBench needs an X server with a tray host (see scripts/with-x11-session.sh)\n");
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    // Checked up front, since without a tray host a run would spend its full 10 s waiting for an
    // icon.
    if (!subtreeHas(c, root, "trayer")) {
        std::fprintf(stderr, "ProgramStartupBench needs a tray host (trayer) in the session\n");
        return 1;
    }
    runOnce(c, root);  // warm-up: caches, fonts, the bus
    std::vector<double> tray;
    std::vector<double> rss;
    for (int i = 0; i < kRuns; ++i) {
        const auto sample = runOnce(c, root);
        // One missing icon ends the benchmark, so the figures below cover exactly kRuns samples
        // and the vectors are not empty.
        if (!sample) {
            std::fprintf(stderr, "run %d: the tray icon did not appear\n", i + 1);
            return 1;
        }
        tray.push_back(sample->trayMs);
        rss.push_back(sample->rssMb);
        std::printf("run %2d: tray icon embedded after %7.1f ms, RSS after 5 s %6.1f MiB\n", i + 1, sample->trayMs,
                    sample->rssMb);
    }
    std::printf("ProgramStartup/tray_ready_ms median %.1f (min %.1f, max %.1f; target < 400)\n", median(tray),
                *std::min_element(tray.begin(), tray.end()), *std::max_element(tray.begin(), tray.end()));
    std::printf("ProgramStartup/rss_5s_mib    median %.1f (min %.1f, max %.1f; target <= 31, Flameshot's daemon)\n", median(rss),
                *std::min_element(rss.begin(), rss.end()), *std::max_element(rss.begin(), rss.end()));
    xcb_disconnect(c);
    return 0;
}
