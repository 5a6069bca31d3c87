#pragma once

#include <QString>
#include <QtGlobal>

#include <exception>
#include <string>

namespace tavrinox {

// A hot-key registration the window system refused, with its status.
class HotkeyError : public std::exception {
public:
    enum class Code { registrationFailed };

    static HotkeyError registrationFailed(qint32 status) { return HotkeyError(Code::registrationFailed, status); }

    Code code() const { return code_; }
    qint32 status() const { return status_; }
    // English in every interface language.
    QString description() const;
    const char* what() const noexcept override { return what_.c_str(); }

private:
    HotkeyError(Code code, qint32 status);

    Code code_;
    qint32 status_;
    std::string what_;
};

} // namespace tavrinox
