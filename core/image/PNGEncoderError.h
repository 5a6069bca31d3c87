#pragma once

#include <QString>

#include <exception>

namespace tavrinox {

class PNGEncoderError : public std::exception {
public:
    enum class Code {
        nullImage,        // no pixels to write
        imageTooLarge,    // the filtered rows or the compressed stream do not fit in memory
        cannotCompress,   // the compressor could not be created or gave no output
    };

    explicit PNGEncoderError(Code code) : code_(code) {}
    Code code() const { return code_; }
    // The exact sentence for logs and messages.
    QString description() const;
    const char* what() const noexcept override;

    friend bool operator==(const PNGEncoderError& a, const PNGEncoderError& b) { return a.code_ == b.code_; }

private:
    Code code_;
};

} // namespace tavrinox
