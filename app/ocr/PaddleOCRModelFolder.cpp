#include "app/ocr/PaddleOCRModelFolder.h"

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

constexpr qint64 kMaxModelFileBytes = qint64(256) * 1024 * 1024;

// Owns one open descriptor.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept
    {
        std::swap(fd_, other.fd_);
        return *this;
    }
    ~FileDescriptor()
    {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }

private:
    int fd_;
};

std::optional<QByteArray> readRegularFile(int fd)
{
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > kMaxModelFileBytes) {
        return std::nullopt;
    }
    QByteArray bytes;
    bytes.reserve(qsizetype(info.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return std::nullopt;
        }
        if (n == 0) {
            return bytes;
        }
        if (bytes.size() + n > kMaxModelFileBytes) {
            return std::nullopt;
        }
        bytes.append(buffer, qsizetype(n));
    }
}

} // namespace

const PaddleOCRModelDigests& expectedModelDigests()
{
    static const PaddleOCRModelDigests digests{
        {PaddleOCRModelFile::detectionModel(), QStringLiteral("30a86f5731181461d08021402766601e4302a9b9b9666be8aff402696339cdff")},
        {PaddleOCRModelFile::detectionConfig(), QStringLiteral("66cf34dc93f1fcc4d71792d083f489efd89ba4754ccad4ac23d52f2d2392f4bf")},
        {PaddleOCRModelFile::recognitionModel(), QStringLiteral("06b3e6af6c59a1ba5d53790ed8c2e4b2de389870b6cf5a97f349f3412cb269c0")},
        {PaddleOCRModelFile::recognitionConfig(), QStringLiteral("0ba6ca3648424fb5aa816c17e786db5422f028d57f178ee2845273db8931a7e3")},
        {PaddleOCRModelFile::notice(), QStringLiteral("c56ae016889d9312bbef43aeaced6ea29e4e2b4b27bd5626c576e68c1eff7725")},
    };
    return digests;
}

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

const QByteArray& VerifiedPaddleOCRModel::file(const QString& name) const
{
    static const QByteArray empty;
    const auto it = files.find(name);
    return it == files.end() ? empty : it->second;
}

std::optional<QByteArray> readModelFileInsideFolder(const QString& folder, const QString& name)
{
    FileDescriptor directory(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!directory.valid()) {
        return std::nullopt;
    }
    const QStringList parts = name.split(u'/');
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString& part = parts[i];
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String("..")) {
            return std::nullopt;
        }
        const bool last = i + 1 == parts.size();
        // O_NOFOLLOW: a link anywhere below the folder could lead out of it.
        const int flags = O_RDONLY | O_NOFOLLOW | O_CLOEXEC | (last ? 0 : O_DIRECTORY);
        FileDescriptor next(::openat(directory.get(), QFile::encodeName(part).constData(), flags));
        if (!next.valid()) {
            return std::nullopt;
        }
        if (last) {
            return readRegularFile(next.get());
        }
        directory = std::move(next);
    }
    return std::nullopt;
}

QString sha256Hex(const QByteArray& bytes)
{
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
