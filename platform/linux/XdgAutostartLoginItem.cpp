/*
 * Keeps the program starting at login through one desktop entry and caches nothing about that
 * file. The constructor settles folder, id and program path once, and filePath() joins them into
 * the one path that all operations use. registerItem() writes entryText() there, with the program
 * path escaped first as an Exec argument and then as a string value. status() reads the file back
 * and undoes those layers in the opposite order through readDesktopEntry() and execProgram(), so a
 * change to the escaping on one side needs its counterpart on the other.
 */
#include "platform/linux/XdgAutostartLoginItem.h"

#include "core/io/OutsideFile.h"
#include "core/io/PosixFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStandardPaths>

#include <cstring>

namespace tavrinox {

namespace {

// The escapes of a Desktop Entry string value.
QString escapeValue(const QString& value)
{
    // The backslash is escaped as well, or a value holding a backslash followed by n would come
    // back as a line break. A path a\b is already a\\b after quotedExecArgument() and so stands as
    // a\\\\b in the file.
    QString out;
    out.reserve(value.size());
    for (const QChar ch : value) {
        switch (ch.unicode()) {
        case '\\': out += QStringLiteral("\\\\"); break;
        case '\n': out += QStringLiteral("\\n"); break;
        case '\t': out += QStringLiteral("\\t"); break;
        case '\r': out += QStringLiteral("\\r"); break;
        default: out += ch;
        }
    }
    return out;
}

// Reverses escapeValue() and also accepts \s for a space, which that function does not write. An
// unknown escape keeps its backslash, so \x stays \x.
QString unescapeValue(const QString& value)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        // A backslash at the very end is kept as it is; the length test also keeps the ++i below
        // inside the string.
        if (value[i] != u'\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        switch (value[++i].unicode()) {
        case 's': out += u' '; break;
        case 'n': out += u'\n'; break;
        case 't': out += u'\t'; break;
        case 'r': out += u'\r'; break;
        case '\\': out += u'\\'; break;
        default: out += u'\\'; out += value[i];
        }
    }
    return out;
}

// A desktop entry is a few hundred bytes; anything this large is not ours.
constexpr qint64 kMaximumEntryBytes = 256 * 1024;

// The keys of the [Desktop Entry] group; localised keys are left out. Read at every start, so a
// FIFO or a device in the entry's place must neither block nor fill the memory.
QMap<QString, QString> readDesktopEntry(const OutsideFileRead& file)
{
    QMap<QString, QString> keys;
    bool inEntry = false;
    for (const QByteArray& rawLine : file.bytes.split('\n')) {
        const QString line = QString::fromUtf8(rawLine).trimmed();
        if (line.isEmpty() || line.startsWith(u'#')) {
            continue;
        }
        if (line.startsWith(u'[')) {
            // Any other group header switches reading off again, so an Exec in a later group
            // cannot be mistaken for the entry's own.
            inEntry = line == QStringLiteral("[Desktop Entry]");
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        // An index of -1 is a line without an equals sign, 0 one without a key; both are passed
        // over.
        if (!inEntry || equals <= 0) {
            continue;
        }
        const QString key = line.left(equals).trimmed();
        // A bracket marks a localised key such as Name[de]. Of duplicate keys the first one
        // counts.
        if (!key.contains(u'[') && !keys.contains(key)) {
            // Only the first equals sign separates: Exec=env A=b gives the value "env A=b".
            keys.insert(key, line.mid(equals + 1).trimmed());
        }
    }
    return keys;
}

} // namespace

XdgAutostartLoginItem::XdgAutostartLoginItem() : XdgAutostartLoginItem(Options{}) {}

// Only empty options are filled in; a given id or folder is used exactly as passed, without the
// checks made on the derived id.
XdgAutostartLoginItem::XdgAutostartLoginItem(Options options) : options_(std::move(options))
{
    if (options_.autostartFolder.isEmpty()) {
        options_.autostartFolder =
            QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/autostart");
    }
    if (options_.desktopId.isEmpty()) {
        const bool gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
        options_.desktopId = gui ? QGuiApplication::desktopFileName() : QString();
        if (options_.desktopId.endsWith(QStringLiteral(".desktop"))) {
            // Eight characters are the length of ".desktop", which filePath() appends again.
            options_.desktopId.chop(8);
        }
        // A slash in the id would put the file outside the autostart folder.
        if (options_.desktopId.isEmpty() || options_.desktopId.contains(u'/')) {
            options_.desktopId = QStringLiteral("tavrinox");
        }
    }
    // Qt knows the program's path only through an application object; without one the path stays
    // empty and registerItem() refuses to write.
    if (options_.executablePath.isEmpty() && QCoreApplication::instance()) {
        options_.executablePath = QCoreApplication::applicationFilePath();
    }
}

QString XdgAutostartLoginItem::filePath() const
{
    return options_.autostartFolder + u'/' + options_.desktopId + QStringLiteral(".desktop");
}

// The argument is quoted whether or not it needs it. The four characters given a backslash are
// those that stay special between double quotes: /opt/a$b 5% becomes "/opt/a\$b 5%%".
QString XdgAutostartLoginItem::quotedExecArgument(const QString& argument)
{
    QString quoted = QStringLiteral("\"");
    for (const QChar ch : argument) {
        if (ch == u'"' || ch == u'`' || ch == u'$' || ch == u'\\') {
            quoted += u'\\';
        }
        // A lone percent sign would start a field code.
        quoted += ch == u'%' ? QStringLiteral("%%") : QString(ch);
    }
    return quoted + u'"';
}

