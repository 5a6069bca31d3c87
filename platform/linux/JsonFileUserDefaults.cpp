/*
 * Keeps user defaults in a JSON file and in memory, and keeps the two in step. The constructor
 * reads the file through decode() and then starts watching it; persist() encodes the whole set and
 * replaces the file by a rename; a change from outside goes through decode() and adopt(). inStep_
 * holds the bytes that memory last matched, which is how the store tells its own writes from
 * another process's. loadProblem_ and writeProblem_ decide whether the file may be written and
 * whether outside changes are taken in.
 */
#include "platform/linux/JsonFileUserDefaults.h"
#include "core/io/OutsideFile.h"
#include "core/io/PosixFile.h"
#include "core/io/UniqueFd.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QVariantMap>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace tavrinox {

namespace {

const QString kFormat = QStringLiteral("tavrinox.userDefaults");
// decode() accepts this number only, so raising it makes existing files count as damaged unless
// decode() learns to read them.
constexpr int kVersion = 1;

// Wraps a value as an object with its type, so 5 becomes {"type": "integer", "value": "5"}. Lists
// and maps wrap each element the same way, by recursion. A type added here needs its branch in
// decodeValue().
QJsonValue encodeValue(const QVariant& v)
{
    QJsonObject o;
    switch (v.typeId()) {
    case QMetaType::Bool:
        o["type"] = "bool";
        o["value"] = v.toBool();
        break;
    // Both widths share one tag, so an int is read back as a qint64.
    case QMetaType::Int:
    case QMetaType::LongLong:
        // Text keeps all 64 bits; JSON numbers are doubles.
        o["type"] = "integer";
        o["value"] = QString::number(v.toLongLong());
        break;
    case QMetaType::Double: {
        const double d = v.toDouble();
        o["type"] = "double";
        // JSON has no infinity or NaN; they are stored as text such as "inf", which decodeValue()
        // accepts for a double.
        o["value"] = std::isfinite(d) ? QJsonValue(d) : QJsonValue(QString::number(d));
        break;
    }
    case QMetaType::QString:
        o["type"] = "string";
        o["value"] = v.toString();
        break;
    case QMetaType::QByteArray:
        o["type"] = "data";
        o["value"] = QString::fromLatin1(v.toByteArray().toBase64());
        break;
    // Has its own tag, apart from QVariantList, so that the list type survives a restart; its
    // items are plain strings without a wrapper.
    case QMetaType::QStringList:
        o["type"] = "stringArray";
        o["value"] = QJsonArray::fromStringList(v.toStringList());
        break;
    case QMetaType::QVariantList: {
        QJsonArray a;
        for (const QVariant& item : v.toList()) {
            a.append(encodeValue(item));
        }
        o["type"] = "array";
        o["value"] = a;
        break;
    }
    case QMetaType::QVariantMap: {
        QJsonObject m;
        const QVariantMap map = v.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            m.insert(it.key(), encodeValue(it.value()));
        }
        o["type"] = "dictionary";
        o["value"] = m;
        break;
    }
    default:
        break;
    }
    return o;
}

[[noreturn]] void bad(const QString& what) { throw std::runtime_error(what.toStdString()); }

