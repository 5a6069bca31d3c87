#pragma once

#include "platform/PlatformError.h"
#include "platform/TextRecognizer.h"

#include <QSize>

#include <mutex>
#include <optional>
#include <vector>

namespace tavrinox {

// Answers every request with `text`, or throws PlatformError(`error`) when one is set; keeps the
// size and languages of each request.
class FakeTextRecognizer final : public TextRecognizer {
public:
    struct Request {
        QSize imageSize;
        QStringList languages;
    };

    QString recognizeText(const QImage& image, const QStringList& languages) override
    {
        const std::lock_guard<std::mutex> guard(lock_);
        requests_.push_back({image.size(), languages});
        if (error_) {
            throw PlatformError(*error_);
        }
        return text_;
    }

    void setText(const QString& text)
    {
        const std::lock_guard<std::mutex> guard(lock_);
        text_ = text;
    }
    void setError(std::optional<QString> error)
    {
        const std::lock_guard<std::mutex> guard(lock_);
        error_ = std::move(error);
    }
    std::vector<Request> requests() const
    {
        const std::lock_guard<std::mutex> guard(lock_);
        return requests_;
    }

private:
    mutable std::mutex lock_;
    QString text_;
    std::optional<QString> error_;
    std::vector<Request> requests_;
};

} // namespace tavrinox
