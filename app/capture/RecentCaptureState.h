#pragma once

// The recent capture: the last saved file, and the image a later pin shows with the file it was
// saved to and where it was captured. Written by the capture flows, read by the pin, reveal and
// recognise-latest actions.

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QString>

#include <optional>

#include "core/geometry/Geometry.h"

namespace tavrinox {

class RecentCaptureState : public QObject {
    Q_OBJECT
public:
    explicit RecentCaptureState(QObject* parent = nullptr) : QObject(parent) {}

    // The last saved capture file.
    const std::optional<QString>& lastResult() const { return lastResult_; }
    void setLastResult(const std::optional<QString>& file);

    // The pin's image, with the file it was saved to (none: not saved; another capture's file
    // may be the last result) and where it was captured (window-system coordinates; none:
    // unknown). Once compacted it is kept as PNG bytes (lossless, a fraction of the pixels' size)
    // and decoded here again.
    QImage pinSourceImage() const;
    bool hasPinSourceImage() const { return !pinSourceImage_.isNull() || !pinSourcePNG_.isEmpty(); }
    bool isPinSourceImageCompact() const { return !pinSourcePNG_.isEmpty(); }
    const std::optional<QString>& pinSourceFile() const { return pinSourceFile_; }
    const std::optional<Rect>& pinSourcePlace() const { return pinSourcePlace_; }
    // `png`: a PNG of exactly these pixels made already (the saved file, the clipboard's copy),
    // which the compaction then keeps instead of encoding the image again; empty: none.
    void setPinSource(const QImage& image, std::optional<QString> savedFile, std::optional<Rect> place,
                      const QByteArray& png = {});
    // Another image for the same file and place.
    void replacePinSourceImage(const QImage& image);
    // Encodes the pin's image off the GUI thread; pinSourceCompacted() once the pixels are gone.
    // A newer image set meanwhile is kept as it is.
    void compactPinSourceImage();

signals:
    void lastResultChanged();
    // The pixels of the pin's image were let go.
    void pinSourceCompacted();

private:
    void takeCompactedImage(const QByteArray& png, quint64 generation);

    std::optional<QString> lastResult_;
    QImage pinSourceImage_;
    QByteArray pinSourcePNG_;  // instead of the pixels once compacted
    QByteArray pinSourceMadePNG_;  // made with the pixels by their output, for the compaction
    QImage::Format pinSourceFormat_ = QImage::Format_Invalid;
    quint64 pinSourceGeneration_ = 0;
    std::optional<QString> pinSourceFile_;
    std::optional<Rect> pinSourcePlace_;
};

} // namespace tavrinox
