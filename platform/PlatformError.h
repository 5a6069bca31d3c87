#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

namespace tavrinox {

// A failure reported by an operating-system layer, with the readable text the layer gave.
class PlatformError : public std::exception {
public:
    explicit PlatformError(QString description)
        : description_(std::move(description)), what_(description_.toUtf8())
    {
    }
    const QString& localizedDescription() const { return description_; }
    const char* what() const noexcept override { return what_.constData(); }

private:
    QString description_;
    QByteArray what_;
};

} // namespace tavrinox
