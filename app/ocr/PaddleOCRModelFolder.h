#pragma once

// The on-device models' folder: where it may be, which five files it holds, and the proof that
// each file is exactly the one the program was built with. Every file is read once; the runtime
// builds its engine from those same verified bytes, so a file changed after the check is never
// used.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace tavrinox {

inline QString paddleOCRModelFolderName() { return QStringLiteral("PP-OCRv6Tiny"); }

namespace PaddleOCRModelFile {
inline QString detectionModel() { return QStringLiteral("det/inference.onnx"); }
inline QString detectionConfig() { return QStringLiteral("det/inference.yml"); }
inline QString recognitionModel() { return QStringLiteral("rec/inference.onnx"); }
inline QString recognitionConfig() { return QStringLiteral("rec/inference.yml"); }
inline QString notice() { return QStringLiteral("NOTICE.md"); }
} // namespace PaddleOCRModelFile

// File name (relative to the folder) to the lowercase hexadecimal SHA-256 of the shipped file.
using PaddleOCRModelDigests = std::map<QString, QString>;
const PaddleOCRModelDigests& expectedModelDigests();

// The folders to try, in order. The resource folder stands for the application's resource
// folder, the bundle folder for the folder the application lives in; an absent base leaves its
// candidates out.
QStringList paddleOCRModelFolderCandidates(const std::optional<QString>& resourceFolder,
                                           const std::optional<QString>& bundleFolder);
// The candidates of the running program: its resource folder is "resources" beside the
// executable, its bundle folder the executable's folder. None without an application object.
QStringList applicationModelFolderCandidates();

// A folder that passed the check, with the bytes of its files as they were hashed.
struct VerifiedPaddleOCRModel {
    QString root;
    std::map<QString, QByteArray> files;

    const QByteArray& file(const QString& name) const;
};

// Reads one file of a folder; none when it cannot be read.
using PaddleOCRModelFileReader = std::function<std::optional<QByteArray>(const QString& folder, const QString& name)>;

// Reads `name` (a relative path with "/" separators) under `folder` without following a symbolic
// link at any step below the folder, and only when it is a regular file of at most 256 MiB.
std::optional<QByteArray> readModelFileInsideFolder(const QString& folder, const QString& name);

QString sha256Hex(const QByteArray& bytes);

// The first candidate whose five files all exist, can be read and match `digests`; none when
// no candidate passes.
std::shared_ptr<const VerifiedPaddleOCRModel> resolveVerifiedModelRoot(
    const QStringList& candidates, const PaddleOCRModelDigests& digests = expectedModelDigests(),
    const PaddleOCRModelFileReader& reader = readModelFileInsideFolder);

} // namespace tavrinox
