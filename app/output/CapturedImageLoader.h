#pragma once

// Reads a capture file back into an image (to pin the most recent capture).

#include "core/error/TypedError.h"

#include <QCoro/QCoroTask>
#include <QImage>
#include <QString>


namespace tavrinox {

// The file holds no readable image. Text recognition reports the same failure with this text.
class CapturedImageLoadError : public TypedError {
public:
    CapturedImageLoadError() : TypedError(QStringLiteral("Could not load the latest capture for text recognition.")) {}
};

// Capture files larger than this are not read back (a 16K PNG stays far below it).
inline constexpr qint64 kMaximumCaptureFileBytes = qint64(1) << 30;

// The first image of the file, as an RGBA premultiplied bitmap. Blocking; throws CapturedImageLoadError.
QImage loadCapturedImageNow(const QString& path);
// The same on the thread pool.
QCoro::Task<QImage> loadCapturedImage(QString path);

} // namespace tavrinox
