#pragma once

#include <QString>

#include <exception>

namespace tavrinox {

// How a colour pick ends without a colour. `cancelled` (Escape, a newer pick, a new capture) is
// a user cancellation; `emptyImage` is a confirmation where no pixel could be read.
class ColorPickerOverlayError : public std::exception {
public:
    enum class Code { cancelled, emptyImage };
    explicit ColorPickerOverlayError(Code code) : code_(code) {}
    static ColorPickerOverlayError cancelled() { return ColorPickerOverlayError(Code::cancelled); }
    static ColorPickerOverlayError emptyImage() { return ColorPickerOverlayError(Code::emptyImage); }
    Code code() const { return code_; }
    QString description() const { return QString::fromUtf8(what()); }
    const char* what() const noexcept override
    {
        return code_ == Code::cancelled ? "Color picking cancelled." : "The screen returned no color picker preview.";
    }
    friend bool operator==(const ColorPickerOverlayError& a, const ColorPickerOverlayError& b)
    {
        return a.code_ == b.code_;
    }

private:
    Code code_;
};

} // namespace tavrinox
