#pragma once

// The base of the program's own error types. Each type names its kinds in its own Code
// enumeration; the base carries the kind and the exact description, fixed when the error is made,
// and what() is that description in UTF-8, so a log reads the same text a user sees.

#include <QByteArray>
#include <QString>

#include <exception>
#include <utility>

namespace tavrinox {

class TypedError : public std::exception {
public:
    const QString& description() const noexcept { return description_; }
    const char* what() const noexcept override { return what_.constData(); }

protected:
    // For a type with a single kind.
    explicit TypedError(QString description) : TypedError(0, std::move(description)) {}
    template <typename Code>
    TypedError(Code kind, QString description)
        : kind_(static_cast<int>(kind)), description_(std::move(description)), what_(description_.toUtf8())
    {
    }

    template <typename Code>
    Code kind() const noexcept
    {
        return static_cast<Code>(kind_);
    }

private:
    int kind_;
    QString description_;
    QByteArray what_;
};

} // namespace tavrinox
