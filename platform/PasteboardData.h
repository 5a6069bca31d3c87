#pragma once

// One clipboard representation whose bytes are made when they are first asked for: by a
// program that pastes, or by our own code that needs the same bytes. They are made at most once,
// on whichever thread asks first (a second asker waits for them), and then kept.

#include <QByteArray>

#include <atomic>
#include <functional>
#include <mutex>

namespace tavrinox {

class PasteboardData {
public:
    explicit PasteboardData(std::function<QByteArray()> make) : make_(std::move(make)) {}
    PasteboardData(const PasteboardData&) = delete;
    PasteboardData& operator=(const PasteboardData&) = delete;

    // A failing `make` leaves nothing made; the next request tries again.
    const QByteArray& bytes()
    {
        std::call_once(once_, [this] {
            bytes_ = make_();
            // The image it was made from is no longer needed.
            make_ = nullptr;
            made_ = true;
        });
        return bytes_;
    }

    bool isMade() const { return made_.load(); }

private:
    std::function<QByteArray()> make_;
    std::once_flag once_;
    QByteArray bytes_;
    std::atomic<bool> made_{false};
};

} // namespace tavrinox