// Takes only the first argument: "/opt/my app" --quiet gives /opt/my app. The value's own escapes
// come off first, then the quoting, and the doubled percent signs last.
QString XdgAutostartLoginItem::execProgram(const QString& execValue)
{
    const QString exec = unescapeValue(execValue);
    qsizetype i = 0;
    while (i < exec.size() && (exec[i] == u' ' || exec[i] == u'\t')) {
        ++i;
    }
    QString program;
    if (i < exec.size() && exec[i] == u'"') {
        // The loop has no end condition of its own: it leaves at the closing quote, or returns
        // empty when the text runs out first.
        for (++i;; ++i) {
            if (i >= exec.size()) {
                return {};  // unterminated quote
            }
            if (exec[i] == u'"') {
                break;
            }
            // The character after a backslash is taken literally, so an escaped quote does not end
            // the argument.
            if (exec[i] == u'\\' && i + 1 < exec.size()) {
                ++i;
            }
            program += exec[i];
        }
    } else {
        while (i < exec.size() && exec[i] != u' ' && exec[i] != u'\t') {
            program += exec[i++];
        }
    }
    return program.replace(QStringLiteral("%%"), QStringLiteral("%"));
}

QByteArray XdgAutostartLoginItem::entryText() const
{
    // Both values go in through one arg() call, which replaces in a single pass; with chained
    // calls a %2 inside the name would be taken for the second place marker.
    const QString text = QStringLiteral("[Desktop Entry]\n"
                                        "Type=Application\n"
                                        "Name=%1\n"
                                        "Exec=%2\n"
                                        "Terminal=false\n"
                                        "X-GNOME-Autostart-enabled=true\n")
                             .arg(escapeValue(options_.name), escapeValue(quotedExecArgument(options_.executablePath)));
    return text.toUtf8();
}

LoginItemStatus XdgAutostartLoginItem::status() const
{
    const OutsideFileRead file = readOutsideFile(filePath(), kMaximumEntryBytes);
    if (!file.isRead()) {
        // Only a missing file means not registered; an entry that is there but could not be read
        // counts as notFound.
        return file.status == OutsideFileRead::Status::missing ? LoginItemStatus::notRegistered
                                                               : LoginItemStatus::notFound;
    }
    const QMap<QString, QString> keys = readDesktopEntry(file);
    // A key that is absent yields an empty string and so does not switch the entry off.
    if (keys.value(QStringLiteral("Hidden")) == QStringLiteral("true")
        || keys.value(QStringLiteral("X-GNOME-Autostart-enabled")) == QStringLiteral("false")) {
        return LoginItemStatus::requiresApproval;
    }
    QString program = execProgram(keys.value(QStringLiteral("Exec")));
    // A bare program name is looked up in PATH; when nothing matches, the result is empty and is
    // caught below.
    if (!program.isEmpty() && !program.contains(u'/')) {
        program = QStandardPaths::findExecutable(program);
    }
    const QFileInfo info(program);
    // The file test is needed beside the executable one, because a folder can carry execute
    // permission too.
    if (program.isEmpty() || !info.isFile() || !info.isExecutable()) {
        return LoginItemStatus::notFound;
    }
    return LoginItemStatus::enabled;
}

// Gives the path only when something other than a regular file holds the entry's place. All other
// outcomes, a missing entry among them, give nullopt.
std::optional<QString> XdgAutostartLoginItem::entryInTheWay() const
{
    // Only the kind of file is asked for: a FIFO is opened without blocking and not read.
    if (readOutsideFile(filePath(), 0).status == OutsideFileRead::Status::notRegularFile) {
        return filePath();
    }
    return std::nullopt;
}

// Replaces whatever entry is there, so registering again also drops a Hidden=true or a disabled
// autostart key, and the item counts as switched on again.
void XdgAutostartLoginItem::registerItem()
{
    // Always throws, so nothing after a call to it runs.
    const auto fail = [this](const QString& reason) {
        throw LoginItemError(LoginItemError::Code::cannotRegister,
                             QStringLiteral("Could not write the login item %1: %2").arg(filePath(), reason));
    };
    if (options_.executablePath.isEmpty()) {
        fail(QStringLiteral("the program's path is unknown."));
    }
    if (makePrivateFolders(options_.autostartFolder) != 0) {
        fail(QStringLiteral("the autostart folder cannot be created."));
    }
    // Written beside and renamed into place: the session never reads half an entry. It runs a
    // command at every login, so only its owner may change it, whatever the umask.
    if (const int error = replaceFileAtomically(filePath(), entryText(), 0600); error != 0) {
        fail(QString::fromLocal8Bit(std::strerror(error)));
    }
}

void XdgAutostartLoginItem::unregisterItem()
{
    QFile file(filePath());
    // remove() also fails when there is no file, but then the wanted state is already reached;
    // only an entry that still exists is an error.
    if (!file.remove() && QFileInfo::exists(filePath())) {
        throw LoginItemError(LoginItemError::Code::cannotUnregister,
                             QStringLiteral("Could not remove the login item %1: %2").arg(filePath(), file.errorString()));
    }
}

} // namespace tavrinox
