/*
 * Finds the model folder and returns its files only if each matches its expected SHA-256.
 * Candidate paths are built from the application's folders and tried in order by
 * resolveVerifiedModelRoot, which reads each listed file through the given reader, hashes the
 * bytes and keeps those same bytes. The digest table also serves as the list of files a folder
 * must hold. The default reader walks down from an open directory descriptor one path part at a
 * time.
 */
#include "app/ocr/PaddleOCRModelFolder.h"

#include "core/io/OutsideFile.h"
#include "core/io/UniqueFd.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace tavrinox {

namespace {

// 268435456 bytes, passed to the read as its size limit.
constexpr qint64 kMaxModelFileBytes = qint64(256) * 1024 * 1024;

} // namespace

const PaddleOCRModelDigests& expectedModelDigests()
{
    // Built once on first use. The map iterates in name order, so NOTICE.md is checked before the
    // det and rec files.
    static const PaddleOCRModelDigests digests{
        {PaddleOCRModelFile::detectionModel(), QStringLiteral("30a86f5731181461d08021402766601e4302a9b9b9666be8aff402696339cdff")},
        {PaddleOCRModelFile::detectionConfig(), QStringLiteral("cb95329de0649c5e775686ddb9defbf952f75f6ae917abf6d9d48fc51c5b8dcc")},
        {PaddleOCRModelFile::recognitionModel(), QStringLiteral("06b3e6af6c59a1ba5d53790ed8c2e4b2de389870b6cf5a97f349f3412cb269c0")},
        {PaddleOCRModelFile::recognitionConfig(), QStringLiteral("0ba6ca3648424fb5aa816c17e786db5422f028d57f178ee2845273db8931a7e3")},
        {PaddleOCRModelFile::notice(), QStringLiteral("6cf88add326e96be483285acb58a42fe123f74befe68f7034a08ef4504b274c9")},
    };
    return digests;
}

// With resources "/opt/app/resources" and bundle "/opt/app", the order is
// /opt/app/resources/Models/PP-OCRv6Tiny, /opt/app/resources/Resources/Models/PP-OCRv6Tiny, then
// /opt/app/Contents/Resources/Models/PP-OCRv6Tiny.
QStringList paddleOCRModelFolderCandidates(const std::optional<QString>& resourceFolder,
                                           const std::optional<QString>& bundleFolder)
{
    QStringList candidates;
    const QString models = QStringLiteral("Models/") + paddleOCRModelFolderName();
    if (resourceFolder) {
        candidates.append(QDir(*resourceFolder).filePath(models));
        candidates.append(QDir(*resourceFolder).filePath(QStringLiteral("Resources/") + models));
    }
    if (bundleFolder) {
        candidates.append(QDir(*bundleFolder).filePath(QStringLiteral("Contents/Resources/") + models));
    }
    return candidates;
}

QStringList applicationModelFolderCandidates()
{
    if (QCoreApplication::instance() == nullptr) {
        return {};
    }
    const QString folder = QCoreApplication::applicationDirPath();
    return paddleOCRModelFolderCandidates(QDir(folder).filePath(QStringLiteral("resources")), folder);
}

// The reference points into this object and is valid only while it lives. An unknown name gives a
// shared empty array, not an error.
const QByteArray& VerifiedPaddleOCRModel::file(const QString& name) const
{
    static const QByteArray empty;
    const auto it = files.find(name);
    return it == files.end() ? empty : it->second;
}

std::optional<QByteArray> readModelFileInsideFolder(const QString& folder, const QString& name)
{
    // The folder itself may be reached through a link; only the steps below it refuse links.
    UniqueFd directory(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!directory) {
        return std::nullopt;
    }
    const QStringList parts = name.split(u'/');
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString& part = parts[i];
        // An empty part comes from a leading, doubled or trailing slash, so absolute names are
        // refused along with "." and "..".
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String("..")) {
            return std::nullopt;
        }
        // O_NOFOLLOW: a link anywhere below the folder could lead out of it.
        if (i + 1 == parts.size()) {
            OutsideFileRead file =
                readOutsideFileAt(directory.get(), QFile::encodeName(part), kMaxModelFileBytes, O_NOFOLLOW);
            return file.isRead() ? std::optional<QByteArray>(std::move(file.bytes)) : std::nullopt;
        }
        // Opened relative to the directory already held, not by full path, so renaming a parent
        // meanwhile cannot redirect the walk. For "det/inference.onnx" this opens det, and the
        // next round reads the file inside it.
        UniqueFd next(::openat(directory.get(), QFile::encodeName(part).constData(),
                                     O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_DIRECTORY));
        if (!next) {
            return std::nullopt;
        }
        directory = std::move(next);
    }
    return std::nullopt;
}

QString sha256Hex(const QByteArray& bytes)
{
    // toHex gives lowercase digits, which the case-sensitive comparison with the digests relies
    // on.
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

std::shared_ptr<const VerifiedPaddleOCRModel> resolveVerifiedModelRoot(const QStringList& candidates,
                                                                      const PaddleOCRModelDigests& digests,
                                                                      const PaddleOCRModelFileReader& reader)
{
    for (const QString& candidate : candidates) {
        const QDir folder(candidate);
        bool complete = true;
        for (const auto& [name, digest] : digests) {
            // A cheap first pass: a candidate lacking any file is skipped before the large models
            // are read and hashed.
            if (!QFileInfo::exists(folder.filePath(name))) {
                complete = false;
                break;
            }
        }
        if (!complete) {
            continue;
        }
        auto verified = std::make_shared<VerifiedPaddleOCRModel>();
        verified->root = candidate;
        for (const auto& [name, digest] : digests) {
            std::optional<QByteArray> bytes = reader(candidate, name);
            // One unreadable or differing file rejects the whole candidate, and the files
            // collected so far are dropped with it; the next candidate starts afresh.
            if (!bytes || sha256Hex(*bytes) != digest) {
                verified.reset();
                break;
            }
            verified->files.emplace(name, std::move(*bytes));
        }
        if (verified) {
            return verified;
        }
    }
    return nullptr;
}

} // namespace tavrinox
