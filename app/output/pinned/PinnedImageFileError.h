#pragma once

// Why an image file chosen for a pinned panel was refused. The descriptions are fixed English
// texts in every interface language; the alert shows them as they stand.

#include <QString>

#include <cstdint>
#include <exception>

namespace tavrinox {

class PinnedImageFileError : public std::exception {
public:
    enum class Code { unreadable, cannotDecode, fileTooLarge };

    static PinnedImageFileError unreadable(const QString& path) { return {Code::unreadable, path, 0}; }
    static PinnedImageFileError cannotDecode(const QString& path) { return {Code::cannotDecode, path, 0}; }
    static PinnedImageFileError fileTooLarge(const QString& path, int maximumMegabytes)
    {
        return {Code::fileTooLarge, path, maximumMegabytes};
    }

    Code code() const { return code_; }
    const QString& path() const { return path_; }
    // The last path component, as the texts show it.
    QString fileName() const;
    int maximumMegabytes() const { return maximumMegabytes_; }
    QString description() const;
    const char* what() const noexcept override { return "PinnedImageFileError"; }

    // The byte limit in whole megabytes (remainder dropped), at least 1.
    static int megabytesForLimit(std::int64_t maximumFileBytes);

private:
    PinnedImageFileError(Code code, QString path, int maximumMegabytes)
        : code_(code), path_(std::move(path)), maximumMegabytes_(maximumMegabytes)
    {
    }

    Code code_;
    QString path_;
    int maximumMegabytes_ = 0;
};

} // namespace tavrinox
