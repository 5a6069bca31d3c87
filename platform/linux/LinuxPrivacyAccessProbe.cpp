/*
 * Answers whether a privacy resource is open to this process by looking at what the system
 * exposes. answer picks one check per resource: the screen probe, device nodes, names on the
 * session bus or other users' files. No answer is stored here, so each call looks afresh, and a
 * calendar query can block on the bus. For devices and calendars, unknown means there was nothing
 * to judge by, while notGranted means device nodes were found and none could be used.
 */
#include "platform/linux/LinuxPrivacyAccessProbe.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QFileInfo>

#include <unistd.h>

namespace tavrinox {

namespace {

constexpr int kBusCallTimeoutMs = 1000;
const QString kCalendarServicePrefix = QStringLiteral("org.gnome.evolution.dataserver.Calendar");

bool accessible(const QString& path, int mode) { return ::access(QFile::encodeName(path).constData(), mode) == 0; }

// Reading the names needs R_OK and reaching the entries needs X_OK; the isDir test keeps out an
// executable file, which can pass both.
bool listable(const QString& folder)
{
    return QFileInfo(folder).isDir() && accessible(folder, R_OK | X_OK);
}

// An unreachable bus, an error, a timeout and an empty reply all give an empty list, so the caller
// cannot tell them apart.
QStringList busNames(const QString& method)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        return {};
    }
    const QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                                             QStringLiteral("/org/freedesktop/DBus"),
                                                             QStringLiteral("org.freedesktop.DBus"), method);
    const QDBusMessage reply = bus.call(call, QDBus::Block, kBusCallTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        return {};
    }
    return reply.arguments().constFirst().toStringList();
}

} // namespace

LinuxPrivacyAccessProbe::LinuxPrivacyAccessProbe(std::shared_ptr<ScreenCaptureAccess> screen, Folders folders)
    : screen_(std::move(screen)), folders_(std::move(folders))
{
}

PrivacyAccessAnswer LinuxPrivacyAccessProbe::answer(PrivacyResource resource) const
{
    switch (resource) {
    case PrivacyResource::screen:
    case PrivacyResource::windowList:
        if (!screen_) {
            return PrivacyAccessAnswer::unknown;
        }
        return screen_->preflight().granted ? PrivacyAccessAnswer::granted : PrivacyAccessAnswer::notGranted;
    case PrivacyResource::microphone:
        // The final c matters: pcmC0D0c matches, while the playback node pcmC0D0p does not.
        return deviceNodes(folders_.devices + QStringLiteral("/snd"), {QStringLiteral("pcmC*D*c")});
    case PrivacyResource::camera:
        return deviceNodes(folders_.devices, {QStringLiteral("video*")});
    case PrivacyResource::calendars:
    case PrivacyResource::reminders:
        return calendarStore();
    case PrivacyResource::allFiles:
        return allFiles();
    }
    return PrivacyAccessAnswer::unknown;
}

PrivacyAccessAnswer LinuxPrivacyAccessProbe::deviceNodes(const QString& folder, const QStringList& patterns) const
{
    // Device nodes are neither regular files nor folders, so QDir lists them only with
    // QDir::System.
    const QStringList nodes = QDir(folder).entryList(patterns, QDir::System | QDir::Files | QDir::NoDotAndDotDot);
    if (nodes.isEmpty()) {
        return PrivacyAccessAnswer::unknown;
    }
    for (const QString& node : nodes) {
        if (accessible(folder + QLatin1Char('/') + node, R_OK | W_OK)) {
            return PrivacyAccessAnswer::granted;
        }
    }
    return PrivacyAccessAnswer::notGranted;
}

PrivacyAccessAnswer LinuxPrivacyAccessProbe::calendarStore() const
{
    // Activatable names are asked for only if no running one matches, so a silent bus can hold the
    // caller for two timeouts, about 2 s.
    for (const QString& method : {QStringLiteral("ListNames"), QStringLiteral("ListActivatableNames")}) {
        for (const QString& name : busNames(method)) {
            if (name.startsWith(kCalendarServicePrefix)) {
                return PrivacyAccessAnswer::granted;
            }
        }
    }
    return PrivacyAccessAnswer::unknown;
}

PrivacyAccessAnswer LinuxPrivacyAccessProbe::allFiles() const
{
    if (listable(folders_.rootHome) || accessible(folders_.shadowFile, R_OK)) {
        return PrivacyAccessAnswer::granted;
    }
    const QString ownHome = QDir::cleanPath(folders_.ownHome.isEmpty() ? QDir::homePath() : folders_.ownHome);
    const QStringList entries = QDir(folders_.homes).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        const QString home = QDir::cleanPath(folders_.homes + QLatin1Char('/') + entry);
        // Our own home is normally readable and would prove nothing. The comparison is textual,
        // hence cleanPath on both sides: /home/user/ and /home/user must be equal.
        if (home == ownHome || entry.startsWith(QLatin1Char('.')) || entry == QLatin1String("lost+found")) {
            continue;
        }
        if (listable(home)) {
            return PrivacyAccessAnswer::granted;
        }
    }
    // Also the answer when there is no other home to try.
    return PrivacyAccessAnswer::notGranted;
}

} // namespace tavrinox
