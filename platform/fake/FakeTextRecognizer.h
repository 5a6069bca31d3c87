/*
 * lock_ guards the settings and the logs, so a test can steer and inspect the recognizer while
 * recognizeText runs on another thread. A request is logged before it can wait and picks its error
 * or text afterwards: a test can call hold, start a request, find it in requests, change the
 * answer and then call release.
 */
#pragma once

#include "platform/PlatformError.h"
#include "platform/TextRecognizer.h"

#include <QSize>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <vector>

namespace tavrinox {

// Answers every request with `text`, or throws PlatformError(`error`) when one is set; keeps the
// size and languages of each request. Each request reports the set progress fractions, then,
// while held, waits until released.
class FakeTextRecognizer final : public TextRecognizer {
public:
    struct Request {
        QSize imageSize;
        QStringList languages;
    };

    QString recognizeText(const QImage& image, const QStringList& languages, const ProgressReport& progress = {}) override
    {
        std::unique_lock<std::mutex> guard(lock_);
        requests_.push_back({image.size(), languages});
        // lock_ is held while progress is reported, and it is not recursive: a callback run from
        // here must not call this object's locking methods.
        for (const double fraction : progress_) {
            reportProgress(progress, fraction);
        }
        // Waiting gives up lock_, which lets release and the setters in; the condition is checked
        // again on every wake-up.
        released_.wait(guard, [this] { return !held_; });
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
    void prepare(const QStringList& languages) override
    {
        const std::lock_guard<std::mutex> guard(lock_);
        prepared_.push_back(languages);
    }
    std::vector<QStringList> prepared() const
    {
        const std::lock_guard<std::mutex> guard(lock_);
        return prepared_;
    }
    void setProgress(std::vector<double> fractions)
    {
        const std::lock_guard<std::mutex> guard(lock_);
        progress_ = std::move(fractions);
    }
    void hold()
    {
        const std::lock_guard<std::mutex> guard(lock_);
        held_ = true;
    }
    void release()
    {
        {
            const std::lock_guard<std::mutex> guard(lock_);
            held_ = false;
        }
        // Wakes every waiting request, since several can be held at once.
        released_.notify_all();
    }
    std::vector<Request> requests() const
    {
        const std::lock_guard<std::mutex> guard(lock_);
        return requests_;
    }

private:
    mutable std::mutex lock_;
    std::condition_variable released_;
    bool held_ = false;
    QString text_;
    std::optional<QString> error_;
    std::vector<Request> requests_;
    std::vector<double> progress_;
    std::vector<QStringList> prepared_;
};

} // namespace tavrinox