// The inverse of encodeValue(). A branch is taken only when both the tag and the JSON kind fit;
// everything else falls through to the throw at the end. One bad value therefore rejects the whole
// file, not just its key.
QVariant decodeValue(const QJsonValue& json)
{
    if (!json.isObject()) {
        bad(QStringLiteral("value is not an object"));
    }
    const QJsonObject o = json.toObject();
    const QString type = o.value("type").toString();
    const QJsonValue value = o.value("value");
    if (type == "bool" && value.isBool()) {
        return value.toBool();
    }
    if (type == "integer" && value.isString()) {
        bool ok = false;
        // ok is false for text like "12x" and for numbers beyond 64 bits, so neither is silently
        // read as 0.
        const qint64 n = value.toString().toLongLong(&ok);
        if (ok) {
            return n;
        }
    }
    if (type == "double") {
        if (value.isDouble()) {
            return value.toDouble();
        }
        if (value.isString()) {
            bool ok = false;
            const double d = value.toString().toDouble(&ok);
            if (ok) {
                return d;
            }
        }
    }
    if (type == "string" && value.isString()) {
        return value.toString();
    }
    if (type == "data" && value.isString()) {
        // Without the abort option Qt skips invalid characters and returns altered bytes; here
        // such data counts as unreadable.
        auto decoded = QByteArray::fromBase64Encoding(value.toString().toLatin1(),
                                                      QByteArray::AbortOnBase64DecodingErrors);
        if (decoded) {
            return *decoded;
        }
    }
    if (type == "stringArray" && value.isArray()) {
        QStringList list;
        for (const QJsonValue& item : value.toArray()) {
            // Checked because toString() gives an empty string for a non-string, which would hide
            // the damage.
            if (!item.isString()) {
                bad(QStringLiteral("string array holds a non-string"));
            }
            list.append(item.toString());
        }
        return list;
    }
    if (type == "array" && value.isArray()) {
        QVariantList list;
        for (const QJsonValue& item : value.toArray()) {
            list.append(decodeValue(item));
        }
        return list;
    }
    if (type == "dictionary" && value.isObject()) {
        QVariantMap map;
        const QJsonObject m = value.toObject();
        for (auto it = m.begin(); it != m.end(); ++it) {
            map.insert(it.key(), decodeValue(it.value()));
        }
        return map;
    }
    // Reached for an unknown tag, a value of the wrong JSON kind, or text that did not parse.
    bad(QStringLiteral("unreadable value of type \"%1\"").arg(type));
}

} // namespace

JsonFileUserDefaults::JsonFileUserDefaults(QString filePath) : filePath_(std::move(filePath))
{
    // Reading comes before the watcher exists, so no change signal can arrive during the first
    // load. watcher_ is the last member declared and so is destroyed first, before the members its
    // handlers use.
    readFile();
    watcher_ = std::make_unique<QFileSystemWatcher>();
    QObject::connect(watcher_.get(), &QFileSystemWatcher::directoryChanged, watcher_.get(),
                     [this] { readChangesFromOutside(); });
    QObject::connect(watcher_.get(), &QFileSystemWatcher::fileChanged, watcher_.get(),
                     [this] { readChangesFromOutside(); });
    watch();
}

// Defined here because the header only forward-declares QFileSystemWatcher, and unique_ptr needs
// the complete type to delete it.
JsonFileUserDefaults::~JsonFileUserDefaults() = default;

void JsonFileUserDefaults::watch()
{
    const QString folder = QFileInfo(filePath_).absolutePath();
    // The folder reports a file that appears or is replaced, the file itself reports writes in
    // place. Qt stops watching a path once it is removed or replaced, so this is called again
    // after each change and each write; paths already watched or not there are skipped.
    for (const QString& path : {folder, filePath_}) {
        if (!watcher_->files().contains(path) && !watcher_->directories().contains(path) && QFileInfo::exists(path)) {
            watcher_->addPath(path);
        }
    }
}

void JsonFileUserDefaults::readChangesFromOutside()
{
    // Done before the early returns, so the watch is renewed even when the contents are not taken
    // over.
    watch();
    // A file left alone at start stays alone, and a change kept in memory only is newer than the
    // file. A file that is gone or cannot be parsed now (a writer without an atomic replace,
    // caught midway) leaves the values in memory as they are.
    if ((loadProblem_ && loadProblem_->kind == UserDefaultsLoadProblem::Kind::unreadable) || writeProblem_) {
        return;
    }
    const OutsideFileRead file = readOutsideFile(filePath_, kMaximumFileBytes);
    // The store's own writes and changes to other files in the folder also raise signals; equal
    // bytes mean there is nothing new.
    if (!file.isRead() || file.bytes == inStep_) {
        return;
    }
    try {
        // decode() finishes before adopt() starts, so a bad file throws with memory untouched.
        // inStep_ is set last, and after a failure the next signal tries the file again.
        adopt(decode(file.bytes));
        inStep_ = file.bytes;
    } catch (const std::exception&) {
    }
}

