#pragma once

// Draws a stylised laptop or all-in-one desktop around a screenshot, which fills the device's
// screen 1:1 and upright.

#include <QImage>
#include <QString>

#include <array>
#include <exception>
#include <optional>

#include "core/error/TypedError.h"
#include "core/geometry/Geometry.h"

namespace tavrinox {

enum class DeviceShellTemplate { macBook, iMac24 };

inline constexpr std::array<DeviceShellTemplate, 2> allDeviceShellTemplates{DeviceShellTemplate::macBook,
                                                                            DeviceShellTemplate::iMac24};
QString rawValue(DeviceShellTemplate shellTemplate);
std::optional<DeviceShellTemplate> deviceShellTemplateFromRawValue(const QString& raw);

class DeviceShellRendererError : public TypedError {
public:
    enum class Code { cannotCreateContext, cannotCreateImage };
    explicit DeviceShellRendererError(Code code) : TypedError(code, describe(code)) {}
    Code code() const { return kind<Code>(); }
    friend bool operator==(const DeviceShellRendererError& a, const DeviceShellRendererError& b)
    {
        return a.code() == b.code();
    }

private:
    static QString describe(Code code);
};

// Geometry of one template for a screenshot size, in canvas pixels with y downwards.
struct DeviceShellLayout {
    Size canvasSize;
    Rect bodyRect;
    Rect screenRect;
    double screenCornerRadius = 0;
    std::optional<Rect> standNeckRect;
    std::optional<Rect> baseRect;

    static DeviceShellLayout make(DeviceShellTemplate shellTemplate, double width, double height);
};

class DeviceShellRenderer {
public:
    // A new image of the layout's canvas size. A null screenshot has nothing to frame and
    // throws cannotCreateImage.
    QImage render(const QImage& image, DeviceShellTemplate shellTemplate) const;
};

} // namespace tavrinox
