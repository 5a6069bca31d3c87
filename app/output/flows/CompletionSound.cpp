/*
 * Plays a theme sound through a backend of two functions and rings the bell when the first is
 * absent or returns false. The libcanberra context behind the system backend is made at the first
 * sound and then reused, so later sounds can cancel the one before.
 */
#include "app/output/flows/CompletionSound.h"

#include <QApplication>

#include <canberra.h>

namespace tavrinox {

namespace {

// One sound at a time: playing again under this id first cancels the one still playing.
constexpr uint32_t kSoundId = 1;

// The libcanberra context, created on the first sound and destroyed with its owner.
class CanberraContext {
public:
    CanberraContext() = default;
    CanberraContext(const CanberraContext&) = delete;
    CanberraContext& operator=(const CanberraContext&) = delete;
    ~CanberraContext()
    {
        if (context_) {
            ca_context_destroy(context_);
        }
    }

    bool play(const char* eventId, const char* volumeDecibels)
    {
        // A failed creation leaves the context null, so the next sound tries again.
        if (!context_ && !create()) {
            return false;
        }
        // The result is ignored, since at the first sound there is nothing to cancel.
        ca_context_cancel(context_, kSoundId);
        return ca_context_play(context_, kSoundId, CA_PROP_EVENT_ID, eventId, CA_PROP_CANBERRA_VOLUME,
                               volumeDecibels, nullptr) == CA_SUCCESS;
    }

private:
    bool create()
    {
        ca_context* created = nullptr;
        if (ca_context_create(&created) != CA_SUCCESS) {
            return false;
        }
        ca_context_change_props(created, CA_PROP_APPLICATION_NAME, "Tavrinox", CA_PROP_APPLICATION_ID,
                                "tavrinox", nullptr);
        context_ = created;
        return true;
    }

    ca_context* context_ = nullptr;
};

} // namespace

CompletionSound::CompletionSound(QObject* parent) : CompletionSound(systemBackend([] { QApplication::beep(); }), parent)
{
}

CompletionSound::Backend CompletionSound::systemBackend(std::function<void()> bell)
{
    // std::function needs a copyable callable and the context cannot be copied, so the copies
    // share one, destroyed with the last of them.
    auto context = std::make_shared<CanberraContext>();
    return {[context](const char* eventId, const char* volume) { return context->play(eventId, volume); },
            std::move(bell)};
}

CompletionSound::CompletionSound(Backend backend, QObject* parent) : QObject(parent), backend_(std::move(backend)) {}

CompletionSound::~CompletionSound() = default;

void CompletionSound::play()
{
    // libcanberra plays asynchronously: success means the sound was accepted, not that it has
    // ended.
    if (backend_.playEvent && backend_.playEvent(kEventId, kVolumeDecibels)) {
        return;
    }
    if (backend_.bell) {
        backend_.bell();
    }
}

} // namespace tavrinox