QString JsonFileUserDefaults::defaultFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/Tavrinox/defaults.json");
}

QByteArray JsonFileUserDefaults::encode(const Values& values, QJsonDocument::JsonFormat format)
{
    QJsonObject entries;
    // The keys of a QJsonObject are kept sorted, so the same values give the same bytes in a given
    // format.
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        entries.insert(it.key(), encodeValue(it.value()));
    }
    QJsonObject root{{"format", kFormat}, {"version", kVersion}, {"values", entries}};
    return QJsonDocument(root).toJson(format);
}

UserDefaults::Values JsonFileUserDefaults::decode(const QByteArray& data)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        bad(QStringLiteral("not a JSON object: %1").arg(error.errorString()));
    }
    const QJsonObject root = doc.object();
    // toInt() gives 0 for a missing version, for the text "1" and for 1.5, so all of these are
    // refused as well.
    if (root.value("format").toString() != kFormat || root.value("version").toInt() != kVersion
        || !root.value("values").isObject()) {
        bad(QStringLiteral("not a user-defaults file of this version"));
    }
    Values values;
    const QJsonObject entries = root.value("values").toObject();
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        // A throw from here discards the entries collected so far; callers get a complete set or
        // none.
        values.insert(it.key(), decodeValue(it.value()));
    }
    return values;
}

// Leaves one of four results: no file (empty store, no problem recorded), values loaded, a damaged
// file moved aside, or a file left alone that persist() will not write over.
void JsonFileUserDefaults::readFile()
{
    const OutsideFileRead file = readOutsideFile(filePath_, kMaximumFileBytes);
    if (file.status == OutsideFileRead::Status::missing) {
        return;
    }
    UserDefaultsLoadProblem problem;
    problem.path = filePath_;
    if (file.status == OutsideFileRead::Status::unreadable) {
        // Not damage: the file may be fine and merely out of reach (permissions, a broken link).
        // It stays where it is, and nothing is written over it in this run.
        problem.kind = UserDefaultsLoadProblem::Kind::unreadable;
        problem.reason = file.problem();
        loadProblem_ = problem;
        qWarning().noquote() << "User defaults at" << filePath_ << "cannot be read (" << problem.reason
                             << "); starting from defaults, the file is left as it is and not written";
        return;
    }
    if (file.isRead()) {
        try {
            load(decode(file.bytes));
            // Set only after decode() and load() succeeded, so later signals about these same
            // bytes are ignored.
            inStep_ = file.bytes;
            return;
        } catch (const std::exception& e) {
            // Arrives here when the file was read but decode() rejected it; the branch below is
            // for files whose contents were not taken at all.
            problem.reason = QString::fromUtf8(e.what());
        }
    } else {
        problem.reason = file.problem();
    }
    // Keep the damaged file for the user; later writes go to a fresh file.
    const QString aside = filePath_ + QStringLiteral(".corrupt-")
        + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddTHHmmsszzz"));
    // The new name is in the same folder, so this is a plain rename that copies nothing. The time
    // in the name goes down to milliseconds to keep earlier damaged files from being replaced.
    if (::rename(QFile::encodeName(filePath_).constData(), QFile::encodeName(aside).constData()) == 0) {
        problem.kind = UserDefaultsLoadProblem::Kind::damaged;
        problem.keptAt = aside;
        quarantinedFilePath_ = aside;
        qWarning().noquote() << "User defaults at" << filePath_ << "could not be read (" << problem.reason
                             << "); starting from defaults, damaged file kept at" << aside;
    } else {
        // It cannot be moved aside: then it must not be written over either.
        problem.kind = UserDefaultsLoadProblem::Kind::unreadable;
        qWarning().noquote() << "User defaults at" << filePath_ << "could not be read (" << problem.reason
                             << ") nor moved aside; starting from defaults, the file is not written";
    }
    loadProblem_ = problem;
}

// Writes the complete set, not just the change. Failures are not thrown but left in
// lastWriteError_ and writeProblem_, which are cleared first so that they describe this call
// alone.
void JsonFileUserDefaults::persist(const Values& values)
{
    lastWriteError_.clear();
    writeProblem_.reset();
    // Copies lastWriteError_, so the text must be set before this is called. The size limit is
    // filled in only for tooLarge.
    const auto failed = [this](UserDefaultsWriteProblem::Kind kind) {
        writeProblem_ = UserDefaultsWriteProblem{kind, filePath_, lastWriteError_,
                                                 kind == UserDefaultsWriteProblem::Kind::tooLarge ? kMaximumFileBytes : 0};
    };
    // Only lastWriteError_ is set here; loadProblem_ already tells the cause and stays for the
    // whole run. A damaged file does not stop the write, as it has been moved out of the way.
    if (loadProblem_ && loadProblem_->kind == UserDefaultsLoadProblem::Kind::unreadable) {
        lastWriteError_ = QStringLiteral("the settings file could not be read at start and is left as it is");
        return;
    }
    const QFileInfo info(filePath_);
    const QString dir = info.absolutePath();
    if (makePrivateFolders(dir) != 0) {
        lastWriteError_ = QStringLiteral("cannot create folder %1").arg(dir);
        qWarning().noquote() << "User defaults:" << lastWriteError_;
        failed(UserDefaultsWriteProblem::Kind::failed);
        return;
    }
    QByteArray data = encode(values);
    if (data.size() > kMaximumFileBytes) {
        data = encode(values, QJsonDocument::Compact);  // indentation can triple a large file
    }
    // A file the next start would refuse as damaged must not be written: the stored settings
    // stay as they were, and the change lasts until the program ends.
    if (data.size() > kMaximumFileBytes) {
        lastWriteError_ = QStringLiteral("the settings would take more than %1 bytes").arg(kMaximumFileBytes);
        qWarning().noquote() << "User defaults: not written:" << lastWriteError_;
        failed(UserDefaultsWriteProblem::Kind::tooLarge);
        return;
    }
    const QByteArray target = QFile::encodeName(filePath_);
    // The temporary file sits beside the target because rename replaces a file atomically only
    // within one file system. mkostemp overwrites the six X in this buffer, so temp holds the real
    // name afterwards.
    QByteArray temp = QFile::encodeName(dir + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX"));
    UniqueFd fd(::mkostemp(temp.data(), O_CLOEXEC));
    if (!fd) {
        lastWriteError_ = QString::fromLocal8Bit(std::strerror(errno));
        qWarning().noquote() << "User defaults: cannot write" << filePath_ << lastWriteError_;
        failed(UserDefaultsWriteProblem::Kind::failed);
        return;
    }
    ::fchmod(fd.get(), 0600);
    // The sync comes before the rename; otherwise a crash could leave the real name pointing at a
    // file whose data never reached the disk.
    const bool ok = writeAll(fd.get(), data) && ::fsync(fd.get()) == 0;
    const int savedErrno = errno;
    fd.close();
    // A failed write skips the rename, so the old settings file stays intact.
    if (!ok || ::rename(temp.constData(), target.constData()) != 0) {
        // errno belongs to the rename when the write was fine; otherwise the saved value is used,
        // since close may have changed errno. It is read before unlink can replace it.
        lastWriteError_ = QString::fromLocal8Bit(std::strerror(ok ? errno : savedErrno));
        ::unlink(temp.constData());
        qWarning().noquote() << "User defaults: cannot write" << filePath_ << lastWriteError_;
        failed(UserDefaultsWriteProblem::Kind::failed);
        return;
    }
    // The signals caused by this rename arrive later through the event loop and find these bytes
    // equal, so the store does not load its own write again.
    inStep_ = data;
    // The rename put a new file under the name, so the watch has to be renewed. The pointer is
    // null until the constructor has created the watcher.
    if (watcher_) {
        watch();
    }
}

// Gives the path without building a store, which would read the file and might move it aside.
QString standardUserDefaultsFilePath()
{
    return JsonFileUserDefaults::defaultFilePath();
}

// Works on bytes only and touches no file; throws std::runtime_error as decode() does.
UserDefaults::Values decodeStandardUserDefaults(const QByteArray& data)
{
    return JsonFileUserDefaults::decode(data);
}

} // namespace tavrinox
